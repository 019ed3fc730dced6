// Marker font images from outside bytes: the first byte picks one of the readers' pixel
// formats, the next two the width and height; the rest are the pixels.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "GuiFuzzEnvironment.h"
#include "gui/CGUIFont.h"
#include "video/image/CImage.h"
#include "video/PixelFormat.h"

using namespace strova;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  CFuzzGuiEnvironment scope;
  gui::IGUIEnvironment* environment = scope.get();
  if (!environment) return 0;
  static const video::E_PIXEL_FORMAT formats[] = {video::EPF_R5G6B5, video::EPF_A1R5G5B5, video::EPF_R5G5B5A1,
                                                  video::EPF_R8G8B8, video::EPF_A8R8G8B8, video::EPF_B8G8R8A8,
                                                  video::EPF_R8G8B8A8, video::EPF_L8};
  const video::E_PIXEL_FORMAT format = formats[data[0] % 8];
  const int width = data[1] % 65, height = data[2] % 65;
  boost::intrusive_ptr<video::CImage> image(new video::CImage(format, core::dimension2d<int>(width, height)));
  if (image->getData()) {
    const std::size_t bytes = static_cast<std::size_t>(image->getPitch()) * static_cast<std::size_t>(height);
    std::memset(image->getData(), 0, bytes);
    std::memcpy(image->getData(), data + 3, size - 3 < bytes ? size - 3 : bytes);
  }
  gui::CGUIFont* font = new gui::CGUIFont(environment, "fuzz image");
  font->loadTexture(image, "fuzz image");
  font->getDimension(L"!\"#$ ");
  font->drop();
  return 0;
}

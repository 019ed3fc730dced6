// TGA files from outside bytes.
#include <cstring>

#include "ImageFuzzTarget.h"
#include "video/image/CImageLoaderTGA.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The loader reads a short header as if zeros followed it, so the size is judged the same way.
  uint8_t header[18] = {};
  std::memcpy(header, data, size < sizeof(header) ? size : sizeof(header));
  if (kestrfuzz::tooLarge(kestrfuzz::le16(header + 12), kestrfuzz::le16(header + 14))) return 0;
  strova::video::CImageLoaderTGA loader;
  kestrfuzz::runImageLoader(loader, data, size, "fuzz.tga");
  return 0;
}

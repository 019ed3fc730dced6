// Shared body of the image reader fuzz targets: the content test, loadImage and the result
// converted to R8G8B8A8; for the loaders with the texture-load interface also the header
// and the level data streamed into textures of the file's format and of R8G8B8A8.
// Inputs whose header asks for more than MaxPixels pixels are skipped (the loaders accept
// sizes up to what 32 bits of bytes hold, more than the fuzzer's memory limit).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "io/CMemoryReadFile.h"
#include "support/video/CRecordingVideoDriver.h"
#include "video/image/IImageLoader.h"
#include "video/ITexture.h"
#include "video/image/PixelConversion.h"

namespace kestrfuzz {

const uint64_t MaxPixels = 1u << 20;

// A texture with client memory only; binding always succeeds.
class CFuzzTexture : public strova::video::ITexture {
 public:
  CFuzzTexture(strova::video::IVideoDriver* driver, const strova::video::STextureDesc& desc)
      : ITexture("fuzz", driver, desc) {}

 protected:
  bool bindImpl(bool) override { return true; }
  void unbindImpl() override {}
  void* mapImpl(uint8_t, strova::video::E_TEXTURE_CUBE_MAP_FACE, uint8_t) override { return nullptr; }
  void unmapImpl() const override {}
  void* getMappedPtr() const override { return nullptr; }
  void generateMipmapsImpl() override {}
};

inline void runImageLoader(strova::video::IImageLoader& loader, const uint8_t* data, size_t size, const char* name) {
  using namespace strova;
  io::IReadFile* file = io::createMemoryReadFile(data, long(size), name, false);
  loader.isALoadableFileFormat(file);
  file->seek(0);
  boost::intrusive_ptr<video::CImage> image = loader.loadImage(file);
  if (image && image->getData()) {
    std::vector<unsigned char> rgba(size_t(image->getWidth()) * image->getHeight() * 4);
    video::pixel_format::convert(image->getPixelFormat(), image->getData(), image->getPitch(), video::EPF_R8G8B8A8,
                                 rgba.data(), 0, uint32_t(image->getWidth()), uint32_t(image->getHeight()), false);
  }
  if (loader.hasTextureLoadInterface()) {
    video::STextureDesc desc;
    file->seek(0);
    const auto atLeast1 = [](uint64_t v) { return v ? v : 1; };
    if (loader.loadTextureHeader(file, desc) &&
        atLeast1(desc.Width) * atLeast1(desc.Height) * atLeast1(desc.Depth) <= MaxPixels / 8) {
      kestr::test::CRecordingVideoDriver driver;
      for (video::E_PIXEL_FORMAT format : {desc.PixelFormat, video::EPF_R8G8B8A8}) {
        video::STextureDesc made = desc;
        made.PixelFormat = format;
        boost::intrusive_ptr<video::ITexture> texture(new CFuzzTexture(&driver, made));
        loader.loadTextureData(file, texture, desc, nullptr, 0xFFFFFFFFu);
      }
    }
  }
  file->drop();
}

inline uint32_t le16(const uint8_t* p) { return uint32_t(p[0]) | (uint32_t(p[1]) << 8); }
inline uint32_t le32(const uint8_t* p) { return le16(p) | (le16(p + 2) << 16); }
inline uint32_t be32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
inline bool tooLarge(uint64_t width, uint64_t height) {
  return (width ? width : 1) * (height ? height : 1) > MaxPixels;
}

}  // namespace kestrfuzz

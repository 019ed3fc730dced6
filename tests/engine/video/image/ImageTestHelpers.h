// Shared steps of the image file tests: loading bytes through a loader, an image's pixels as
// R8G8B8A8, and a test texture made from a description.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <string>
#include <vector>

#include "engine/video/texture/RecordingTexture.h"
#include "support/video/CRecordingVideoDriver.h"
#include "io/CMemoryReadFile.h"
#include "video/image/CImage.h"
#include "video/image/IImageLoader.h"
#include "video/image/PixelConversion.h"
#include "video/PixelFormat.h"

namespace strova {
namespace video {
namespace test {

typedef std::vector<unsigned char> Bytes;
typedef boost::intrusive_ptr<CImage> ImagePtr;

inline io::IReadFile* memoryFile(const Bytes& bytes, const std::string& name) {
  return io::createMemoryReadFile(bytes.data(), long(bytes.size()), name.c_str(), false);
}

inline ImagePtr loadBytes(IImageLoader& loader, const Bytes& bytes, const std::string& name) {
  io::IReadFile* file = memoryFile(bytes, name);
  ImagePtr image = loader.loadImage(file);
  file->drop();
  return image;
}

// Level 0 as R8G8B8A8 bytes, rows packed; empty when it cannot be converted.
inline Bytes rgbaOf(const CImage& image) {
  Bytes out(size_t(image.getWidth()) * image.getHeight() * 4);
  if (!pixel_format::convert(image.getPixelFormat(), image.getData(), image.getPitch(), EPF_R8G8B8A8, out.data(), 0,
                             uint32_t(image.getWidth()), uint32_t(image.getHeight()), false))
    return Bytes();
  return out;
}

// Replicates the top `bits` bits of each byte downwards: v5 -> (v5 << 3) | (v5 >> 2) for 5.
inline unsigned char widen(unsigned char byte, int bits) {
  const unsigned v = byte >> (8 - bits);
  unsigned out = 0;
  int filled = 0;
  while (filled < 8) {
    out = (out << bits) | v;
    filled += bits;
  }
  return static_cast<unsigned char>(out >> (filled - 8));
}

// Each colour channel (and alpha unless kept) reduced to its top bits and widened again:
// what a format of that many bits per channel keeps.
inline Bytes quantise(Bytes rgba, int bits, bool keepAlpha) {
  for (size_t i = 0; i < rgba.size(); ++i)
    if (!(keepAlpha && i % 4 == 3)) rgba[i] = widen(rgba[i], bits);
  return rgba;
}

inline STextureDesc textureDesc(E_TEXTURE_TYPE type, E_PIXEL_FORMAT format, uint32_t width, uint32_t height,
                                bool mipmaps, uint32_t depth = 1) {
  STextureDesc desc;
  desc.Type = type;
  desc.PixelFormat = format;
  desc.Layout = ETL_LINEAR;
  desc.Width = width;
  desc.Height = height;
  desc.Depth = depth;
  desc.HasMipmaps = mipmaps;
  return desc;
}

}  // namespace test
}  // namespace video
}  // namespace strova

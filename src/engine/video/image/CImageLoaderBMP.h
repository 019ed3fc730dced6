// Windows bitmaps: palette images of 1, 4 and 8 bits (plain or run-length encoded), 16- and
// 32-bit pixels with or without channel masks, and 24-bit pixels. Palette images become
// R5G5B5A1. Rows are stored bottom first; a negative height marks a top-first bitmap.
#pragma once

#include "video/image/IImageLoader.h"

namespace strova {
namespace video {

class CImageLoaderBMP : public IImageLoader {
 public:
  bool isALoadableFileExtension(const char* fileName) const override;
  // Must not be given a null file.
  bool isALoadableFileFormat(io::IReadFile* file) const override;
  boost::intrusive_ptr<CImage> loadImage(io::IReadFile* file) const override;

  // Run-length decoding into exactly size bytes of rows rowPitch apart; packets and moves
  // that run past the array are cut there.
  static void decompress8BitRLE(const unsigned char* data, uint32_t dataSize, unsigned char* out, uint32_t size,
                                uint32_t rowPitch);
  static void decompress4BitRLE(const unsigned char* data, uint32_t dataSize, unsigned char* out, uint32_t size,
                                uint32_t rowPitch);
};

}  // namespace video
}  // namespace strova

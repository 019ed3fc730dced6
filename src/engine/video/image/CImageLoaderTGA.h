// Truevision TGA files of true-colour pixels, plain (type 2) or run-length encoded (type 10),
// at 16, 24 or 32 bits, read into a CPU image; and the uncompressed writer with the TGA 2.0
// footer. Colour-mapped and grey files are refused.
#pragma once

#include "video/image/IImageLoader.h"
#include "video/image/IImageWriter.h"

namespace strova {
namespace video {

class CImageLoaderTGA : public IImageLoader {
 public:
  bool isALoadableFileExtension(const char* fileName) const override;
  // Only files with the TGA 2.0 footer; others are found by their extension.
  bool isALoadableFileFormat(io::IReadFile* file) const override;
  boost::intrusive_ptr<CImage> loadImage(io::IReadFile* file) const override;
};

class CImageWriterTGA : public IImageWriter {
 public:
  bool isAWriteableFileExtension(const char* fileName) const override;
  // Fails for images wider or taller than the header's 16 bits hold.
  bool writeImage(io::IWriteFile* file, const boost::intrusive_ptr<CImage>& image, uint32_t parameter) const override;
};

}  // namespace video
}  // namespace strova

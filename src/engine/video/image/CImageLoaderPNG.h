// PNG files through libpng: every colour type and depth loads as R8G8B8 or, with alpha or a
// transparency chunk, R8G8B8A8; the writer stores 8-bit RGB, RGBA, grey and grey-alpha and
// 16-bit grey. libpng's errors come back to the adapter (setjmp/longjmp) and are logged.
#pragma once

#include "video/image/IImageLoader.h"
#include "video/image/IImageWriter.h"

namespace strova {
namespace video {

class CImageLoaderPng : public IImageLoader {
 public:
  bool isALoadableFileExtension(const char* fileName) const override;
  bool isALoadableFileFormat(io::IReadFile* file) const override;
  boost::intrusive_ptr<CImage> loadImage(io::IReadFile* file) const override;
};

class CImageWriterPNG : public IImageWriter {
 public:
  bool isAWriteableFileExtension(const char* fileName) const override;
  bool writeImage(io::IWriteFile* file, const boost::intrusive_ptr<CImage>& image, uint32_t parameter) const override;
};

}  // namespace video
}  // namespace strova

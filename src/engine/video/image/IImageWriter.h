// Image writers: one object per written file format; the texture manager writes an image
// with the first writer whose extension test accepts the name and whose writeImage succeeds.
//
//   if (writer->isAWriteableFileExtension(name)) ok = writer->writeImage(file, image, 90);
//
// Writers hold no state. A writer that fails part-way leaves the file as far as it got.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>

#include "IReferenceCounted.h"
#include "video/image/CImage.h"

namespace strova {
namespace io {
class IWriteFile;
}
namespace video {

class IImageWriter : public IReferenceCounted {
 public:
  IImageWriter() : IReferenceCounted(1) {}
  virtual bool isAWriteableFileExtension(const char* fileName) const = 0;
  // parameter: the JPEG quality for the JPEG writer, ignored by the others.
  virtual bool writeImage(io::IWriteFile* file, const boost::intrusive_ptr<CImage>& image, uint32_t parameter) const = 0;
};

IImageWriter* createImageWriterJPG();
IImageWriter* createImageWriterTGA();
IImageWriter* createImageWriterPNG();

}  // namespace video
}  // namespace strova

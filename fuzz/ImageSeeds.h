// Shared helpers of the image seed writers: small images in several formats and the
// engine's own writers.
#pragma once

#include <string>
#include <vector>

#include "io/CMemoryWriteFile.h"
#include "support/TempDataFolder.h"
#include "support/video/ImageFileWriters.h"
#include "video/image/CImage.h"
#include "video/image/IImageWriter.h"

namespace kestrfuzz {

// The pattern is painted in R8G8B8A8 first and converted by the CImage constructor only when
// another format is asked for, so seeds of one size start from the same picture.
inline boost::intrusive_ptr<strova::video::CImage> seedImage(strova::video::E_PIXEL_FORMAT format, int w, int h) {
  using namespace strova::video;
  boost::intrusive_ptr<CImage> rgba(new CImage(EPF_R8G8B8A8, strova::core::dimension2d<int>(w, h)));
  unsigned char* p = static_cast<unsigned char*>(rgba->getData());
  // Each row adds a further 7, and alpha varies like the colours. With w = 2 a row is 8 bytes, so
  // byte 9 gets 9 * 29 + 1 * 7 = 268, kept as 12.
  for (int i = 0; i < w * h * 4; ++i) p[i] = static_cast<unsigned char>((i * 29 + (i / (w * 4)) * 7) & 0xFF);
  return format == EPF_R8G8B8A8 ? rgba : boost::intrusive_ptr<CImage>(new CImage(format, rgba.get()));
}

// Uses up the caller's reference to the writer, so a call can take a freshly created one directly.
inline std::vector<unsigned char> writeWith(strova::video::IImageWriter* writer,
                                            const boost::intrusive_ptr<strova::video::CImage>& image,
                                            unsigned parameter) {
  strova::io::CMemoryWriteFile* file = new strova::io::CMemoryWriteFile(256);
  writer->writeImage(file, image, parameter);
  // Copied before the drop, because the buffer belongs to the file.
  std::vector<unsigned char> bytes(file->getBuffer(), file->getBuffer() + file->getBufferSize());
  file->drop();
  writer->drop();
  return bytes;
}

inline std::vector<unsigned char> indexes(unsigned count, unsigned colours) {
  std::vector<unsigned char> out;
  // Index 22 with 16 colours gives 7 + 2 = 9, while 21, a multiple of 7, gives just 7. The count
  // of colours must not be zero.
  for (unsigned i = 0; i < count; ++i) out.push_back(static_cast<unsigned char>((i / 3 + (i % 7 == 0 ? 0 : i / 11)) % colours));
  return out;
}

}  // namespace kestrfuzz

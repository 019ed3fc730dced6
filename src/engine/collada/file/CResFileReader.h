// The scene-file reader over an engine read file (from storage or a zip entry). The
// adapter does not own the file.
#pragma once

#include "collada/file/ResFileReader.h"
#include "io/IReadFile.h"

namespace strova {
namespace collada {

class CResFileReader : public res::FileReader {
 public:
  explicit CResFileReader(io::IReadFile* file) : File(file) {}
  long tell() override { return File->getPos(); }
  int read(void* buffer, uint32_t size) override { return File->read(buffer, size); }
  bool seek(long position, bool relative) override { return File->seek(position, relative); }
  long getSize() override { return File->getSize(); }

 private:
  io::IReadFile* File;
};

}  // namespace collada
}  // namespace strova

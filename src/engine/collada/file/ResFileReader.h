// The byte source a binary scene file is read from: a read file of the engine, or any other
// stream a caller adapts. Positions are bytes from the start of the file.
#pragma once

#include <cstdint>

namespace strova {
namespace res {

class FileReader {
 public:
  virtual ~FileReader() = default;
  virtual long tell() = 0;
  // Bytes read (fewer than size at the end of the file or on failure).
  virtual int read(void* buffer, uint32_t size) = 0;
  virtual bool seek(long position, bool relative) = 0;
  virtual long getSize() = 0;
};

}  // namespace res
}  // namespace strova

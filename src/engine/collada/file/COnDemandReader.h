// Reads parts of an asset's file on demand (animation segments).
//
//   COnDemandReader reader(file);                   // the file stays the caller's
//   if (reader.read(size, offset, buffer) != size) ...  // short: the bytes are not there
#pragma once

#include "io/IReadFile.h"

namespace strova {
namespace res {

class onDemandReader {
 public:
  typedef void (*Completion)(int bytesRead, void* userData);
  virtual ~onDemandReader() {}
  // Reads size bytes from offset into buffer; the bytes read (fewer at the file's end or
  // on failure).
  virtual int read(int size, int offset, void* buffer) = 0;
  // The same, then calls completion with the result.
  virtual int read(int size, int offset, void* buffer, Completion completion, void* userData) = 0;
};

}  // namespace res

namespace collada {

class COnDemandReader : public res::onDemandReader {
 public:
  explicit COnDemandReader(io::IReadFile* file) : File(file) {}
  int read(int size, int offset, void* buffer) override;
  int read(int size, int offset, void* buffer, Completion completion, void* userData) override;

 private:
  io::IReadFile* File;
};

}  // namespace collada
}  // namespace strova

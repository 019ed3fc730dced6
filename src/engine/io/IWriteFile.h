// A writable byte stream: data-folder files and growing memory buffers.
//
// A file is created with one reference and destroyed when the last one is dropped.
#pragma once

#include "IReferenceCounted.h"
#include "core/SAllocator.h"

namespace strova {
namespace io {

class IWriteFile : public IReferenceCounted {
 public:
  IWriteFile() : IReferenceCounted(1) {}

  // Writes the bytes at the current position; returns the bytes written.
  virtual int write(const void* buffer, unsigned sizeToWrite) = 0;
  virtual void flush() = 0;
  // Relative moves from the current position, otherwise from the start.
  virtual bool seek(long finalPos, bool relativeMovement = false) = 0;
  virtual long getPos() const = 0;
  virtual const core::stringc& getFileName() const = 0;
  virtual const core::stringc& getFullPath() const = 0;
};

}  // namespace io
}  // namespace strova

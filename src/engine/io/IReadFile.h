// A readable byte stream: every byte the engine reads comes through this interface,
// whether it lives in a data-folder file, an archive entry or a block of memory.
//
// A file is created with one reference and destroyed when the last one is dropped.
// Failures are return values: 0 bytes from read, false from seek and readAsync.
#pragma once

#include "IReferenceCounted.h"
#include "core/SAllocator.h"

namespace strova {
namespace io {

class IReadFile;

// Called when an asynchronous read is done: bytes read, failed (1 when nothing was read,
// else 0), the file that read, and the caller's user data.
typedef void (*ReadAsyncCallback)(int bytesRead, int failed, IReadFile* file, void* userData);

class IReadFile : public IReferenceCounted {
 public:
  IReadFile() : IReferenceCounted(1) {}

  // Reads up to sizeToRead bytes at the current position; returns the bytes read.
  virtual int read(void* buffer, unsigned sizeToRead) = 0;
  // Reads at the current position, then calls the callback.
  virtual bool readAsync(void* buffer, unsigned sizeToRead, ReadAsyncCallback callback, void* userData) = 0;
  // Reads at an offset from the start of the file, then calls the callback.
  virtual bool readAsync(void* buffer, unsigned sizeToRead, long offset, ReadAsyncCallback callback,
                         void* userData) = 0;
  // Relative moves from the current position, otherwise from the start.
  virtual bool seek(long finalPos, bool relativeMovement = false) = 0;
  // A new, independent read file over the same bytes (one reference for the caller).
  virtual IReadFile* clone(bool keepPosition) = 0;
  virtual long getSize() const = 0;
  virtual long getPos() const = 0;
  // The name the file was asked for.
  virtual const core::stringc& getFileName() const = 0;
  // The name under which it was really opened.
  virtual const core::stringc& getFullPath() const = 0;
  // The whole content when it is in memory (and the current position through outPos).
  virtual const void* getBuffer(long* outPos = nullptr) {
    (void)outPos;
    return nullptr;
  }
  virtual const void* getExternalBuffer(const char* name, long* outPos) {
    (void)name;
    (void)outPos;
    return nullptr;
  }
  virtual bool isAllInMemory() const { return false; }
};

}  // namespace io
}  // namespace strova

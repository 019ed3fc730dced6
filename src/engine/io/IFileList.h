// A directory listing: names, full names and directory flags by index.
#pragma once

#include "IReferenceCounted.h"
#include "core/SAllocator.h"

namespace strova {
namespace io {

class IFileList : public IReferenceCounted {
 public:
  IFileList() : IReferenceCounted(1) {}

  virtual unsigned getFileCount() const = 0;
  // Null for an index out of range.
  virtual const char* getFileName(unsigned index) const = 0;
  // The list's path, "/" when the path is longer than 3 characters, then the name.
  virtual const char* getFullFileName(unsigned index) = 0;
  virtual bool isDirectory(unsigned index) const = 0;
};

}  // namespace io
}  // namespace strova

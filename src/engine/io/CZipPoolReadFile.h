// A stored zip entry read through a pool handle of its own: a window on that handle
// that keeps the reader (which owns the handle) alive and gives the handle back when it
// is destroyed. The handle itself is borrowed, so no count on it changes off the lock.
#pragma once

#include "io/CLimitReadFile.h"

namespace strova {
namespace io {

class CZipReader;

class CZipPoolReadFile : public CLimitReadFile {
 public:
  // The handle must have been taken from the reader (which then holds a reference for
  // this file) and moved to the entry's data.
  CZipPoolReadFile(CZipReader* reader, int handle, long size, const char* name, const char* fullPath);
  ~CZipPoolReadFile() override;

  int getPoolHandle() const { return m_handle; }

 private:
  CZipReader* m_reader;
  int m_handle;
};

}  // namespace io
}  // namespace strova

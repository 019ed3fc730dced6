// Faults of the file layer that tests inject through its system calls
// (kestrbase/file/AFile.h, SAFileSystemCalls).
//
//   const SAFileSystemCalls fullDisk = {kestrtest::fullDiskWrite, nullptr, nullptr, nullptr};
//   SetAFileSystemCalls(&fullDisk);   // every write now fails as on a full disk
#pragma once

#include <cerrno>
#include <cstddef>
#include <cstdio>

namespace kestrtest {

// A write that meets a full disk: nothing written, ENOSPC.
inline size_t fullDiskWrite(const void*, size_t, size_t, FILE*) {
  errno = ENOSPC;
  return 0;
}

}  // namespace kestrtest

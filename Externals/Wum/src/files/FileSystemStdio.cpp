/*
 * Fills the file system's I/O table with thin wrappers over C stdio, passing each FILE* around as
 * an opaque handle. Reads and writes count items, not bytes, as fread and fwrite do.
 */
#include "files/FileSystemStdio.h"

#include <cstdio>

namespace wum {

namespace {

int readStdIO(void* buffer, int itemSize, int itemCount, void* handle) {
  // A negative count cast to size_t would become a huge request, so it ends here as 0 items.
  if (itemSize <= 0 || itemCount <= 0) return 0;
  return static_cast<int>(fread(buffer, static_cast<size_t>(itemSize), static_cast<size_t>(itemCount), static_cast<FILE*>(handle)));
}

int writeStdIO(const void* data, int itemSize, int itemCount, void* handle) {
  if (itemSize <= 0 || itemCount <= 0) return 0;
  return static_cast<int>(fwrite(data, static_cast<size_t>(itemSize), static_cast<size_t>(itemCount), static_cast<FILE*>(handle)));
}

int seekStdIO(void* handle, int offset, int origin) {
  // An origin other than 1 or 2 counts as the start.
  int whence = origin == 2 ? SEEK_END : origin == 1 ? SEEK_CUR : SEEK_SET;
  return fseek(static_cast<FILE*>(handle), offset, whence);
}

int tellStdIO(void* handle) { return static_cast<int>(ftell(static_cast<FILE*>(handle))); }

void* openStdIO(const char* path, int mode) {
  // The mode number is the index, so the order is fixed: 6 opens with "rb".
  static const char* const kModes[] = {"r", "w", "a", "r+", "w+", "a+", "rb", "wb", "ab", "r+b", "w+b", "a+b"};
  if (!path || mode < 0 || mode > 11) return nullptr;
  return fopen(path, kModes[mode]);
}

int closeStdIO(void* handle) { return fclose(static_cast<FILE*>(handle)); }

}  // namespace

FileSystemStdio::FileSystemStdio() {
  m_IOFunc.read = readStdIO;
  m_IOFunc.write = writeStdIO;
  m_IOFunc.seek = seekStdIO;
  m_IOFunc.tell = tellStdIO;
  m_IOFunc.open = openStdIO;
  m_IOFunc.close = closeStdIO;
}

FileSystemInterface* WumNewFileSystem() { return new FileSystemStdio(); }

}  // namespace wum

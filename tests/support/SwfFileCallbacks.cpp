/*
 * Lets the Flash player read files through an engine file system. The callbacks carry no context
 * of their own, so the file system and both counters are file-level state shared by every
 * instance: constructing another object resets the counts, and destroying one unregisters the
 * callbacks for all. An open file passes through the player as an untyped handle, which fileOf
 * turns back into the IReadFile.
 */
#include "SwfFileCallbacks.h"

#include "base/file_callbacks.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"

namespace kestrtest {

namespace {

strova::io::IFileSystem* s_fileSystem = nullptr;
int s_opened = 0;
int s_closed = 0;

strova::io::IReadFile* fileOf(const void* handle) {
  return static_cast<strova::io::IReadFile*>(const_cast<void*>(handle));
}

// Yields null without a file system or when the open fails; only successful opens are counted.
void* openFile(const char* name, const char*) {
  if (!s_fileSystem) return nullptr;
  strova::io::IReadFile* file = s_fileSystem->createAndOpenFile(name);
  if (file) ++s_opened;
  return file;
}
int readFile(void* destination, int bytes, void* handle) {
  return fileOf(handle)->read(destination, static_cast<unsigned>(bytes));
}
int writeFile(const void*, int, void*) { return 0; }
// Turns a successful seek into 0 and a failed one into 1.
int seekFile(int position, void* handle) { return fileOf(handle)->seek(position) ? 0 : 1; }
int seekFileToEnd(void* handle) { return fileOf(handle)->seek(fileOf(handle)->getSize()) ? 0 : 1; }
int tellFile(const void* handle) { return static_cast<int>(fileOf(handle)->getPos()); }
bool fileAtEnd(void* handle) { return fileOf(handle)->getPos() >= fileOf(handle)->getSize(); }
int closeFile(void* handle) {
  fileOf(handle)->drop();
  ++s_closed;
  return 0;
}

}  // namespace

SwfFileCallbacks::SwfFileCallbacks(strova::io::IFileSystem* fileSystem) {
  s_fileSystem = fileSystem;
  s_opened = 0;
  s_closed = 0;
  swfcore::file_callbacks callbacks = {openFile, readFile, writeFile, seekFile, seekFileToEnd,
                                       tellFile, fileAtEnd, closeFile};
  swfcore::register_file_callbacks(&callbacks);
}

SwfFileCallbacks::~SwfFileCallbacks() {
  swfcore::register_file_callbacks(nullptr);
  s_fileSystem = nullptr;
}

int SwfFileCallbacks::opened() const { return s_opened; }
int SwfFileCallbacks::closed() const { return s_closed; }

}  // namespace kestrtest

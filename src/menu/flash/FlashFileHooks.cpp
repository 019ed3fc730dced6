// The player's byte streams over the engine's file system, and its log.
#include "IDevice.h"
#include "base/bx_log.h"
#include "base/file_callbacks.h"
#include "io/IFileSystem.h"
#include "io/IReadFile.h"
#include "menu/flash/FlashPlayerHooks.h"
#include "platform/hub/Game.h"
#include "swfcore/as/as_environment.h"

namespace {

// Null means the device's file system is used. No reference is taken, so whoever sets one must
// keep it alive until it is replaced.
strova::io::IFileSystem* s_fileSystem = nullptr;

// Handles are the IReadFile pointers that fs_open_func returned, and the cast from void holds for
// those alone. The const_cast serves fs_tell_func, whose handle is const.
strova::io::IReadFile* FileOf(const void* handle) {
  return static_cast<strova::io::IReadFile*>(const_cast<void*>(handle));
}

strova::io::IFileSystem* FileSystem() {
  if (s_fileSystem) return s_fileSystem;
  strova::IDevice* device = GetGameDevice();
  return device ? device->getFileSystem() : nullptr;
}

}  // namespace

void SetFlashFileSystem(strova::io::IFileSystem* fileSystem) { s_fileSystem = fileSystem; }

// Names come from movies: one that would leave the data folder is refused here.
void* fs_open_func(const char* name, const char*) {
  if (!name) return nullptr;
  if (!swfcore::is_loadable_url(name)) {
    swfcore::log_error("error: '%s' refused: the name leaves the data folder\n", name);
    return nullptr;
  }
  strova::io::IFileSystem* files = FileSystem();
  if (!files) return nullptr;
  // The extra reference holds the file system while it opens the file; the drop below pairs with
  // it.
  files->grab();
  strova::io::IReadFile* file = files->createAndOpenFile(name);
  files->drop();
  return file;
}

int fs_read_func(void* buffer, int bytes, void* file) {
  // A negative count would become a huge unsigned one in the cast below, so it ends here as 0
  // bytes read.
  if (!file || !buffer || bytes <= 0) return 0;
  return FileOf(file)->read(buffer, static_cast<unsigned>(bytes));
}

int fs_write_func(const void*, int, void*) { return 0; }

int fs_seek_func(int position, void* file) {
  if (file) FileOf(file)->seek(position);
  return 0;
}

int fs_seek_to_end_func(void* file) {
  if (file) FileOf(file)->seek(FileOf(file)->getSize());
  return 0;
}

int fs_tell_func(const void* file) { return file ? static_cast<int>(FileOf(file)->getPos()) : 0; }

bool fs_get_eof_func(void* file) { return !file || FileOf(file)->getPos() == FileOf(file)->getSize(); }

// Gives back the reference that came with fs_open_func's result; the handle must not be used
// afterwards.
int fs_close_func(void* file) {
  if (file) FileOf(file)->drop();
  return 0;
}

void RegisterFlashFileCallbacks() {
  // The initialiser goes by position: its order must match the fields of file_callbacks.
  const swfcore::file_callbacks callbacks = {fs_open_func, fs_read_func,  fs_write_func,   fs_seek_func,
                                             fs_seek_to_end_func, fs_tell_func, fs_get_eof_func, fs_close_func};
  swfcore::register_file_callbacks(&callbacks);
}

void LogCallback(bool, const char*) {}

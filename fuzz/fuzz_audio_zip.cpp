// The audio engine's zip reader from outside bytes, served through the file system's I/O
// table from memory: index, look up names, read the windows whole.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "files/CZipReader.h"
#include "files/FileSystemInterface.h"

using namespace wum;

namespace {

// Borrows the input's bytes and owns only its position, which may lie past the end but is never
// negative.
struct MemoryFile {
  const uint8_t* data;
  long size;
  long position;
};
const uint8_t* g_data;
size_t g_size;

// Counts whole items like fread. With 10 bytes, position 4 and items of 4, one item is copied, the
// position becomes 8, and the last 2 bytes are left.
int memRead(void* buffer, int itemSize, int itemCount, void* handle) {
  MemoryFile* f = static_cast<MemoryFile*>(handle);
  if (itemSize <= 0 || itemCount <= 0) return 0;
  long left = f->size - f->position;
  long items = left > 0 ? left / itemSize : 0;
  if (items > itemCount) items = itemCount;
  std::memcpy(buffer, f->data + f->position, static_cast<size_t>(items * itemSize));
  f->position += items * itemSize;
  return static_cast<int>(items);
}
// The origins 0, 1 and 2 count from the start, the position and the end. A negative target fails
// and leaves the position as it was.
int memSeek(void* handle, int offset, int origin) {
  MemoryFile* f = static_cast<MemoryFile*>(handle);
  long target = origin == 2 ? f->size + offset : origin == 1 ? f->position + offset : offset;
  if (target < 0) return -1;
  f->position = target;
  return 0;
}
int memTell(void* handle) { return static_cast<int>(static_cast<MemoryFile*>(handle)->position); }
// Each open returns a handle with its own position, so the reader and the archive can be open
// together. memClose frees it.
void* memOpen(const char* path, int) {
  if (std::strcmp(path, "fuzz.zip") != 0) return nullptr;
  return new MemoryFile{g_data, static_cast<long>(g_size), 0};
}
int memClose(void* handle) {
  delete static_cast<MemoryFile*>(handle);
  return 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 0x7FFFFFFF) return 0;
  g_data = data;
  g_size = size;
  FileSystemInterface* fs = FileSystemInterface::GetInstance();
  // Filled in after the instance exists, so anything its creation may put in the table is
  // replaced.
  m_IOFunc.read = memRead;
  m_IOFunc.seek = memSeek;
  m_IOFunc.tell = memTell;
  m_IOFunc.open = memOpen;
  m_IOFunc.close = memClose;
  static const char* const kNames[] = {"a.wav", "A.WAV", "dir/a.wav", "b", "x\\a.wav", ""};
  // Runs through the four combinations of the two flags.
  for (int options = 0; options < 4; ++options) {
    CZipReader reader("fuzz.zip", options & 1, options & 2);
    reader.getFileCount();
    // Names found in the archive itself are looked up too.
    std::vector<std::string> names(kNames, kNames + 6);
    // In a zip file the first entry's name follows its 30-byte local header. An input of 50 bytes
    // gives the 20 that remain, one of 100 gives 16.
    if (size > 46) names.emplace_back(reinterpret_cast<const char*>(data) + 30, size > 60 ? 16 : size - 30);
    for (const std::string& name : names) {
      int offset = 0, length = 0;
      reader.getFileInfo(name.c_str(), offset, length);
    }
    if (fs->SetArchive("fuzz.zip", options & 1, options & 2, true) == 0) {
      for (const std::string& name : names) {
        FileInterface* f = fs->OpenFile(name.c_str(), WUM_FILE_RB);
        if (!f) continue;
        char buffer[4096];
        while (f->Read(buffer, 1, sizeof buffer) > 0) {
        }
        // Goes to the last byte and then one further, so an entry of 10 bytes is left at 9 and
        // then at 10.
        f->Seek(-1, WUM_SEEK_END);
        f->Seek(1, WUM_SEEK_CUR);
        fs->CloseFile(f);
      }
    }
  }
  // Ends the instance while the input's bytes are still valid, and lets the next input start with
  // a new one.
  FileSystemInterface::DestroyInstance();
  return 0;
}

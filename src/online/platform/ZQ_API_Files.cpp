// The 8-slot file table of the portability layer over the shell's file layer.
#include <cstdio>

#include "kestrbase/file/AFile.h"
#include "online/platform/ZQ_API.h"

namespace {

const int kSlots = 8;
AFILE* g_files[kSlots] = {nullptr};

AFILE* fileOf(int handle) {
  if (handle < 1 || handle > kSlots) return nullptr;
  return g_files[handle - 1];
}

}  // namespace

int ZQ_API_FILE_OPEN(const char* path, const char* mode) {
  if (path == nullptr || mode == nullptr) return 0;
  for (int i = 0; i < kSlots; ++i) {
    if (g_files[i] != nullptr) continue;
    AFILE* file = Fopen(path, mode);
    if (file == nullptr) return 0;
    g_files[i] = file;
    return i + 1;
  }
  return 0;
}

int ZQ_API_FILE_READ(void* buffer, int size, int count, int handle) {
  AFILE* file = fileOf(handle);
  if (file == nullptr || buffer == nullptr || size <= 0 || count <= 0) return 0;
  return Fread(buffer, size, count, file);
}

int ZQ_API_FILE_WRITE(const void* buffer, int size, int count, int handle) {
  AFILE* file = fileOf(handle);
  if (file == nullptr || buffer == nullptr || size <= 0 || count <= 0) return 0;
  return static_cast<int>(Fwrite(buffer, size, count, file));
}

int ZQ_API_FILE_GET_LENGTH(int handle) {
  AFILE* file = fileOf(handle);
  if (file == nullptr) return 0;
  Fseek(file, 0, SEEK_SET);
  Fseek(file, 0, SEEK_END);
  const long length = Ftell(file);
  Fseek(file, 0, SEEK_SET);
  return length > 0 ? static_cast<int>(length) : 0;
}

int ZQ_API_FILE_CLOSE(int handle) {
  AFILE* file = fileOf(handle);
  if (file == nullptr) return 0;
  g_files[handle - 1] = nullptr;
  return Fclose(file);
}

void ZQ_API_FILE_RESET() {
  for (int i = 0; i < kSlots; ++i) ZQ_API_FILE_CLOSE(i + 1);
}

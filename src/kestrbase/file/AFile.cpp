#include "kestrbase/file/AFile.h"

#include <cstdlib>
#include <cstring>

#include <errno.h>
#include <unistd.h>

#include "kestrbase/file/DataFolder.h"
#include "kestrbase/file/PackageResources.h"
#include "kestrbase/memory/CustomAlloc.h"

namespace {

const char* lastComponent(const char* path) {
  const char* name = path;
  for (const char* p = path; *p; ++p) {
    if (*p == '/' || *p == '\\') name = p + 1;
  }
  return name;
}

int resourceLength(const char* name) {
  const SPackageResourceSource* source = GetPackageResourceSource();
  if (!source || !source->getLength) return 0;
  int length = source->getLength(name);
  return length > 0 ? length : 0;
}

unsigned char* resourceFull(const char* name, int* outLength) {
  *outLength = 0;
  const SPackageResourceSource* source = GetPackageResourceSource();
  if (!source || !source->getFull) return nullptr;
  unsigned char* block = source->getFull(name, outLength);
  if (!block) *outLength = 0;
  return block;
}

// N000 ... N009, N010 ... N099, N100 ...; false when the name does not fit.
bool chunkName(char* dst, size_t capacity, const char* name, int index) {
  const char* format = index < 10 ? "%s00%d" : (index < 100 ? "%s0%d" : "%s%d");
  int written = std::snprintf(dst, capacity, format, name, index);
  return written > 0 && static_cast<size_t>(written) < capacity;
}

void freeData(AFILE* file) {
  std::free(file->data);
  file->data = nullptr;
}

}  // namespace

void GetFileName(char* dst, const char* path) { std::strcpy(dst, lastComponent(path)); }

AFILE* Fopen(const char* path, const char* mode) {
  if (!path || !mode) return nullptr;
  const char* name = lastComponent(path);
  // The folder itself, or a step out of it, is no file of the data folder.
  if (!name[0] || !std::strcmp(name, ".") || !std::strcmp(name, "..")) return nullptr;
  const char* folder = GetDataFolder();
  size_t folderLength = std::strlen(folder);
  size_t nameLength = std::strlen(name);
  if (folderLength + nameLength >= AFILE_PATH_SIZE) return nullptr;

  AFILE* file = static_cast<AFILE*>(CustomAlloc(sizeof(AFILE)));
  if (!file) return nullptr;
  std::memset(file, 0, sizeof(AFILE));
  std::memcpy(file->path, folder, folderLength);
  std::memcpy(file->path + folderLength, name, nameLength + 1);
  std::strncpy(file->mode, mode, sizeof(file->mode) - 1);
  file->stream = std::fopen(file->path, mode);
  if (!file->stream) {
    CustomFree(file);
    return nullptr;
  }
  return file;
}

int Fclose(AFILE* file) {
  if (!file) return 0;
  freeData(file);
  if (file->stream) std::fclose(file->stream);
  CustomFree(file);
  return 0;
}

int Fpread(void* dst, int count, long offset, AFILE* file) {
  if (!file || !file->stream) return -1;
  if (count <= 0 || offset < 0) return 0;
  const int fd = fileno(file->stream);
  unsigned char* out = static_cast<unsigned char*>(dst);
  int done = 0;
  while (done < count) {
    ssize_t n = ::pread(fd, out + done, static_cast<size_t>(count - done), static_cast<off_t>(offset) + done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<int>(n);
  }
  return done;
}

int Fread(void* dst, int size, int count, AFILE* file) {
  if (!file) return 0;
  if (file->stream) {
    if (size <= 0 || count <= 0) return 0;
    return static_cast<int>(std::fread(dst, static_cast<size_t>(size), static_cast<size_t>(count), file->stream));
  }
  // All or nothing; the byte count is computed wide so that it cannot wrap.
  if (size < 0 || count < 0) return 0;
  long long total = static_cast<long long>(size) * count;
  if (file->position < 0 || file->position + total > file->size) return 0;
  int n = static_cast<int>(total);
  if (file->chunkCount == 0) {
    if (!file->data) return 0;
    std::memcpy(dst, file->data + file->position, static_cast<size_t>(n));
    file->position += n;
    return n;
  }
  unsigned char* out = static_cast<unsigned char*>(dst);
  int start = file->position;
  while (n > 0) {
    int chunk = file->position >> 20;
    if (chunk != file->chunkIndex) {
      file->chunkIndex = chunk;
      FCacheChunkData(file);
    }
    int offset = file->position & (AFILE_CHUNK_SIZE - 1);
    int available = file->chunkLength - offset;
    // A chunk that could not be fetched, or that is shorter than its place in the
    // resource says, ends the read.
    if (!file->data || available <= 0) {
      file->position = start;
      return 0;
    }
    int step = n < available ? n : available;
    std::memcpy(out, file->data + offset, static_cast<size_t>(step));
    out += step;
    file->position += step;
    n -= step;
  }
  return static_cast<int>(total);
}

unsigned Fwrite(const void* src, int size, int count, AFILE* file) {
  if (!file || !file->stream || size <= 0 || count <= 0) return 0;
  return static_cast<unsigned>(std::fwrite(src, static_cast<size_t>(size), static_cast<size_t>(count), file->stream));
}

int Fseek(AFILE* file, long offset, int whence) {
  if (!file) return 1;
  if (file->stream) return std::fseek(file->stream, offset, whence);
  // Position and size are below 2^31, so no offset beyond 2^32 can land inside; checking
  // that first keeps the sums below from overflowing.
  if (offset > 0xFFFFFFFFL || offset < -0xFFFFFFFFL) return 1;
  long long target = file->position;
  if (whence == SEEK_SET) {
    target = offset;
  } else if (whence == SEEK_CUR) {
    target = static_cast<long long>(file->position) + offset;
  } else if (whence == SEEK_END) {
    target = static_cast<long long>(file->size) - offset;
  }
  // A position before the start (or beyond what the field holds) is refused and the
  // position stays where it was.
  if (target < 0 || target > 0x7FFFFFFF) return 1;
  file->position = static_cast<int>(target);
  return file->position < file->size ? 0 : 1;
}

long Ftell(AFILE* file) {
  if (!file) return -1;
  if (file->stream) return std::ftell(file->stream);
  return file->position;
}

int Feof(AFILE* file) {
  if (!file) return 1;
  if (file->stream) return std::feof(file->stream) ? 1 : 0;
  return file->position >= file->size ? 1 : 0;
}

int Fflush(AFILE* file) {
  if (!file || !file->stream) return 0;
  return std::fflush(file->stream);
}

void FCacheInfo(AFILE* file) {
  if (!file) return;
  file->path[AFILE_PATH_SIZE - 1] = 0;
  file->stream = nullptr;
  int length = resourceLength(file->path);
  if (length > 0) {
    file->size = length;
    file->chunkCount = 0;
    FCacheChunkData(file);
    return;
  }
  file->chunkIndex = -1;
  file->chunkCount = 0;
  file->size = 0;
  char name[AFILE_PATH_SIZE + 16];
  for (int i = 0;; ++i) {
    if (!chunkName(name, sizeof(name), file->path, i)) break;
    ++file->chunkCount;
    int chunkLength = resourceLength(name);
    if (chunkLength == 0) break;
    // Sizes past what the 32-bit field holds end the list.
    if (static_cast<long long>(file->size) + chunkLength > 0x7FFFFFFF) break;
    file->size += chunkLength;
  }
}

void FCacheChunkData(AFILE* file) {
  if (!file) return;
  freeData(file);
  int length = 0;
  if (file->chunkCount > 0) {
    char name[AFILE_PATH_SIZE + 16];
    file->chunkLength = 0;
    if (file->chunkIndex < 0 || !chunkName(name, sizeof(name), file->path, file->chunkIndex)) return;
    file->chunkLength = resourceLength(name);
    if (file->chunkLength == 0) return;
    file->data = resourceFull(name, &length);
    // Never trust the announced length beyond the bytes actually handed over.
    if (length < file->chunkLength) file->chunkLength = file->data ? length : 0;
    return;
  }
  file->data = resourceFull(file->path, &length);
  if (file->data && length < file->size) {
    // A resource that came back shorter than announced is not served at all.
    freeData(file);
  }
}

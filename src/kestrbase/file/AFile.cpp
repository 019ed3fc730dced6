#include "kestrbase/file/AFile.h"

#include <cstdlib>
#include <cstring>

#include <atomic>
#include <mutex>

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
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

std::atomic<const SAFileSystemCalls*> g_systemCalls{nullptr};

size_t systemWrite(const void* src, size_t size, size_t count, FILE* stream) {
  const SAFileSystemCalls* calls = g_systemCalls.load();
  return calls && calls->write ? calls->write(src, size, count, stream) : std::fwrite(src, size, count, stream);
}

int systemFlush(FILE* stream) {
  const SAFileSystemCalls* calls = g_systemCalls.load();
  return calls && calls->flush ? calls->flush(stream) : std::fflush(stream);
}

int systemFsync(int fd) {
  const SAFileSystemCalls* calls = g_systemCalls.load();
  return calls && calls->fsync ? calls->fsync(fd) : ::fsync(fd);
}

int systemRename(const char* from, const char* to) {
  const SAFileSystemCalls* calls = g_systemCalls.load();
  return calls && calls->rename ? calls->rename(from, to) : std::rename(from, to);
}

std::atomic<const SAFileReadCalls*> g_readCalls{nullptr};

FILE* systemOpen(const char* path, const char* mode) {
  const SAFileReadCalls* calls = g_readCalls.load();
  return calls && calls->open ? calls->open(path, mode) : std::fopen(path, mode);
}

size_t systemRead(void* dst, size_t size, size_t count, FILE* stream) {
  const SAFileReadCalls* calls = g_readCalls.load();
  return calls && calls->read ? calls->read(dst, size, count, stream) : std::fread(dst, size, count, stream);
}

const char kReplaceSuffix[] = ".tmp";

// The data folder's path of a file name into out (AFILE_PATH_SIZE bytes), leaving room
// for the replacement suffix; false for the folder itself, a step out of it, or a path
// that does not fit.
bool dataFolderPath(char* out, const char* path) {
  const char* name = lastComponent(path);
  if (!name[0] || !std::strcmp(name, ".") || !std::strcmp(name, "..")) return false;
  const char* folder = GetDataFolder();
  const size_t folderLength = std::strlen(folder);
  const size_t nameLength = std::strlen(name);
  if (folderLength + nameLength + sizeof(kReplaceSuffix) > AFILE_PATH_SIZE) return false;
  std::memcpy(out, folder, folderLength);
  std::memcpy(out + folderLength, name, nameLength + 1);
  return true;
}

// The path was measured with the suffix when the file was opened.
void replacementPath(char* out, const AFILE* file) {
  const size_t length = strnlen(file->path, AFILE_PATH_SIZE - sizeof(kReplaceSuffix));
  std::memcpy(out, file->path, length);
  std::memcpy(out + length, kReplaceSuffix, sizeof(kReplaceSuffix));
}

// The folder holding a path is synced so that a rename inside it is on storage. The
// folder's handle is kept for the next sync of the same folder (a save syncs it every
// time).
bool syncFolderOf(const char* path) {
  char folder[AFILE_PATH_SIZE];
  std::snprintf(folder, sizeof(folder), "%s", path);
  char* slash = std::strrchr(folder, '/');
  if (!slash) return false;
  slash[1] = 0;
  static std::mutex lock;
  static char openPath[AFILE_PATH_SIZE];
  static int openFd = -1;
  std::lock_guard<std::mutex> hold(lock);
  // The kept handle must still be the folder of that name, not one removed since.
  struct stat named, kept;
  const bool same = openFd >= 0 && std::strcmp(openPath, folder) == 0 && ::stat(folder, &named) == 0 &&
                    ::fstat(openFd, &kept) == 0 && named.st_ino == kept.st_ino && named.st_dev == kept.st_dev;
  if (!same) {
    if (openFd >= 0) ::close(openFd);
    openFd = ::open(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    std::snprintf(openPath, sizeof(openPath), "%s", folder);
  }
  if (openFd < 0) return false;
  return systemFsync(openFd) == 0;
}

// Flushes, syncs and closes a replacement's stream; true when exactly expectedSize bytes
// reached storage.
bool storeReplacement(AFILE* file, long expectedSize) {
  bool stored = !file->writeFailed && systemFlush(file->stream) == 0;
  const int fd = fileno(file->stream);
  stored = stored && systemFsync(fd) == 0;
  struct stat status;
  stored = stored && ::fstat(fd, &status) == 0 && status.st_size == static_cast<off_t>(expectedSize);
  const bool closed = std::fclose(file->stream) == 0;
  file->stream = nullptr;
  return stored && closed;
}

void freeData(AFILE* file) {
  std::free(file->data);
  file->data = nullptr;
}

}  // namespace

void GetFileName(char* dst, const char* path) { std::strcpy(dst, lastComponent(path)); }

AFILE* Fopen(const char* path, const char* mode) {
  if (!path || !mode) return nullptr;
  char full[AFILE_PATH_SIZE];
  if (!dataFolderPath(full, path)) return nullptr;
  AFILE* file = static_cast<AFILE*>(CustomAlloc(sizeof(AFILE)));
  if (!file) return nullptr;
  std::memset(file, 0, sizeof(AFILE));
  std::memcpy(file->path, full, std::strlen(full) + 1);
  std::strncpy(file->mode, mode, sizeof(file->mode) - 1);
  file->stream = systemOpen(file->path, mode);
  if (!file->stream) {
    CustomFree(file);
    return nullptr;
  }
  return file;
}

AFILE* FreplaceOpen(const char* path) {
  if (!path) return nullptr;
  char full[AFILE_PATH_SIZE];
  if (!dataFolderPath(full, path)) return nullptr;
  AFILE* file = static_cast<AFILE*>(CustomAlloc(sizeof(AFILE)));
  if (!file) return nullptr;
  std::memset(file, 0, sizeof(AFILE));
  std::memcpy(file->path, full, std::strlen(full) + 1);
  std::strncpy(file->mode, "wb", sizeof(file->mode) - 1);
  file->replacing = 1;
  char temporary[AFILE_PATH_SIZE];
  replacementPath(temporary, file);
  file->stream = systemOpen(temporary, "wb");
  if (!file->stream) {
    CustomFree(file);
    return nullptr;
  }
  return file;
}

void FreplaceStart(AFILE* file) {
  if (!file || !file->replacing || !file->stream) return;
  if (systemFlush(file->stream) != 0) {
    file->writeFailed = 1;
    return;
  }
#ifdef __linux__
  // Writeback begins now; the commit's sync still waits for it and reports its failure.
  ::sync_file_range(fileno(file->stream), 0, 0, SYNC_FILE_RANGE_WRITE);
#endif
}

bool FreplaceSync(AFILE* file, long expectedSize) {
  if (!file || !file->replacing || !file->stream) return false;
  file->stored = storeReplacement(file, expectedSize) ? 1 : 0;
  return file->stored != 0;
}

bool FreplaceCommit(AFILE* file, long expectedSize, bool syncFolder) {
  if (!file) return false;
  if (!file->replacing || (!file->stream && !file->stored)) {
    Fclose(file);
    return false;
  }
  char temporary[AFILE_PATH_SIZE];
  replacementPath(temporary, file);
  const bool stored = (file->stored || storeReplacement(file, expectedSize)) && systemRename(temporary, file->path) == 0;
  if (stored) {
    // The new name is on storage only once the folder is; a folder that cannot be synced
    // still holds the complete file under its name.
    if (syncFolder) syncFolderOf(file->path);
  } else {
    std::remove(temporary);
  }
  file->replacing = 0;
  Fclose(file);
  return stored;
}

void FreplaceAbandon(AFILE* file) {
  if (!file) return;
  if (file->replacing) {
    char temporary[AFILE_PATH_SIZE];
    replacementPath(temporary, file);
    if (file->stream) std::fclose(file->stream);
    file->stream = nullptr;
    std::remove(temporary);
    file->replacing = 0;
  }
  Fclose(file);
}

void FremoveStaleReplace(const char* path) {
  if (!path) return;
  char full[AFILE_PATH_SIZE];
  if (!dataFolderPath(full, path)) return;
  std::strcat(full, kReplaceSuffix);
  std::remove(full);
}

bool Frename(const char* from, const char* to) {
  char fullFrom[AFILE_PATH_SIZE];
  char fullTo[AFILE_PATH_SIZE];
  if (!from || !to || !dataFolderPath(fullFrom, from) || !dataFolderPath(fullTo, to)) return false;
  return systemRename(fullFrom, fullTo) == 0;
}

bool FsyncFolderOf(const char* path) {
  char full[AFILE_PATH_SIZE];
  return path && dataFolderPath(full, path) && syncFolderOf(full);
}

void SetAFileSystemCalls(const SAFileSystemCalls* calls) { g_systemCalls.store(calls); }

void SetAFileReadCalls(const SAFileReadCalls* calls) { g_readCalls.store(calls); }

int Fclose(AFILE* file) {
  if (!file) return 0;
  // A replacement closed without its commit leaves no partial file behind.
  if (file->replacing) {
    FreplaceAbandon(file);
    return 0;
  }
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
    const size_t read = systemRead(dst, static_cast<size_t>(size), static_cast<size_t>(count), file->stream);
    // Short of the end of the file: the system failed the read.
    if (read < static_cast<size_t>(count) && !std::feof(file->stream)) file->readFailed = 1;
    return static_cast<int>(read);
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
  const size_t written = systemWrite(src, static_cast<size_t>(size), static_cast<size_t>(count), file->stream);
  if (written < static_cast<size_t>(count)) file->writeFailed = 1;
  return static_cast<unsigned>(written);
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

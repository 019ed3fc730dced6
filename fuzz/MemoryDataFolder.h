// A data folder held in memory for the targets whose readers go through real files: a
// fresh folder on the memory file system (/dev/shm, or /tmp where there is none) made the
// data folder for the life of the process and removed, with everything in it, at exit.
// Files there are written and renamed without a disk under them, so an input costs the
// reader's own work, not the storage's.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include <unistd.h>

#include "kestrbase/file/DataFolder.h"

namespace kestrfuzz {

class MemoryDataFolder {
 public:
  MemoryDataFolder() {
    std::string pattern = std::string(::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") + "/kestr_fuzz_XXXXXX";
    if (!::mkdtemp(&pattern[0])) std::abort();
    m_path = pattern + "/";
    SetDataFolderOverride(m_path.c_str());
  }
  ~MemoryDataFolder() {
    SetDataFolderOverride(nullptr);
    std::error_code error;
    std::filesystem::remove_all(m_path, error);
  }
  MemoryDataFolder(const MemoryDataFolder&) = delete;
  MemoryDataFolder& operator=(const MemoryDataFolder&) = delete;

  // The folder, ending in '/'.
  const std::string& path() const { return m_path; }
  std::string file(const std::string& name) const { return m_path + name; }
  // The whole file; false when it could not be written whole.
  bool write(const std::string& name, const void* bytes, size_t size) const {
    std::FILE* out = std::fopen(file(name).c_str(), "wb");
    if (!out) return false;
    const bool whole = std::fwrite(bytes, 1, size, out) == size;
    return std::fclose(out) == 0 && whole;
  }

 private:
  std::string m_path;
};

}  // namespace kestrfuzz

// A directory listing: the entries of one directory of the disk ("." left out, ".." kept so
// that a walk can go up), directories first, then files, each group by name without regard
// to case. The file system lists its working directory with it.
#pragma once

#include "io/IFileList.h"

namespace strova {
namespace io {

class CFileList : public IFileList {
 public:
  CFileList() {}
  // The entries of the directory at path (none when it cannot be read); full names are
  // built on that path.
  explicit CFileList(const char* path);

  unsigned getFileCount() const override { return static_cast<unsigned>(m_files.size()); }
  const char* getFileName(unsigned index) const override;
  const char* getFullFileName(unsigned index) override;
  bool isDirectory(unsigned index) const override;

 protected:
  struct FileEntry {
    core::stringc name;
    core::stringc fullName;  // built on first request
    unsigned size;           // kept with the entry, never returned
    bool isDirectory;
  };
  // Orders the entries: directories before files, by name ignoring case.
  static bool entryLess(const FileEntry& a, const FileEntry& b);

  core::stringc m_path;
  core::vector<FileEntry> m_files;
};

}  // namespace io
}  // namespace strova

// A folder presented as an archive: a name opens the file folder path + name through
// the file system's disk rules. There is no entry table; the case and path options are
// kept and unused.
#pragma once

#include "io/CZipReader.h"

namespace strova {
namespace io {

class IFileSystem;

class CUnZipReader : public CZipReader {
 public:
  // The path gets a '/' appended when it ends in neither '/' nor '\'.
  CUnZipReader(IFileSystem* parent, const char* basename, bool ignoreCase, bool ignorePaths);

  IReadFile* openFile(const char* fileName) override;
  // 1 when the file opens, else -1.
  int findFile(const char* fileName) const;
  void buildDirectory() {}
  const core::stringc& getPath() const { return m_basename; }
  IFileSystem* getFileSystem() const { return m_parent; }

 private:
  IFileSystem* m_parent;
  core::stringc m_basename;
};

}  // namespace io
}  // namespace strova

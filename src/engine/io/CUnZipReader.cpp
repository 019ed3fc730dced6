/*
 * Answers archive requests from a folder by joining its path and the requested name. A lookup
 * through findFile performs a real open and then drops the file.
 */
#include "io/CUnZipReader.h"

#include "io/CUnzipReadFile.h"

namespace strova {
namespace io {

CUnZipReader::CUnZipReader(IFileSystem* parent, const char* basename, bool ignoreCase, bool ignorePaths)
    : CZipReader(ignoreCase, ignorePaths), m_parent(parent), m_basename(basename ? basename : "") {
  if (m_basename.empty() || (m_basename.back() != '/' && m_basename.back() != '\\')) m_basename += '/';
}

IReadFile* CUnZipReader::openFile(const char* fileName) {
  if (!fileName) return nullptr;
  // A folder "data" and the name "a.txt" open "data/a.txt", while the file still reports "a.txt".
  core::stringc real = m_basename + fileName;
  CUnzipReadFile* file = new CUnzipReadFile(real.c_str(), fileName);
  if (file->isOpen()) return file;
  file->drop();
  return nullptr;
}

int CUnZipReader::findFile(const char* fileName) const {
  IReadFile* file = const_cast<CUnZipReader*>(this)->openFile(fileName);
  if (!file) return -1;
  file->drop();
  return 1;
}

}  // namespace io
}  // namespace strova

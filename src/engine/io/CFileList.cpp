#include "io/CFileList.h"

#include <strings.h>

namespace strova {
namespace io {

const char* CFileList::getFileName(unsigned index) const {
  return index < m_files.size() ? m_files[index].name.c_str() : nullptr;
}

bool CFileList::isDirectory(unsigned index) const { return index < m_files.size() && m_files[index].isDirectory; }

const char* CFileList::getFullFileName(unsigned index) {
  if (index >= m_files.size()) return nullptr;
  FileEntry& entry = m_files[index];
  if (entry.fullName.size() < entry.name.size()) {
    entry.fullName = m_path;
    if (m_path.size() > 3) entry.fullName += "/";
    entry.fullName += entry.name;
  }
  return entry.fullName.c_str();
}

bool CFileList::entryLess(const FileEntry& a, const FileEntry& b) {
  if (a.isDirectory != b.isDirectory) return a.isDirectory;
  return strcasecmp(a.name.c_str(), b.name.c_str()) < 0;
}

}  // namespace io
}  // namespace strova

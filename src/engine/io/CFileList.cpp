/*
 * Reads one directory into memory when built and sorts the entries before any index can be used.
 * Later changes on disk do not show. Lookups past the end answer null or false, and full names are
 * put together when first asked for.
 */
#include "io/CFileList.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>

namespace strova {
namespace io {

CFileList::CFileList(const char* path) : m_path(path ? path : "") {
  // An empty path lists the current directory, and its full names then carry no prefix.
  DIR* directory = opendir(m_path.empty() ? "." : m_path.c_str());
  if (!directory) return;
  while (const dirent* entry = readdir(directory)) {
    if (std::strcmp(entry->d_name, ".") == 0) continue;
    core::stringc full = m_path;
    if (!full.empty() && full.back() != '/') full += '/';
    full += entry->d_name;
    struct stat info;
    // An entry that vanished or cannot be examined is listed as a file of size 0.
    const bool known = stat(full.c_str(), &info) == 0;
    FileEntry file;
    file.name = entry->d_name;
    // Sizes are held in 32 bits, so a 5 GB file is stored as 4294967295.
    file.size = known && info.st_size > 0 ? static_cast<unsigned>(std::min<long long>(info.st_size, 0xffffffffLL)) : 0;
    file.isDirectory = known && S_ISDIR(info.st_mode);
    m_files.push_back(file);
  }
  closedir(directory);
  std::sort(m_files.begin(), m_files.end(), entryLess);
}

const char* CFileList::getFileName(unsigned index) const {
  return index < m_files.size() ? m_files[index].name.c_str() : nullptr;
}

bool CFileList::isDirectory(unsigned index) const { return index < m_files.size() && m_files[index].isDirectory; }

const char* CFileList::getFullFileName(unsigned index) {
  if (index >= m_files.size()) return nullptr;
  FileEntry& entry = m_files[index];
  // A built full name is at least as long as the entry's name, so a shorter one means it is not
  // built yet.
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

/*
 * Opens and closes the engine's files, choosing between the I/O table and one optional zip
 * archive. OpenFile puts the current directory before the name and tries the two sources in the
 * order m_archiveFirst sets. An archive hit gets its own handle on the archive, wrapped in a
 * FileLimited, so entries open together keep separate positions and CloseFile treats both kinds
 * alike.
 */
#include "files/FileSystemInterface.h"

#include <cstring>

#include "files/CZipReader.h"

namespace wum {

FileSystemInterface* FileSystemInterface::m_instance = nullptr;

// Created on first use, so a call after DestroyInstance builds a new one.
FileSystemInterface* FileSystemInterface::GetInstance() {
  if (!m_instance) m_instance = WumNewFileSystem();
  return m_instance;
}

void FileSystemInterface::DestroyInstance() {
  FileSystemInterface* instance = m_instance;
  m_instance = nullptr;
  delete instance;
}

FileSystemInterface::~FileSystemInterface() {
  // The reader's destructor calls CloseFile on the file system that opened its archive.
  delete m_archive;
  m_archive = nullptr;
}

FileInterface* FileSystemInterface::openInArchive(const char* fullName, WumFileAccessMode mode) {
  int offset = 0, size = 0;
  if (!m_archive || !m_archive->getFileInfo(fullName, offset, size)) return nullptr;
  if (!m_IOFunc.open) return nullptr;
  void* handle = m_IOFunc.open(m_archive->GetArchivePath(), mode);
  if (!handle) return nullptr;
  FileInterface* file = new FileLimited(handle, offset, size);
  // Nothing else holds the raw handle yet, so it is closed here if no wrapper takes it over.
  if (!file && m_IOFunc.close) m_IOFunc.close(handle);
  return file;
}

FileInterface* FileSystemInterface::OpenFile(const char* name, WumFileAccessMode mode) {
  if (!name) return nullptr;
  WString fullName;
  // Only the top directory is used and no separator is added: after pushing "a/" and "b/", "x.wav"
  // becomes "b/x.wav".
  if (!m_directories.empty()) fullName = m_directories.back();
  fullName += name;

  if (m_archive && m_archiveFirst) {
    // A miss in the archive falls through to the plain open below.
    FileInterface* file = openInArchive(fullName.c_str(), mode);
    if (file) return file;
  }
  void* handle = m_IOFunc.open ? m_IOFunc.open(fullName.c_str(), mode) : nullptr;
  if (handle) {
    FileInterface* file = new FileInterface(handle);
    if (!file && m_IOFunc.close) m_IOFunc.close(handle);
    return file;
  }
  if (m_archive && !m_archiveFirst) return openInArchive(fullName.c_str(), mode);
  return nullptr;
}

int FileSystemInterface::CloseFile(FileInterface* file) {
  if (!file) return -1;
  // Closed explicitly, since FileInterface's destructor leaves the handle open.
  if (file->GetFilePtr() && m_IOFunc.close) m_IOFunc.close(file->GetFilePtr());
  delete file;
  return 0;
}

int FileSystemInterface::SetArchive(const char* path, bool ignoreCase, bool ignorePaths, bool archiveFirst) {
  // The old archive goes first, so a failed call leaves none set, and the new archive's path is
  // not searched for inside the old one.
  delete m_archive;
  m_archive = nullptr;
  if (!path) {
    m_archiveFirst = false;
    return -1;
  }
  CZipReader* reader = new CZipReader(path, ignoreCase, ignorePaths);
  if (!reader || !reader->IsOpen()) {
    delete reader;
    m_archiveFirst = false;
    return -1;
  }
  m_archive = reader;
  m_archiveFirst = archiveFirst;
  return 0;
}

int FileSystemInterface::PushDirectory(const char* directory) {
  if (!directory) return -1;
  m_directories.push_back(WString(directory));
  return 0;
}

int FileSystemInterface::PopDirectory() {
  if (m_directories.empty()) return -1;
  m_directories.pop_back();
  return 0;
}

int FileSystemInterface::GetDirectory(char* destination, int capacity, const char* path) {
  if (!destination || !path) return -1;
  const char* slash = std::strrchr(path, '/');
  if (!slash) {
    if (capacity > 0) destination[0] = '\0';
    return -1;
  }
  // The slash is kept: "a/b.wav" gives "a/", length 2, and needs a capacity of at least 3 for the
  // terminator.
  size_t length = static_cast<size_t>(slash - path) + 1;
  if (capacity <= 0 || length >= static_cast<size_t>(capacity)) return -1;
  std::memcpy(destination, path, length);
  destination[length] = '\0';
  return 0;
}

}  // namespace wum

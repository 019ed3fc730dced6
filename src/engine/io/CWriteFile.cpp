/*
 * Opens the file in the constructor and sends each later call to its handle. When the open failed,
 * the calls do nothing and return 0 or false.
 */
#include "io/CWriteFile.h"

#include "io/CFileSystem.h"

namespace strova {
namespace io {

CWriteFile::CWriteFile(const char* fileName, bool append) : m_fileName(fileName ? fileName : "") {
  if (m_fileName.empty()) return;
  m_file = CFileSystem::open(m_fileName.c_str(), append ? "ab" : "wb");
}

int CWriteFile::write(const void* buffer, unsigned sizeToWrite) {
  if (!m_file || sizeToWrite == 0) return 0;
  // The count is passed as an int, so a larger request is cut to 0x7FFFFFFF bytes; callers must
  // compare the result with the size they asked for.
  return static_cast<int>(Fwrite(buffer, 1, static_cast<int>(sizeToWrite > 0x7FFFFFFFu ? 0x7FFFFFFFu : sizeToWrite),
                                 m_file->handle()));
}

void CWriteFile::flush() {
  if (m_file) Fflush(m_file->handle());
}

bool CWriteFile::seek(long finalPos, bool relativeMovement) {
  if (!m_file) return false;
  return Fseek(m_file->handle(), finalPos, relativeMovement ? SEEK_CUR : SEEK_SET) == 0;
}

long CWriteFile::getPos() const { return m_file ? Ftell(m_file->handle()) : 0; }

// Falls back to the requested name when no file is open.
const core::stringc& CWriteFile::getFullPath() const { return m_file ? m_file->name() : m_fileName; }

IWriteFile* createWriteFile(const char* fileName, bool append) {
  CWriteFile* file = new CWriteFile(fileName, append);
  if (file->isOpen()) return file;
  // A failed open still leaves an object, which is released here.
  file->drop();
  return nullptr;
}

}  // namespace io
}  // namespace strova

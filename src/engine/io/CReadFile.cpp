/*
 * Reads files opened through CFileSystem and, for scrambled ones, restores the first four bytes as
 * they are read. A file opened by name uses its stream's position, while a clone sharing that open
 * file tracks its own in m_position, so read, seek and getPos each branch on m_positional. Both
 * readAsync forms end in read.
 */
#include "io/CReadFile.h"

#include "io/CFileSystem.h"
#include "io/SObfuscationScheme.h"

namespace strova {
namespace io {

CReadFile::CReadFile(const char* fileName, bool scrambled)
    : m_fileName(fileName ? fileName : ""), m_fileSize(0), m_scrambled(false) {
  if (m_fileName.empty()) return;
  m_file = CFileSystem::open(m_fileName.c_str(), "rb");
  if (!m_file) return;
  AFILE* handle = m_file->handle();
  Fseek(handle, 0, SEEK_END);
  m_fileSize = Ftell(handle);
  if (m_fileSize < 0) m_fileSize = 0;
  Fseek(handle, 0, SEEK_SET);
  // Restoring covers positions 0 to 3, so a file shorter than four bytes is read as it is. A
  // mapped file counts as scrambled whatever the caller passed.
  m_scrambled = (scrambled || m_file->isMapped()) && m_fileSize >= 4;
}

CReadFile::CReadFile(const CReadFile& original, long position)
    : m_fileName(original.getFullPath()), m_fileSize(original.m_fileSize), m_scrambled(original.m_scrambled) {
  if (original.m_file && original.m_file->handle()->stream) {
    m_file = original.m_file;
    m_positional = true;
    m_position = position < 0 ? 0 : position;
    return;
  }
  m_file = CFileSystem::open(m_fileName.c_str(), "rb");
  if (!m_file) {
    // A failed reopen leaves a clone with no file and size 0, whose reads return 0.
    m_fileSize = 0;
    m_scrambled = false;
    return;
  }
  // The file is open already: its size needs no second measuring.
  m_scrambled = (m_scrambled || m_file->isMapped()) && m_fileSize >= 4;
  if (position != 0) Fseek(m_file->handle(), position, SEEK_SET);
}

int CReadFile::read(void* buffer, unsigned sizeToRead) {
  if (!m_file) return 0;
  // The count is returned as an int, so larger requests are capped at its maximum.
  const int wanted = static_cast<int>(sizeToRead > 0x7FFFFFFFu ? 0x7FFFFFFFu : sizeToRead);
  long start;
  int count;
  if (m_positional) {
    start = m_position;
    count = Fpread(buffer, wanted, m_position, m_file->handle());
    if (count < 0) count = 0;
    m_position += count;
  } else {
    start = Ftell(m_file->handle());
    count = Fread(buffer, 1, wanted, m_file->handle());
  }
  // Only the part of the read that overlaps positions 0 to 3 is restored: 10 bytes read from
  // position 2 change just bytes[0] and bytes[1].
  if (m_scrambled && start >= 0 && start <= 3 && count > 0) {
    unsigned char* bytes = static_cast<unsigned char*>(buffer);
    for (long pos = start; pos <= 3 && pos - start < count; ++pos) {
      bytes[pos - start] = static_cast<unsigned char>(bytes[pos - start] - SObfuscationScheme::RestoreAmounts[pos]);
    }
  }
  return count;
}

bool CReadFile::readAsync(void* buffer, unsigned sizeToRead, ReadAsyncCallback callback, void* userData) {
  if (!m_file) return false;
  int bytes = read(buffer, sizeToRead);
  // The callback runs before this method returns, and a read of 0 bytes, end of file included, is
  // reported with error 1.
  if (callback) callback(bytes, bytes == 0 ? 1 : 0, this, userData);
  return true;
}

bool CReadFile::readAsync(void* buffer, unsigned sizeToRead, long offset, ReadAsyncCallback callback,
                          void* userData) {
  // When the seek fails, the callback is not called.
  if (!seek(offset, false)) return false;
  return readAsync(buffer, sizeToRead, callback, userData);
}

bool CReadFile::seek(long finalPos, bool relativeMovement) {
  if (!m_file) return false;
  if (m_positional) {
    // As the stream's seek: anywhere from 0 on, past the end too.
    const long target = relativeMovement ? m_position + finalPos : finalPos;
    // A refused move leaves the position unchanged: from 10, a relative -20 returns false and
    // stays at 10.
    if (target < 0) return false;
    m_position = target;
    return true;
  }
  return Fseek(m_file->handle(), finalPos, relativeMovement ? SEEK_CUR : SEEK_SET) == 0;
}

long CReadFile::getPos() const {
  if (!m_file) return 0;
  return m_positional ? m_position : Ftell(m_file->handle());
}

const core::stringc& CReadFile::getFullPath() const { return m_file ? m_file->name() : m_fileName; }

IReadFile* CReadFile::clone(bool keepPosition) {
  return new CReadFile(*this, keepPosition ? getPos() : 0);
}

IReadFile* createReadFile(const char* fileName) {
  CReadFile* file = new CReadFile(fileName, false);
  if (file->isOpen()) return file;
  // The constructor cannot return a failure, so an unopened file is released here and the caller
  // gets null.
  file->drop();
  return nullptr;
}

}  // namespace io
}  // namespace strova

/*
 * Maps a range of another read file to a file of its own whose positions start at 0. The
 * constructors all go through init, which fixes the range in the underlying file's coordinates and
 * either clones that file, grabs it or merely borrows it. m_pos is kept in those same coordinates,
 * so offsets are shifted by m_areaStart on the way in and out.
 */
#include "io/CLimitReadFile.h"

namespace strova {
namespace io {

CLimitReadFile::CLimitReadFile(IReadFile* alreadyOpenedFile, long areaSize, const char* name)
    : m_areaStart(0), m_areaEnd(0), m_file(nullptr), m_pos(0) {
  init(alreadyOpenedFile, areaSize, name, nullptr, true);
}

CLimitReadFile::CLimitReadFile(IReadFile* alreadyOpenedFile, long areaSize, const char* name,
                               const char* fullPath, bool cloneFile)
    : m_areaStart(0), m_areaEnd(0), m_file(nullptr), m_pos(0) {
  init(alreadyOpenedFile, areaSize, name, fullPath, cloneFile);
}

CLimitReadFile::CLimitReadFile(IReadFile* borrowedFile, long areaSize, const char* name, const char* fullPath,
                               SBorrowed)
    : m_areaStart(0), m_areaEnd(0), m_file(nullptr), m_pos(0), m_borrowed(true) {
  // m_borrowed is already true here, set in the initializer list, so init takes no reference and
  // the destructor drops none.
  init(borrowedFile, areaSize, name, fullPath, false);
}

void CLimitReadFile::init(IReadFile* file, long areaSize, const char* name, const char* fullPath,
                          bool cloneFile) {
  m_fileName = name ? name : "";
  // Without a file the range stays empty: reads return 0 and seeks fail.
  if (!file) {
    if (fullPath) m_fullPath = fullPath;
    return;
  }
  if (areaSize < 0) areaSize = 0;
  // The caller must have moved the file to the first byte of the area: at position 100 with
  // areaSize 50, the window covers 100 to 149 and m_areaEnd is 150.
  m_areaStart = file->getPos();
  m_areaEnd = m_areaStart + areaSize;
  m_pos = m_areaStart;
  if (fullPath) {
    m_fullPath = fullPath;
  } else {
    m_fullPath = file->getFullPath();
    m_fullPath += "/";
    m_fullPath += m_fileName;
  }
  if (cloneFile) {
    m_file = file->clone(true);
  } else {
    m_file = file;
    if (!m_borrowed) m_file->grab();
  }
}

CLimitReadFile::~CLimitReadFile() {
  if (m_file && !m_borrowed) m_file->drop();
}

int CLimitReadFile::read(void* buffer, unsigned sizeToRead) {
  if (!m_file) return 0;
  if (m_file->getPos() != m_pos) m_file->seek(m_pos, false);
  if (m_pos >= m_areaEnd) return 0;
  long amount = m_areaEnd - m_pos;
  if (static_cast<long>(sizeToRead) < amount) amount = static_cast<long>(sizeToRead);
  int bytes = m_file->read(buffer, static_cast<unsigned>(amount));
  // A failed or empty read leaves the position alone, and a short one advances it only by what
  // arrived.
  if (bytes > 0) m_pos += bytes;
  return bytes;
}

bool CLimitReadFile::readAsync(void* buffer, unsigned sizeToRead, ReadAsyncCallback callback,
                               void* userData) {
  return readAsync(buffer, sizeToRead, m_pos - m_areaStart, callback, userData);
}

bool CLimitReadFile::readAsync(void* buffer, unsigned sizeToRead, long offset, ReadAsyncCallback callback,
                               void* userData) {
  if (!m_file || offset < 0) return false;
  long target = m_areaStart + offset;
  if (target >= m_areaEnd) return false;
  long amount = m_areaEnd - target;
  if (static_cast<long>(sizeToRead) < amount) amount = static_cast<long>(sizeToRead);
  bool result = m_file->readAsync(buffer, static_cast<unsigned>(amount), target, callback, userData);
  // The position moves on as soon as the request is issued, by the clipped amount, without waiting
  // for the callback.
  m_pos = target + amount;
  return result;
}

// A relative move past the end stops at the end, but an absolute one is refused. In a 50-byte
// window at 40, moving by 20 lands on 50, while seeking to 60 returns false and changes nothing.
bool CLimitReadFile::seek(long finalPos, bool relativeMovement) {
  if (!m_file) return false;
  long target;
  if (relativeMovement) {
    target = m_pos + finalPos;
    if (target > m_areaEnd) target = m_areaEnd;
  } else {
    target = m_areaStart + finalPos;
    if (target > m_areaEnd) return false;
  }
  // Nothing before the window belongs to it.
  if (target < m_areaStart) return false;
  m_pos = target;
  return m_file->seek(m_pos, false);
}

IReadFile* CLimitReadFile::clone(bool keepPosition) {
  if (!m_file) return new CLimitReadFile(nullptr, 0, m_fileName.c_str(), m_fullPath.c_str(), false);
  long saved = m_file->getPos();
  // The constructor takes the area's start from the file's current position, so the file is put
  // there first and moved back afterwards. The copy reads through its own clone, even when this
  // window only borrows its file.
  m_file->seek(m_areaStart, false);
  CLimitReadFile* copy =
      new CLimitReadFile(m_file, m_areaEnd - m_areaStart, m_fileName.c_str(), m_fullPath.c_str(), true);
  m_file->seek(saved, false);
  if (keepPosition) copy->seek(m_pos - m_areaStart, false);
  return copy;
}

IReadFile* createLimitReadFile(const char* fileName, IReadFile* alreadyOpenedFile, long areaSize) {
  if (!alreadyOpenedFile) return nullptr;
  return new CLimitReadFile(alreadyOpenedFile, areaSize, fileName);
}

}  // namespace io
}  // namespace strova

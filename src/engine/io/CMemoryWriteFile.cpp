/*
 * Keeps everything written in one growing byte vector with a single write position; a write
 * replaces bytes in place and extends the vector where it runs past the end.
 */
#include "io/CMemoryWriteFile.h"

#include <cstring>

namespace strova {
namespace io {

namespace {
const core::stringc& memoryName() {
  static const core::stringc s_name("<memory>");
  return s_name;
}
}  // namespace

CMemoryWriteFile::CMemoryWriteFile(unsigned initialReserve) : m_pos(0) { m_bytes.reserve(initialReserve); }

// Reserving twice the need keeps a run of small appends from reallocating each time: with capacity
// 100, growing to 120 reserves 240.
void CMemoryWriteFile::growTo(size_t size) {
  if (m_bytes.capacity() < size) m_bytes.reserve(size * 2);
  m_bytes.resize(size, 0);
}

int CMemoryWriteFile::write(const void* buffer, unsigned sizeToWrite) {
  size_t end = static_cast<size_t>(m_pos) + sizeToWrite;
  if (end > m_bytes.size()) growTo(end);
  // An empty write may come with a null buffer, which memcpy must not be given.
  if (sizeToWrite) std::memcpy(m_bytes.data() + m_pos, buffer, sizeToWrite);
  m_pos = static_cast<long>(end);
  return static_cast<int>(sizeToWrite);
}

bool CMemoryWriteFile::seek(long finalPos, bool relativeMovement) {
  long target = relativeMovement ? m_pos + finalPos : finalPos;
  if (target < 0) target = 0;
  m_pos = target;
  if (static_cast<size_t>(m_pos) > m_bytes.size()) growTo(static_cast<size_t>(m_pos) + 1);
  return true;
}

const core::stringc& CMemoryWriteFile::getFileName() const { return memoryName(); }
const core::stringc& CMemoryWriteFile::getFullPath() const { return memoryName(); }

}  // namespace io
}  // namespace strova

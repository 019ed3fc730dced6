/*
 * Serves reads from a block of memory, copying out bytes and advancing a position that stays
 * between 0 and the size. Clones point at the same block and carry m_owner along, but each has its
 * own position. The asynchronous calls finish on the spot by way of read.
 */
#include "io/CMemoryReadFile.h"

#include <cstring>

namespace strova {
namespace io {

namespace {
// Releases with delete[], so a block handed over for deletion must have been allocated as an array
// of unsigned char.
void freeBlock(const unsigned char* block) { delete[] block; }
}  // namespace

CMemoryReadFile::CMemoryReadFile(const void* memory, long size, const char* fileName,
                                 bool deleteMemoryWhenDropped)
    : m_buffer(static_cast<const unsigned char*>(memory)),
      m_size(size),
      m_pos(0),
      m_fileName(fileName ? fileName : "") {
  if (deleteMemoryWhenDropped && m_buffer) m_owner.reset(m_buffer, freeBlock);
}

CMemoryReadFile::CMemoryReadFile(const CMemoryReadFile& other, bool keepPosition)
    : IReadFile(),
      m_buffer(other.m_buffer),
      m_size(other.m_size),
      m_pos(keepPosition ? other.m_pos : 0),
      m_fileName(other.m_fileName),
      m_owner(other.m_owner) {}

int CMemoryReadFile::read(void* buffer, unsigned sizeToRead) {
  if (!m_buffer) return 0;
  long amount = m_size - m_pos;
  if (static_cast<long>(sizeToRead) < amount) amount = static_cast<long>(sizeToRead);
  // Covers a request for 0 bytes as well as a position at the end.
  if (amount <= 0) return 0;
  std::memcpy(buffer, m_buffer + m_pos, static_cast<size_t>(amount));
  m_pos += amount;
  return static_cast<int>(amount);
}

bool CMemoryReadFile::readAsync(void* buffer, unsigned sizeToRead, ReadAsyncCallback callback,
                                void* userData) {
  int bytes = read(buffer, sizeToRead);
  // The callback runs before this call returns; its second argument is 1 when no bytes were read,
  // as at the end of the block.
  if (callback) callback(bytes, bytes == 0 ? 1 : 0, this, userData);
  return true;
}

bool CMemoryReadFile::readAsync(void* buffer, unsigned sizeToRead, long offset, ReadAsyncCallback callback,
                                void* userData) {
  // An offset outside the block returns false without calling back; one equal to the size passes
  // and reports 0 bytes.
  if (!seek(offset, false)) return false;
  return readAsync(buffer, sizeToRead, callback, userData);
}

// A refused move keeps the old position: in a 10-byte block at 8, moving by 5 fails and stays at
// 8.
bool CMemoryReadFile::seek(long finalPos, bool relativeMovement) {
  long target = relativeMovement ? m_pos + finalPos : finalPos;
  // The end position itself is allowed; anything outside the block is not.
  if (target > m_size || target < 0) return false;
  m_pos = target;
  return true;
}

IReadFile* CMemoryReadFile::clone(bool keepPosition) { return new CMemoryReadFile(*this, keepPosition); }

const void* CMemoryReadFile::getBuffer(long* outPos) {
  if (outPos) *outPos = m_pos;
  return m_buffer;
}

// Points the file at another block and rewinds it. m_owner is untouched, so the new block is not
// taken over and must outlive its use here.
void CMemoryReadFile::set(const void* memory, long size, const char* fileName) {
  m_buffer = static_cast<const unsigned char*>(memory);
  m_size = size;
  m_pos = 0;
  m_fileName = fileName ? fileName : "";
}

IReadFile* createMemoryReadFile(const void* memory, long size, const char* fileName,
                                bool deleteMemoryWhenDropped) {
  return new CMemoryReadFile(memory, size, fileName, deleteMemoryWhenDropped);
}

}  // namespace io
}  // namespace strova

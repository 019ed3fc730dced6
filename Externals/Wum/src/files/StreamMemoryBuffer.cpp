/*
 * Serves reads from one memory block that is copied, adopted or borrowed, as the parameters say.
 * Cursors keep only a position and look up the block and its size through the stream, so the
 * stream must outlive them and any pointer ReadRef handed out.
 */
#include "files/StreamMemoryBuffer.h"

#include <cstdint>
#include <cstring>

namespace wum {

StreamMemoryBuffer::StreamMemoryBuffer() {}

StreamMemoryBuffer::StreamMemoryBuffer(const StreamMemoryBufferParams* params) {
  if (!params) return;
  int size = params->size > 0 ? params->size : 0;
  m_size = size;
  if (params->copy && !params->takeOwnership) {
    m_ownsData = true;
    if (params->data && size > 0) m_data = static_cast<unsigned char*>(MemAlloc(static_cast<size_t>(size)));
    // Covers a null source, a size of 0 and a failed allocation alike: the stream ends up empty
    // and makes no cursors.
    if (!m_data) {
      m_size = 0;
      return;
    }
    std::memcpy(m_data, params->data, static_cast<size_t>(size));
    return;
  }
  m_ownsData = params->takeOwnership;
  m_data = params->data;
}

StreamMemoryBuffer::~StreamMemoryBuffer() {
  if (m_ownsData) MemFree(m_data);
}

StreamCursorInterface* StreamMemoryBuffer::CreateNewCursor() {
  if (!m_data) return nullptr;
  return new StreamMemoryBufferCursor(this);
}

int StreamMemoryBufferCursor::Read(unsigned char* buffer, int bytes) {
  if (!buffer || !m_buffer || !m_buffer->GetData() || bytes <= 0) return 0;
  int left = m_buffer->Size() - m_position;
  int n = bytes < left ? bytes : left;
  if (n <= 0) return 0;
  std::memcpy(buffer, m_buffer->GetData() + m_position, static_cast<size_t>(n));
  m_position += n;
  return n;
}

int StreamMemoryBufferCursor::ReadRef(unsigned char*& pointer, int bytes) {
  if (!m_buffer || !m_buffer->GetData() || bytes <= 0) return 0;
  int left = m_buffer->Size() - m_position;
  int n = bytes < left ? bytes : left;
  if (n < 0) n = 0;
  // Points into the stream's own block with const cast away, so writing through it would change
  // the data for every cursor.
  pointer = const_cast<unsigned char*>(m_buffer->GetData()) + m_position;
  m_position += n;
  return n;
}

int StreamMemoryBufferCursor::Seek(int offset, int origin) {
  int size = m_buffer ? m_buffer->Size() : 0;
  int64_t target;
  switch (origin) {
    case 1: target = static_cast<int64_t>(m_position) + offset; break;
    // With size 100, offset 0 lands on 99, the last byte; the 64-bit sum cannot overflow.
    case 2: target = static_cast<int64_t>(size) - 1 - offset; break;
    case 0: target = offset; break;
    default: target = m_position; break;
  }
  // A refused seek keeps the old position; size itself is allowed and leaves nothing to read.
  if (target < 0 || target > size) return -1;
  m_position = static_cast<int>(target);
  return 0;
}

bool StreamMemoryBufferCursor::EndOfStream() { return !m_buffer || m_position >= m_buffer->Size(); }

StreamInterface* StreamMemoryBufferFactory(void* params) {
  return new StreamMemoryBuffer(static_cast<const StreamMemoryBufferParams*>(params));
}

}  // namespace wum

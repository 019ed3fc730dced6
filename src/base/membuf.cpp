/*
 * Implements a byte buffer that either owns a growable block or wraps foreign bytes read-only.
 * Growth runs from append or assignment through resize, which rounds the request up with capacity
 * and lets reserve reallocate. Size and capacity are separate, so a smaller size keeps the block
 * until shrink is called. Changes to a read-only buffer are refused, mostly with an assertion.
 */
#include "base/membuf.h"

#include <cstring>

#include "base/bx_alloc.h"
#include "base/bx_assert.h"

namespace swfcore {

namespace {
// A multiple of 256 that leaves room for capacity to add 255 without overflowing an int.
const int kMaxBytes = 0x7FFFFF00;
}

membuf::membuf() : m_size(0), m_capacity(0), m_data(nullptr), m_read_only(false) {}

membuf::membuf(const void* bytes, int count) : membuf() { append(bytes, count); }

// Nothing is copied, so the bytes must outlive the buffer. Capacity stays 0 because no block is
// owned.
membuf::membuf(read_only_enum, const void* bytes, int count)
    : m_size(count < 0 ? 0 : count),
      m_capacity(0),
      m_data(static_cast<unsigned char*>(const_cast<void*>(bytes))),
      m_read_only(true) {}

membuf::membuf(const bx_string& text) : membuf() { append(text); }

// Goes through append, so a copy of a read-only buffer owns its bytes and can be written.
membuf::membuf(const membuf& other) : membuf() { append(other); }

membuf::~membuf() {
  if (!m_read_only && m_data) free_internal(m_data, static_cast<size_t>(m_capacity));
}

membuf& membuf::operator=(const membuf& other) {
  if (this == &other) return *this;
  // When resize refuses, as for a read-only target, the old contents stay as they were.
  if (!resize(other.size())) return *this;
  if (other.size() > 0) std::memcpy(m_data, other.m_data, static_cast<size_t>(other.size()));
  return *this;
}

void* membuf::data() {
  BX_ASSERT(!m_read_only);
  return m_data;
}

unsigned char membuf::operator[](int index) const {
  BX_ASSERT(index >= 0 && index < m_size);
  if (index < 0 || index >= m_size) return 0;
  return m_data[index];
}

unsigned char& membuf::operator[](int index) {
  BX_ASSERT(index >= 0 && index < m_size && !m_read_only);
  if (index < 0 || index >= m_size || m_read_only) {
    // Reads see the byte (or 0 outside the buffer); writes go nowhere.
    static thread_local unsigned char s_nowhere;
    s_nowhere = (index >= 0 && index < m_size) ? m_data[index] : 0;
    return s_nowhere;
  }
  return m_data[index];
}

int membuf::capacity(int n) {
  if (n <= 0) return 256;
  // 256 stays 256, while 257 becomes 512.
  return (n + 255) & ~255;
}

bool membuf::resize(int n) {
  BX_ASSERT(!m_read_only && n >= 0 && n <= kMaxBytes);
  if (m_read_only || n < 0 || n > kMaxBytes) return false;
  if (n > m_capacity) reserve(capacity(n));
  // reserve reports no result, so a capacity still too small is the sign that allocation failed.
  if (n > m_capacity) return false;
  m_size = n;
  return true;
}

void membuf::reserve(int n) {
  if (m_read_only || n <= m_capacity) return;
  void* fresh = realloc_internal(m_data, static_cast<size_t>(n), static_cast<size_t>(m_size), swf::MEMHINT_DEFAULT);
  BX_ASSERT(fresh);
  if (!fresh) return;
  m_data = static_cast<unsigned char*>(fresh);
  m_capacity = n;
}

void membuf::append(const void* bytes, int count) {
  BX_ASSERT(!m_read_only);
  if (m_read_only || count <= 0 || !bytes) return;
  // Subtracting from the limit avoids the overflow that m_size + count could cause.
  if (count > kMaxBytes - m_size) return;
  const unsigned char* source = static_cast<const unsigned char*>(bytes);
  // The source may lie inside this buffer, and resize may move the block. Its offset is kept so
  // that the address can be rebuilt from the new m_data.
  bool own = m_data && source >= m_data && source < m_data + m_size;
  size_t offset = own ? static_cast<size_t>(source - m_data) : 0;
  int old = m_size;
  if (!resize(old + count)) return;
  std::memmove(m_data + old, own ? m_data + offset : source, static_cast<size_t>(count));
}

void membuf::append(const membuf& other) {
  if (&other == this) {
    membuf copy(other);
    append(copy.m_data, copy.m_size);
    return;
  }
  append(other.m_data, other.m_size);
}

void membuf::append(const bx_string& text) { append(text.c_str(), text.size()); }

void membuf::append(unsigned char byte) { append(&byte, 1); }

void membuf::shrink() {
  BX_ASSERT(!m_read_only);
  if (m_read_only || m_size == m_capacity) return;
  if (m_size == 0) {
    free_internal(m_data, static_cast<size_t>(m_capacity));
    m_data = nullptr;
    m_capacity = 0;
    return;
  }
  void* fresh = realloc_internal(m_data, static_cast<size_t>(m_size), static_cast<size_t>(m_size), swf::MEMHINT_DEFAULT);
  if (!fresh) return;
  m_data = static_cast<unsigned char*>(fresh);
  m_capacity = m_size;
}

bool membuf::operator==(const membuf& other) const {
  if (m_size != other.m_size) return false;
  // Empty buffers may have null data, so the size test keeps memcmp from being called on them.
  return m_size == 0 || std::memcmp(m_data, other.m_data, static_cast<size_t>(m_size)) == 0;
}

}  // namespace swfcore

// A reference-counted array in a process buffer: one 32-bit count word, then the
// elements. Copies share the array; the last one to go destroys the elements and
// returns the buffer to the process-buffer heap. The count is a plain integer and
// the buffer belongs to the thread that made it: share it on that thread only.
#pragma once

#include <cstdint>
#include <new>

#include "core/ProcessBuffer.h"

namespace strova {
namespace core {

template <typename T>
class SSharedProcessArray {
  static_assert(alignof(T) <= alignof(std::int32_t), "process buffers are 4-byte aligned");

 public:
  SSharedProcessArray() : m_count(nullptr) {}
  // count elements, each value-initialised; empty when no buffer could be had.
  explicit SSharedProcessArray(int count) : m_count(nullptr) {
    if (count < 0) return;
    void* block = allocProcessBuffer(static_cast<int>(sizeof(std::int32_t) + sizeof(T) * count));
    if (!block) return;
    m_count = static_cast<std::int32_t*>(block);
    *m_count = 1;
    m_size = count;
    for (int i = 0; i < count; ++i) new (data() + i) T();
  }
  SSharedProcessArray(const SSharedProcessArray& other) : m_count(other.m_count), m_size(other.m_size) {
    if (m_count) ++*m_count;
  }
  SSharedProcessArray& operator=(const SSharedProcessArray& other) {
    if (other.m_count) ++*other.m_count;
    drop();
    m_count = other.m_count;
    m_size = other.m_size;
    return *this;
  }
  ~SSharedProcessArray() { drop(); }

  T* get() const { return m_count ? data() : nullptr; }
  T& operator[](int index) const { return data()[index]; }
  int size() const { return m_count ? m_size : 0; }
  int getReferenceCount() const { return m_count ? *m_count : 0; }
  explicit operator bool() const { return m_count != nullptr; }

 private:
  T* data() const { return reinterpret_cast<T*>(m_count + 1); }
  void drop() {
    if (!m_count || --*m_count != 0) return;
    for (int i = 0; i < m_size; ++i) data()[i].~T();
    releaseProcessBuffer(m_count);
    m_count = nullptr;
  }

  std::int32_t* m_count;
  int m_size = 0;
};

}  // namespace core
}  // namespace strova

// Owns one process buffer of T (raw storage: nothing is constructed) and releases it
// when it is given another one or when it goes away. Use it on one thread only.
//
//   SScopedProcessArray<char> name;
//   name.reset(static_cast<char*>(allocProcessBuffer(1016)));
//   ... name.get() ...                       // released at scope end
#pragma once

#include <type_traits>

#include "core/ProcessBuffer.h"

namespace strova {
namespace core {

template <typename T>
class SScopedProcessArray {
  static_assert(std::is_trivially_destructible<T>::value, "process arrays hold raw storage");

 public:
  SScopedProcessArray() : m_data(nullptr) {}
  explicit SScopedProcessArray(T* buffer) : m_data(buffer) {}
  // A new buffer of count elements.
  static SScopedProcessArray allocate(int count) {
    return SScopedProcessArray(static_cast<T*>(allocProcessBuffer(count * static_cast<int>(sizeof(T)))));
  }
  ~SScopedProcessArray() { releaseProcessBuffer(m_data); }

  SScopedProcessArray(SScopedProcessArray&& other) noexcept : m_data(other.m_data) { other.m_data = nullptr; }
  SScopedProcessArray& operator=(SScopedProcessArray&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
  }
  SScopedProcessArray(const SScopedProcessArray&) = delete;
  SScopedProcessArray& operator=(const SScopedProcessArray&) = delete;

  // Releases the buffer held so far (unless it is the same one) and holds this one.
  void reset(T* buffer = nullptr) {
    if (buffer == m_data) return;
    releaseProcessBuffer(m_data);
    m_data = buffer;
  }
  // Gives the buffer up without releasing it.
  T* release() {
    T* data = m_data;
    m_data = nullptr;
    return data;
  }

  T* get() const { return m_data; }
  T& operator[](int index) const { return m_data[index]; }
  explicit operator bool() const { return m_data != nullptr; }

 private:
  T* m_data;
};

}  // namespace core
}  // namespace strova

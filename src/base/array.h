// The player's growable array. Elements are moved by copying their bytes when the buffer
// is reallocated, so no element type may point into itself. Growing to n reserves
// n + n / 2; shrinking keeps the buffer until reserve(0) or destruction. An array over a
// buffer supplied from outside never reallocates or frees it.
// Index checks log through the assertion and keep the access inside the elements: a read
// out of range gives a default value, a write goes nowhere.
#pragma once

#include <cstring>
#include <new>

#include "base/bx_alloc.h"
#include "base/bx_assert.h"

namespace swfcore {

// Element types whose destructor mostly has nothing to do say, by specialising this,
// which elements those are: a cut then passes over them with no call and destroys the
// rest out of line, so its loop keeps nothing alive across a call.
template <class T>
struct array_element_traits {
  static constexpr bool knows_plain = false;
  static bool is_plain(const T&) { return false; }
};

template <class T>
class array {
 public:
  array() : m_buffer(nullptr), m_size(0), m_capacity(0), m_fixed(false) {}
  explicit array(int size) : array() { resize(size); }
  // Over an outside buffer of capacity elements (left uninitialised, never freed).
  array(T* buffer, int capacity) : m_buffer(buffer), m_size(0), m_capacity(capacity), m_fixed(true) {}
  array(const array& other) : array() { operator=(other); }
  ~array() {
    resize(0);
    reserve(0);
  }

  array& operator=(const array& other) {
    if (this == &other) return *this;
    resize(other.size());
    if (m_size != other.size()) return *this;
    for (int i = 0; i < m_size; ++i) m_buffer[i] = other.m_buffer[i];
    return *this;
  }

  int size() const { return m_size; }
  int capacity() const { return m_capacity; }
  T* data() { return m_buffer; }
  const T* data() const { return m_buffer; }

  T& operator[](int index) {
    BX_ASSERT(index >= 0 && index < m_size);
    if (index < 0 || index >= m_size) return nowhere();
    return m_buffer[index];
  }
  const T& operator[](int index) const {
    BX_ASSERT(index >= 0 && index < m_size);
    if (index < 0 || index >= m_size) return nowhere();
    return m_buffer[index];
  }
  T& back() { return operator[](m_size - 1); }
  const T& back() const { return operator[](m_size - 1); }

  // Room left: the value is copied in place here; growing is out of line.
  void push_back(const T& value) {
    if (m_size < m_capacity && m_buffer) {
      new (&m_buffer[m_size]) T(value);
      ++m_size;
      return;
    }
    // A copy, made here: the value may live in this array, and the caller's own value
    // then never has its address taken by the out-of-line step.
    push_back_grown(T(value));
  }
  // For a caller that moves elements by their bytes itself, as the array does: the
  // elements written into the room past the size, up to n, join the array
  // (take_moved), or those past n leave it without being destroyed, their bytes having
  // moved elsewhere (leave_moved).
  void take_moved(int n) {
    BX_ASSERT(n >= m_size && n <= m_capacity);
    if (n >= m_size && n <= m_capacity) m_size = n;
  }
  void leave_moved(int n) {
    BX_ASSERT(n >= 0 && n <= m_size);
    if (n >= 0 && n <= m_size) m_size = n;
  }
  // Exchanges the two arrays' elements and buffers (nothing is copied or allocated).
  void swap(array& other) {
    T* buffer = m_buffer;
    const int size = m_size, capacity = m_capacity;
    const bool fixed = m_fixed;
    m_buffer = other.m_buffer;
    m_size = other.m_size;
    m_capacity = other.m_capacity;
    m_fixed = other.m_fixed;
    other.m_buffer = buffer;
    other.m_size = size;
    other.m_capacity = capacity;
    other.m_fixed = fixed;
  }
  void pop_back() {
    BX_ASSERT(m_size > 0);
    if (m_size > 0) resize(m_size - 1);
  }
  void clear() { resize(0); }

  // A cut destroys the elements past n, first to last; growing is out of line.
  void resize(int n) {
    if (n >= 0 && n <= m_size) {
      cut(n);
      return;
    }
    grow(n);
  }

  // Never below the size: the elements keep their storage (reserve(0) frees an empty array).
  void reserve(int n) {
    BX_ASSERT(n >= 0);
    if (n < 0) return;
    if (n < m_size) n = m_size;
    if (m_fixed) {
      BX_ASSERT(n <= m_capacity);
      return;
    }
    if (n == 0) {
      if (m_buffer) free_internal(m_buffer, sizeof(T) * static_cast<size_t>(m_capacity));
      m_buffer = nullptr;
      m_capacity = 0;
      return;
    }
    size_t bytes = sizeof(T) * static_cast<size_t>(n);
    void* fresh = realloc_internal(m_buffer, bytes, sizeof(T) * static_cast<size_t>(m_capacity), swf::MEMHINT_DEFAULT);
    BX_ASSERT(fresh);
    if (!fresh) return;
    m_buffer = static_cast<T*>(fresh);
    m_capacity = n;
  }

  void remove(int index) {
    BX_ASSERT(index >= 0 && index < m_size);
    if (index < 0 || index >= m_size) return;
    if (m_size == 1) {
      resize(0);
      return;
    }
    m_buffer[index].~T();
    std::memmove(static_cast<void*>(m_buffer + index), m_buffer + index + 1,
                 sizeof(T) * static_cast<size_t>(m_size - index - 1));
    --m_size;
  }

  void insert(int index, const T& value) {
    BX_ASSERT(index >= 0 && index <= m_size);
    if (index < 0 || index > m_size) return;
    T copy(value);
    int old = m_size;
    resize(m_size + 1);
    if (m_size != old + 1) return;
    m_buffer[old].~T();
    std::memmove(static_cast<void*>(m_buffer + index + 1), m_buffer + index, sizeof(T) * static_cast<size_t>(old - index));
    new (&m_buffer[index]) T(copy);
  }

 private:
  // n + n / 2 must stay an int.
  static const int kMaxSize = 0x55555554;

  // Here for the elements' own types; for types that name their plain elements, up to
  // the first element with something to destroy, the rest out of line.
  void cut(int n) {
    T* element = m_buffer + n;
    T* const end = m_buffer + m_size;
    if constexpr (array_element_traits<T>::knows_plain) {
      while (element != end && array_element_traits<T>::is_plain(*element)) ++element;
      if (element != end) {
        cut_destroying(n, static_cast<int>(element - m_buffer));
        return;
      }
    } else {
      for (; element != end; ++element) element->~T();
    }
    m_size = n;
  }

  // Destroys the elements from first on, first to last, and leaves n of them.
  __attribute__((noinline)) void cut_destroying(int n, int first) {
    for (int i = first; i < m_size; ++i) m_buffer[i].~T();
    m_size = n;
  }

  __attribute__((noinline)) void push_back_grown(const T& copy) {
    int old = m_size;
    resize(m_size + 1);
    if (m_size == old + 1) m_buffer[old] = copy;
  }

  __attribute__((noinline)) void grow(int n) {
    BX_ASSERT(n >= 0 && n <= kMaxSize);
    if (n < 0 || n > kMaxSize) return;
    if (m_capacity < n) {
      reserve(n + n / 2);
    } else {
      BX_ASSERT(m_buffer);
    }
    if (m_capacity < n || !m_buffer) return;  // no memory: the array keeps its size
    for (int i = m_size; i < n; ++i) new (&m_buffer[i]) T();
    m_size = n;
  }

  static T& nowhere() {
    static thread_local T s_nowhere;
    s_nowhere = T();
    return s_nowhere;
  }

  T* m_buffer;
  int m_size;
  int m_capacity;
  bool m_fixed;
};

}  // namespace swfcore

// Standard-container allocator carrying a memory hint: allocate goes through StrovaAlloc,
// deallocate through StrovaFree. All engine containers and strings use it.
#pragma once

#include <cstddef>
#include <new>
#include <string>
#include <vector>

#include "memory/EMemoryHint.h"
#include "kestrbase/memory/CustomAlloc.h"

namespace strova {
namespace core {

template <typename T, memory::E_MEMORY_HINT Hint = memory::EMH_DEFAULT>
struct SAllocator {
  typedef T value_type;

  template <typename U>
  struct rebind {
    typedef SAllocator<U, Hint> other;
  };

  SAllocator() noexcept {}
  template <typename U>
  SAllocator(const SAllocator<U, Hint>&) noexcept {}

  T* allocate(std::size_t n) {
    void* block = StrovaAlloc(n * sizeof(T), Hint);
    if (!block && n != 0) throw std::bad_alloc();
    return static_cast<T*>(block);
  }
  void deallocate(T* p, std::size_t) noexcept { StrovaFree(p); }

  template <typename U>
  bool operator==(const SAllocator<U, Hint>&) const noexcept { return true; }
  template <typename U>
  bool operator!=(const SAllocator<U, Hint>&) const noexcept { return false; }
};

// Engine strings: standard narrow and wide strings over the engine allocator.
typedef std::basic_string<char, std::char_traits<char>, SAllocator<char>> stringc;
typedef std::basic_string<wchar_t, std::char_traits<wchar_t>, SAllocator<wchar_t>> stringw;

template <typename T>
using vector = std::vector<T, SAllocator<T>>;

}  // namespace core
}  // namespace strova

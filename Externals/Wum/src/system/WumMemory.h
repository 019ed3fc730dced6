// The audio engine's memory: every object, buffer and table of the engine comes from the
// host's WumAlloc and goes back through WumFree. The engine counts its own calls so that
// tests and statistics can see that nothing escapes the hooks.
#pragma once

#include <atomic>
#include <cstddef>
#include <map>
#include <new>
#include <string>
#include <vector>

#include "kestrbase/memory/CustomAlloc.h"

namespace wum {

// The hint type the host's allocation hooks take; a hint above 0 asks for alignment.
enum WumMemHint : int { WUM_MEM_DEFAULT = 0, WUM_MEM_ALIGN16 = 16 };

// WumAlloc / WumFree with the engine's own call counters.
void* MemAlloc(size_t size);
void MemFree(void* block);

struct MemCounts {
  long allocations;  // successful MemAlloc calls
  long frees;        // MemFree calls with a block
};
MemCounts GetMemCounts();

// Base of every engine object: new and delete go through the hooks. A failed allocation
// makes the new-expression yield null without running the constructor.
struct WumObject {
  static void* operator new(size_t size) noexcept { return MemAlloc(size); }
  static void operator delete(void* block) noexcept { MemFree(block); }
};

// Standard containers of the engine allocate through the hooks too.
template <typename T>
struct WumStlAllocator {
  using value_type = T;
  WumStlAllocator() = default;
  template <typename U>
  WumStlAllocator(const WumStlAllocator<U>&) {}
  T* allocate(size_t n) {
    void* block = n <= static_cast<size_t>(-1) / sizeof(T) ? MemAlloc(n * sizeof(T)) : nullptr;
    if (!block) std::abort();  // the containers have no failure path; sizes are bounded by the callers
    return static_cast<T*>(block);
  }
  void deallocate(T* block, size_t) { MemFree(block); }
  template <typename U>
  bool operator==(const WumStlAllocator<U>&) const { return true; }
  template <typename U>
  bool operator!=(const WumStlAllocator<U>&) const { return false; }
};

template <typename T>
using WVector = std::vector<T, WumStlAllocator<T>>;
using WString = std::basic_string<char, std::char_traits<char>, WumStlAllocator<char>>;
template <typename K, typename V, typename C>
using WMap = std::map<K, V, C, WumStlAllocator<std::pair<const K, V>>>;

}  // namespace wum

// Plain-named entry points for C code that allocates through the engine's hooks.
extern "C" void* WumAlloc_c(size_t size, const char* file, const char* function, int line);
extern "C" void WumFree_c(void* block);

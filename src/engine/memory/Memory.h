// Engine allocation: operators that carry a memory hint, and plain functions for code
// outside the engine's classes (the JPEG library's memory backend among them).
//
// The program-wide plain operator new and operator new[] (memory/GlobalNew.cpp) fill
// every block with zero bytes; the hinted forms below go through StrovaAlloc and do not.
#pragma once

#include <cstddef>

#include "memory/EMemoryHint.h"
#include "kestrbase/memory/CustomAlloc.h"

void* operator new(size_t size, strova::memory::E_MEMORY_HINT hint);
void* operator new[](size_t size, strova::memory::E_MEMORY_HINT hint);
void* operator new(size_t size, strova::memory::E_MEMORY_HINT hint, int alignment, const char* file, int line);
void* operator new[](size_t size, strova::memory::E_MEMORY_HINT hint, int alignment, const char* file, int line);
void operator delete(void* block, strova::memory::E_MEMORY_HINT) noexcept;
void operator delete[](void* block, strova::memory::E_MEMORY_HINT) noexcept;
void operator delete(void* block, strova::memory::E_MEMORY_HINT, int, const char*, int) noexcept;
void operator delete[](void* block, strova::memory::E_MEMORY_HINT, int, const char*, int) noexcept;

void* sv_malloc(size_t size);
int sv_free(void* block);
extern "C" void* strova_malloc(size_t size);
extern "C" void strova_free(void* block);

namespace strova {
namespace memory {

// A user allocator for Boost's pools that takes its blocks from the engine hooks.
struct SStrovaPoolAllocator {
  typedef std::size_t size_type;
  typedef std::ptrdiff_t difference_type;
  static char* malloc(size_type bytes) { return static_cast<char*>(StrovaAlloc(bytes, EMH_DEFAULT)); }
  static void free(char* block) { StrovaFree(block); }
};

}  // namespace memory
}  // namespace strova

// The Flash player's allocation entry points. Every player object, array, string and
// table gets its memory here, and every block goes to the host hooks SwfAlloc/SwfFree.
// Blocks are not cleared. Hints are accepted for the caller's bookkeeping and not passed on.
//
//   T* t = new (swf::MEMHINT_DEFAULT) T(...);         // player objects
//   void* p = swfcore::malloc_internal(n, swf::MEMHINT_DEFAULT);
//   p = swfcore::realloc_internal(p, newSize, oldSize, swf::MEMHINT_DEFAULT);
//   swfcore::free_internal(p, oldSize);
#pragma once

#include <cstddef>

namespace swf {
enum MemHint : int { MEMHINT_DEFAULT = 0 };
}

namespace swfcore {

void* malloc_internal(size_t size, swf::MemHint hint);
void* malloc_internal(size_t size, swf::MemHint hint, const char* file, int line);
// The size is ignored; callers pass the block's size or 0.
void free_internal(void* block, size_t size);
// A new block of new_size with the smaller of the two sizes copied over, the old block
// freed. The caller passes the old block's true size. On failure the old block is kept
// and null is returned.
void* realloc_internal(void* block, size_t new_size, size_t old_size, swf::MemHint hint);
void* realloc_internal(void* block, size_t new_size, size_t old_size, swf::MemHint hint, const char* file,
                       int line);

void init_memory_allocator();
void close_memory_allocator();
void dump_memory_allocator();

}  // namespace swfcore

void* operator new(size_t size, swf::MemHint hint);
void* operator new[](size_t size, swf::MemHint hint);
void* operator new(size_t size, swf::MemHint hint, const char* file, int line);
void* operator new[](size_t size, swf::MemHint hint, const char* file, int line);
// Called only when a constructor run by the overloads above throws (never, in this code).
void operator delete(void* block, swf::MemHint) noexcept;
void operator delete[](void* block, swf::MemHint) noexcept;
void operator delete(void* block, swf::MemHint, const char*, int) noexcept;
void operator delete[](void* block, swf::MemHint, const char*, int) noexcept;

// Classes whose instances live in player memory: `new (hint) T` and `delete p` both
// go through the player allocator; plain `new T` does not compile for them.
#define SWF_PLAYER_ALLOCATED                                                                       \
  static void* operator new(size_t size, swf::MemHint hint) { return swfcore::malloc_internal(size, hint); } \
  static void* operator new(size_t size, swf::MemHint hint, const char* file, int line) {          \
    return swfcore::malloc_internal(size, hint, file, line);                                       \
  }                                                                                                \
  static void* operator new(size_t, void* where) noexcept { return where; }                       \
  static void operator delete(void* block) { swfcore::free_internal(block, 0); }                  \
  static void operator delete(void* block, swf::MemHint) { swfcore::free_internal(block, 0); }    \
  static void operator delete(void* block, swf::MemHint, const char*, int) { swfcore::free_internal(block, 0); } \
  static void operator delete(void*, void*) noexcept {}

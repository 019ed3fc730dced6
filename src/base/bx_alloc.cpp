/*
 * Routes the player's allocation functions and the hinted operator new and delete to SwfAlloc and
 * SwfFree. Since they share one pair of hooks, a block obtained through one entry can be released
 * through another. No state is kept here, so init, close and dump have nothing to do.
 */
#include "base/bx_alloc.h"

#include <cstring>

#include "platform/memory/CustomAlloc.h"

namespace swfcore {

void* malloc_internal(size_t size, swf::MemHint hint) { return SwfAlloc(size, hint); }

void* malloc_internal(size_t size, swf::MemHint hint, const char* file, int line) {
  return SwfAlloc(size, hint, file, line);
}

void free_internal(void* block, size_t) { SwfFree(block); }

void* realloc_internal(void* block, size_t new_size, size_t old_size, swf::MemHint hint) {
  // A null file selects the SwfAlloc overload that takes no source location.
  return realloc_internal(block, new_size, old_size, hint, nullptr, 0);
}

void* realloc_internal(void* block, size_t new_size, size_t old_size, swf::MemHint hint, const char* file,
                       int line) {
  void* fresh = file ? SwfAlloc(new_size, hint, file, line) : SwfAlloc(new_size, hint);
  // The old block is released only after the new one exists, so a failure here leaves its contents
  // intact.
  if (!fresh) return nullptr;
  // A null block makes this a plain allocation. Otherwise the data always moves, even when
  // shrinking, and pointers into the old block go stale.
  if (block) {
    std::memcpy(fresh, block, old_size < new_size ? old_size : new_size);
    SwfFree(block);
  }
  return fresh;
}

void init_memory_allocator() {}
void close_memory_allocator() {}
void dump_memory_allocator() {}

}  // namespace swfcore

void* operator new(size_t size, swf::MemHint hint) { return swfcore::malloc_internal(size, hint); }
void* operator new[](size_t size, swf::MemHint hint) { return swfcore::malloc_internal(size, hint); }
void* operator new(size_t size, swf::MemHint hint, const char* file, int line) {
  return swfcore::malloc_internal(size, hint, file, line);
}
void* operator new[](size_t size, swf::MemHint hint, const char* file, int line) {
  return swfcore::malloc_internal(size, hint, file, line);
}
void operator delete(void* block, swf::MemHint) noexcept { swfcore::free_internal(block, 0); }
void operator delete[](void* block, swf::MemHint) noexcept { swfcore::free_internal(block, 0); }
void operator delete(void* block, swf::MemHint, const char*, int) noexcept { swfcore::free_internal(block, 0); }
void operator delete[](void* block, swf::MemHint, const char*, int) noexcept { swfcore::free_internal(block, 0); }

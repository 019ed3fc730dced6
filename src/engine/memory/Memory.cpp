/*
 * Routes the hinted operators and the plain allocation functions to one pair of hooks, StrovaAlloc
 * and StrovaFree, so a block taken here goes back the way it came. The plain functions have no
 * hint to pass and send EMH_DEFAULT.
 */
#include "memory/Memory.h"

void* operator new(size_t size, strova::memory::E_MEMORY_HINT hint) { return StrovaAlloc(size, hint); }
void* operator new[](size_t size, strova::memory::E_MEMORY_HINT hint) { return StrovaAlloc(size, hint); }
void* operator new(size_t size, strova::memory::E_MEMORY_HINT hint, int alignment, const char* file, int line) {
  return StrovaAlloc(size, hint, alignment, file, line);
}
void* operator new[](size_t size, strova::memory::E_MEMORY_HINT hint, int alignment, const char* file, int line) {
  return StrovaAlloc(size, hint, alignment, file, line);
}
// A new expression calls these forms itself when the constructor throws, choosing the one whose
// extra parameters match those of the operator new used; the two lists must therefore change
// together.
void operator delete(void* block, strova::memory::E_MEMORY_HINT) noexcept { StrovaFree(block); }
void operator delete[](void* block, strova::memory::E_MEMORY_HINT) noexcept { StrovaFree(block); }
void operator delete(void* block, strova::memory::E_MEMORY_HINT, int, const char*, int) noexcept { StrovaFree(block); }
void operator delete[](void* block, strova::memory::E_MEMORY_HINT, int, const char*, int) noexcept { StrovaFree(block); }

void* sv_malloc(size_t size) { return StrovaAlloc(size, strova::memory::EMH_DEFAULT); }
int sv_free(void* block) {
  StrovaFree(block);
  return 0;
}
extern "C" void* strova_malloc(size_t size) { return StrovaAlloc(size, strova::memory::EMH_DEFAULT); }
extern "C" void strova_free(void* block) { StrovaFree(block); }

// Allocation entry points: all heap memory of the program comes from the process heap
// through these functions. The engine, the Flash player and the audio engine call their
// own hooks with their own hint types; every hook ends in CustomAlloc or CustomFree.
// Hints, alignments, file names and lines are accepted and ignored.
#pragma once

#include <cstddef>

namespace strova { namespace memory { enum E_MEMORY_HINT : int; } }
namespace swf { enum MemHint : int; }
namespace wum { enum WumMemHint : int; }

// The game's tag for its own operator new overloads.
enum MemoryHintState : int { MEMORY_HINT_STATE_DEFAULT = 0 };

void* CustomAlloc(unsigned size);
void* CustomAlloc(unsigned size, const char* file, int line);
void CustomFree(void* block);
// Unlike the C library's realloc this needs the old size, which the process heap keeps.
// When the new block cannot be had, null is returned and the old block stays valid.
void* CustomRealloc(void* block, unsigned size);
void* CustomMemalign(unsigned alignment, unsigned size);
void ShowMemoryStats(const char* text);
void InitMemory();
void UnInitMem();

void LockMemoryMutex();
void UnlockMemoryMutex();

// The unit heap: offered, no caller.
void* AllocateMem(unsigned size, unsigned alignment, const char* file, int line);
void FreeMem(void* block);
void UnInitUnitMemory();
void ShowUnitHeapMemoryStats(const char* text);

void* StrovaAlloc(size_t size, strova::memory::E_MEMORY_HINT hint);
void* StrovaAlloc(size_t size, strova::memory::E_MEMORY_HINT hint, int alignment, const char* file, int line);
void StrovaFree(void* block);

void* SwfAlloc(size_t size, swf::MemHint hint);
void* SwfAlloc(size_t size, swf::MemHint hint, const char* file, int line);
void SwfFree(void* block);

void* WumAlloc(size_t size);
void* WumAlloc(size_t size, wum::WumMemHint hint);
void* WumAlloc(size_t size, wum::WumMemHint hint, const char* file, const char* function, int line);
void* WumAlloc(size_t size, const char* file, const char* function, int line);
void WumFree(void* block);

void* operator new(size_t size, MemoryHintState);
void* operator new[](size_t size, MemoryHintState);
void operator delete(void* block, MemoryHintState) noexcept;
void operator delete[](void* block, MemoryHintState) noexcept;

#include "kestrbase/memory/CustomAlloc.h"

#include <malloc.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The memory lock only counts nesting; it gives no exclusion between threads.
// The process heap is itself safe for concurrent use.
class CMutex {
 public:
  void Lock() { ++m_count; }
  void Unlock() { m_count = m_count <= 1 ? 0 : m_count - 1; }

 private:
  int m_count = 0;
};

CMutex& memoryMutex() {
  static CMutex s_mutex;
  return s_mutex;
}

// Statistics of the unit heap: cleared on first use, never updated afterwards.
constexpr int kAssetTypes = 7;
struct UnitHeapStats {
  unsigned allocated[2][kAssetTypes];
  unsigned count[2][kAssetTypes];
  unsigned highWater[2][kAssetTypes];
  unsigned totals[2];
  bool initialised;
};
UnitHeapStats g_unitStats;

}  // namespace

void* CustomAlloc(unsigned size) {
  void* block = std::malloc(size);
  if (!block) ShowMemoryStats("Out of memory:");
  return block;
}

void* CustomAlloc(unsigned size, const char*, int) { return CustomAlloc(size); }

namespace {

// The hooks take the size as the components pass it, the game's entry points as 32 bits:
// a larger request would silently shrink to its low bits, so it is refused as too big.
void* hookAlloc(size_t size) {
  if (size > 0xFFFFFFFFu) {
    ShowMemoryStats("Out of memory:");
    return nullptr;
  }
  return CustomAlloc(static_cast<unsigned>(size));
}

}  // namespace

void CustomFree(void* block) { std::free(block); }

void* CustomRealloc(void* block, unsigned size) {
  void* fresh = CustomAlloc(size);
  if (!fresh) return nullptr;  // the old block stays with the caller
  if (block) {
    size_t oldSize = malloc_usable_size(block);
    std::memcpy(fresh, block, oldSize < size ? oldSize : size);
    CustomFree(block);
  }
  return fresh;
}

void* CustomMemalign(unsigned, unsigned size) { return CustomAlloc(size); }

void ShowMemoryStats(const char* text) {
  std::fputs(text ? text : "", stdout);
  std::fflush(stdout);
}

void InitMemory() {}
void UnInitMem() {}

void LockMemoryMutex() { memoryMutex().Lock(); }
void UnlockMemoryMutex() { memoryMutex().Unlock(); }

void* AllocateMem(unsigned size, unsigned alignment, const char*, int) {
  LockMemoryMutex();
  if (!g_unitStats.initialised) {
    std::memset(&g_unitStats, 0, sizeof g_unitStats);
    g_unitStats.initialised = true;
  }
  void* block = nullptr;
  if (alignment != 0) block = std::malloc(size);  // the aligned path is plain malloc
  if (!block) block = std::malloc(size);
  if (!block) ShowMemoryStats("Out of memory.");
  UnlockMemoryMutex();
  return block;
}

void FreeMem(void* block) {
  if (!block) return;
  LockMemoryMutex();
  std::free(block);
  UnlockMemoryMutex();
}

void UnInitUnitMemory() {}
void ShowUnitHeapMemoryStats(const char*) {}

void* StrovaAlloc(size_t size, strova::memory::E_MEMORY_HINT) { return hookAlloc(size); }
void* StrovaAlloc(size_t size, strova::memory::E_MEMORY_HINT, int, const char*, int) { return hookAlloc(size); }
void StrovaFree(void* block) { CustomFree(block); }

void* SwfAlloc(size_t size, swf::MemHint) { return hookAlloc(size); }
void* SwfAlloc(size_t size, swf::MemHint, const char*, int) { return hookAlloc(size); }
void SwfFree(void* block) { CustomFree(block); }

void* WumAlloc(size_t size) { return hookAlloc(size); }
void* WumAlloc(size_t size, wum::WumMemHint hint) {
  int h = static_cast<int>(hint);
  if (h > 0 && size <= 0xFFFFFFFFu) return CustomMemalign(static_cast<unsigned>(h), static_cast<unsigned>(size));
  return hookAlloc(size);
}
void* WumAlloc(size_t size, wum::WumMemHint hint, const char*, const char*, int) { return WumAlloc(size, hint); }
void* WumAlloc(size_t size, const char*, const char*, int) { return hookAlloc(size); }
void WumFree(void* block) { CustomFree(block); }

void* operator new(size_t size, MemoryHintState) { return hookAlloc(size); }
void* operator new[](size_t size, MemoryHintState) { return hookAlloc(size); }
void operator delete(void* block, MemoryHintState) noexcept { CustomFree(block); }
void operator delete[](void* block, MemoryHintState) noexcept { CustomFree(block); }

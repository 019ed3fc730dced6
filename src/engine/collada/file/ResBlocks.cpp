/*
 * Recycles large heap blocks through one shared, mutex-guarded list. give() measures a block,
 * poisons it for the address sanitizer and appends it, evicting from the front until both limits
 * hold; take() removes the best fit and unpoisons it, or falls back to the heap. Heap calls run
 * outside the lock, so other threads wait only for list work.
 */
#include "collada/file/ResBlocks.h"

#include <malloc.h>

#include <mutex>

#include "kestrbase/memory/CustomAlloc.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define RES_BLOCKS_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define RES_BLOCKS_ASAN 1
#endif
#ifdef RES_BLOCKS_ASAN
#include <sanitizer/asan_interface.h>
#endif

namespace strova {
namespace res {

namespace {

struct SKept {
  void* Block;
  size_t Capacity;
};

// Kept blocks, oldest first.
struct SKeptBlocks {
  std::mutex Lock;
  SKept Entries[Blocks::MaxKept];
  size_t Count = 0;
  size_t Bytes = 0;
};

SKeptBlocks& kept() {
  static SKeptBlocks s_kept;
  return s_kept;
}

// A kept block is nobody's: under the address sanitizer a stale pointer into it still
// reports as it would into freed memory.
void hide(void* block, size_t size) {
#ifdef RES_BLOCKS_ASAN
  ASAN_POISON_MEMORY_REGION(block, size);
#else
  (void)block;
  (void)size;
#endif
}

void show(void* block, size_t size) {
#ifdef RES_BLOCKS_ASAN
  ASAN_UNPOISON_MEMORY_REGION(block, size);
#else
  (void)block;
  (void)size;
#endif
}

// Shifts later entries down so the list stays oldest first; the caller holds the lock.
void removeAt(SKeptBlocks& k, size_t i) {
  k.Bytes -= k.Entries[i].Capacity;
  for (size_t j = i + 1; j < k.Count; ++j) k.Entries[j - 1] = k.Entries[j];
  --k.Count;
}

}  // namespace

uint8_t* Blocks::take(size_t size, memory::E_MEMORY_HINT hint) {
  if (size >= MinKept && size <= MaxKeptBytes) {
    SKeptBlocks& k = kept();
    void* block = nullptr;
    size_t capacity = 0;
    {
      std::lock_guard<std::mutex> guard(k.Lock);
      size_t best = k.Count;
      for (size_t i = 0; i < k.Count; ++i) {
        const size_t c = k.Entries[i].Capacity;
        // An 8 MB block serves requests from 6 MB to 8 MB. The smallest fit wins and, among
        // equals, the oldest, as the comparison is strict.
        if (c >= size && size >= c - c / 4 && (best == k.Count || c < k.Entries[best].Capacity)) best = i;
      }
      if (best != k.Count) {
        block = k.Entries[best].Block;
        capacity = k.Entries[best].Capacity;
        removeAt(k, best);
      }
    }
    if (block) {
      show(block, capacity);
      return static_cast<uint8_t*>(block);
    }
  }
  return static_cast<uint8_t*>(StrovaAlloc(size, hint));
}

void Blocks::give(void* block) {
  if (!block) return;
  // The heap may round a request up, so limits and later matches use the usable size.
  const size_t capacity = malloc_usable_size(block);
  if (capacity < MinKept || capacity > MaxKeptBytes) {
    StrovaFree(block);
    return;
  }
  // Must precede the append: once listed, another thread may take the block, and poisoning it then
  // would hit memory in use.
  hide(block, capacity);
  SKept evicted[MaxKept];
  size_t evictedCount = 0;
  {
    SKeptBlocks& k = kept();
    std::lock_guard<std::mutex> guard(k.Lock);
    // With 20 MB then 10 MB kept, giving 8 MB would make 38 MB, so the 20 MB block goes and 18 MB
    // stay.
    while (k.Count > 0 && (k.Count == MaxKept || k.Bytes + capacity > MaxKeptBytes)) {
      evicted[evictedCount++] = k.Entries[0];
      removeAt(k, 0);
    }
    k.Entries[k.Count++] = SKept{block, capacity};
    k.Bytes += capacity;
  }
  for (size_t i = 0; i < evictedCount; ++i) {
    show(evicted[i].Block, evicted[i].Capacity);
    StrovaFree(evicted[i].Block);
  }
}

void Blocks::release() {
  SKept freed[MaxKept];
  size_t count = 0;
  {
    SKeptBlocks& k = kept();
    std::lock_guard<std::mutex> guard(k.Lock);
    for (size_t i = 0; i < k.Count; ++i) freed[i] = k.Entries[i];
    count = k.Count;
    k.Count = 0;
    k.Bytes = 0;
  }
  for (size_t i = 0; i < count; ++i) {
    show(freed[i].Block, freed[i].Capacity);
    StrovaFree(freed[i].Block);
  }
}

size_t Blocks::keptCount() {
  SKeptBlocks& k = kept();
  std::lock_guard<std::mutex> guard(k.Lock);
  return k.Count;
}

size_t Blocks::keptBytes() {
  SKeptBlocks& k = kept();
  std::lock_guard<std::mutex> guard(k.Lock);
  return k.Bytes;
}

}  // namespace res
}  // namespace strova

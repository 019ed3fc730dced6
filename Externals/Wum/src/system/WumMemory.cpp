/*
 * Passes allocations to the host's hooks and tallies them in two atomic counters. The C entry
 * points go straight to the hooks and leave the tallies alone.
 */
#include "system/WumMemory.h"

#include <cstdlib>

namespace wum {

namespace {
std::atomic<long> s_allocations{0};
std::atomic<long> s_frees{0};
}  // namespace

void* MemAlloc(size_t size) {
  void* block = WumAlloc(size);
  // Relaxed order is enough, as the tally guards no other data.
  if (block) s_allocations.fetch_add(1, std::memory_order_relaxed);
  return block;
}

void MemFree(void* block) {
  if (!block) return;
  s_frees.fetch_add(1, std::memory_order_relaxed);
  WumFree(block);
}

MemCounts GetMemCounts() { return {s_allocations.load(), s_frees.load()}; }

}  // namespace wum

extern "C" void* WumAlloc_c(size_t size, const char* file, const char* function, int line) {
  return WumAlloc(size, file, function, line);
}

extern "C" void WumFree_c(void* block) { WumFree(block); }

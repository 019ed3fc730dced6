// The large blocks a scene-file load allocates (the image, the segment data, the offset
// table read while loading), kept for a while after their file frees them.
//
// A fresh block of several megabytes costs the kernel a page fault and a page of zeroes for
// every 4 KB of it, the first time it is written, which is most of a load. The game loads
// the same scenes again and again (menu, race, menu), so the last few large blocks freed
// are kept and the next load of a similar size writes into pages that are already there.
//
//   uint8_t* image = Blocks::take(size, memory::EMH_SCENE_FILE);  // kept block or new one
//   ...
//   Blocks::give(image);                                        // kept or freed
//
// A kept block serves a request only when the request uses at least three quarters of
// it. Blocks below MinKept are not kept (the heap serves them well); at most MaxKept blocks
// and MaxKeptBytes bytes are kept, the oldest freed first, so the memory held stays
// bounded however long the game runs. release() frees every kept block (the resource file
// manager does when it goes). Safe to call from any thread. The contents of a block taken
// are whatever it held: callers write every byte they use.
#pragma once

#include <cstddef>
#include <cstdint>

#include "memory/EMemoryHint.h"

namespace strova {
namespace res {

class Blocks {
 public:
  static constexpr size_t MinKept = 256u << 10;
  static constexpr size_t MaxKept = 6;
  static constexpr size_t MaxKeptBytes = 32u << 20;

  // A block of at least size bytes (null when there is no memory).
  static uint8_t* take(size_t size, memory::E_MEMORY_HINT hint);
  // Ends the caller's use of a block from take (null does nothing).
  static void give(void* block);
  static void release();

  // For tests and statistics: the blocks kept and their bytes.
  static size_t keptCount();
  static size_t keptBytes();
};

}  // namespace res
}  // namespace strova

// Working memory of the material renderer builder: blocks of the calling thread's
// process-buffer heap, with overflow into the general heap allowed while the builder
// allocates, aligned for the pointers its records hold (process buffers themselves are
// only 4-byte aligned). Every block goes back on the thread that took it.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <new>

namespace strova {
namespace video {
namespace detail {
namespace material_renderer_manager {

// Null only when the general heap fails too.
void* allocBuilderMemory(std::size_t bytes);
// Null is ignored.
void releaseBuilderMemory(void* block);

// A standard-library allocator over the same blocks.
template <typename T>
struct SBuilderAllocator {
  typedef T value_type;
  SBuilderAllocator() = default;
  template <typename U>
  SBuilderAllocator(const SBuilderAllocator<U>&) {}
  T* allocate(std::size_t n) {
    void* block = allocBuilderMemory(n * sizeof(T));
    // No exceptions in this engine: a builder that cannot get memory cannot go on.
    if (!block) std::abort();
    return static_cast<T*>(block);
  }
  void deallocate(T* p, std::size_t) { releaseBuilderMemory(p); }
  template <typename U>
  bool operator==(const SBuilderAllocator<U>&) const { return true; }
  template <typename U>
  bool operator!=(const SBuilderAllocator<U>&) const { return false; }
};

}  // namespace material_renderer_manager
}  // namespace detail
}  // namespace video
}  // namespace strova

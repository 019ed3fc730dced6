// The program-wide operator new in every form: each block comes from the process heap
// filled with zero bytes, so every object, array and container node starts zeroed.
// The matching deletes return blocks to the same heap.
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

void* zeroedBlock(std::size_t size) {
  // calloc may answer a zero-byte request with null, which the callers would take for exhausted
  // memory; one byte gives even an empty array its own address.
  if (size == 0) size = 1;
  return std::calloc(1, size);
}

// Aligned counterpart of zeroedBlock: null means failure, and the calling operator decides whether
// to throw or to pass the null on.
void* zeroedAligned(std::size_t size, std::align_val_t alignment) {
  std::size_t align = static_cast<std::size_t>(alignment);
  // posix_memalign accepts only powers of two that are multiples of the pointer size, so with
  // 8-byte pointers a request for 4 is raised to 8.
  if (align < sizeof(void*)) align = sizeof(void*);
  if (size == 0) size = 1;
  void* block = nullptr;
  if (posix_memalign(&block, align, size) != 0) return nullptr;
  // Unlike calloc, posix_memalign leaves the content undefined, so the zero fill has to be done
  // here.
  std::memset(block, 0, size);
  return block;
}

}  // namespace

void* operator new(std::size_t size) {
  void* block = zeroedBlock(size);
  if (!block) throw std::bad_alloc();
  return block;
}
void* operator new[](std::size_t size) {
  void* block = zeroedBlock(size);
  if (!block) throw std::bad_alloc();
  return block;
}
// The nothrow forms hand the null straight to the new expression, which then skips the constructor
// and yields null.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return zeroedBlock(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return zeroedBlock(size); }
void* operator new(std::size_t size, std::align_val_t alignment) {
  void* block = zeroedAligned(size, alignment);
  if (!block) throw std::bad_alloc();
  return block;
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  void* block = zeroedAligned(size, alignment);
  if (!block) throw std::bad_alloc();
  return block;
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return zeroedAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return zeroedAligned(size, alignment);
}

// free ignores null and also releases posix_memalign blocks, so plain, sized and aligned deletes
// can all end in the same call. Size and alignment are not needed to find the block.
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { std::free(block); }
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { std::free(block); }

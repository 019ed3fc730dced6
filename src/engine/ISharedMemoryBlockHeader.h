// A reference count placed in front of one T in a single heap block. The object and its
// count are allocated together; the release hook of the owning type destroys the T in
// place and frees the whole block with StrovaFree.
#pragma once

#include <new>
#include <utility>

#include "memory/EMemoryHint.h"
#include "kestrbase/memory/CustomAlloc.h"

namespace strova {

template <typename T>
struct ISharedMemoryBlockHeader {
  int referenceCount;

  T* object() { return reinterpret_cast<T*>(this + 1); }

  // One block holding the header and a T constructed from args; count starts at 0.
  template <typename... Args>
  static ISharedMemoryBlockHeader* create(Args&&... args) {
    static_assert(alignof(T) <= alignof(ISharedMemoryBlockHeader) || sizeof(ISharedMemoryBlockHeader) % alignof(T) == 0,
                  "the object must be aligned right after its header");
    void* block = StrovaAlloc(sizeof(ISharedMemoryBlockHeader) + sizeof(T), memory::EMH_DEFAULT);
    if (!block) return nullptr;
    ISharedMemoryBlockHeader* header = static_cast<ISharedMemoryBlockHeader*>(block);
    header->referenceCount = 0;
    new (header->object()) T(std::forward<Args>(args)...);
    return header;
  }

  static ISharedMemoryBlockHeader* fromObject(T* object) {
    return reinterpret_cast<ISharedMemoryBlockHeader*>(object) - 1;
  }

  void grab() { ++referenceCount; }

  // Returns true when the last reference went and the block was freed.
  bool drop() {
    if (--referenceCount == 0) {
      object()->~T();
      StrovaFree(this);
      return true;
    }
    return false;
  }
};

}  // namespace strova

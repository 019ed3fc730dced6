// The two process-wide pools from which the scene graph takes the matrices and boxes
// it creates and frees every frame, instead of the heap.
//
//   void* chunk = Matrix4Pool.malloc();               // room for one CMatrix4<float>
//   CMatrix4<float>* m = new (chunk) CMatrix4<float>();
//   ...
//   Matrix4Pool.free(m);                              // CMatrix4 needs no destructor
//
//   aabbox3d<float>* box = Aabbox3dfPool.construct(); // (-1,-1,-1)-(1,1,1)
//   Aabbox3dfPool.destroy(box);
//
// Both take their blocks from the engine hooks (StrovaAlloc); the first block holds 32
// chunks and each further block twice as many as the one before. They are created at
// load time, destroyed at process exit, not locked, and used on the render thread only.
#pragma once

#include <boost/pool/object_pool.hpp>
#include <boost/pool/pool.hpp>

#include "core/CMatrix4.h"
#include "core/aabbox3d.h"
#include "memory/Memory.h"

namespace strova {
namespace memory {

typedef boost::pool<SStrovaPoolAllocator> SMatrix4Pool;
typedef boost::object_pool<core::aabbox3d<float>, SStrovaPoolAllocator> SAabbox3dfPool;

// Chunks of sizeof(core::CMatrix4<float>) bytes.
extern SMatrix4Pool Matrix4Pool;
// Boxes; a box freed with destroy goes back to an address-ordered free list.
extern SAabbox3dfPool Aabbox3dfPool;

// Tests only: gives every block of both pools back to the heap, as at start. Every
// chunk or box taken from them before is gone.
void resetMemoryPools();

}  // namespace memory
}  // namespace strova

#include "memory/MemoryPools.h"

#include <new>

namespace strova {
namespace memory {

namespace {
const SMatrix4Pool::size_type FirstBlockChunks = 32;
}

SMatrix4Pool Matrix4Pool(sizeof(core::CMatrix4<float>), FirstBlockChunks);
SAabbox3dfPool Aabbox3dfPool(FirstBlockChunks);

void resetMemoryPools() {
  Matrix4Pool.purge_memory();
  // An object pool offers no purge: it is rebuilt in place.
  Aabbox3dfPool.~SAabbox3dfPool();
  new (&Aabbox3dfPool) SAabbox3dfPool(FirstBlockChunks);
}

}  // namespace memory
}  // namespace strova

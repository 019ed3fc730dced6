// Matrices that lights and parameter values keep in the process-wide matrix pool.
#pragma once

#include <new>

#include "core/CMatrix4.h"
#include "memory/MemoryPools.h"

namespace strova {
namespace video {
namespace detail {

// A pool matrix holding a copy of value (elements and identity flag); null when the
// pool cannot grow.
inline core::CMatrix4<float>* takePooledMatrix(const core::CMatrix4<float>& value) {
  void* chunk = memory::Matrix4Pool.malloc();
  if (!chunk) return nullptr;
  return new (chunk) core::CMatrix4<float>(value);
}

inline void givePooledMatrix(core::CMatrix4<float>* matrix) {
  if (matrix) memory::Matrix4Pool.free(matrix);
}

}  // namespace detail
}  // namespace video
}  // namespace strova

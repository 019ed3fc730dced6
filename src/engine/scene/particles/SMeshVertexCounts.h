// The buffer and vertex counts the mesh emitters keep of their mesh: recounted on each
// mesh change, all 0 without a mesh.
#pragma once

#include <cstdint>
#include <vector>

#include "core/SAllocator.h"

namespace strova {
namespace scene {

class IMesh;

struct SMeshVertexCounts {
  int32_t TotalVertexCount = 0;
  int32_t BufferCount = 0;
  std::vector<int32_t, core::SAllocator<int32_t>> BufferVertexCounts;  // one per mesh buffer

  void count(const IMesh* mesh);
};

}  // namespace scene
}  // namespace strova

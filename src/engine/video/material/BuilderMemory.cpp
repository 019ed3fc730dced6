#include "video/material/BuilderMemory.h"

#include <cstdint>
#include <cstring>

#include "core/ProcessBuffer.h"
#include "core/SScopedEnableProcessBufferHeapExcess.h"

namespace strova {
namespace video {
namespace detail {
namespace material_renderer_manager {

namespace {
const std::size_t Alignment = alignof(std::max_align_t);
}  // namespace

// The block starts up to Alignment + 4 bytes early; the distance to the block's real start
// sits in the 4 bytes right before the aligned address.
void* allocBuilderMemory(std::size_t bytes) {
  const std::size_t extra = Alignment + sizeof(uint32_t);
  if (bytes > 0x7fffffffu - extra) return nullptr;
  core::SScopedEnableProcessBufferHeapExcess excess;
  unsigned char* raw = static_cast<unsigned char*>(core::allocProcessBuffer(static_cast<int>(bytes + extra)));
  if (!raw) return nullptr;
  std::uintptr_t aligned = (reinterpret_cast<std::uintptr_t>(raw) + sizeof(uint32_t) + Alignment - 1) &
                           ~static_cast<std::uintptr_t>(Alignment - 1);
  const uint32_t distance = static_cast<uint32_t>(aligned - reinterpret_cast<std::uintptr_t>(raw));
  std::memcpy(reinterpret_cast<unsigned char*>(aligned) - sizeof(uint32_t), &distance, sizeof(distance));
  return reinterpret_cast<void*>(aligned);
}

void releaseBuilderMemory(void* block) {
  if (!block) return;
  uint32_t distance;
  std::memcpy(&distance, static_cast<unsigned char*>(block) - sizeof(uint32_t), sizeof(distance));
  core::releaseProcessBuffer(static_cast<unsigned char*>(block) - distance);
}

}  // namespace material_renderer_manager
}  // namespace detail
}  // namespace video
}  // namespace strova

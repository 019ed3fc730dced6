// The epoch of every material's cached draw-sort key: a key computed in an older epoch is
// computed again. Whatever changes keys outside a material's own values moves it on: a
// pass's render state or shader (the renderer's render-state hash word), the active
// technique map (the technique a material draws with).
#pragma once

#include <atomic>
#include <cstdint>

namespace strova {
namespace video {
namespace detail {

inline std::atomic<uint32_t> MaterialSortKeyEpoch{1};

inline uint32_t materialSortKeyEpoch() { return MaterialSortKeyEpoch.load(std::memory_order_relaxed); }
inline void invalidateMaterialSortKeys() { MaterialSortKeyEpoch.fetch_add(1, std::memory_order_relaxed); }

}  // namespace detail
}  // namespace video
}  // namespace strova

// Seeds for the game generator that make the next draws of CheckRandom come out as a test
// wants them: each (p, pass) asks for one step that passes (or fails) probability p.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace aitest {

inline uint32_t SeedFor(const std::vector<std::pair<float, bool>>& draws) {
  for (uint32_t seed = 1;; ++seed) {
    uint32_t s = seed;
    bool ok = true;
    for (const auto& d : draws) {
      s = s * 1664525u + 1013904223u;
      const bool pass = d.first >= static_cast<float>(s >> 16) * 1.52590219e-05f;
      if (pass != d.second) {
        ok = false;
        break;
      }
    }
    if (ok) return seed;
  }
}

}  // namespace aitest

// The player stores a float result that is infinite or not a number as 0.
#pragma once

#include <cmath>

namespace swfcore {

inline float infinite_to_fzero(float x) { return std::isfinite(x) ? x : 0.0f; }

}  // namespace swfcore

// The step times the whole-system particle tests run at: 200 updates at mixed steps (one
// of them 0) with a rewind to 0.1 s at step 120.
#pragma once

#include <vector>

namespace strova {
namespace ps {
namespace testing {

inline std::vector<float> mixedStepTimes() {
  const float pattern[] = {0.016f, 0.033f, 0.05f, 0.0f, 0.021f};
  std::vector<float> times;
  float t = 0;
  for (int k = 0; k < 200; ++k) {
    t = k == 120 ? 0.1f : t + pattern[k % 5];
    times.push_back(t);
  }
  return times;
}

}  // namespace testing
}  // namespace ps
}  // namespace strova

// Back-to-front order of particles: the larger camera-distance key (farther away) first.
// Used with an unstable sort, so equal keys keep no particular order.
#pragma once

namespace strova {
namespace ps {

struct AlphaSort {
  template <typename P>
  bool operator()(const P& a, const P& b) const {
    return a.CameraDistance > b.CameraDistance;
  }
};

}  // namespace ps
}  // namespace strova

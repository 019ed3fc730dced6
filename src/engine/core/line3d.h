// Three-dimensional segment from start to end.
#pragma once

#include "core/vector3d.h"

namespace strova {
namespace core {

// Stores two points in space; lengths, direction and midpoint are computed from them on each call,
// so the ends may be changed directly.
template <typename T>
class line3d {
 public:
  vector3d<T> start;
  vector3d<T> end;

  line3d() {}
  line3d(T xa, T ya, T za, T xb, T yb, T zb) : start(xa, ya, za), end(xb, yb, zb) {}
  line3d(const vector3d<T>& s, const vector3d<T>& e) : start(s), end(e) {}

  // Compares end points in order, so a reversed segment differs.
  bool operator==(const line3d& o) const { return start == o.start && end == o.end; }
  bool operator!=(const line3d& o) const { return !(*this == o); }

  void setLine(const vector3d<T>& s, const vector3d<T>& e) { start = s; end = e; }

  T getLength() const { return start.getDistanceFrom(end); }
  T getLengthSQ() const { return start.getDistanceFromSQ(end); }
  // Swapping the ends reverses this vector.
  vector3d<T> getVector() const { return end - start; }
  // Sums first, then halves; large int coordinates must not overflow in the sum.
  vector3d<T> getMiddle() const { return (start + end) / static_cast<T>(2); }
};

typedef line3d<float> line3df;
typedef line3d<int> line3di;

}  // namespace core
}  // namespace strova

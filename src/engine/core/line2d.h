// Two-dimensional segment from start to end.
#pragma once

#include "core/vector2d.h"

namespace strova {
namespace core {

// Holds two end points and leaves the arithmetic to the vector type.
template <typename T>
class line2d {
 public:
  vector2d<T> start;
  vector2d<T> end;

  line2d() {}
  line2d(T xa, T ya, T xb, T yb) : start(xa, ya), end(xb, yb) {}
  line2d(const vector2d<T>& s, const vector2d<T>& e) : start(s), end(e) {}

  // Order matters: a segment with its ends swapped is not equal unless both ends coincide.
  bool operator==(const line2d& o) const { return start == o.start && end == o.end; }
  bool operator!=(const line2d& o) const { return !(*this == o); }

  void setLine(const vector2d<T>& s, const vector2d<T>& e) { start = s; end = e; }

  T getLength() const { return start.getDistanceFrom(end); }
  T getLengthSQ() const { return start.getDistanceFromSQ(end); }
  // Points from start to end, not normalised.
  vector2d<T> getVector() const { return end - start; }
  // The ends are added before halving, so their sum must fit in T.
  vector2d<T> getMiddle() const { return (start + end) / static_cast<T>(2); }
};

typedef line2d<float> line2df;
typedef line2d<int> line2di;

}  // namespace core
}  // namespace strova

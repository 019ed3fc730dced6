// Axis-aligned box given by its minimum and maximum edges. A default box spans
// (-1, -1, -1) to (1, 1, 1); a box is reset to a point and grown by added points.
#pragma once

#include "core/vector3d.h"

namespace strova {
namespace core {

template <typename T>
class aabbox3d {
 public:
  vector3d<T> MinEdge;
  vector3d<T> MaxEdge;

  aabbox3d() : MinEdge(-1, -1, -1), MaxEdge(1, 1, 1) {}
  aabbox3d(const vector3d<T>& minEdge, const vector3d<T>& maxEdge) : MinEdge(minEdge), MaxEdge(maxEdge) {}
  explicit aabbox3d(const vector3d<T>& point) : MinEdge(point), MaxEdge(point) {}
  aabbox3d(T minX, T minY, T minZ, T maxX, T maxY, T maxZ) : MinEdge(minX, minY, minZ), MaxEdge(maxX, maxY, maxZ) {}

  bool operator==(const aabbox3d& o) const { return MinEdge == o.MinEdge && MaxEdge == o.MaxEdge; }
  bool operator!=(const aabbox3d& o) const { return !(*this == o); }

  void reset(T x, T y, T z) { MaxEdge.set(x, y, z); MinEdge = MaxEdge; }
  void reset(const vector3d<T>& point) { MaxEdge = point; MinEdge = point; }
  void reset(const aabbox3d& box) { *this = box; }

  void addInternalPoint(T x, T y, T z) {
    if (x > MaxEdge.X) MaxEdge.X = x;
    if (y > MaxEdge.Y) MaxEdge.Y = y;
    if (z > MaxEdge.Z) MaxEdge.Z = z;
    if (x < MinEdge.X) MinEdge.X = x;
    if (y < MinEdge.Y) MinEdge.Y = y;
    if (z < MinEdge.Z) MinEdge.Z = z;
  }
  void addInternalPoint(const vector3d<T>& p) { addInternalPoint(p.X, p.Y, p.Z); }
  void addInternalBox(const aabbox3d& b) {
    addInternalPoint(b.MaxEdge);
    addInternalPoint(b.MinEdge);
  }

  vector3d<T> getCenter() const { return (MinEdge + MaxEdge) * static_cast<T>(0.5); }
  vector3d<T> getExtent() const { return MaxEdge - MinEdge; }
  bool isEmpty() const { return MinEdge == MaxEdge; }

  // Points on the surface count as inside.
  bool isPointInside(const vector3d<T>& p) const {
    return p.X >= MinEdge.X && p.X <= MaxEdge.X && p.Y >= MinEdge.Y && p.Y <= MaxEdge.Y && p.Z >= MinEdge.Z &&
           p.Z <= MaxEdge.Z;
  }

  // Boxes that touch intersect.
  bool intersectsWithBox(const aabbox3d& o) const {
    return MinEdge.X <= o.MaxEdge.X && MinEdge.Y <= o.MaxEdge.Y && MinEdge.Z <= o.MaxEdge.Z &&
           MaxEdge.X >= o.MinEdge.X && MaxEdge.Y >= o.MinEdge.Y && MaxEdge.Z >= o.MinEdge.Z;
  }

  // Swaps coordinates so that every minimum is at most its maximum.
  void repair() {
    T t;
    if (MinEdge.X > MaxEdge.X) { t = MinEdge.X; MinEdge.X = MaxEdge.X; MaxEdge.X = t; }
    if (MinEdge.Y > MaxEdge.Y) { t = MinEdge.Y; MinEdge.Y = MaxEdge.Y; MaxEdge.Y = t; }
    if (MinEdge.Z > MaxEdge.Z) { t = MinEdge.Z; MinEdge.Z = MaxEdge.Z; MaxEdge.Z = t; }
  }
};

typedef aabbox3d<float> aabbox3df;
typedef aabbox3d<int> aabbox3di;

}  // namespace core
}  // namespace strova

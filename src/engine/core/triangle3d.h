// Triangle of three points A, B, C, with the side, segment and line tests that the
// collision and picking code relies on.
#pragma once

#include <cmath>

#include "core/aabbox3d.h"
#include "core/line3d.h"
#include "core/vector3d.h"

namespace strova {
namespace core {

template <typename T>
class triangle3d {
 public:
  vector3d<T> pointA;
  vector3d<T> pointB;
  vector3d<T> pointC;

  triangle3d() {}
  triangle3d(const vector3d<T>& a, const vector3d<T>& b, const vector3d<T>& c) : pointA(a), pointB(b), pointC(c) {}

  bool operator==(const triangle3d& o) const { return pointA == o.pointA && pointB == o.pointB && pointC == o.pointC; }
  bool operator!=(const triangle3d& o) const { return !(*this == o); }

  void set(const vector3d<T>& a, const vector3d<T>& b, const vector3d<T>& c) {
    pointA = a;
    pointB = b;
    pointC = c;
  }

  // Not normalised: (B - A) x (C - A).
  vector3d<T> getNormal() const { return (pointB - pointA).crossProduct(pointC - pointA); }

  // p1 and p2 lie on the same side of the line through a and b; a point on that line
  // counts as the same side.
  bool isOnSameSide(const vector3d<T>& p1, const vector3d<T>& p2, const vector3d<T>& a, const vector3d<T>& b) const {
    const vector3d<T> bminusa = b - a;
    const vector3d<T> cp1 = bminusa.crossProduct(p1 - a);
    const vector3d<T> cp2 = bminusa.crossProduct(p2 - a);
    return cp1.dotProduct(cp2) >= 0;
  }

  bool isPointInside(const vector3d<T>& p) const {
    return isOnSameSide(p, pointA, pointB, pointC) && isOnSameSide(p, pointB, pointA, pointC) &&
           isOnSameSide(p, pointC, pointA, pointB);
  }

  // Where the line through linePoint along lineVect meets the triangle's plane;
  // false when the line is (nearly) parallel to it. The out point is written whenever
  // the answer is true.
  bool getIntersectionOfPlaneWithLine(const vector3d<T>& linePoint, const vector3d<T>& lineVect,
                                      vector3d<T>& outIntersection) const {
    vector3d<T> normal = getNormal();
    normal.normalize();
    const T t2 = normal.dotProduct(lineVect);
    if (std::fabs(t2) <= static_cast<T>(0.000001)) return false;
    const T d = normal.dotProduct(pointA);
    const T t = -(normal.dotProduct(linePoint) - d) / t2;
    outIntersection = linePoint + lineVect * t;
    return true;
  }

  // The segment meets the triangle; the end points count (the comparisons are not
  // strict). The out point is the plane hit, written even when the answer is false.
  bool getIntersectionWithLimitedLine(const line3d<T>& line, vector3d<T>& outIntersection) const {
    if (!getIntersectionOfPlaneWithLine(line.start, line.getVector(), outIntersection)) return false;
    if (!isPointInside(outIntersection)) return false;
    const T lengthSQ = line.getLengthSQ();
    return lengthSQ >= outIntersection.getDistanceFromSQ(line.start) &&
           lengthSQ >= outIntersection.getDistanceFromSQ(line.end);
  }

  // The segment meets the triangle strictly between its end points. The caller passes
  // the segment's squared length, its direction and its box, computed once for many
  // triangles; all three points beyond the box on one side of an axis reject early.
  bool getIntersectionWithLineSegment(const line3d<T>& line, T lengthSQ, const vector3d<T>& direction,
                                      const aabbox3d<T>& box, vector3d<T>& outIntersection) const {
    if (isOutside(box)) return false;
    if (!getIntersectionOfPlaneWithLine(line.start, direction, outIntersection)) return false;
    if (!isPointInside(outIntersection)) return false;
    return lengthSQ > outIntersection.getDistanceFromSQ(line.start) &&
           lengthSQ > outIntersection.getDistanceFromSQ(line.end);
  }

 private:
  bool isOutside(const aabbox3d<T>& box) const {
    const vector3d<T>& mn = box.MinEdge;
    const vector3d<T>& mx = box.MaxEdge;
    if (pointA.X < mn.X && pointB.X < mn.X && pointC.X < mn.X) return true;
    if (pointA.Y < mn.Y && pointB.Y < mn.Y && pointC.Y < mn.Y) return true;
    if (pointA.Z < mn.Z && pointB.Z < mn.Z && pointC.Z < mn.Z) return true;
    if (pointA.X > mx.X && pointB.X > mx.X && pointC.X > mx.X) return true;
    if (pointA.Y > mx.Y && pointB.Y > mx.Y && pointC.Y > mx.Y) return true;
    if (pointA.Z > mx.Z && pointB.Z > mx.Z && pointC.Z > mx.Z) return true;
    return false;
  }
};

typedef triangle3d<float> triangle3df;
typedef triangle3d<int> triangle3di;

}  // namespace core
}  // namespace strova

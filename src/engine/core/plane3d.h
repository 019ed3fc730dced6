// Plane given by its normal and D: a point P lies on the plane when Normal.P + D = 0.
#pragma once

#include <cmath>

#include "core/vector3d.h"

namespace strova {
namespace core {

template <typename T>
class plane3d {
 public:
  vector3d<T> Normal;
  T D;

  plane3d() : Normal(0, 1, 0), D(0) {}
  plane3d(const vector3d<T>& normal, T d) : Normal(normal), D(d) {}
  plane3d(T nx, T ny, T nz, T d) : Normal(nx, ny, nz), D(d) {}
  // The plane through a point with the given normal.
  plane3d(const vector3d<T>& point, const vector3d<T>& normal) { setPlane(point, normal); }

  bool operator==(const plane3d& o) const { return Normal == o.Normal && D == o.D; }
  bool operator!=(const plane3d& o) const { return !(*this == o); }

  void setPlane(const vector3d<T>& point, const vector3d<T>& normal) {
    Normal = normal;
    D = -point.dotProduct(normal);
  }
  void setPlane(const vector3d<T>& normal, T d) {
    Normal = normal;
    D = d;
  }

  // Signed distance for a unit normal.
  T getDistanceTo(const vector3d<T>& point) const { return point.dotProduct(Normal) + D; }

  // The line common to this plane and another: false when they are parallel. The point
  // is the combination of both normals that lies on both planes (Gram determinant of
  // the normals, in double), right for normals of any length.
  bool getIntersectionWithPlane(const plane3d& other, vector3d<T>& outLinePoint, vector3d<T>& outLineVect) const {
    const double lengthSqP = static_cast<double>(Normal.getLengthSQ());
    const double lengthSqQ = static_cast<double>(other.Normal.getLengthSQ());
    const double pq = Normal.dotProduct(other.Normal);
    const double det = lengthSqP * lengthSqQ - pq * pq;
    if (std::fabs(det) < 1e-8) return false;
    const double c1 = (pq * other.D - lengthSqQ * D) / det;
    const double c2 = (pq * D - lengthSqP * other.D) / det;
    outLineVect = other.Normal.crossProduct(Normal);
    outLinePoint = Normal * static_cast<T>(c1) + other.Normal * static_cast<T>(c2);
    return true;
  }

  // Where the line through linePoint along lineVect meets this plane; false when the
  // line runs exactly parallel to it.
  bool getIntersectionWithLine(const vector3d<T>& linePoint, const vector3d<T>& lineVect,
                               vector3d<T>& outIntersection) const {
    const T t2 = Normal.dotProduct(lineVect);
    if (t2 == 0) return false;
    const T t = -(Normal.dotProduct(linePoint) + D) / t2;
    outIntersection = linePoint + lineVect * t;
    return true;
  }

  // The point common to this plane and two others.
  bool getIntersectionWithPlanes(const plane3d& o1, const plane3d& o2, vector3d<T>& outPoint) const {
    vector3d<T> linePoint, lineVect;
    if (!getIntersectionWithPlane(o1, linePoint, lineVect)) return false;
    return o2.getIntersectionWithLine(linePoint, lineVect, outPoint);
  }
};

typedef plane3d<float> plane3df;
typedef plane3d<int> plane3di;

}  // namespace core
}  // namespace strova

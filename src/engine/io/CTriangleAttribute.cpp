#include "io/CTriangleAttribute.h"

namespace strova {
namespace io {

core::plane3d<float> CTriangleAttribute::getPlane() {
  const core::triangle3d<float> t = getTriangle();
  // Points (0,0,0), (1,0,0), (0,1,0) give the normal (0,0,-1), so swapping two points flips the
  // plane.
  core::vector3d<float> normal = (t.pointC - t.pointA).crossProduct(t.pointB - t.pointA);
  const float length = normal.getLength();
  // Coinciding or collinear points give length 0, which must not divide.
  if (length != 0.0f) normal = normal / length;
  return core::plane3d<float>(normal, -normal.dotProduct(t.pointA));
}

}  // namespace io
}  // namespace strova

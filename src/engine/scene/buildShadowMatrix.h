// The planar projection of a point light: the matrix that flattens geometry onto a plane
// along the rays from the light, as a projected shadow draws it.
//
//   core::CMatrix4<float> s;
//   core::buildShadowMatrix(s, light, core::plane3df(groundNormal, groundD));
//   node->setAbsoluteTransformation(s * node->getAbsoluteTransformation());
//
// The plane is n . p + D = 0; it is scaled to a unit normal here (a zero normal is used as
// it is). With the weight w of the light (1 a point, 0 a direction) and d = n . L + D w,
// element i of row r (engine order, translation in 12 to 14) is d (r = i) - P_r L_i for
// P = (n, D) and L = (light, w), so every point p goes to where the line from the light
// through p meets the plane. A point at the light's own height has no image (w' = 0).
#pragma once

#include "core/CMatrix4.h"
#include "core/plane3d.h"
#include "core/vector3d.h"

namespace strova {
namespace core {

template <typename T>
CMatrix4<T>& buildShadowMatrix(CMatrix4<T>& out, const vector3d<T>& light, plane3d<T> plane, T pointWeight = 1) {
  // Scaled as a whole, the plane stays the same plane.
  const T length = plane.Normal.getLength();
  if (length > T(0)) {
    plane.Normal /= length;
    plane.D /= length;
  }
  const vector3d<T>& n = plane.Normal;
  const T d = n.dotProduct(light) + plane.D * pointWeight;
  const T p[4] = {n.X, n.Y, n.Z, plane.D};
  const T l[4] = {light.X, light.Y, light.Z, pointWeight};
  // Element 4c + r multiplies input component c into output component r.
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) out[4 * c + r] = (r == c ? d : T(0)) - p[c] * l[r];
  out.setDefinitelyIdentityMatrix(false);
  return out;
}

}  // namespace core
}  // namespace strova

/*
 * Builds two matrices by filling their elements directly. Both functions multiply a row vector
 * from the left, so the offsets sit in the last row of the shadow matrix and in the third row of
 * the texture matrix.
 */
#include "scene/nodes/buildShadowMatrix.h"

#include <cmath>

namespace strova {
namespace scene {

core::CMatrix4<float> buildShadowMatrix(const core::vector3d<float>& light, core::plane3d<float> plane, float point) {
  core::vector3d<float>& n = plane.Normal;
  const float lengthSq = n.X * n.X + n.Y * n.Y + n.Z * n.Z;
  // The plane came by value, so scaling its normal leaves the caller's plane alone; a zero normal
  // skips the division.
  if (lengthSq != 0) {
    const float inv = 1.0f / std::sqrt(lengthSq);
    n = core::vector3d<float>(n.X * inv, n.Y * inv, n.Z * inv);
  }
  const float d = n.X * light.X + n.Y * light.Y + n.Z * light.Z;
  // The matrix starts unfilled; the loops and the last two assignments write all 16 elements.
  core::CMatrix4<float> m(core::CMatrix4<float>::EM4CONST_NOTHING);
  const float normal[3] = {n.X, n.Y, n.Z};
  const float l[3] = {light.X, light.Y, light.Z};
  for (int row = 0; row < 3; ++row) {
    // A vertex v becomes d * v - (n.v + D) * light, so points on the plane stay put. With normal
    // (0,1,0), D 0, light (0,10,0) and point 1, vertex (1,5,0) gives (10,0,0) with w 5, which is
    // (2,0,0).
    for (int col = 0; col < 3; ++col) m[4 * row + col] = -normal[row] * l[col] + (row == col ? d : 0.0f);
    m[4 * row + 3] = -normal[row] * point;
  }
  for (int col = 0; col < 3; ++col) m[12 + col] = -plane.D * l[col];
  m[15] = d - plane.D * point;
  m.setDefinitelyIdentityMatrix(false);
  return m;
}

core::CMatrix4<float> buildTextureTransform(float rotateRad, const core::vector2d<float>& rotateCenter,
                                            const core::vector2d<float>& translate,
                                            const core::vector2d<float>& scale) {
  const float c = std::cos(rotateRad);
  const float s = std::sin(rotateRad);
  const float cx = rotateCenter.X, cy = rotateCenter.Y;
  core::CMatrix4<float> m(core::CMatrix4<float>::EM4CONST_NOTHING);
  for (unsigned i = 0; i < 16; ++i) m[i] = 0;
  m[0] = scale.X * c;
  m[1] = scale.Y * s;
  m[4] = -s * scale.X;
  m[5] = scale.Y * c;
  // Turns about the centre, then scales, then adds the unscaled translation. Centre (0.5,0.5), a
  // quarter turn and scale 1 give offsets 1 and 0, which keep the centre in place.
  m[8] = translate.X + (cx - c * cx + s * cy) * scale.X;
  m[9] = translate.Y + (cy - s * cx - c * cy) * scale.Y;
  m[10] = 1;
  m[15] = 1;
  // The elements were written one by one, so the identity hint must be cleared.
  m.setDefinitelyIdentityMatrix(false);
  return m;
}

}  // namespace scene
}  // namespace strova

/*
 * Replaces the base class's getMatrix, which would copy the four components into the first matrix
 * elements, with a conversion to a rotation.
 */
#include "io/CQuaternionAttribute.h"

namespace strova {
namespace io {

core::CMatrix4<float> CQuaternionAttribute::getMatrix() {
  const core::quaternion q = getQuaternion();
  const float X = q.X, Y = q.Y, Z = q.Z, W = q.W;
  core::CMatrix4<float> m(core::CMatrix4<float>::EM4CONST_NOTHING);
  float* e = m.pointer();
  for (int i = 0; i < 16; ++i) e[i] = 0.0f;
  // The formula assumes a unit quaternion, as nothing is normalised here. For (0, 0, 0.7071,
  // 0.7071), e[0] is about 0, e[1] -1 and e[4] 1.
  e[0] = 1.0f - 2.0f * (Y * Y + Z * Z);
  e[1] = 2.0f * (X * Y - W * Z);
  e[2] = 2.0f * (X * Z + W * Y);
  e[4] = 2.0f * (X * Y + W * Z);
  e[5] = 1.0f - 2.0f * (X * X + Z * Z);
  e[6] = 2.0f * (Y * Z - W * X);
  e[8] = 2.0f * (X * Z - W * Y);
  e[9] = 2.0f * (Y * Z + W * X);
  e[10] = 1.0f - 2.0f * (X * X + Y * Y);
  e[15] = 1.0f;
  return m;
}

}  // namespace io
}  // namespace strova

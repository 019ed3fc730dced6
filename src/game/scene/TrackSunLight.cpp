/*
 * Reduces a direction to a quaternion, with +z and -z as special cases, and expands that
 * quaternion into a matrix without translation.
 */
#include "game/scene/TrackSunLight.h"

#include <cmath>

using strova::core::vector3df;

SunRotation SunRotationFor(vector3df d) {
  const float length = std::sqrt(d.X * d.X + d.Y * d.Y + d.Z * d.Z);
  if (length > 0.0f) d = vector3df(d.X / length, d.Y / length, d.Z / length);
  if (d.Z >= 1.0f) return SunRotation{0, 0, 0, 1};
  // Opposite to +z, s below would be zero and could not divide, so the half turn is built from an
  // axis.
  if (d.Z <= -1.0f) {
    // A half turn about any axis normal to d.
    vector3df axis(0.0f, d.Z, -d.Y);  // d x (1, 0, 0)
    if (axis.X == 0.0f && axis.Y == 0.0f && axis.Z == 0.0f) axis = vector3df(-d.Z, 0.0f, d.X);  // d x (0, 1, 0)
    const float a = std::sqrt(axis.X * axis.X + axis.Y * axis.Y + axis.Z * axis.Z);
    return SunRotation{axis.X / a, axis.Y / a, axis.Z / a, -4.371139e-08f};
  }
  const float s = std::sqrt(2.0f * (1.0f + d.Z));
  // For d = (1, 0, 0), s is 1.414 and the result (0, -0.707, 0, 0.707), a quarter turn about y.
  return SunRotation{d.Y / s, -d.X / s, 0.0f, s / 2.0f};
}

strova::core::CMatrix4<float> SunMatrixFor(const SunRotation& q) {
  strova::core::CMatrix4<float> m;
  m.makeIdentity();
  const float X = q.X, Y = q.Y, Z = q.Z, W = q.W;
  m[0] = 1 - 2 * (Y * Y + Z * Z);
  m[1] = 2 * (X * Y - Z * W);
  m[2] = 2 * (X * Z + Y * W);
  m[4] = 2 * (X * Y + Z * W);
  m[5] = 1 - 2 * (X * X + Z * Z);
  m[6] = 2 * (Y * Z - X * W);
  m[8] = 2 * (X * Z - Y * W);
  m[9] = 2 * (Y * Z + X * W);
  m[10] = 1 - 2 * (X * X + Y * Y);
  return m;
}

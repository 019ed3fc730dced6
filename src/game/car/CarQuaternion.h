// Rotations the car display builds: qX, qY, qZ about one axis and the Hamilton
// product p * q.
#pragma once

#include <cmath>

#include "core/quaternion.h"

// The half angle makes a unit quaternion: a quarter turn about axis 2 gives (0, 0, 0.707, 0.707).
// An axis outside 0 to 2 leaves only W, which is no rotation of that angle.
inline strova::core::quaternion QuatAxis(int axis, float angle) {
  const float s = std::sin(angle * 0.5f), c = std::cos(angle * 0.5f);
  return strova::core::quaternion(axis == 0 ? s : 0, axis == 1 ? s : 0, axis == 2 ? s : 0, c);
}
inline strova::core::quaternion QuatX(float a) { return QuatAxis(0, a); }
inline strova::core::quaternion QuatY(float a) { return QuatAxis(1, a); }
inline strova::core::quaternion QuatZ(float a) { return QuatAxis(2, a); }

// Order matters: X (1,0,0,0) times Y (0,1,0,0) gives Z = 1, swapped it gives Z = -1.
inline strova::core::quaternion QuatMul(const strova::core::quaternion& p, const strova::core::quaternion& q) {
  return strova::core::quaternion(p.W * q.X + p.X * q.W + p.Y * q.Z - p.Z * q.Y,
                                  p.W * q.Y - p.X * q.Z + p.Y * q.W + p.Z * q.X,
                                  p.W * q.Z + p.X * q.Y - p.Y * q.X + p.Z * q.W,
                                  p.W * q.W - p.X * q.X - p.Y * q.Y - p.Z * q.Z);
}

// This is the inverse only for unit quaternions, since nothing is divided by the length.
inline strova::core::quaternion QuatConj(const strova::core::quaternion& q) {
  return strova::core::quaternion(-q.X, -q.Y, -q.Z, q.W);
}

// A rigid transformation as a dual quaternion: the rotation quaternion (X, Y, Z, W) of the
// transformation's matrix as the engine's quaternion reads it, and the dual part, half the
// translation times that quaternion.
#pragma once

#include "core/CMatrix4.h"
#include "core/quaternion.h"

namespace strova {
namespace core {

struct dual_quaternion {
  float Real[4] = {0, 0, 0, 1};  // x, y, z, w
  float Dual[4] = {0, 0, 0, 0};  // x, y, z, w

  dual_quaternion() = default;
  // From the rotation (normalised) and the translation (elements 12 to 14) of m.
  explicit dual_quaternion(const CMatrix4<float>& m) { set(m); }

  void set(const CMatrix4<float>& m) {
    const quaternion q(m);
    const float tx = m[12], ty = m[13], tz = m[14];
    Real[0] = q.X, Real[1] = q.Y, Real[2] = q.Z, Real[3] = q.W;
    Dual[0] = 0.5f * (tx * q.W + ty * q.Z - tz * q.Y);
    Dual[1] = 0.5f * (ty * q.W - tx * q.Z + tz * q.X);
    Dual[2] = 0.5f * (tx * q.Y - ty * q.X + tz * q.W);
    Dual[3] = -0.5f * (tx * q.X + ty * q.Y + tz * q.Z);
  }
};

}  // namespace core
}  // namespace strova

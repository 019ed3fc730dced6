// Angles between horizontal directions (x and z) as the cars measure them, in radians:
// Components gives the unsigned angle (0 to pi) and the two directed angles from p to q
// (counter-clockwise, clockwise), each in [0, 2pi).
#pragma once

#include <cmath>

#include "core/vector3d.h"

struct HorizontalAngles {
  float m_unsigned;
  float m_first;
  float m_second;
};

inline HorizontalAngles HorizontalAngleComponents(float px, float pz, float qx, float qz) {
  const float twoPi = 6.2831853f;
  auto turn = [twoPi](float x, float z) {
    const float length = std::sqrt(x * x + z * z);
    if (length != 0) x /= length, z /= length;
    const float a = std::atan2(z, x);
    return a < 0 ? a + twoPi : a;
  };
  const float a1 = turn(px, pz), a2 = turn(qx, qz);
  float y, z;
  if (a2 > a1) {
    y = a2 - a1;
    z = twoPi - a2 + a1;
  } else {
    y = twoPi - a1 + a2;
    z = a1 - a2;
  }
  return {y > z ? z : y, y, z};
}

// The body yaw that heads along a direction: the directed angle from the direction to
// +Z, in [0, 2pi) (atan2(x, z) brought to positive).
inline float YRotationFromDirection(const strova::core::vector3df& d) {
  return HorizontalAngleComponents(d.X, d.Z, 0, 1).m_first;
}

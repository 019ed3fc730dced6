// The engine's geometric value types, all in strova::core, all plain values copied by
// value (no virtual operations), over 32-bit floats unless stated:
//   vector2d, vector3d, vector4d   components X, Y (Z, W); usual component-wise maths
//   position2d, dimension2d        X, Y and Width, Height
//   rect                           UpperLeftCorner and LowerRightCorner (position2d)
//   line2d, line3d                 start and end
//   aabbox3d                       MinEdge and MaxEdge; (-1,-1,-1)-(1,1,1) by default
//   plane3d                        Normal and D: a point P is on it when Normal.P + D = 0
//   triangle3d                     pointA, pointB, pointC; segment and line tests
//   quaternion                     X, Y, Z, W (W the scalar part)
//   CMatrix4                       16 elements, element (row r, column c) at 4c + r,
//                                  translation in 12, 13, 14, and an identity flag
// Colours (SColor, SColorf) live in video/SColor.h.
//
// Not here: projection and camera matrices, Euler angles in degrees, and the scene's
// own transformed boxes; the parts of the engine that use them build them.
#pragma once

#include <cmath>
#include <cstdint>

namespace strova {
namespace core {

const float PI = 3.14159265359f;
const double PI64 = 3.1415926535897932384626433832795028841971693993751;

// Square root taken in double precision, the way the engine's lengths are computed.
template <typename T>
inline T squareroot(T value) {
  return static_cast<T>(std::sqrt(static_cast<double>(value)));
}

// A 64-bit sum or difference of two 32-bit values (times, counts read from a file) brought
// back into the int range: the nearest end of the range when it does not fit.
inline int32_t saturatingInt32(int64_t value) {
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<int32_t>(value);
}

}  // namespace core
}  // namespace strova

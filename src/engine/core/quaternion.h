// Rotation quaternion X, Y, Z, W (W the scalar part); (0, 0, 0, 1) is the identity.
//
// Its matrix (getMatrix, and the reverse, operator= from a matrix) is, in storage order:
//   M0 = 1 - 2(Y² + Z²)  M1 = 2(XY - WZ)      M2 = 2(XZ + WY)
//   M4 = 2(XY + WZ)      M5 = 1 - 2(X² + Z²)  M6 = 2(YZ - WX)
//   M8 = 2(XZ - WY)      M9 = 2(YZ + WX)      M10 = 1 - 2(X² + Y²)
// which is the transpose of the usual column-vector rotation matrix of the quaternion:
// the engine's convention, which the scene graph and the attribute files share.
#pragma once

#include <cmath>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

#include "core/CMatrix4.h"
#include "core/vector3d.h"

namespace strova {
namespace core {

class quaternion {
 public:
  float X, Y, Z, W;

  quaternion() : X(0), Y(0), Z(0), W(1) {}
  quaternion(float x, float y, float z, float w) : X(x), Y(y), Z(z), W(w) {}
  // From Euler angles in radians (see set).
  explicit quaternion(const vector3d<float>& eulerRadians) { set(eulerRadians); }
  explicit quaternion(const CMatrix4<float>& matrix) { *this = matrix; }

  bool operator==(const quaternion& o) const { return X == o.X && Y == o.Y && Z == o.Z && W == o.W; }
  bool operator!=(const quaternion& o) const { return !(*this == o); }

  // From the rotation part of a matrix by the trace method (from the largest diagonal
  // element when the trace is not positive), scaled to unit length unless its squared
  // length is exactly 1.
  quaternion& operator=(const CMatrix4<float>& m);

  quaternion operator+(const quaternion& o) const { return quaternion(X + o.X, Y + o.Y, Z + o.Z, W + o.W); }
  quaternion operator*(float s) const { return quaternion(X * s, Y * s, Z * s, W * s); }
  quaternion& operator*=(float s) {
    X *= s;
    Y *= s;
    Z *= s;
    W *= s;
    return *this;
  }

  quaternion& set(float x, float y, float z, float w) {
    X = x;
    Y = y;
    Z = z;
    W = w;
    return *this;
  }
  // From Euler angles (x, y, z) in radians, in double precision: the rotation about x,
  // then y, then z (qZ * qY * qX). Normalised unless the squared length is exactly 1.
  quaternion& set(const vector3d<float>& eulerRadians);

  float dotProduct(const quaternion& o) const { return X * o.X + Y * o.Y + Z * o.Z + W * o.W; }

  // Divides by the length unless the squared length is exactly 1.
  __attribute__((always_inline)) quaternion& normalize() {
    const float n = X * X + Y * Y + Z * Z + W * W;
    if (n == 1.0f) return *this;
    const float length = std::sqrt(n);
    X /= length;
    Y /= length;
    Z /= length;
    W /= length;
    return *this;
  }

  quaternion& makeIdentity() { return set(0, 0, 0, 1); }
  // The conjugate: the inverse rotation of a unit quaternion.
  quaternion& makeInverse() {
    X = -X;
    Y = -Y;
    Z = -Z;
    return *this;
  }

  // The rotation matrix of the layout above: translation 0, M15 = 1, flag clear.
  void getMatrix(CMatrix4<float>& dest) const;
  CMatrix4<float> getMatrix() const {
    CMatrix4<float> m(CMatrix4<float>::EM4CONST_NOTHING);
    getMatrix(m);
    return m;
  }

  // Spherical interpolation from q1 (t = 0) to q2 (t = 1) along the shorter arc (q1 is
  // negated when the two point apart); nearly parallel quaternions (1 - dot below
  // 0.05) are interpolated linearly and normalised. Returns this quaternion. The nearly
  // parallel case is inline: the animation tracks take it for most key pairs of a frame.
  __attribute__((always_inline)) quaternion& slerp(const quaternion& from, const quaternion& to, float t) {
    return *this = slerped(from, to, t);
  }
  // What slerp stores, as a value (kept in registers by callers that blend many).
  __attribute__((always_inline)) static quaternion slerped(const quaternion& from, const quaternion& to, float t) {
    float x = from.X, y = from.Y, z = from.Z, w = from.W;
    const float x2 = to.X, y2 = to.Y, z2 = to.Z, w2 = to.W;
    float d = x * x2 + y * y2 + z * z2 + w * w2;
    if (d < 0.0f) {
      x *= -1.0f;
      y *= -1.0f;
      z *= -1.0f;
      w *= -1.0f;
      d = -d;
    }
    if (1.0f - d >= 0.05f) {
      quaternion apart;
      apart.slerpApart(quaternion(x, y, z, w), to, d, t);
      return apart;
    }
    // The two products apart from their sum, then normalize() written to always divide: a
    // squared length of exactly 1, which it leaves alone, has length 1 and a division by 1
    // changes no bit, so the same result comes without a branch or a library call on the
    // evaluation's dependency chain.
    const float s = 1.0f - t;
    const float rx = x * s + x2 * t, ry = y * s + y2 * t, rz = z * s + z2 * t, rw = w * s + w2 * t;
    const float length = squareRootOfSquares(rx * rx + ry * ry + rz * rz + rw * rw);
    return quaternion(rx / length, ry / length, rz / length, rw / length);
  }

  // The shortest-arc rotation taking the direction of from onto that of to; opposite
  // directions give a half turn about an axis perpendicular to from.
  quaternion& rotationFromTo(const vector3d<float>& from, const vector3d<float>& to);

 private:
  // The correctly rounded square root of a sum of squares (never below zero, so there is
  // no error to report and no need of the library's call). The value is spread over the
  // register rather than set alone: clearing the other lanes would take it through a
  // general register and back on the slerp's dependency chain, and lane 0 is the same.
  __attribute__((always_inline)) static float squareRootOfSquares(float n) {
#if defined(__SSE__)
    return _mm_cvtss_f32(_mm_sqrt_ss(_mm_set1_ps(n)));
#else
    return std::sqrt(n);
#endif
  }
  // The slerp of quaternions at least 0.05 from parallel (d their dot product, q1 already
  // on q2's side).
  quaternion& slerpApart(const quaternion& q1, const quaternion& q2, float d, float t);
};

}  // namespace core
}  // namespace strova

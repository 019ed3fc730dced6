/*
 * Converts rotations between quaternion, matrix and Euler form, and holds the two constructions
 * that need more than inline arithmetic: the wide-angle slerp and the rotation between two
 * directions. Reading a matrix and writing one rely on the same element layout, so a sign changed
 * in one must change in the other.
 */
#include "core/quaternion.h"

#include <cmath>

namespace strova {
namespace core {

quaternion& quaternion::operator=(const CMatrix4<float>& m) {
  const float trace = m[0] + m[5] + m[10];
  if (trace > 0) {
    // For a unit quaternion the trace is 4W² - 1, so s is 2W and each difference, such as m[9] -
    // m[6] = 4WX, times k leaves one component. The identity has trace 3, giving s = 2 and W = 1.
    const float s = std::sqrt(trace + 1.0f);
    const float k = 0.5f / s;
    W = s * 0.5f;
    X = (m[9] - m[6]) * k;
    Y = (m[2] - m[8]) * k;
    Z = (m[4] - m[1]) * k;
  } else if (m[0] > m[5] && m[0] > m[10]) {
    // With W small, the largest of X, Y and Z is solved first so that s stays well away from zero
    // for a rotation matrix. A half turn about X has diagonal 1, -1, -1: s = 2, X = 1 and W = 0.
    const float s = std::sqrt(1.0f + m[0] - m[5] - m[10]);
    const float k = 0.5f / s;
    X = s * 0.5f;
    Y = (m[1] + m[4]) * k;
    Z = (m[8] + m[2]) * k;
    W = (m[9] - m[6]) * k;
  } else if (m[5] > m[10]) {
    const float s = std::sqrt(1.0f + m[5] - m[0] - m[10]);
    const float k = 0.5f / s;
    Y = s * 0.5f;
    X = (m[1] + m[4]) * k;
    Z = (m[6] + m[9]) * k;
    W = (m[2] - m[8]) * k;
  } else {
    const float s = std::sqrt(1.0f + m[10] - m[0] - m[5]);
    const float k = 0.5f / s;
    Z = s * 0.5f;
    X = (m[2] + m[8]) * k;
    Y = (m[6] + m[9]) * k;
    W = (m[4] - m[1]) * k;
  }
  return normalize();
}

quaternion& quaternion::set(const vector3d<float>& eulerRadians) {
  const double hx = eulerRadians.X * 0.5;
  const double hy = eulerRadians.Y * 0.5;
  const double hz = eulerRadians.Z * 0.5;
  const double sr = std::sin(hx), cr = std::cos(hx);
  const double sp = std::sin(hy), cp = std::cos(hy);
  const double sy = std::sin(hz), cy = std::cos(hz);
  // Angles (pi/2, 0, 0) give sr = cr = 0.7071 and leave X = W = 0.7071, Y = Z = 0.
  X = static_cast<float>(sr * cp * cy - cr * sp * sy);
  Y = static_cast<float>(cr * sp * cy + sr * cp * sy);
  Z = static_cast<float>(cr * cp * sy - sr * sp * cy);
  W = static_cast<float>(cr * cp * cy + sr * sp * sy);
  return normalize();
}

void quaternion::getMatrix(CMatrix4<float>& dest) const {
  float* m = dest.pointer();  // clears the flag
  // Assumes unit length, since nothing here divides by the squared length.
  m[0] = 1.0f - 2.0f * (Y * Y + Z * Z);
  m[1] = 2.0f * (X * Y - W * Z);
  m[2] = 2.0f * (X * Z + W * Y);
  m[3] = 0.0f;
  m[4] = 2.0f * (X * Y + W * Z);
  m[5] = 1.0f - 2.0f * (X * X + Z * Z);
  m[6] = 2.0f * (Y * Z - W * X);
  m[7] = 0.0f;
  m[8] = 2.0f * (X * Z - W * Y);
  m[9] = 2.0f * (Y * Z + W * X);
  m[10] = 1.0f - 2.0f * (X * X + Y * Y);
  m[11] = 0.0f;
  m[12] = m[13] = m[14] = 0.0f;
  m[15] = 1.0f;
}

quaternion& quaternion::slerpApart(const quaternion& q1, const quaternion& q2, float d, float t) {
  // slerped calls this with d from 0 to about 0.95, so sinTheta is at least about 0.31 and the
  // divisions are well conditioned. At d = 0 and t = 0.5 both scales are 0.7071.
  const float theta = std::acos(d);
  const float sinTheta = std::sin(theta);
  const float scale1 = std::sin(theta * (1.0f - t)) / sinTheta;
  const float scale2 = std::sin(theta * t) / sinTheta;
  return *this = q1 * scale1 + q2 * scale2;
}

quaternion& quaternion::rotationFromTo(const vector3d<float>& from, const vector3d<float>& to) {
  vector3d<float> f = from;
  vector3d<float> t = to;
  f.normalize();
  t.normalize();
  const float d = f.dotProduct(t);
  // Rounding can push the dot product of two unit vectors slightly past 1 or -1, hence the
  // inequalities.
  if (d >= 1.0f) return makeIdentity();
  if (d <= -1.0f) {
    vector3d<float> axis = from.crossProduct(vector3d<float>(1, 0, 0));
    // The first cross product vanishes when from runs along X; the Y axis then gives a usable
    // perpendicular.
    if (axis.X == 0 && axis.Y == 0 && axis.Z == 0) axis = from.crossProduct(vector3d<float>(0, 1, 0));
    axis.normalize();
    // A half turn: W is the single-precision cosine of pi/2.
    return set(axis.X, axis.Y, axis.Z, -4.371139e-8f);
  }
  // s is twice the cosine of half the angle, so no trigonometric call is needed. From X to Y, d =
  // 0 and s = 1.4142, giving Z = W = 0.7071.
  const float s = std::sqrt(2.0f * (1.0f + d));
  const vector3d<float> c = f.crossProduct(t) / s;
  return set(c.X, c.Y, c.Z, s * 0.5f);
}

}  // namespace core
}  // namespace strova

/*
 * Steps the camera's springs, blends values over a range and turns vectors into the camera's
 * frame. A spring's velocity is pushed from outside, RungeKutta4 turns it into position, and
 * Clamped limits only the value handed out, not the stored position. Rotate and RotationBasis hold
 * the same matrix and must change together, or the vectors of one frame would disagree.
 */
#include "game/camera/CameraMath.h"

#include <algorithm>
#include <cmath>

// Samples the acceleration at the start, twice at the middle and at the end of the step, weighted
// 1, 2, 2, 1. x and w keep the starting state that all four samples build on. The mass must not be
// zero.
void Spring::RungeKutta4(float h) {
  const float w = std::max(-m_maxVelocity, std::min(m_velocity, m_maxVelocity));
  const float x = m_position;
  auto acc = [this](float p, float s) { return (-m_stiffness * p - m_damping * s) / m_mass; };
  const float k1 = acc(x, w);
  const float wb = w + h / 2 * k1;
  const float k2 = acc(x + h / 2 * w, wb);
  const float wc = w + h / 2 * k2;
  const float k3 = acc(x + h / 2 * wb, wc);
  const float wd = w + h * k3;
  const float k4 = acc(x + h * wc, wd);
  m_velocity = w + h / 6 * (k1 + 2 * k2 + 2 * k3 + k4);
  m_position = x + h / 6 * (w + 2 * wb + 2 * wc + wd);
}

float Spring::Clamped() const { return std::max(-m_lowerLimit, std::min(m_position, m_upperLimit)); }

void Spring::Set(float stiffness, float mass, float damping, float maxVelocity, float upper, float lower) {
  m_position = 0;
  m_velocity = 0;
  m_stiffness = stiffness;
  m_mass = mass;
  m_damping = damping;
  m_maxVelocity = maxVelocity;
  m_upperLimit = upper;
  m_lowerLimit = lower;
}

float InterpolateFloatClamp(float a, float b, float t0, float t, float t1, bool eased) {
  if (std::fabs(t1 - t0) < 0.0001f || t0 == t1 || t < t0) return a;
  if (t > t1) return b;
  if (!eased) return a + (b - a) * (t - t0) / (t1 - t0);
  // With t0 at 0, the third point at 2 t1 puts the parabola's peak at t1, so a blend arrives with
  // no speed left.
  const float t2 = 2 * t1;
  // These ranges, such as one ending at 0, would divide by zero below.
  if (t0 == t2 || t1 == t2) return 0;
  if (t == t0) return a;
  if (t == t1) return b;
  if (t == t2) return a;
  return a * (t - t1) * (t - t2) / ((t0 - t1) * (t0 - t2)) + b * (t - t0) * (t - t2) / ((t1 - t0) * (t1 - t2)) +
         a * (t - t0) * (t - t1) / ((t2 - t0) * (t2 - t1));
}

namespace cameramath {

vec Rotate(const quat& q, const vec& v) {
  const float x = q.X, y = q.Y, z = q.Z, w = q.W;
  return vec((1 - 2 * y * y - 2 * z * z) * v.X + 2 * (x * y + z * w) * v.Y + 2 * (x * z - y * w) * v.Z,
             2 * (x * y - z * w) * v.X + (1 - 2 * x * x - 2 * z * z) * v.Y + 2 * (y * z + x * w) * v.Z,
             2 * (x * z + y * w) * v.X + 2 * (y * z - x * w) * v.Y + (1 - 2 * x * x - 2 * y * y) * v.Z);
}

RotationBasis::RotationBasis(const quat& q) {
  const float x = q.X, y = q.Y, z = q.Z, w = q.W;
  const float r[9] = {1 - 2 * y * y - 2 * z * z, 2 * (x * y + z * w),         2 * (x * z - y * w),
                      2 * (x * y - z * w),         1 - 2 * x * x - 2 * z * z, 2 * (y * z + x * w),
                      2 * (x * z + y * w),         2 * (y * z - x * w),         1 - 2 * x * x - 2 * y * y};
  for (int i = 0; i < 9; ++i) m[i] = r[i];
}

quat Turn(const quat& q, const vec& u, float angle) {
  const float s = std::sin(angle / 2);
  const quat r(u.X * s, u.Y * s, u.Z * s, std::cos(angle / 2));
  return quat(q.W * r.X + q.X * r.W + q.Y * r.Z - q.Z * r.Y, q.W * r.Y - q.X * r.Z + q.Y * r.W + q.Z * r.X,
              q.W * r.Z + q.X * r.Y - q.Y * r.X + q.Z * r.W, q.W * r.W - q.X * r.X - q.Y * r.Y - q.Z * r.Z);
}

vec Swing(const vec& v, float s) { return Swing(v, std::cos(s), std::sin(s)); }

}  // namespace cameramath

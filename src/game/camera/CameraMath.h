// The game camera's small numeric tools: one damped spring axis integrated with a
// classic fourth-order Runge-Kutta step, the clamped (optionally eased) interpolation the
// blends use, and the quaternion and vector turns of the chase frame, written in the
// engine's quaternion convention (core/quaternion.h).
//
//   Spring s;                       // mass 0.2, max velocity 30, limits 10 / -10
//   s.m_velocity += kick;           // the car physics only pushes velocities
//   s.RungeKutta4(dt / 1000.0f);    // the camera alone integrates
//   float eased = InterpolateFloatClamp(10, 20, 0, 5, 10, true);   // 17.5
#pragma once

#include "core/quaternion.h"
#include "core/vector3d.h"

struct Spring {
  float m_position = 0;
  float m_velocity = 0;
  float m_stiffness = 0;
  float m_mass = 0.2f;
  float m_damping = 0;
  float m_maxVelocity = 30;
  float m_upperLimit = 10;
  // A magnitude: the smallest displacement used is minus this value.
  float m_lowerLimit = -10;

  // One step of h seconds; the velocity is clamped before the step, never after it.
  void RungeKutta4(float h);
  // The position clamped to [-lower limit, upper limit].
  float Clamped() const;
  void Set(float stiffness, float mass, float damping, float maxVelocity, float upper, float lower);
};

// a below t0 (and for an empty range), b beyond t1; linear between, or eased along the
// parabola through (t0, a), (t1, b) and (2 t1, a).
float InterpolateFloatClamp(float a, float b, float t0, float t, float t1, bool eased);

namespace cameramath {

typedef strova::core::vector3df vec;
typedef strova::core::quaternion quat;

// v rotated by q with the engine's quaternion matrix.
vec Rotate(const quat& q, const vec& v);
// q turned by angle radians about the unit axis u: q * (u sin(a/2), cos(a/2)).
quat Turn(const quat& q, const vec& u, float angle);
// (a, b, c) swung by s radians about the vertical: (cos s a - sin s c, b, cos s c + sin s a).
vec Swing(const vec& v, float s);
inline vec Swing(const vec& v, float c, float s) { return vec(c * v.X - s * v.Z, v.Y, c * v.Z + s * v.X); }

// Rotate's matrix, worked out once for several vectors.
struct RotationBasis {
  explicit RotationBasis(const quat& q);
  vec operator()(const vec& v) const {
    return vec(m[0] * v.X + m[1] * v.Y + m[2] * v.Z, m[3] * v.X + m[4] * v.Y + m[5] * v.Z,
               m[6] * v.X + m[7] * v.Y + m[8] * v.Z);
  }
  float m[9];
};

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

}  // namespace cameramath

// The roll that follows the device's tilt while racing.
#include <algorithm>
#include <cmath>

#include "game/camera/Camera.h"
#include "game/camera/CameraMenus.h"
#include "game/camera/CameraWorld.h"

namespace {

const float kDeadZone = 0.034906585f;    // 2 degrees
const float kMaxTilt = 0.5235988f;       // 30 degrees
const float kMaxTurnRate = 0.8203048f;   // 47 degrees per second
const float kPi = 3.14159265358979f;

float ClampTilt(float value) { return std::max(-kMaxTilt, std::min(value, kMaxTilt)); }
float Sign(float value) { return value > 0 ? 1.0f : value < 0 ? -1.0f : 0.0f; }

}  // namespace

void Camera::UpdateTilt(int dt) {
  CameraWorld& world = CameraWorld::Current();
  if (CameraMenus().RaceKind(world.CurrentMenu()) != 2) {
    m_tilt = 0;
    return;
  }
  float theta;
  if (world.UseGyroscopeForTilt()) {
    theta = -world.GyroscopeRoll();
  } else {
    // Each call moves the filter halfway to the new reading, whatever dt is: a steady 1 from rest
    // gives 0.5, 0.75, 0.875.
    m_tiltFilter = m_tiltFilter * 0.5f + world.Acceleration() * 0.5f;
    const vec& f = m_tiltFilter;
    theta = std::atan2(f.Y, std::sqrt(std::max(0.0f, f.X * f.X + f.Z * f.Z)));
  }
  theta += world.TiltCalibration() * kPi / -180.0f;
  // Subtracting the dead zone lets the roll start from zero without a jump. A tilt of 12 degrees
  // leaves 10, and half of that, 5, becomes the target.
  const float excess = std::fabs(theta) > kDeadZone ? Sign(theta) * (std::fabs(theta) - kDeadZone) : 0;
  float target = ClampTilt(0.5f * excess);
  if (world.ScreenOrientation() == 3) target = -target;

  const float delta = target - m_tilt;
  m_tilt = ClampTilt(m_tilt);
  const float degrees = delta * 180.0f / kPi;
  // The step is the gap squared over 10, in degrees, and never more than the gap: 5 degrees gives
  // 2.5. The rate limit then allows 0.752 degrees for a dt of 16.
  float step = std::min(std::fabs(delta), degrees * degrees / 10.0f * kPi / 180.0f);
  step = std::max(0.0f, std::min(step, kMaxTurnRate * static_cast<float>(dt) / 1000.0f));
  m_tilt = ClampTilt(m_tilt + Sign(delta) * step);
}

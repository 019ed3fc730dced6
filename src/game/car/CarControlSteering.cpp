// The car control's steering: the three player modes (buttons, tilt, on-screen wheel),
// the AI's and remote AI's angle, and the speed-dependent steering limit.
#include <algorithm>
#include <cmath>

#include "game/car/CarControl.h"
#include "game/car/LogicCar.h"
#include "net/core/COnline.h"
#include "platform/hub/Game.h"
#include "platform/input/Gyroscope.h"

namespace {

const float HALF_PI = 1.5707964f;
const float PI_F = 3.14159265f;
// Dead zones in radians: 2 degrees for the on-screen wheel and normal tilt, 3 for tilt while
// drifting.
const float DEG2 = 0.034906585f;
const float DEG3 = 0.052359879f;

// Zero counts as positive, which also decides the comparisons made with an idle button.
float sign(float x) { return x >= 0 ? 1.0f : -1.0f; }
float clampf(float v, float lo, float hi) { return std::max(lo, std::min(v, hi)); }

}  // namespace

void CarControl::UpdateSteering(int dt) {
  LogicCar& car = *m_car;
  const float maxPhys = car.GetMaxSteeringAngle();
  const int type = ControlType();
  float a = 0;
  if (type == CONTROL_PLAYER || type == CONTROL_REMOTE_HUMAN || type == CONTROL_KEEP) {
    const float w = CalculateWheelAngle(dt);
    const float wheel = car.m_steeringWheelAngle;
    // The size comes from the speed-limited angle, the side from the raw steering wheel. Left of
    // straight is positive, and a wheel at exactly pi/2 gives 0.
    a = std::fabs(w - HALF_PI);
    if (wheel < HALF_PI) a = -a;
    if (wheel == HALF_PI) a = 0;
  } else if (type == CONTROL_AI || type == CONTROL_REMOTE_AI) {
    a = car.m_aiSteeringAngle;
    // The AI's angle has the opposite sign to the body's in forward gears; in gear 0 it is used as
    // it is.
    if (car.m_gear != 0) a = -a;
  } else {
    return;
  }
  // Added before the clamp, so an impact can't push the steering past its physical limit.
  if (std::fabs(car.m_impactSteerOffset) > 0.001f) a += car.m_impactSteerOffset;
  car.SetSteeringAngle(clampf(a, -maxPhys, maxPhys));
  if (type == CONTROL_AI || type == CONTROL_REMOTE_AI) car.m_wheelSteerAngle = HALF_PI;
}

float CarControl::CalculateWheelAngle(int dt) {
  switch (m_settings.m_steeringType) {
    case 1:
      return UpdateSteeringAccelerometer();
    case 2:
      return UpdateSteeringOnscreenWheel();
    default:
      return UpdateSteeringOnscreenButtons(dt);
  }
}

// Clamps the steering-wheel angle to its throw and maps the throw onto the
// speed-dependent limit.
float CarControl::ScaledWheelAngle() {
  LogicCar& car = *m_car;
  const float maxPhys = car.GetMaxSteeringAngle();
  car.m_steeringWheelAngle = clampf(car.m_steeringWheelAngle, HALF_PI - maxPhys, HALF_PI + maxPhys);
  if (maxPhys < 0.0001f) return HALF_PI;
  // With a throw of 0.6 and a current limit of 0.3, a wheel 0.4 off straight comes out 0.2 off.
  // The clamped wheel angle is also written back to the car.
  return GetMaxSteeringAngle() * (car.m_steeringWheelAngle - HALF_PI) / maxPhys + HALF_PI;
}

float CarControl::UpdateSteeringOnscreenWheel() {
  LogicCar& car = *m_car;
  float s = car.m_steeringWheelInput * car.GetMaxSteeringAngle();
  if (GetOnline()->IsOnlineGame()) {
    if (IsLocalPlayer())
      m_netInput.m_steering = s;
    else
      s = m_netInput.m_steering;
  }
  if (-DEG2 <= s && s <= DEG2) {
    car.m_steeringWheelAngle = HALF_PI;
    return HALF_PI;
  }
  m_lastSteerTarget = s;
  car.m_steeringWheelAngle = HALF_PI - s;
  const float r = ScaledWheelAngle();
  // Moves the result 0.005 further from straight on either side.
  return s < 0 ? r + 0.005f : r - 0.005f;
}

float CarControl::UpdateSteeringAccelerometer() {
  LogicCar& car = *m_car;
  const float maxPhys = car.GetMaxSteeringAngle();
  const float sensitivity = m_settings.m_sensitivity;
  const float q = std::max(m_filteredAccel[0] * m_filteredAccel[0] + m_filteredAccel[2] * m_filteredAccel[2], 0.0f);
  // The angle of the y reading out of the x-z plane, so the strength of the reading doesn't
  // matter; a reading of all zeros gives straight ahead.
  float t = -std::atan2(m_filteredAccel[1], std::sqrt(q));
  if (Game::s_pInstance && Game::s_pInstance->m_useGyroscope) {
    const Gyroscope* g = Game::GetGyroscope();
    t = g->m_cur3;
    if (GetOnline()->IsOnlineGame()) {
      if (IsLocalPlayer()) {
        m_netInput.m_gyro4 = g->m_cur1;
        m_netInput.m_gyro5 = g->m_cur3;
      } else {
        t = m_netInput.m_gyro5;
      }
    }
    if (Game::s_pInstance && Game::s_pInstance->m_interfaceOrient == 4) t = -t;
  }
  float target;
  if (InDriftSteering()) {
    // The tilt needed for full lock beyond the dead zone: 12 degrees at sensitivity 100 and 19.5
    // at 75. Normal driving below uses 7 and 11.5.
    const float range = 0.20943952f + 0.52359879f * (100.0f - sensitivity) / 100.0f;
    t = clampf(t, -(range + DEG3), range + DEG3);
    if (std::fabs(t) <= DEG3) {
      car.m_steeringWheelAngle = HALF_PI;
      m_lastSteerTarget = 0;
      return HALF_PI;
    }
    // Taking the dead zone off makes the steering start from 0 at its edge instead of jumping.
    const float tp = t - sign(t) * DEG3;
    target = std::fabs(range) < 0.0001f ? 0.0f : maxPhys * tp / range;
  } else {
    const float range = 0.122173056f + 0.31415927f * (100.0f - sensitivity) / 100.0f;
    t = clampf(t, -(range + DEG2), range + DEG2);
    if (std::fabs(t) <= DEG2) {
      car.m_steeringWheelAngle = HALF_PI;
      m_lastSteerTarget = 0;
      return HALF_PI;
    }
    target = GetTransformedAccelerometerAngle(t - sign(t) * DEG2, maxPhys, range);
  }
  const float d = target - m_lastSteerTarget;
  if (std::fabs(d) > HALF_PI) {
    m_lastSteerTarget += sign(d) * HALF_PI;
    car.m_steeringWheelAngle -= sign(target - m_lastSteerTarget) * HALF_PI;
  } else if (target != m_lastSteerTarget) {
    m_lastSteerTarget = target;
    car.m_steeringWheelAngle = HALF_PI - target;
  }
  return ScaledWheelAngle();
}

// A parabola through 0 that gives half of outMax at 0.3 of inMax and all of it at inMax, so small
// tilts steer more than in proportion. The coefficients are cached: new ranges have no effect
// until m_needCstRecalculation is set.
float CarControl::GetTransformedAccelerometerAngle(float x, float outMax, float inMax) {
  if (m_needCstRecalculation) {
    m_needCstRecalculation = false;
    const float a = 0.3f * inMax;
    m_tiltCurveA = 0.2f * outMax / (a * a - 0.3f * inMax * inMax);
    m_tiltCurveB = outMax / inMax - inMax * m_tiltCurveA;
  }
  return sign(x) * (m_tiltCurveA * x * x + m_tiltCurveB * std::fabs(x));
}

// Moves the wheel by target, relative to where it is, but by no more than 110 / range degrees per
// call: 11 degrees at range 10, 2.75 at 40. A larger range, from a lower sensitivity, therefore
// turns more slowly.
float CarControl::RateStep(float target, float range) {
  LogicCar& car = *m_car;
  if (std::fabs(range) < 0.0001f) target = 0;
  const float maxRate = (110.0f / range) * PI_F / 180.0f;
  const float d = target - m_lastSteerTarget;
  if (std::fabs(d) > maxRate) {
    m_lastSteerTarget += sign(d) * maxRate;
    car.m_steeringWheelAngle -= sign(target) * maxRate;
  } else {
    m_lastSteerTarget = 0;
    car.m_steeringWheelAngle -= target;
  }
  return ScaledWheelAngle();
}

float CarControl::UpdateSteeringOnscreenButtons(int dt) {
  LogicCar& car = *m_car;
  const float maxPhys = car.GetMaxSteeringAngle();
  const float sensitivity = m_settings.m_sensitivity;
  const bool left = (m_inputFlags & INPUT_LEFT) != 0;
  const bool right = (m_inputFlags & INPUT_RIGHT) != 0;
  // Integer steps: dt 16 gives 3 and dt 33 gives 6. If both buttons are held, right wins.
  const int step = 3 * dt / 16;
  const int k = right ? step : (left ? -step : 0);
  const bool drift = InDriftSteering();
  float& wheel = car.m_steeringWheelAngle;
  const bool pressingLeft = left && !right;
  // Pressing against the wheel's current side first returns it to straight, so the car answers at
  // once. In a drift the wheel keeps its place and only the press built up the other way is
  // dropped.
  if ((pressingLeft && wheel < HALF_PI) || (right && wheel > HALF_PI)) {
    if (!drift) wheel = HALF_PI;
    if (sign(static_cast<float>(m_buttonSteer)) != sign(static_cast<float>(k))) m_buttonSteer = 0;
  }
  if (drift) {
    if (!m_driftSteerStarted) {
      m_buttonSteer = 0;
      // Starts 0.01 degrees off straight, on the side the car already steers to, because exactly
      // pi/2 would carry no side for UpdateSteering.
      wheel = car.GetSteeringAngle() >= 0 ? 1.5709709f : 1.5706218f;
      m_driftSteerStarted = true;
      m_lastSteerTarget = 0;
      m_driftSteerHold = 200;
    }
    const float direction = car.m_driftDirection;
    const bool withDrift = k != 0 && sign(static_cast<float>(k)) == sign(direction);
    if (!withDrift) car.m_counterSteerMs = 0;
    m_driftSteerHold -= dt;
    // For the first 200 ms of a drift the buttons don't move the wheel.
    if (m_driftSteerHold > 0) return wheel;
    // 150 at sensitivity 100 and 187 at 75, a tenth more against the drift. At dt 16 a held button
    // adds 3 per call and reaches 150 after 50 calls.
    int range = static_cast<int>(150.0f + 150.0f * (100.0f - sensitivity) / 100.0f);
    if (k != 0 && !withDrift) range = static_cast<int>(range * 1.1f);
    m_buttonSteer = std::max(-range, std::min(m_buttonSteer + k, range));
    // With no button held, a ratio from 0.06 to 0.26 without counter-steer leaves the wheel alone;
    // otherwise it is nudged by 0.5 percent, about 0.008 radians near straight.
    if (k == 0) {
      const float ratio = car.GetSteeringAngleRatio();
      if (car.IsDriftCounterSteer() || ratio < 0.06f)
        wheel *= direction >= 0 ? 1.005f : 0.995f;
      else if (ratio > 0.26f)
        wheel *= direction >= 0 ? 0.995f : 1.005f;
      return ScaledWheelAngle();
    }
    return RateStep(maxPhys * m_buttonSteer / range, static_cast<float>(range));
  }
  m_driftSteerStarted = false;
  if (k == 0) {
    // Halves the offset per call and snaps to straight within 4.5 degrees: 0.4 goes to 0.2, 0.1,
    // then 0.
    wheel = (wheel + HALF_PI) / 2;
    if (std::fabs(wheel - HALF_PI) <= 0.07853982f) wheel = HALF_PI;
    if (maxPhys < 0.0001f) return HALF_PI;
    return GetMaxSteeringAngle() * (wheel - HALF_PI) / maxPhys + HALF_PI;
  }
  const int range = static_cast<int>(10.0f + 30.0f * (100.0f - sensitivity) / 100.0f);
  return RateStep(maxPhys * k / range, static_cast<float>(range));
}

// Interpolates the limit over speed: a0 at rest, a1 at s1, a2 from s2 on. With a0 30, a1 10 and s1
// 100, a speed of 50 gives 20 degrees, returned in radians. Near-equal speeds skip the division.
float CarControl::GetMaxSteeringAngle(int) const {
  const LogicCar& car = *m_car;
  const float* A = car.m_attributes;
  const float s = std::fabs(car.GetCurrentSpeed(false));
  float a0 = A[21], a1 = A[22], a2 = A[24];
  const float s1 = A[23], s2 = A[25];
  // A drift by the local player swaps the three angles but keeps the same speed points.
  if ((car.m_flags & PhysicCar::FLAG_DRIFT) && IsLocalPlayer()) a0 = A[26], a1 = A[27], a2 = A[28];
  // Scales the high-speed angle alone, so below s1 nitro changes nothing.
  if (car.GetNitroLevel(false) == 2) a2 *= A[29];
  float degrees;
  if (s < s1)
    degrees = std::fabs(s1) < 0.0001f ? a0 : a0 + (a1 - a0) * s / s1;
  else if (std::fabs(s2 - s1) < 0.0001f)
    degrees = a1;
  else if (s > s2)
    degrees = a2;
  else
    degrees = a1 + (a2 - a1) * (s - s1) / (s2 - s1);
  return degrees * PI_F / 180.0f;
}

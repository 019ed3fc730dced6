// Stand-ins for the car body's dynamics, collision and crash operations that the cars
// call and whose own definitions come with the car dynamics. Each is a weak symbol: the
// dynamics' definitions replace them at link time, and this file goes when they land.
// The accessors do what the dynamics define them to do (clamps, swaps, the steering
// angle and its ratio); the steps report once that they went nowhere.
#include <algorithm>
#include <atomic>
#include <cmath>

#include "game/car/CarControl.h"
#include "game/physics/PhysicCar.h"
#include "kestrbase/seam/WaitingNeighbour.h"

#define KESTR_WEAK __attribute__((weak))

namespace {
std::atomic<unsigned> s_stepSite{0};
std::atomic<unsigned> s_crashSite{0};
std::atomic<unsigned> s_carSite{0};
const float PI_F = 3.14159265f;
}  // namespace

KESTR_WEAK void PhysicCar::SetCurrentThrottle(float throttle) {
  m_throttle = std::max(0.0f, std::min(throttle, static_cast<float>(m_maxThrottle)));
}

KESTR_WEAK void PhysicCar::SetCurrentBrake(float brake) { m_brake = std::max(0.0f, std::min(brake, 100.0f)); }

KESTR_WEAK void PhysicCar::ReverseThrottleAndBreak() { std::swap(m_throttle, m_brake); }

KESTR_WEAK float PhysicCar::GetMaxSteeringAngle() const { return PI_F * m_attributes[21] / 180.0f; }

KESTR_WEAK float PhysicCar::GetSteeringAngle() const {
  if (!(m_flags & FLAG_DRIFT) || m_controlType != CONTROL_PLAYER || !m_carControl) return m_steeringAngle;
  const float limit = GetMaxSteeringAngle();
  const float angle = m_steeringAngle + m_carControl->GetMaxSteeringAngle() * m_driftSteerGain * m_driftDirection;
  return std::max(-limit, std::min(angle, limit));
}

KESTR_WEAK void PhysicCar::SetSteeringAngle(float radians) {
  m_steeringAngle = radians;
  const float shown = GetSteeringAngle();
  m_steerCos = std::cos(shown);
  m_steerSin = std::sin(shown);
}

KESTR_WEAK float PhysicCar::GetSteeringAngleRatio() const {
  if (!IsPlayerCar() || !m_carControl) return 0.0f;
  const float limit = m_carControl->GetMaxSteeringAngle();
  return limit == 0 ? 0.0f : std::fabs(GetSteeringAngle()) / limit;
}

KESTR_WEAK bool PhysicCar::IsDriftCounterSteer() const {
  if (m_driftVisualAngle == 0) return false;
  return (GetSteeringAngle() >= 0) == (m_driftVisualAngle >= 0);
}

KESTR_WEAK void PhysicCar::AddCollidedCar(LogicCar* car) {
  m_frameCars.insert(car);
  m_recentCars.emplace(car, 0);
  m_lastCollidedCar = car;
  m_msSinceCollision = 0;
}

KESTR_WEAK void PhysicCar::SetCrashMode(bool on) {
  if (on) {
    m_collisionFlags |= COLLISION_CRASH_MODE;
    return;
  }
  SetCrashType(CRASH_NONE, false);
  m_lastCollidedCar = nullptr;
  m_collisionFlags &= ~static_cast<uint32_t>(COLLISION_CRASH_MODE);
}

KESTR_WEAK void PhysicCar::UpdatePhysics(int, bool isPlayer) {
  m_isPlayer = isPlayer;
  kestr::reportWaitingAt(s_stepSite, "Car dynamics", "PhysicCar::UpdatePhysics");
}

KESTR_WEAK void PhysicCar::UpdatePhysicsLite(int, bool) {
  kestr::reportWaitingAt(s_stepSite, "Car dynamics", "PhysicCar::UpdatePhysicsLite");
}

KESTR_WEAK void PhysicCar::UpdateCrashPhysics(int, bool) {
  kestr::reportWaitingAt(s_crashSite, "Car crashes", "PhysicCar::UpdateCrashPhysics");
}

KESTR_WEAK void PhysicCar::UpdateCar(int) {
  kestr::reportWaitingAt(s_crashSite, "Car crashes", "PhysicCar::UpdateCar");
}

KESTR_WEAK bool PhysicCar::CollideWithCar(PhysicCar*) {
  kestr::reportWaitingAt(s_carSite, "Car collisions", "PhysicCar::CollideWithCar");
  return false;
}

KESTR_WEAK void PhysicCar::ClearCollisionFlags() {
  if (m_crashType == 0) m_collisionFlags &= ~0x10ffu;
}

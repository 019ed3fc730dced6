// The car body's running state: start values, reset, the step length, speeds, nitro,
// crash type and damage weights.
#include "game/physics/PhysicCar.h"
#include "net/core/COnline.h"

using strova::core::vector3df;

namespace {
// Taking the array by reference lets the compiler supply its length; a plain pointer would not
// compile.
template <typename T, int N>
void zero(T (&values)[N]) {
  for (T& v : values) v = T();
}
}  // namespace

// Gives every start value before handing over to ResetPhysicValues, which compares against some of
// them. It also drops any speed upgrade, so ApplyUpgrades has to follow it.
void PhysicCar::Init() {
  m_flags = 0;
  m_inputFlags = 0;
  m_collisionFlags = m_prevCollisionFlags = 0;
  m_reverseHoldMs = 0;
  m_reverseReady = false;
  zero(m_carTimersMs);
  m_netCorrectionMs = 0;
  m_landingTimerMs = m_landingShakeMs = 0;
  m_driftTimeMs = m_driftElapsedMs = 0;
  m_driftEntrySin = 0;
  ResetDriftValues(false);
  // Cleared before ResetPhysicValues, whose damage reset then finds nothing above 0 and leaves
  // m_damageChanged at 0.
  zero(m_damage);
  m_damageChanged = 0;
  zero(m_driverWeights);
  m_driverChanged = 0;
  m_crashType = 0;
  m_crashTimer = 0;
  m_crashFall = m_crashFallSpeed = m_crashFallPeak = 0;
  m_crashFallDown = m_crashFallLocked = m_crashBounce = false;
  m_crashGroundTimeMs = 0;
  m_lastCollidedCar = nullptr;
  m_msSinceCollision = 0;
  m_hardHitTimerMs = 0;
  m_riderState = -1;
  m_riderTimerMs = 0;
  m_riderAngle = 0;
  m_speedFactor = 1.0f;
  m_nitroSpeedFactor = 1.0f;
  m_crashAnim = -1;
  ResetPhysicValues();
  LoadCrashAnims();
}

// Puts the motion back to standstill. The two speed factors are left alone, so upgrades survive
// this reset.
void PhysicCar::ResetPhysicValues() {
  PhysicObject::ResetPhysicValues();
  m_gear = 1;
  m_shiftTimer = 0;
  m_rpmDrop = -1;
  m_speed = 0;
  m_wheelSpeed = 0;
  m_frontWheelSpin = m_rearWheelSpin = 0;
  m_throttle = 0;
  m_maxThrottle = MAX_THROTTLE;
  m_brake = 0;
  m_rpm = 2000;
  m_engineTorque = 0;
  m_nitroLevel = NITRO_NONE;
  m_localVelocity.set(0, 0, 0);
  m_yawRate = 0;
  m_longTransfer = m_latTransfer = 0;
  zero(m_gravityForce);
  zero(m_tractionForce);
  zero(m_rollingForce);
  zero(m_pullForce);
  zero(m_drag);
  zero(m_dragBase);
  zero(m_surfaceForce);
  zero(m_frontForce);
  zero(m_rearForce);
  for (PhysicWheel& w : m_wheels) {
    w.m_suspensionActive = true;
    w.m_heave = w.m_heaveSpeed = 0;
    w.m_offset = w.m_offsetSpeed = 0;
  }
  m_pitch = 0;
  m_pitchCos = 1;
  m_pitchSin = 0;
  ResetDriftValues(true);
  m_driftTimeMs = m_driftElapsedMs = 0;
  m_flags = 0;
  // Well above the 1200 ms within which NoteWallImpact counts a car impact as recent.
  m_msSinceCarImpact = 9999;
  m_airTimeMs = 0;
  m_groundTimeMs = 0;
  m_impactStrength = 0;
  m_accumulatedImpact = 0;
  m_collisionFlags = 0;
  // The speed test has to be off: m_speed is already 0, so with it on a crashed car would keep its
  // crash type.
  SetCrashType(CRASH_NONE, false);
  m_crashOnGround = m_crashOnWall = false;
  ResetCarDamage(0);
  // The scrape timer starts at its 600 ms limit, so the first wall update with a positive step
  // refills the recovery time to 2000.
  m_wallRecoverMs = 2000;
  m_wallScrapeMs = 600;
  m_crashPoint.set(0, 0, 0);
  m_crashDirection.set(0, 0, 0);
  m_tiltTimerMs = 750;
}

void PhysicCar::SetPhysicsTimeFactor(int ms) {
  PhysicObject::SetPhysicsTimeFactor(ms);
  m_stepMs = ms;
  m_stepSeconds = static_cast<float>(ms) / 1000.0f;
  // Whole-number division: 16 ms gives 62 steps per second, and a step above 1000 ms gives 0.
  m_stepsPerSecond = ms != 0 ? 1000 / ms : 0;
}

// A negative level means no nitro. Cars under remote human or keep control boost on the level
// alone; others must also press the accelerator.
bool PhysicCar::IsNitroBoosting(bool) const {
  if (m_nitroLevel < 0) return false;
  return m_controlType == CONTROL_REMOTE_HUMAN || m_controlType == CONTROL_KEEP || IsPressingAccelerator();
}

float PhysicCar::GetCurrentSpeed(bool raw) const {
  if (raw) return m_speed;
  // The nitro factor replaces the ordinary one and is not multiplied with it.
  return m_speed * (IsNitroBoosting() ? m_nitroSpeedFactor : m_speedFactor);
}

// Online, every request turns into CRASH_NONE, which also clears a crash already set. The 80
// threshold uses the factored speed, so a raw 75 with a factor of 1.1 passes as 82.5.
void PhysicCar::SetCrashType(eCrashType type, bool needSpeed) {
  if (GetOnline()->IsOnlineGame()) type = CRASH_NONE;
  if (type == m_crashType) return;
  if (needSpeed && GetCurrentSpeed(false) < 80.0f) return;
  m_crashType = type;
}

// Zones go up to 31 because each has one bit in the change mask, but only zones 0 and 1 store a
// weight; the others just raise their bit.
void PhysicCar::UpdateDamageWeight(int zone, float weight) {
  if (zone < 0 || zone > 31) return;
  if (zone < 2) m_damage[zone] = weight;
  m_damageChanged |= 1u << zone;
}

void PhysicCar::UpdateDriverWeight(int index, float weight) {
  if (index < 0 || index >= DRIVER_WEIGHT_COUNT) return;
  m_driverWeights[index] = weight;
  m_driverChanged |= 1u << index;
}

void PhysicCar::ResetCarDamage(float ceiling) {
  for (int zone = 0; zone < 2; ++zone)
    if (m_damage[zone] > ceiling) UpdateDamageWeight(zone, ceiling);
}

// With clearMode false the timers and angles restart but FLAG_DRIFT stays as it was.
void PhysicCar::ResetDriftValues(bool clearMode) {
  m_driftSteerGain = 0;
  m_counterSteerMs = -1;
  m_driftEnding = false;
  m_driftVisualAngle = 0;
  m_driftDirection = 0;
  if (clearMode) m_flags &= ~FLAG_DRIFT;
}

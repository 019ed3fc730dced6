// The player's arcade drift: entry test, the drift step that keeps the vehicle model but
// steers into the turn, the visual body angle, the end rules and the damping.
#include <cmath>

#include "game/physics/CarBodyNeighbours.h"
#include "game/physics/PhysicCar.h"

using namespace CarAttributes;

namespace {
// Runs the player's frame while FLAG_DRIFT is set: UpdatePhysics hands over to
// UpdatePhysicsDriftFake, which uses the same force steps but its own turning, end rules and
// damping. A drift ends in two stages. UpdateDriftEndRules sets m_driftEnding, then the visual
// angle swings back until it passes zero and EndDrift clears the flag.
const float PI_F = 3.1415927f;
// The first part of a drift in which neither pressing the brake again, boosting nor
// counter-steering ends it.
const int DRIFT_GRACE_MS = 850;
}  // namespace

bool PhysicCar::CanEnterDriftMode(float steeringRatio) const {
  if (!m_isPlayer || !m_carControl) return false;
  const int scheme = BodyCarLayer().SteeringScheme(m_carControl);
  if (scheme == 1 || scheme == 2) return steeringRatio > m_driftEntryRatio;
  if (scheme == 0) {
    const uint32_t buttons = BodyCarLayer().ButtonBits(m_carControl);
    return (buttons & 0xc) != 0 && (buttons & 0x2) != 0;
  }
  return false;
}

float PhysicCar::GetSteeringAngle() const {
  if (!(m_flags & FLAG_DRIFT) || m_controlType != CONTROL_PLAYER) return m_steeringAngle;
  const float controlMax = m_carControl ? BodyCarLayer().MaxSteeringAngle(m_carControl) : 0;
  const float limit = PI_F * m_attributes[MAX_STEER] / 180.0f;
  // The drift adds a constant push towards its own side, so the result can exceed what the control
  // alone allows; the limit, converted from degrees, caps it both ways.
  const float a = m_steeringAngle + controlMax * m_driftSteerGain * m_driftDirection;
  return a > limit ? limit : a < -limit ? -limit : a;
}

float PhysicCar::GetSteeringAngleRatio() const {
  if (!m_isPlayer || !m_carControl) return 0;
  const float controlMax = BodyCarLayer().MaxSteeringAngle(m_carControl);
  if (controlMax == 0) return 0;
  return std::fabs(GetSteeringAngle()) / controlMax;
}

bool PhysicCar::IsDriftCounterSteer() const {
  if (m_driftVisualAngle == 0) return false;
  // The visual angle has the opposite sign to the drift direction. In a drift with direction 1 and
  // a body angle of -20, a steering angle of -0.1 therefore counts as counter-steering and 0.1
  // does not.
  return (GetSteeringAngle() >= 0) == (m_driftVisualAngle >= 0);
}

void PhysicCar::UpdateTurning_Drift() {
  if (m_driftEnding) {
    m_sideSlip = 0;
    m_turnDriftAngle = 0;
    m_yawRate = 0;
    m_localVelocity.X = 0;
    return;
  }
  const float current = m_steerSin;
  // Early in the drift the steering sine moves from its entry value to the current one. From 0.4
  // to 0.1, after 750 ms, it is 0.4 - 0.3 * 0.5 = 0.25.
  if (m_driftElapsedMs < m_driftSteerBlendMs)
    m_steerSin = m_driftEntrySin - (m_driftEntrySin - current) * static_cast<float>(m_driftElapsedMs) / 1500.0f;
  UpdateTurning_HighSpeed();
  // The blended sine serves the turning step alone; the real one must be back before later code
  // reads it.
  m_steerSin = current;
}

float PhysicCar::ComputeVisualDriftRotation(int ms) {
  const float t = static_cast<float>(ms);
  if (m_driftEnding)
    return m_driftVisualAngle + t * m_driftBaseAngle / static_cast<float>(m_driftReturnMs) * m_driftDirection;
  float ratio = GetSteeringAngleRatio();
  if (ratio > 1) ratio = 1;
  const float steering = GetSteeringAngle();
  const bool intoDrift = steering != 0 && (steering > 0) == (m_driftDirection > 0);
  const float end = intoDrift ? m_driftMaxAngle : m_driftCounterAngle;
  // With a base of 20, an end angle of 40 and half steering the size is 30, so a drift with
  // direction 1 aims at -30 degrees.
  const float size = m_driftBaseAngle + (end - m_driftBaseAngle) * ratio;
  m_driftSteerGain = m_driftSteerGainValue;
  const float target = -m_driftDirection * size;
  const float step = t * m_driftAngleRate / 1000.0f;
  const float delta = target - m_driftVisualAngle;
  // Snapping to a target within one step keeps the angle from swinging around it.
  if (std::fabs(delta) <= step) return target;
  return m_driftVisualAngle + (delta > 0 ? step : -step);
}

void PhysicCar::UpdatePhysicsDriftFake(int ms, bool isPlayer) {
  m_isPlayer = isPlayer;
  if (ms == 0) return;
  // The side is chosen once, while the direction is still 0, and later steering does not change
  // it.
  if (m_driftDirection == 0) m_driftDirection = GetSteeringAngle() >= 0 ? 1.0f : -1.0f;

  SetPhysicsTimeFactor(ms);
  if (m_inputFlags & INPUT_REVERSE)
    m_flags |= FLAG_REVERSE;
  else
    m_flags &= ~FLAG_REVERSE;
  UpdateGravity(false);
  UpdateRoadSurface();
  UpdateThrottle(false);
  UpdateResistance();
  UpdateTraction();

  m_driftElapsedMs += ms;
  UpdateTurning_Drift();

  SumAxleForces();
  UpdateGrip();
  UpdateCollisionCarImpact(ms);
  ClampFriction();
  UpdateYawRate();

  m_driftTimeMs += ms;
  UpdateDriftEndRules(ms);

  // A boost that was already on at entry does not end the drift. Once it stops the mark goes, so
  // the next boost counts as a new one.
  if (!IsNitroBoosting()) m_flags &= ~FLAG_DRIFT_BOOSTING;
  if (m_speed == 0) m_yawRate = 0;

  ApplyVelocityChanges();
  m_localVelocity.Z *= std::cos(m_slopeAngle - m_pitch);

  m_driftVisualAngle = ComputeVisualDriftRotation(ms);

  bool endedNow = false;
  // Equal signs mean that the body has swung through zero, since during the drift the two are
  // opposite.
  if (m_driftEnding && (m_driftVisualAngle >= 0) == (m_driftDirection >= 0)) {
    EndDrift();
    endedNow = true;
  }

  const float damping =
      (endedNow || m_driftElapsedMs < m_driftEarlyMs) ? m_driftEarlyDamping : m_driftDamping;
  m_localVelocity *= 1 - m_stepSeconds * damping;

  PostUpdatePhysics(ms);
}

void PhysicCar::UpdateDriftEndRules(int ms) {
  if (m_carControl && BodyCarLayer().SteeringScheme(m_carControl) == 0) {
    m_driftCounterRatio = 0;
    m_driftCounterSteerMs = 300;
  } else {
    m_driftCounterRatio = 0.1f;
  }
  // Being too slow ends the drift even within the grace time.
  if (m_speed < m_driftMinSpeed) m_driftEnding = true;

  if (!m_driftEnding && (m_flags & FLAG_DRIFT) && GetSteeringAngleRatio() > m_driftCounterRatio &&
      m_driftTimeMs > DRIFT_GRACE_MS && IsDriftCounterSteer()) {
    m_counterSteerMs += ms;
    if (m_counterSteerMs >= m_driftCounterSteerMs) m_driftEnding = true;
  } else {
    // Counter-steering has to be continuous: one frame without it starts the count again.
    m_counterSteerMs = 0;
  }

  if (m_driftTimeMs > DRIFT_GRACE_MS) {
    const bool boostAfterEntry = IsNitroBoosting() && !(m_flags & FLAG_DRIFT_BOOSTING);
    // Entering a drift needs the brake, so the grace time gives the player a chance to release it
    // before it counts as a wish to stop.
    if (boostAfterEntry || m_brake > 0) m_driftEnding = true;
  }
}

// The body has swung back past zero: the drift ends with a suspension kick on the side it
// leant to, a small one when the car got too slow.
void PhysicCar::EndDrift() {
  m_flags &= ~FLAG_DRIFT;
  m_driftElapsedMs = 0;
  float kick;
  if (m_speed < m_driftMinSpeed) {
    m_driftEntrySin = 0;
    kick = 10;
  } else {
    m_driftEntrySin = m_steerSin;
    kick = 60;
  }
  if (m_driftDirection > 0)
    AddOffsetSpeeds(kick, 0, kick, 0);
  else
    AddOffsetSpeeds(0, kick, 0, kick);
}

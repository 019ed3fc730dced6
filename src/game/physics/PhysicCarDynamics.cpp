// The car's dynamics step: the order of one frame (drift entry, the vehicle model, the
// friction clamp, yaw, the forward-velocity rules by gear), the move into the world, and
// what follows it (walls, ground, networked placement, reverse hold).
#include <android/log.h>

#include <cmath>

#include "game/physics/CarBodyNeighbours.h"
#include "game/physics/PhysicCar.h"
#include "menu/MenuData.h"
#include "platform/hub/Game.h"
#include "platform/state/StateStack.h"

using namespace CarAttributes;
using strova::core::vector3df;

namespace {

// Advances the car by one frame. UpdatePhysics lets the vehicle model fill the axle forces, then
// sums and clamps them, turns them into local velocity and yaw rate, and leaves the move to
// PostUpdatePhysics, which the drift and lite steps share. Local velocity is in metres per second
// with Z forward, while m_speed is in km/h. Several values pass from one frame to the next, among
// them the axle accelerations, the slide flags and the pitch, so the order of the calls matters.
const float KMH_TO_MS = 0.2777778f;
const float DRIFT_YAW_LIMIT = 5.585054f;

float signOf(float v) { return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f; }

bool finite(const vector3df& v) { return std::isfinite(v.X) && std::isfinite(v.Y) && std::isfinite(v.Z); }

// The table kind (column 0) of the current menu; -1 without a hub.
int currentMenuKind() {
  if (!Game::s_pInstance) return -1;
  return GetMenuData(Game::GetStateStack()->m_currentMenu).racePhase;
}

}  // namespace

int PhysicCar::TopGear() const { return GearIndex(m_rawAttributes[TOP_GEAR]); }

float PhysicCar::ActiveSpeedFactor() const { return IsNitroBoosting() ? m_nitroSpeedFactor : m_speedFactor; }

vector3df PhysicCar::GetBackward() const { return GetLocalToWorldVec(vector3df(0, 0, -1)); }

void PhysicCar::SetCurrentThrottle(float throttle) {
  const float top = static_cast<float>(m_maxThrottle);
  m_throttle = throttle < 0 ? 0 : throttle > top ? top : throttle;
}

void PhysicCar::SetCurrentBrake(float brake) { m_brake = brake < 0 ? 0 : brake > 100 ? 100 : brake; }

void PhysicCar::ReverseThrottleAndBreak() {
  const float throttle = m_throttle;
  m_throttle = m_brake;
  m_brake = throttle;
}

void PhysicCar::SetSteeringAngle(float radians) {
  m_steeringAngle = radians;
  // The cached sine and cosine come from the adjusted angle, so the push of a running drift
  // reaches the vehicle model through them.
  const float a = GetSteeringAngle();
  m_steerCos = std::cos(a);
  m_steerSin = std::sin(a);
}

float PhysicCar::GetMaxSteeringAngle() const { return 3.1415927f * m_attributes[MAX_STEER] / 180.0f; }

void PhysicCar::UpdatePhysics(int ms, bool isPlayer) {
  // This comes before the test for a zero step, so even an empty step ends a crash scene and gives
  // the car its node back.
  StopCrashAnim();
  m_isPlayer = isPlayer;
  // The step length is a divisor in ClampFriction and in the axle speeds, so a zero step must not
  // go further.
  if (ms == 0) return;
  m_damageChanged = 0;
  if ((m_flags & FLAG_DRIFT) && m_controlType == CONTROL_PLAYER) {
    UpdatePhysicsDriftFake(ms, isPlayer);
    return;
  }
  ResetDriftValues(true);
  // A drift that starts here only sets flags and start values: this frame still runs the normal
  // model, and the drift step takes over on the next one.
  TestDriftEntry(isPlayer);

  SetPhysicsTimeFactor(ms);
  if (m_inputFlags & INPUT_REVERSE)
    m_flags |= FLAG_REVERSE;
  else
    m_flags &= ~FLAG_REVERSE;
  // The order carries data. Gravity sets the wheel loads that the surface step needs for grip, the
  // surface step sets the drag that resistance uses, and the throttle step sets the torque and
  // engine speed for traction.
  UpdateGravity(false);
  UpdateRoadSurface();
  UpdateThrottle(false);
  UpdateResistance();
  UpdateTraction();

  if (TurnsAtHighSpeed())
    UpdateTurning_HighSpeed();
  else
    UpdateTurning_LowSpeed();

  SumAxleForces();
  UpdateGrip();
  UpdateCollisionCarImpact(ms);
  // The clamp follows UpdateGrip, which has to see the full axle forces, and precedes the yaw
  // step, which has to see the reduced ones.
  ClampFriction();
  UpdateYawRate();
  if (m_speed == 0) m_yawRate = 0;
  ApplyVelocityChanges();
  // m_slopeAngle holds the pitch from before the last ground update, so a bend in the road costs
  // speed: a change of 0.1 radians keeps 0.995 of it, and an even slope keeps all of it.
  m_localVelocity.Z *= std::cos(m_slopeAngle - m_pitch);
  PostUpdatePhysics(ms);
}

bool PhysicCar::TurnsAtHighSpeed() const {
  const float turnSpeed = std::fmax(std::fabs(m_speed), std::fabs(m_wheelSpeed));
  // These flags were set by UpdateGrip in the previous frame.
  const bool sliding = (m_flags & (FLAG_FRONT_OVER_GRIP | FLAG_SLIDING)) != 0;
  return !((turnSpeed < 2.0f && !sliding) || m_localVelocity.getLength() < 2.0f);
}

void PhysicCar::TestDriftEntry(bool isPlayer) {
  if (!(m_carFeatures & FEATURE_TWO_WHEELS) && !IsAirborne() && m_speed > m_driftMinSpeed &&
      !(m_flags & FLAG_DRIFT_USED) && m_brake > 0 && isPlayer && m_controlType == CONTROL_PLAYER) {
    // The drift clocks restart on each attempt, even when the steering test below then refuses the
    // drift.
    m_driftTimeMs = 0;
    m_driftElapsedMs = 0;
    if (CanEnterDriftMode(GetSteeringAngleRatio())) {
      m_flags |= FLAG_DRIFT | FLAG_DRIFT_USED;
      if (IsNitroBoosting())
        m_flags |= FLAG_DRIFT_BOOSTING;
      else
        m_flags &= ~FLAG_DRIFT_BOOSTING;
      m_driftEntrySin = m_steerSin;
    }
  }
  // Only releasing the brake allows another drift, so holding it after one has ended does not
  // start the next.
  if (m_brake == 0 && (m_flags & FLAG_DRIFT_USED)) m_flags &= ~FLAG_DRIFT_USED;
}

void PhysicCar::UpdatePhysicsLite(int ms, bool isPlayer) {
  m_isPlayer = isPlayer;
  if (ms == 0) return;
  SetPhysicsTimeFactor(ms);
  // The lite step sums no forces and leaves the local velocity as it is, but the falling wheels
  // still need the vertical gravity set here.
  UpdateGravity(true);
  UpdateCollisionCarImpact(ms);
  PostUpdatePhysics(ms);
}

// Gravity, traction, rolling resistance and pull per axle (side, vertical, forward).
void PhysicCar::SumAxleForces() {
  m_frontForce[0] = m_tractionForce[0] - m_rollingForce[0] + m_gravityForce[0] + m_pullForce[0];
  m_frontForce[1] = m_tractionForce[1] + m_gravityForce[1];
  m_frontForce[2] = m_tractionForce[2] - m_rollingForce[2] + m_gravityForce[2];
  m_rearForce[0] = m_tractionForce[3] + m_gravityForce[3] + m_pullForce[3];
  m_rearForce[1] = m_tractionForce[4] + m_gravityForce[4];
  m_rearForce[2] = m_tractionForce[5] - m_rollingForce[5] + m_gravityForce[5];
}

// Resistance can hold a car still but never push it backwards: each horizontal axle force
// loses up to the axis' resistance, against the force plus what stopping the car needs.
void PhysicCar::ClampFriction() {
  const float halfMass = m_attributes[MASS] * 0.5f;
  const float sideD = halfMass * m_localVelocity.X / m_stepSeconds;
  const float forwardD = halfMass * m_localVelocity.Z / m_stepSeconds;
  const float sideE = (m_drag[0] + m_surfaceForce[0]) / 2.0f;
  const float forwardE = (m_drag[2] + m_surfaceForce[2]) / 2.0f;
  auto clamp = [](float& f, float d, float e) {
    // With f = 100, d = 400 and e = 200 the sum is 500 and f becomes -100. With e = 800 only 500
    // is taken, which leaves -400, just enough to stop the axle's half of the mass within this
    // step.
    const float sum = f + d;
    f = f - signOf(sum) * std::fmin(std::fabs(sum), e);
  };
  clamp(m_frontForce[0], sideD, sideE);
  clamp(m_rearForce[0], sideD, sideE);
  clamp(m_frontForce[2], forwardD, forwardE);
  clamp(m_rearForce[2], forwardD, forwardE);
}

void PhysicCar::UpdateYawRate() {
  // The axle forces must still be forces here; ApplyVelocityChanges divides them by the mass
  // afterwards.
  m_yawRate += (m_frontForce[0] * m_cgToFrontAxle - m_rearForce[0] * m_cgToRearAxle) / m_yawInertia * m_stepSeconds;
}

// Accelerations from the axle forces, then the forward-velocity rules: a forward gear never
// rolls the car backwards and reverse never drives it forwards.
void PhysicCar::ApplyVelocityChanges() {
  const float mass = m_attributes[MASS];
  for (int i = 0; i < 3; ++i) {
    // The division is done in place, and the next UpdateGravity reads these accelerations for its
    // load transfer.
    m_frontForce[i] /= mass;
    m_rearForce[i] /= mass;
  }
  const float side = m_stepSeconds * (m_frontForce[0] + m_rearForce[0]) * m_rollCos;
  const float vertical = m_stepSeconds * (m_frontForce[1] + m_rearForce[1]);
  const float forward = m_stepSeconds * (m_frontForce[2] + m_rearForce[2]);
  vector3df& v = m_localVelocity;
  // Gear 0 is reverse, so there a negative forward change counts as a push.
  const bool forwardGear = m_gear >= 1;
  const bool pushes = forwardGear ? forward > 0 : forward < 0;
  if (pushes) {
    v.X += side;
    v.Y += vertical;
    v.Z += forward;
    HoldOnFloor();
    return;
  }
  const bool movingWithGear = forwardGear ? v.Z >= 0 : v.Z < 0;
  if (movingWithGear) {
    // In a forward gear at 5 m/s, a change of -0.3 gives 4.7. At 0.2 m/s the same change would
    // turn the car round, so it stops instead.
    if (std::fabs(forward) <= std::fabs(v.Z)) {
      v.X += side;
      v.Y += vertical;
      v.Z += forward;
    } else {
      v.Z = 0;
      v.X = 0;
      v.Y += vertical;
    }
  }
  HoldOnFloor();
}

// A car held by the floor moves with it: the floor carries the weight, so the car frame's
// vertical speed is the floor's (0 on a floor that stands still, as every floor does) and
// gravity builds a fall speed only once both axles are in the air.
void PhysicCar::HoldOnFloor() {
  if (!IsAirborne()) m_localVelocity.Y = 0;
}

void PhysicCar::PostUpdatePhysics(int ms) {
  const float factor = ActiveSpeedFactor();
  // The speed factor enlarges the distance covered only. It is divided out again before m_speed is
  // computed, so it must not be 0.
  m_velocity = GetLocalToWorldVec(m_localVelocity * WORLD_UNITS_PER_METRE) * factor;

  vector3df horizontal = ComputePhysicDisplacement(1);
  horizontal.Y = 0;
  bool predicted = false;
  bool predictionHit = false;
  // The choice to predict is made before the body moves, and its result selects the wall response
  // after the move.
  if (m_wallTestsEnabled && UseWallCollisionPrediction(horizontal)) {
    predicted = true;
    predictionHit = UpdateWallCollisionPrediction(ComputePhysicDisplacement(1), false);
  }

  float rate = m_yawRate;
  if ((m_flags & FLAG_DRIFT) && m_controlType == CONTROL_PLAYER) {
    // The limit and the counter-steer factor act on a local copy, so m_yawRate keeps the model's
    // value.
    rate = rate > DRIFT_YAW_LIMIT ? DRIFT_YAW_LIMIT : rate < -DRIFT_YAW_LIMIT ? -DRIFT_YAW_LIMIT : rate;
    if (IsDriftCounterSteer()) rate *= m_driftCounterSteerFactor;
  }
  AddTorque(0, rate, 0, false);
  PhysicObject::UpdatePhysics();

  // The drift angle, in degrees, turns the collision body against the car's heading without
  // changing the heading itself.
  m_collidable.m_rotationOffset.set(0, -3.1415927f * m_driftVisualAngle / 180.0f, 0);
  m_collidable.m_dirtyFlags |= CCollidable::DIRTY_ROTATION;

  const vector3df moving = m_velocity / factor + m_decayingForce + m_stepForce;
  // The minus sign makes forward motion positive, and 3.6 turns metres per second into km/h: 20
  // m/s straight ahead reads 72.
  m_speed = -moving.dotProduct(GetLocalToWorldVec(vector3df(0, 0, -1))) / WORLD_UNITS_PER_METRE * 3.6f;
  SetPhysicPosition(vector3df(m_position.X, m_groundHeight, m_position.Z));

  // A received place is applied before the wall and ground steps so that they work from it. It
  // also makes the ground step set the wheels on the floor instead of letting them fall.
  const bool placed = ApplyNetworkPlacement(ms);

  if (m_wallTestsEnabled) {
    if (predicted)
      UpdateWallCollisionPostPredition(predictionHit, m_collidable.m_wallPrediction);
    else
      UpdateWallCollision(true);
  }

  if (!UpdateGroundPosition(placed, false)) m_collisionFlags |= COLLISION_CRASH_ENDED;
  // The ground step has just computed a new height, so the body is placed a second time.
  SetPhysicPosition(vector3df(m_position.X, m_groundHeight, m_position.Z));
  UpdateGroundRotation();

  UpdateReverseHold(ms);
  for (int& timer : m_carTimersMs) timer -= ms;
  m_hardHitTimerMs -= ms;

  if (currentMenuKind() == 4 && !(m_collisionFlags & COLLISION_CRASH_MODE)) {
    UpdateGroundPosition(true, false);
    SetPhysicPosition(vector3df(m_position.X, m_groundHeight, m_position.Z));
  }
}

// Remote cars follow their senders: a timer of exactly 1000 jumps to the received place,
// other positive values blend towards it. A correction that is not finite would poison the
// body for good, so it is dropped.
bool PhysicCar::ApplyNetworkPlacement(int ms) {
  if (m_controlType != CONTROL_REMOTE_HUMAN && m_controlType != CONTROL_REMOTE_AI) return false;
  if (m_netCorrectionMs <= 0) return false;
  if (!finite(m_netPosition) || !finite(m_netPositionDelta) || !std::isfinite(m_netYaw) ||
      !std::isfinite(m_netYawDelta)) {
    __android_log_print(ANDROID_LOG_WARN, "PhysicCar", "network correction is not finite: ignored");
    m_netCorrectionMs = 0;
    return false;
  }
  vector3df angles = m_rotation;
  if (m_netCorrectionMs == 1000) {
    SetPhysicPosition(m_netPosition);
    angles.Y = m_netYaw;
    m_netCorrectionMs = 0;
  } else {
    // The deltas are per millisecond, and the last step is cut to the time left. A timer of 30
    // with frames of 16 ms applies 16 and then 14, exactly 30 in all.
    const int step = m_netCorrectionMs < ms ? m_netCorrectionMs : ms;
    SetPhysicPosition(m_position + m_netPositionDelta * static_cast<float>(step));
    angles.Y += m_netYawDelta * static_cast<float>(step);
    m_netCorrectionMs -= ms;
    if (m_netCorrectionMs < 0) m_netCorrectionMs = 0;
  }
  SetPhysicRotation(angles, true);
  return true;
}

void PhysicCar::UpdateReverseHold(int ms) {
  const bool brakeHeld = (m_inputFlags & INPUT_BRAKE) != 0;
  const bool reverse = (m_flags & FLAG_REVERSE) != 0;
  // Standing still with the brake held readies reverse after 500 ms, 32 frames of 16 ms; the
  // second case, rolling backwards, takes 1500 ms. Both share one counter, and a frame that fits
  // neither clears it.
  if ((m_wheelSpeed < 1 && std::fabs(m_speed) < 1 && brakeHeld) || (reverse && m_throttle > 0)) {
    m_reverseHoldMs += ms;
    if (m_reverseHoldMs > 499) m_reverseReady = true;
  } else if (m_wheelSpeed < 0 && m_speed < 0 && brakeHeld) {
    m_reverseHoldMs += ms;
    if (m_reverseHoldMs > 1499) m_reverseReady = true;
  } else {
    m_reverseHoldMs = 0;
    m_reverseReady = false;
  }
}

void PhysicCar::UpdateCollisionCarImpact(int ms) {
  m_msSinceCarImpact += ms;
  const float decay = (m_isPlayer ? 0.0295f : 0.009f) * m_carImpactPush * static_cast<float>(m_stepMs);
  // In a 16 ms step the player's car loses 0.472 of the push and other cars 0.144. From 34 ms on,
  // the player's decay would exceed the push and reverse it, so it becomes 0.
  if (std::fabs(decay) > std::fabs(m_carImpactPush))
    m_carImpactPush = 0;
  else
    m_carImpactPush -= decay;
}

void PhysicCar::UpdateTurning_LowSpeed() {
  m_sideSlip = 0;
  m_turnDriftAngle = 0;
  m_yawRate = 0;
  m_localVelocity.X = 0;
  // The sine is a divisor here, so driving straight on keeps the yaw rate at 0.
  if (m_steeringAngle != 0 && m_steerSin != 0)
    m_yawRate = KMH_TO_MS * m_speed / (m_attributes[WHEELBASE] / m_steerSin);
}

void PhysicCar::UpdateTurning_HighSpeed() {
  m_sideSlip = 0;
  m_turnDriftAngle = 0;
  m_yawRate = 0;
  m_localVelocity.X = 0;
  // Front wheels in the air cannot steer, so the car keeps its heading.
  if (m_steerSin == 0 || (m_flags & FLAG_FRONT_AIR)) return;
  const float radius = m_attributes[WHEELBASE] / m_steerSin;
  // A sine so small that the radius overflows is driving straight on: kept, the side
  // speed came out as infinity times zero, not a number.
  if (!std::isfinite(radius)) return;
  // At 36 km/h, which is 10 m/s, a wheelbase of 2.5 and a sine of 0.1 give a radius of 25 and a
  // turn of 0.4 radians per second.
  const float omega = KMH_TO_MS * m_speed / radius;
  m_yawRate = omega;
  const float lateral = m_attributes[42] > 0 ? m_attributes[42] : 0.4f;
  m_sideSlip = 5000.0f * omega / 3.1415927f * lateral;
  m_localVelocity.X = radius / 2.0f * (1.0f - 1.0f / std::cos(omega * m_stepSeconds));
}

void PhysicCar::UpdateGrip() {
  m_flags &= ~(FLAG_FRONT_OVER_GRIP | FLAG_SLIDING);
  const float weight = (m_wheelLoads[0] + m_wheelLoads[1]) * GRAVITY;
  const vector3df front(m_frontForce[0], m_frontForce[1], m_frontForce[2]);
  const float used = front.getLength() / weight;
  // A grip limit of 1.05 against a use of 1.5 gives 0.7, so the front slides by 0.3.
  // UpdateTraction uses that slide in the next frame to shift the drive between the axles.
  const float ratio = m_frontGripLimit / used;
  if (ratio < 1 && !(m_flags & FLAG_FRONT_AIR)) {
    m_flags |= FLAG_FRONT_OVER_GRIP;
    m_frontSlide = 1 - ratio;
  } else {
    m_frontSlide = 0;
  }
  if ((m_flags & FLAG_DRIFT) && m_controlType == CONTROL_PLAYER) {
    // In a drift the slide follows the visible body angle and reaches 0.5 at the largest drift
    // angle.
    m_slideValues[0] = m_slideValues[1] = std::fabs(m_driftVisualAngle) / (2.0f * m_driftMaxAngle);
  } else {
    m_slideValues[0] = m_slideValues[1] = m_frontSlide;
    if (m_frontSlide > 0) m_flags |= FLAG_SLIDING;
  }
}

void PhysicCar::ClearNetCorrection() {
  // A timer of 0 is what keeps ApplyNetworkPlacement from moving the car.
  m_netCorrectionMs = 0;
  m_netPosition = vector3df();
  m_netYaw = 0;
  m_netPositionDelta = vector3df();
  m_netYawDelta = 0;
}

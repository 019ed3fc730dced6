/*
 * Advances a body in explicit steps and keeps its collision shape in line with it. Forces and
 * torques gather in the accumulators between steps; IntegrateStep then turns them and m_velocity
 * into a new position and new angles, and each of the two step kinds applies its own decay
 * afterwards. Both setters copy their value into m_collidable and raise a dirty flag, so position
 * and angles should change through them rather than by direct writes. The step length starts at 0
 * and a step moves nothing until SetPhysicsTimeFactor has been called.
 */
#include "game/physics/PhysicObject.h"

#include <cmath>

#include "game/collision/CCollisionManager.h"

using strova::core::vector3df;

namespace {

const float TWO_PI = 6.2831855f;
// Beyond this many turns the angle is first brought near the range with a remainder, so
// that the reduction ends for every finite value.
const float LOOP_LIMIT = 64.0f * TWO_PI;

// Subtracts 2pi while at or above it, then adds it while below 0; non-finite angles are 0.
float reduceAngle(float a) {
  if (!std::isfinite(a)) return 0.0f;
  // The loops alone could hang on large input: near 1e9 neighbouring floats are 64 apart, so
  // subtracting 6.28 changes nothing. fmod keeps the sign, which is why the second loop is still
  // needed after it.
  if (a >= LOOP_LIMIT || a <= -LOOP_LIMIT) a = static_cast<float>(std::fmod(static_cast<double>(a), 6.283185307179586));
  while (a >= TWO_PI) a -= TWO_PI;
  while (a < 0) a += TWO_PI;
  return a;
}

// Shrinks the vector by `amount` along itself, to zero when it is not longer than that.
void shrinkToward(vector3df& v, float amount) {
  // A zero vector has no direction, and the division by its length below would give NaN.
  if (v.X == 0 && v.Y == 0 && v.Z == 0) return;
  // The vector s has v's direction and the length amount. With v (3, 0, 4) and amount 1 it is
  // (0.6, 0, 0.8), leaving (2.4, 0, 3.2); from amount 5 on, v becomes zero.
  const vector3df s = v / v.getLength() * amount;
  if (v.getLengthSQ() > s.getLengthSQ())
    v -= s;
  else
    v.set(0, 0, 0);
}

// Crash friction of one horizontal component: 0 when within v, else v closer to 0 (and 0
// when that leaves exactly v).
float crashFriction(float c, float v, bool horizontal) {
  if (std::fabs(c) <= v) return 0.0f;
  if (horizontal) c += c > 0 ? -v : v;
  // With v at 25, a horizontal 100 becomes 75, while 50 becomes 25 and is dropped to 0 here. A
  // vertical 50 passes unchanged.
  if (std::fabs(c) == v) return 0.0f;
  return c;
}

}  // namespace

PhysicObject::PhysicObject()
    : m_collisionBody(),
      m_position(0, 0, 0),
      m_previousPosition(0, 0, 0),
      m_rotationMatrix(strova::core::CMatrix4<float>::EM4CONST_IDENTITY),
      m_velocity(0, 0, 0),
      m_rotation(0, 0, 0),
      m_decayingForce(0, 0, 0),
      m_decayingTorque(0, 0, 0),
      m_stepForce(0, 0, 0),
      m_stepTorque(0, 0, 0),
      m_timeStep(0),
      m_timeStepFrames(0) {
  // Besides clearing the motion, this hands the start position and angles to m_collidable and
  // fills the matrix.
  ResetBodyValues();
  m_timeStep = 0;
  m_timeStepFrames = 0;
}

// Position, angles and step length survive the reset. The two setters run again so that the
// collision shape is marked dirty and matches them.
void PhysicObject::ResetBodyValues() {
  m_velocity.set(0, 0, 0);
  m_decayingForce.set(0, 0, 0);
  m_stepForce.set(0, 0, 0);
  m_decayingTorque.set(0, 0, 0);
  m_stepTorque.set(0, 0, 0);
  SetPhysicPosition(m_position);
  SetPhysicRotation(m_rotation, true);
}

void PhysicObject::ResetPhysicValues() { ResetBodyValues(); }

void PhysicObject::SetPhysicsTimeFactor(int ms) {
  m_timeStep = static_cast<float>(ms) / 1000.0f;
  // The factor is 1000 / 33, so a 33 ms step counts as about one frame and a 66 ms step as two.
  m_timeStepFrames = m_timeStep * 30.30303f;
}

void PhysicObject::SetPhysicPosition(const vector3df& position) {
  m_position = position;
  m_collidable.m_center = position;
  m_collidable.m_dirtyFlags |= CCollidable::DIRTY_POSITION;
}

void PhysicObject::SetPhysicRotation(vector3df& angles, bool yawOnly) {
  angles.set(reduceAngle(angles.X), reduceAngle(angles.Y), reduceAngle(angles.Z));
  m_collidable.m_rotation = angles;
  m_collidable.m_dirtyFlags |= CCollidable::DIRTY_ROTATION;
  m_collidable.m_rotationOffset.set(0, 0, 0);
  m_rotation = angles;
  float m[9];
  // With yawOnly, X and Z are still stored in m_rotation and the collision shape, but the matrix,
  // and so the local and world conversions, turn about Y alone.
  ComputeEulerRotation(yawOnly ? vector3df(0, angles.Y, 0) : angles, m);
  // The nine values fill the upper 3x3 part of the 4x4 matrix, skipping indices 3 and 7 that end
  // its first two rows.
  static const int slots[9] = {0, 1, 2, 4, 5, 6, 8, 9, 10};
  for (int i = 0; i < 9; ++i) m_rotationMatrix[slots[i]] = m[i];
  m_rotationMatrix.setDefinitelyIdentityMatrix(false);
}

void PhysicObject::PhysicSetup(const vector3df& position, const vector3df& angles, bool groundFlag, bool reset) {
  if (reset) ResetPhysicValues();
  SetPhysicPosition(position);
  // The setter writes reduced angles back into its argument, so the caller's constant vector is
  // copied first.
  vector3df a = angles;
  SetPhysicRotation(a, true);
  // This comes last because the floor test works on m_collidable, which the two setters have just
  // updated. Its result is ignored.
  UpdateGroundPosition(true, groundFlag);
}

void PhysicObject::AddForce(const vector3df& force, bool decaying, bool keepLarger) {
  vector3df& target = decaying ? m_decayingForce : m_stepForce;
  if (keepLarger) {
    // Only a strictly longer force replaces the current one. Against (3, 0, 0), a force (0, 0, 4)
    // replaces it here, while the adding branch would give (3, 0, 4).
    if (force.getLengthSQ() > target.getLengthSQ()) target = force;
  } else {
    target += force;
  }
}

void PhysicObject::AddForce(float x, float y, float z, bool decaying, bool keepLarger) {
  AddForce(vector3df(x, y, z), decaying, keepLarger);
}

void PhysicObject::AddTorque(const vector3df& torque, bool decaying) {
  (decaying ? m_decayingTorque : m_stepTorque) += torque;
}

void PhysicObject::AddTorque(float x, float y, float z, bool decaying) { AddTorque(vector3df(x, y, z), decaying); }

void PhysicObject::ResetForce(bool decaying) { (decaying ? m_decayingForce : m_stepForce).set(0, 0, 0); }

void PhysicObject::ResetTorque(bool decaying) { (decaying ? m_decayingTorque : m_stepTorque).set(0, 0, 0); }

vector3df PhysicObject::ComputePhysicDisplacementOneSecond(float velocityScale) const {
  // The scale applies to the velocity only; both forces count in full.
  return m_velocity * velocityScale + m_decayingForce + m_stepForce;
}

vector3df PhysicObject::ComputePhysicDisplacement(float velocityScale) const {
  return ComputePhysicDisplacementOneSecond(velocityScale) * m_timeStep;
}

vector3df PhysicObject::GetLocalToWorldVec(const vector3df& v) const {
  const strova::core::CMatrix4<float>& M = m_rotationMatrix;
  return vector3df(v.X * M[0] + v.Y * M[4] + v.Z * M[8], v.X * M[1] + v.Y * M[5] + v.Z * M[9],
                   v.X * M[2] + v.Y * M[6] + v.Z * M[10]);
}

// Multiplies by the transpose of the matrix used in GetLocalToWorldVec, which undoes it because
// the inverse of a rotation is its transpose. Neither method adds a translation, so they suit
// directions and not points.
vector3df PhysicObject::GetWorldToLocalVec(const vector3df& v) const {
  const strova::core::CMatrix4<float>& M = m_rotationMatrix;
  return vector3df(M[0] * v.X + M[1] * v.Y + M[2] * v.Z, M[4] * v.X + M[5] * v.Y + M[6] * v.Z,
                   M[8] * v.X + M[9] * v.Y + M[10] * v.Z);
}

void PhysicObject::dissipate(float& value, float amount) {
  if (value == 0) return;
  if (value > 0) {
    value -= amount;
    // Overshoot is caught here too: 0.01 less 0.05 is -0.04, which ends as 0 instead of changing
    // sign.
    if (value <= 0.001f) value = 0;
  } else {
    value += amount;
    if (value >= -0.001f) value = 0;
  }
}

void PhysicObject::IntegrateStep() {
  SetPhysicPosition(m_position + ComputePhysicDisplacement(1.0f));
  // The one-step torque is per second and the decaying one per frame, hence the two different time
  // factors.
  vector3df angles = m_rotation + m_stepTorque * m_timeStep + m_decayingTorque * m_timeStepFrames;
  SetPhysicRotation(angles, true);
  m_stepTorque.set(0, 0, 0);
}

void PhysicObject::UpdatePhysics() {
  IntegrateStep();
  shrinkToward(m_decayingTorque, 100.0f * m_timeStep);
  // Cleared only after IntegrateStep, which has just used it for the displacement.
  m_stepForce.set(0, 0, 0);
  shrinkToward(m_decayingForce, 1000.0f * m_timeStep);
}

void PhysicObject::UpdateCrashPhysics(bool onGround, bool onWall, bool stop) {
  IntegrateStep();
  // Ground takes precedence over wall. In a 33 ms step on the ground, X loses 0.000099 * 50, about
  // 0.005.
  const vector3df factors = onGround ? vector3df(50, 50, 25) : onWall ? vector3df(1, 5, 25) : vector3df(1, 1, 5);
  const float base = 0.003f * m_timeStep;
  dissipate(m_decayingTorque.X, base * factors.X);
  dissipate(m_decayingTorque.Y, base * factors.Y);
  dissipate(m_decayingTorque.Z, base * factors.Z);
  if (stop) m_decayingTorque.set(0, 0, 0);
  m_stepForce.set(0, 0, 0);
  // Unlike the torque loss, this friction is taken per call and does not scale with the step
  // length.
  const float v = onGround ? 25.0f : onWall ? 5.0f : 1.0f;
  m_decayingForce.set(crashFriction(m_decayingForce.X, v, true), crashFriction(m_decayingForce.Y, v, false),
                      crashFriction(m_decayingForce.Z, v, true));
  // The stop acts after the move, so the body still travels this step and loses its decaying
  // motion for the next.
  if (stop) m_decayingForce.set(0, 0, 0);
}

bool PhysicObject::UpdateGroundPosition(bool farRays, bool lowest) {
  CCollisionManager* manager = CCollisionManager::s_pInstance;
  if (!manager) return false;
  return manager->TestFloorWithContactPoints(m_collidable, true, farRays, lowest);
}

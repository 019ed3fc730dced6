// The game's rigid body: a position, Euler angles with a yaw-only rotation matrix, a
// velocity, and two kinds of force and torque accumulators, integrated once per step with
// a step length the caller sets. It owns the collision shape the collision manager tests
// (m_collidable) and the rectangle of body-against-body tests (m_collisionBody).
//
//   PhysicObject body;
//   body.PhysicSetup(position, angles, false, true);   // place it (and drop it on the floor)
//   body.SetPhysicsTimeFactor(33);                     // step length in ms
//   body.AddForce(push, true, false);                  // decaying: shrinks 1000 units/s
//   body.UpdatePhysics();                              // move, turn, decay
//
// Decaying forces are velocities added on top of m_velocity; decaying torques are radians
// per 33-ms frame; one-step forces and torques (units and radians per second) are cleared
// by every step. Angles are kept in [0, 2pi). World units, seconds inside, ms outside.
// Render thread only.
#pragma once

#include "core/CMatrix4.h"
#include "core/vector3d.h"
#include "game/collision/CCollidable.h"
#include "game/collision/CCollisionRecords.h"

class PhysicObject {
 public:
  PhysicObject();
  // No virtual destructor: bodies are deleted as what they were made.

  virtual void ResetPhysicValues();
  virtual void SetPhysicsTimeFactor(int ms);
  virtual void UpdatePhysics();
  virtual void UpdateCrashPhysics(bool onGround, bool onWall, bool stop);
  virtual bool UpdateGroundPosition(bool farRays, bool lowest);

  void SetPhysicPosition(const strova::core::vector3df& position);
  // Reduces each angle into [0, 2pi) and writes the reduced values back into angles.
  void SetPhysicRotation(strova::core::vector3df& angles, bool yawOnly);
  void PhysicSetup(const strova::core::vector3df& position, const strova::core::vector3df& angles, bool groundFlag,
                   bool reset);

  void AddForce(const strova::core::vector3df& force, bool decaying, bool keepLarger);
  void AddForce(float x, float y, float z, bool decaying, bool keepLarger);
  void AddTorque(const strova::core::vector3df& torque, bool decaying);
  void AddTorque(float x, float y, float z, bool decaying);
  void ResetForce(bool decaying);
  void ResetTorque(bool decaying);

  strova::core::vector3df ComputePhysicDisplacementOneSecond(float velocityScale) const;
  strova::core::vector3df ComputePhysicDisplacement(float velocityScale) const;
  strova::core::vector3df GetLocalToWorldVec(const strova::core::vector3df& v) const;
  strova::core::vector3df GetWorldToLocalVec(const strova::core::vector3df& v) const;

  // Moves value toward 0 by amount without crossing it (0 within 0.001).
  static void dissipate(float& value, float amount);

  CCollidable m_collidable;
  CCollisionBody m_collisionBody;
  strova::core::vector3df m_position;
  strova::core::vector3df m_previousPosition;
  strova::core::CMatrix4<float> m_rotationMatrix;
  strova::core::vector3df m_velocity;
  strova::core::vector3df m_rotation;
  strova::core::vector3df m_decayingForce;
  strova::core::vector3df m_decayingTorque;
  strova::core::vector3df m_stepForce;
  strova::core::vector3df m_stepTorque;
  float m_timeStep;
  float m_timeStepFrames;

 protected:
  // Position, then angles, of one integration step (steps 1 to 3 of both step kinds).
  void IntegrateStep();

 private:
  void ResetBodyValues();
};

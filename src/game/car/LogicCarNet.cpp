// Car-to-car dispatch and the network car state of remote cars.
#include <cmath>

#include "game/car/LogicCar.h"
#include "game/car/NetValueBounds.h"
#include "net/game/NetCarStruct.h"

namespace {

const float PI_F = 3.14159265f;
const float TWO_PI = 6.2831853f;

// An angle brought into [-pi, pi]; a remainder keeps it to a few steps whatever its size.
float WrapAngle(float a) {
  a = std::fmod(a, TWO_PI);
  if (a > PI_F) a -= TWO_PI;
  if (a < -PI_F) a += TWO_PI;
  return a;
}

}  // namespace

bool LogicCar::ManageCarCollision(LogicCar* other) {
  if (!other || !CollideWithCar(other)) return false;
  if (IsTrafficCar())
    other->CollidedWithTrafficCar(this);
  else
    other->CollidedWithRaceCar(this);
  if (other->IsTrafficCar())
    CollidedWithTrafficCar(other);
  else
    CollidedWithRaceCar(other);
  AddCollidedCar(other);
  other->AddCollidedCar(this);
  return true;
}

bool LogicCar::IsFrontToBackCollision(LogicCar* other) const {
  return other && (m_collisionFlags & COLLISION_EDGE_BACK) && (other->m_collisionFlags & COLLISION_EDGE_FRONT);
}

float LogicCar::CalculateSpeedDifference(LogicCar* other) const {
  const float theirs = other ? other->GetCurrentSpeed(false) : 0.0f;
  if (theirs == 0) return 0;
  return std::fabs(GetCurrentSpeed(false) / theirs) * 100.0f;
}

void LogicCar::BuildCarState(NetCarStruct& s) const {
  s.m_position[0].SetValue(m_position.X);
  s.m_position[1].SetValue(m_position.Y);
  s.m_position[2].SetValue(m_position.Z);
  s.m_velocity[0].SetValue(m_velocity.X);
  s.m_velocity[1].SetValue(m_velocity.Y);
  s.m_velocity[2].SetValue(m_velocity.Z);
  s.m_yaw.SetValue(m_rotation.Y);
  s.m_yawRate.SetValue(m_yawRate);
}

void LogicCar::HandleCarState(NetCarStruct& s) {
  if (m_controlType != CONTROL_REMOTE_HUMAN && m_controlType != CONTROL_REMOTE_AI) return;
  float v[8];
  for (int i = 0; i < 3; ++i) {
    v[i] = s.m_position[i].GetValue();
    v[3 + i] = s.m_velocity[i].GetValue();
  }
  v[6] = s.m_yaw.GetValue();
  v[7] = s.m_yawRate.GetValue();
  // A state with a value that is not a number, infinite or past the limit is dropped whole;
  // the yaw is an angle and only needs to be finite.
  const float limits[8] = {NET_POSITION_LIMIT, NET_POSITION_LIMIT, NET_POSITION_LIMIT, NET_SPEED_LIMIT,
                           NET_SPEED_LIMIT,    NET_SPEED_LIMIT,    0,                  NET_YAW_RATE_LIMIT};
  for (int i = 0; i < 8; ++i)
    if (i == 6 ? !std::isfinite(v[i]) : !NetValueWithin(v[i], limits[i])) return;
  const float x = v[0], z = v[2];
  if (x == 0 && z == 0) return;
  // The physics leaves the timer at 0 when a blend has run out, so 0 counts as no
  // correction running; the car is at rest when its speed in x and z is below 0.001 either way.
  const bool atRest = m_netCorrectionMs <= 0 && std::fabs(v[3]) < 0.001f && std::fabs(v[5]) < 0.001f;
  if (!atRest && x == m_lastNetX && z == m_lastNetZ) return;
  m_lastNetX = x;
  m_lastNetZ = z;
  m_velocity.set(v[3], v[4], v[5]);
  m_yawRate = v[7];
  // Each physics step rebuilds the world velocity from the car-frame one, so the received
  // velocity is carried into the car's frame as well. Otherwise the remote car would go on
  // at its own speed between two states, and a difference in speed, which no position
  // correction removes, would leave it behind or ahead for good.
  const float factor = ActiveSpeedFactor();
  if (factor > 0) m_localVelocity = GetWorldToLocalVec(m_velocity) * (1.0f / (factor * WORLD_UNITS_PER_METRE));
  const strova::core::vector3df received(x, v[1], z);
  const strova::core::vector3df gap = received - m_position;
  const float d2 = gap.X * gap.X + gap.Y * gap.Y + gap.Z * gap.Z;
  if (d2 > 4000000.0f) {
    m_netPosition = received;
    m_netYaw = WrapAngle(v[6]);
    m_netCorrectionMs = 1000;
    return;
  }
  BlendTowardsNetState(received, v[6]);
}

void LogicCar::HandleCarStateMessage(const float (&position)[3], const int32_t (&values)[3], float heading,
                                     int32_t word) {
  // Outside input like the stream's states: a position that is not a number or past the
  // limit, or a heading that is not finite, drops the message whole.
  for (float p : position)
    if (!NetValueWithin(p, NET_POSITION_LIMIT)) return;
  if (!std::isfinite(heading)) return;
  for (int i = 0; i < 3; ++i) m_netStateValues[i] = values[i];
  m_netStateWord = word;
  BlendTowardsNetState(strova::core::vector3df(position[0], position[1], position[2]), heading);
}

void LogicCar::BlendTowardsNetState(const strova::core::vector3df& position, float yaw) {
  // The gap spread over 500 ms, the yaw turned the short way round.
  m_netPositionDelta = (position - m_position) * 0.002f;
  m_netYawDelta = WrapAngle(yaw - m_rotation.Y) / 500.0f;
  m_netCorrectionMs = 500;
}

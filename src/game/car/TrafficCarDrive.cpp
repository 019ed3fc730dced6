// The traffic car's frame: steering along its lane, the light physics step toward its
// cruising speed, gaps to the traffic ahead, takedown and lane-end removal, and honking.
#include <algorithm>
#include <cmath>

#include "game/car/CarControl.h"
#include "game/car/CarRandom.h"
#include "game/car/RaceCar.h"
#include "game/car/RaceWorld.h"
#include "game/car/TrafficCar.h"
#include "game/sound/SoundManager.h"
#include "game/world/NavLineManager.h"
#include "platform/hub/Game.h"
#include "scene/ISceneNode.h"

using strova::core::vector3df;

CarRandom& TrafficRandom();

namespace {
const float STEER_STEP = 0.08726647f;  // 5 degrees a 33-ms frame
const float FRAMES_PER_SECOND = 30.30303f;
// Multiplying a speed by this gives the acceleration that reaches it in one 33-ms frame, since
// 1000 / 33 is 30.303.
const float TRAFFIC_GRAVITY = -297.1712f;
const int TRAFFIC_POOL = 7;
// This is 800 squared. With 100 units to a metre, the horn carries 8 metres.
const float HONK_RANGE_SQUARED = 640000.0f;
}  // namespace

void TrafficCar::Steer(bool atEnd, int dt) {
  if (IsCrashing() || atEnd) return;
  // The limit grows with the time step, so the turn rate does not depend on the frame rate: two
  // frames' worth of time allows 10 degrees.
  const float limit = STEER_STEP * m_timeStepFrames;
  float steering;
  if (m_swerveTimer > 0) {
    m_swerveTimer = std::max(0.0f, m_swerveTimer - static_cast<float>(dt));
    // A swerve replaces lane following until its timer runs out, and is held to 60 percent of the
    // normal limit, 3 degrees a frame.
    steering = std::clamp(-m_swerveSteer, -0.6f * limit, 0.6f * limit);
  } else {
    steering = std::clamp(ComputeAimAngle(!m_despawnAtEnd), -limit, limit);
  }
  // A change of direction is cut to a third, which damps weaving about the lane. The reduced value
  // is what the next frame compares with.
  if ((steering < 0) != (m_lastSteer < 0)) steering *= 0.33f;
  m_lastSteer = steering;
  AddTorque(0, steering * FRAMES_PER_SECOND, 0, false);
}

void TrafficCar::Drive(bool atEnd, float distLeft, int dt) {
  if (m_crashAnim != -1) return;
  UpdatePhysicsLite(dt, false);
  m_localVelocity = vector3df();
  float s = atEnd ? 0.0f : GetMaxSpeed(!m_despawnAtEnd, distLeft);
  // The speed is stored before the slowdown near the lane end is applied.
  m_targetSpeed = s;
  const float metresLeft = std::fabs(distLeft) / 100.0f;
  // The last 30 metres scale the speed down in proportion: 15 metres from the end it is half.
  if (m_despawnAtEnd && metresLeft < 30) s = s * metresLeft / 30.0f;
  AddForce(GetLocalToWorldVec(vector3df(0, TRAFFIC_GRAVITY, s * FRAMES_PER_SECOND)), false, false);
  SaveState();
}

void TrafficCar::UpdateCar(int dt) {
  if (!IsActive()) return;
  LogicCar::UpdateCar(dt);
  m_msSinceCollision += dt;
  m_honkTimer += dt;
  const float distLeft =
      Game::GetNavLineMgr()->GetDistanceLeft(m_navLineIndex, m_targetNavPoint, m_position, !m_despawnAtEnd);
  // Only a car that must leave at its lane end can be at the end, from 2 metres before it.
  // Steering, driving and removal below share this one answer.
  const bool atEnd = m_despawnAtEnd && std::fabs(distLeft) / 100.0f < 2;
  if (CarControl* control = GetCarControl()) control->SetInputFlags(0);
  Steer(atEnd, dt);
  if (m_crashType != 0) m_crashTime += dt;
  UpdateHonk(CurrentRaceWorld().Player(0));
  Drive(atEnd, distLeft, dt);
  if (m_takedownTimer > 0) {
    m_takedownTimer -= dt;
    if (m_takedownTimer <= 0) {
      m_takedownTimer = 0;
      m_shouldRemove = 1;
    }
  }
  // Wall tests run for 3.5 seconds after a collision and throughout a takedown.
  m_wallTestsEnabled = m_msSinceCollision <= 3499 || m_takedownTimer > 0;
  // Steer has already counted the timer down this frame, so this looks at the last 275 ms of a
  // swerve.
  if (m_swerveTimer > 0 && m_swerveTimer < 275 && (m_collisionFlags & COLLISION_TESTED)) TakeDown();
  // A car at its lane end stays until it is out of view, so it does not vanish before the player.
  if (atEnd && !IsViewable()) m_shouldRemove = 1;
  UpdateEffects(dt);
  if (m_flags & FLAG_SHOW_NODE) {
    if (m_node) m_node->setVisible(true);
    m_flags &= ~FLAG_SHOW_NODE;
  }
}

float TrafficCar::GetMaxSpeed(bool forward, float distLeft) {
  if (m_trafficModel == 0) return m_maxSpeed;
  RaceCar* player = CurrentRaceWorld().Player(0);
  float base = 68.5f;
  if (player) {
    const float a = GetAngleBetweenCar(player) * 180.0f / 3.14159265f;
    // The angle to the player sets the speed: 0 degrees gives 120, 90 gives 68.5 and 180 gives 17.
    // Without a player the middle value stands.
    base = a < 0 ? 120.0f : a > 180 ? 17.0f : 17.0f + 103.0f * (180.0f - a) / 180.0f;
  }
  NavLineManager* lines = Game::GetNavLineMgr();
  const int count = std::min(CurrentRaceWorld().TrafficCount(), TRAFFIC_POOL);
  for (int i = 0; i < count; ++i) {
    TrafficCar* other = CurrentRaceWorld().Traffic(i);
    if (!other || other == this || !other->IsActive() || other->m_navLineIndex != m_navLineIndex) continue;
    const float gap =
        (distLeft - lines->GetDistanceLeft(m_navLineIndex, other->m_targetNavPoint, other->m_position, forward)) / 100.0f;
    // A positive gap means the other car has less of the lane left; the rest do not slow this one.
    if (gap <= 0) continue;
    // The factors multiply over the cars ahead: with others at 15 and 25 metres, 68.5 becomes 68.5
    // x 0.25 x 0.5, about 8.6. One car within 8 metres stops it whatever the others give.
    if (gap < 8)
      base = 0;
    else if (gap < 12)
      base *= 0.12f;
    else if (gap < 20)
      base *= 0.25f;
    else if (gap < 30)
      base *= 0.5f;
  }
  return base;
}

void TrafficCar::UpdateHonk(LogicCar* player) {
  if (m_quiet || RaceCar::RaceKind() == 1) return;
  if (m_honkTimer <= 4999 || m_takedownTimer > 0) {
    m_honkSound = -1;
    return;
  }
  if (!player) return;
  SoundManager* sound = Game::GetSoundManager();
  if (m_honkSound != -1 && sound->IsSoundPlaying(m_honkSound, -1)) return;
  if (m_position.getDistanceFromSQ(player->m_position) >= HONK_RANGE_SQUARED) return;
  if (std::fabs(player->GetCurrentSpeed(false) - GetCurrentSpeed(false)) <= 50) return;
  const bool oncoming = GetAngleBetweenCar(player) > 1.5707964f;
  m_honkSound = oncoming ? TrafficRandom().Rand(60, 63) : TrafficRandom().Rand(64, 68);
  // Restarting the timer keeps the horn silent for the next five seconds.
  m_honkTimer = 0;
  sound->Play3D(m_honkSound, m_position, false, 1.0f);
}

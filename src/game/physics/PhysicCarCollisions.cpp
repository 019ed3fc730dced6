// The car against other cars: its collision rectangle, the impact it takes, the cars it
// touched this frame and recently, and the per-frame collision upkeep.
#include <algorithm>
#include <cmath>

#include "game/collision/CCollisionManager.h"
#include "game/physics/CarBodyNeighbours.h"
#include "game/physics/PhysicCar.h"
#include "platform/hub/Game.h"

using namespace CarAttributes;
using strova::core::vector3df;

namespace {

// Handles a car's contacts with other cars. CollideWithCar hands the pair to the collision
// manager, NoteCarImpact turns a hit into a sideways push, a spring kick and a camera shake, and
// AddCollidedCar records who was touched. ManageCollisions is the upkeep: it starts and ends
// crashes, drains the accumulated impact, ages the recent cars and clears the collision flags
// last, so code that needs the flags of a hit must read them before that or use the saved copy.
const int RECENT_CAR_MS = 1500;

float clampf(float v, float lo, float hi) { return v < lo ? lo : v > hi ? hi : v; }

// A vector with no horizontal part comes back as zero, and GetAngleBetweenCar then yields acos(0),
// a right angle.
vector3df flatUnit(const vector3df& v) {
  vector3df f(v.X, 0, v.Z);
  if (f.getLength() != 0) f.normalize();
  return f;
}

}  // namespace

bool PhysicCar::CollideWithCar(PhysicCar* other) {
  CCollisionManager* manager = CCollisionManager::s_pInstance;
  return manager && other && manager->CollideCars(this, other);
}

// The rectangle lives in the collision manager's turned space: x and z negated.
void PhysicCar::ComputeCollisionBody() {
  const vector3df F = GetLocalToWorldVec(vector3df(0, 0, -1));
  const vector3df S = GetLocalToWorldVec(vector3df(1, 0, 0));
  const float o = m_lengthFront - m_lengthBack;
  const vector3df& P = m_position;
  const vector3df center(o * F.X - P.X, P.Y + o * F.Y, o * F.Z - P.Z);
  m_collisionBody.SetBox(center, F, S, (m_lengthFront + m_lengthBack) / 2, m_halfWidth);
}

void PhysicCar::NoteCarImpact(float share, vector3df impulse, float side, float angle, PhysicCar* other) {
  impulse.Y = 0;
  m_impactSide = side;
  const float length = impulse.getLength();
  m_impactStrength = length * 0.04f;
  const bool strong = share < 0.5f;
  if (strong) m_msSinceCarImpact = 0;
  const float f = std::fmin(length * 0.002f, 1.0f);
  const float own = clampf(m_attributes[MASS], 250, 2250);
  const float theirs = other ? clampf(other->m_attributes[MASS], 250, 2250) : own;
  const float r = theirs / own;
  const bool player = IsPlayerCar();
  if (!(player && std::fabs(side) < 0.5f)) {
    const float gain = player ? (r > 1 ? 0.75f : 0.3f) : (r > 1 ? 3.0f : 2.5f);
    // With masses of 1000 and 1500 r is 1.5, so the player gets B = 1 + 0.5 * 0.75 = 1.375 and
    // another car 2.5. With no other car r and B are both 1.
    const float B = 1 + (r - 1) * gain;
    const float k = player ? (strong ? 0.6f : 0.003f) : 2.0f;
    m_carImpactPush += f * f * (side <= 0 ? 1.0f : -1.0f) * std::fmax(angle, 0.0f) * std::fmin(B, 2.5f) *
                       (1 - share) * 0.007f * static_cast<float>(m_stepMs) * k;
  }
  // The body bounces on its springs away from the side that was hit.
  const float w = clampf(m_impactStrength, 0, 25) * 4 * (strong ? -1.0f : 1.0f);
  Camera* camera = player ? Game::GetCamera() : nullptr;
  CarCameraShakes& shakes = BodyCameraShakes();
  if (m_collisionFlags & COLLISION_EDGE_FRONT) {
    AddOffsetSpeeds(w, w, -w, -w);
    if (camera) shakes.AddVerticalShake(camera, w);
  } else if (m_collisionFlags & COLLISION_EDGE_BACK) {
    AddOffsetSpeeds(-w, -w, w, w);
    if (camera) shakes.AddVerticalShake(camera, w);
  } else if (m_collisionFlags & COLLISION_EDGE_POS) {
    AddOffsetSpeeds(-w, w, -w, w);
    if (camera) shakes.AddSideShake(camera, w * shakes.SideShakeFactor(camera));
  } else if (m_collisionFlags & COLLISION_EDGE_NEG) {
    AddOffsetSpeeds(w, -w, w, -w);
    if (camera) shakes.AddSideShake(camera, -w * shakes.SideShakeFactor(camera));
  }
  m_msSinceCollision = 0;
}

bool PhysicCar::IsFrameCarCollision(LogicCar* car) const {
  return std::find(m_frameCars.begin(), m_frameCars.end(), car) != m_frameCars.end();
}

void PhysicCar::AddCollidedCar(LogicCar* car) {
  if (!IsFrameCarCollision(car)) m_frameCars.push_back(car);
  m_recentCars.emplace(car, 0);  // a car already there keeps its age
  m_lastCollidedCar = car;
  m_msSinceCollision = 0;
}

// The whole recent list is searched, so a touch about 1.5 seconds old still counts, even if
// another car was hit since.
bool PhysicCar::IsPlayerInMostRecentCollision() const {
  PhysicCar* player = BodyCarLayer().PlayerCar();
  if (!player) return false;
  LogicCar* logic = BodyCarLayer().LogicOf(player);
  return logic && m_recentCars.count(logic) != 0;
}

float PhysicCar::GetAngleBetweenCar(PhysicCar* other) const {
  const vector3df a = flatUnit(GetLocalToWorldVec(vector3df(0, 0, 1)));
  const vector3df b = flatUnit(other->GetLocalToWorldVec(vector3df(0, 0, 1)));
  return std::acos(clampf(a.dotProduct(b), -1, 1));
}

// Both cars must be flagged at the front with headings more than 135 degrees apart; other must not
// be null.
bool PhysicCar::IsHeadOnCollision(PhysicCar* other) const {
  return (m_collisionFlags & COLLISION_EDGE_FRONT) && (other->m_collisionFlags & COLLISION_EDGE_FRONT) &&
         GetAngleBetweenCar(other) > 2.3561945f;
}

bool PhysicCar::IsInvincibleVSOtherCar(PhysicCar* other) const {
  if (IsTrafficCar()) return false;
  return BodyCarLayer().IsInvincibleVSOtherCar(const_cast<PhysicCar*>(this), other);
}

void PhysicCar::ClearCollisionFlags() {
  // During a crash the flags stay as they are, because InitCrash and ShapeCrashSpin read from them
  // where the car was hit.
  if (m_crashType == 0) m_collisionFlags &= ~0x10ffu;
}

void PhysicCar::ManageCollisions(int ms) {
  if (m_crashType != 0) {
    m_accumulatedImpact = 0;
    InitCrash(ms);
  }
  if ((m_collisionFlags & COLLISION_CRASH_MODE) && m_crashTimer > 0) {
    m_crashTimer -= ms;
    if (m_crashTimer <= 0) {
      SetCrashMode(false);
      m_crashTimer = 0;
      m_collisionFlags |= COLLISION_CRASH_ENDED;
    }
  }
  // The copy is taken before the flags are cleared below, so it also holds a crash end noted just
  // above.
  m_prevCollisionFlags = m_collisionFlags;
  const bool player = IsPlayerCar();
  // The impact drains only after a pause without collisions. A 16 ms step then takes 112 from the
  // player's total and 24 from another car's, never going below 0.
  if (m_msSinceCollision > (player ? 800 : 700)) {
    m_accumulatedImpact -= static_cast<float>(ms) * (player ? 7.0f : 1.5f);
    if (m_accumulatedImpact < 0) m_accumulatedImpact = 0;
  }
  for (auto it = m_recentCars.begin(); it != m_recentCars.end();) {
    // The age is tested before it grows: with steps of 100 ms a car reaches 1500 on the 15th call
    // and is removed on the 16th. Continuing from the iterator erase returns keeps the loop valid.
    if (it->second >= RECENT_CAR_MS) {
      it = m_recentCars.erase(it);
    } else {
      it->second += ms;
      ++it;
    }
  }
  ClearCollisionFlags();
}

// Crashes: the crash type, the launch with its push, lift and spin, the crash-mode step
// with the bounce and the traffic lift-off.
#include <cmath>

#include "game/collision/CCollisionManager.h"
#include "game/physics/CarBodyNeighbours.h"
#include "game/physics/PhysicCar.h"
#include "platform/hub/Game.h"

using namespace CarAttributes;
using strova::core::vector3df;

namespace {

// Launches a crashed car once, then steps it until the crash ends. InitCrash finds the crash point
// and direction; CrashCar then has CrashIntoWall or CrashIntoCar set push, lift and spin, and
// ShapeCrashSpin fits the spin to the side that was hit before it is added as torque. The player's
// wall hits and some car hits go to WallCrash or HeadOnCrash instead. UpdateCrashPhysics moves the
// car afterwards, with UpdateCrashLiftOff setting the height of traffic cars. The collision flags
// and m_lastCollidedCar must still describe the hit when InitCrash runs.
float clampf(float v, float lo, float hi) { return v < lo ? lo : v > hi ? hi : v; }

vector3df unit(vector3df v) {
  if (v.getLength() != 0) v.normalize();
  return v;
}

}  // namespace

void PhysicCar::SetCrashMode(bool on) {
  if (on) {
    m_collisionFlags |= COLLISION_CRASH_MODE;
    return;
  }
  // The type has to go together with the mode: ManageCollisions calls InitCrash while a type is
  // set, and with the mode off that would launch the car again.
  SetCrashType(CRASH_NONE, false);
  m_lastCollidedCar = nullptr;
  m_collisionFlags &= ~COLLISION_CRASH_MODE;
}

void PhysicCar::InitCrash(int) {
  // ManageCollisions calls this repeatedly while a crash type is set; the mode flag, set at the
  // end, limits it to one launch per crash.
  if (m_collisionFlags & COLLISION_CRASH_MODE) return;
  m_crashOnGround = m_crashOnWall = false;
  m_crashFall = m_crashFallSpeed = m_crashFallPeak = 0;
  m_crashFallDown = m_crashFallLocked = m_crashBounce = false;
  ResetTorque(true);
  m_airTimeMs = 0;

  const uint32_t f = m_collisionFlags;
  if (m_crashType >= CRASH_WALL_HIT && m_crashType <= CRASH_SURFACE) {
    const vector3df n = unit(m_wallResult.m_normal);
    m_crashPoint = m_wallResult.m_point - n * 20;
    m_crashDirection.set(-m_wallResult.m_normal.X, 0, -m_wallResult.m_normal.Z);
  } else {
    const vector3df* p = m_collidable.m_contactPoints;
    const bool side = (f & (COLLISION_EDGE_POS | COLLISION_EDGE_NEG)) != 0;
    // Corners come before single edges, because a corner may be flagged as two edges. The front
    // and negative side case also precedes the one testing side, which is therefore left with the
    // positive side only. Single edges take the midpoint of their two contact points.
    if ((f & COLLISION_CORNER_BACK_NEG) || ((f & COLLISION_EDGE_BACK) && (f & COLLISION_EDGE_NEG)))
      m_crashPoint = p[3];
    else if ((f & COLLISION_CORNER_BACK_POS) || ((f & COLLISION_EDGE_BACK) && (f & COLLISION_EDGE_POS)))
      m_crashPoint = p[2];
    else if ((f & COLLISION_CORNER_FRONT_NEG) || ((f & COLLISION_EDGE_FRONT) && (f & COLLISION_EDGE_NEG)))
      m_crashPoint = p[1];
    else if ((f & COLLISION_CORNER_FRONT_POS) || ((f & COLLISION_EDGE_FRONT) && side))
      m_crashPoint = p[0];
    else if (f & COLLISION_EDGE_FRONT)
      m_crashPoint = (p[0] + p[1]) / 2;
    else if (f & COLLISION_EDGE_BACK)
      m_crashPoint = (p[2] + p[3]) / 2;
    else if (f & COLLISION_EDGE_POS)
      m_crashPoint = (p[0] + p[2]) / 2;
    else if (f & COLLISION_EDGE_NEG)
      m_crashPoint = (p[1] + p[3]) / 2;
    else
      m_crashPoint = m_position;
    PhysicCar* other = m_lastCollidedCar ? BodyCarLayer().BodyOf(m_lastCollidedCar) : nullptr;
    if (other)
      m_crashDirection.set(other->m_position.X - m_position.X, 0, other->m_position.Z - m_position.Z);
    else
      m_crashDirection.set(0, 0, 0);
  }
  // Without another car the direction is zero, and unit leaves it so instead of normalising it.
  m_crashDirection = unit(m_crashDirection);
  CrashCar();
  SetCrashMode(true);
}

void PhysicCar::CrashCar() {
  const float t = static_cast<float>(Game::GetTrueDT()) / 1000.0f;
  m_airTimeMs = 0;
  m_crashGroundTimeMs = 0;
  m_speed = clampf(GetCurrentSpeed(false), 0, 250);
  m_crashFallPeak = 0;
  // Lighter cars get the larger figure and so fly higher: a mass of 250 gives 110, 1250 gives 87.5
  // and 2250 gives 65.
  const float mass = 65 + (1 - (clampf(m_attributes[MASS], 250, 2250) - 250) / 2000) * 45;
  vector3df spin(0, 0, 0);
  float sign = 0;
  if (m_crashType >= CRASH_WALL_HIT && m_crashType <= CRASH_SURFACE) {
    if (IsPlayerCar()) {
      const vector3df n = unit(m_wallResult.m_normal);
      const vector3df r(n.Z, n.Y, -n.X);
      WallCrash(std::acos(clampf(unit(GetBackward()).dotProduct(r), -1, 1)));
      return;
    }
    CrashIntoWall(spin, sign, mass, t);
  } else if (m_crashType != CRASH_NONE) {
    if (!CrashIntoCar(spin, mass, t)) return;
  }
  ShapeCrashSpin(spin);
  // ShapeCrashSpin may flip the roll, so the direction chosen by CrashIntoWall is put back here.
  // After a car hit sign is 0 and the shaped value stands.
  if (sign != 0) spin.Z = std::fabs(spin.Z) * sign;
  AddTorque(spin, true);
}

// A race car thrown off a wall: pushed along it, lifted by its speed and lightness, spun
// about the wall's direction.
void PhysicCar::CrashIntoWall(vector3df& spin, float& sign, float mass, float t) {
  const vector3df n = unit(m_wallResult.m_normal);
  const vector3df r(n.Z, n.Y, -n.X);
  const float a = std::acos(clampf(unit(GetBackward()).dotProduct(r), -1, 1));
  const vector3df D = ComputePhysicDisplacementOneSecond(1);
  AddForce(r * (10 * t * D.dotProduct(r)), true, false);
  const float K = m_speed;
  // The angle shares out the spin. Running along the wall at speed 250 gives Y 0.1 and X 0, while
  // hitting it square gives X 0.03 with Y and Z at 0.
  spin.X = std::fabs(std::sin(a)) * (0.01f + 0.02f * K / 250);
  spin.Y = std::fabs(std::cos(a)) * (0.08f + 0.02f * K / 250);
  spin.Z = -static_cast<float>(m_lineSide) * std::fabs(std::cos(a)) * (0.04f + 0.03f * K / 250);
  sign = spin.Z >= 0 ? 1.0f : -1.0f;
  // At speed 125 with a mass figure of 87.5 the lift is 43.75, and a scrape halves it to 21.875.
  float lift = K / 250 * mass;
  if (m_crashType == CRASH_WALL_SCRAPE) {
    lift /= 2;
    const float u1 = RandomFraction();
    const float u2 = RandomFraction();
    spin.Y *= 0.5f * u1;
    spin.X *= 0.5f * u2;
  }
  m_velocity.set(0, lift * GRAVITY, 0);
}

// A car thrown by another car; false when the crash became a head-on animation.
bool PhysicCar::CrashIntoCar(vector3df& spin, float mass, float t) {
  PhysicCar* other = m_lastCollidedCar ? BodyCarLayer().BodyOf(m_lastCollidedCar) : nullptr;
  if (!other) return true;  // no car to be thrown by: a crash of type 0
  const bool traffic = IsTrafficCar();
  const vector3df H = unit(other->GetBackward());
  const vector3df d = traffic ? ComputePhysicDisplacementOneSecond(1) * t : ComputePhysicDisplacement(1);
  const vector3df P = H * (10 * d.dotProduct(H));
  float K = m_speed;
  if (traffic) {
    // A traffic car is thrown with the other car's speed, not its own; spin and lift below follow
    // from it.
    K = clampf(other->GetCurrentSpeed(false), 0, 250);
    m_speed = K;
  }
  spin.set(0.02f + 0.02f * K / 250, 0.0067f + 0.12329999f * K / 250, 0.04f + 0.1f * K / 250);
  if (traffic) {
    spin.X = spin.Z = 0;
    RandomFraction();  // drawn and not used
  }
  m_crashFallPeak = K / 250 * mass;
  float lift = traffic ? m_crashFallPeak / 3 : m_crashFallPeak;
  if (m_crashType == CRASH_CAR && other->m_crashType != 0 && (IsPlayerCar() || other->IsPlayerCar())) {
    HeadOnCrash(other);
    return false;
  }
  if (m_crashType != CRASH_CAR && !traffic && !other->IsTrafficCar()) {
    AddForce(P, true, false);
  } else {
    const float h = clampf(t, 0.025f, 0.075f);
    if (traffic && other->IsPlayerCar() && other->m_crashType == CRASH_CAR) {
      // Longer frames get a smaller factor: h = 0.025 gives V = 25, 0.05 gives 17 and 0.075 gives
      // 9. The minus sign reverses the push along the other car's axis.
      const float V = 34 - ((h - 0.025f) * 16 / 0.05f + 9);
      AddForce(P * -V, true, false);
    } else {
      AddForce(traffic ? P : P * 1.75f, true, false);
    }
    spin.X = spin.Z = 0;
    if (other->m_crashType != 0 || m_crashType == CRASH_CAR) {
      lift = 0;
      m_crashFallPeak = 0;
      // The lock makes UpdateCrashLiftOff hold the height above ground at 0, so a traffic car in
      // this case slides without rising.
      m_crashFallDown = m_crashFallLocked = true;
    }
  }
  m_velocity.set(0, lift * GRAVITY, 0);
  return true;
}

// The spin by where the car was hit; the first matching row applies.
void PhysicCar::ShapeCrashSpin(vector3df& T) {
  const uint32_t f = m_collisionFlags;
  const bool front = (f & COLLISION_EDGE_FRONT) != 0;
  // The back edge is tested first, so the back corner rows further down apply only when that edge
  // is not flagged.
  if (f & COLLISION_EDGE_BACK) {
    if (IsTrafficCar()) {
      T.Z = 0;
    } else {
      T.X *= 2;
      T.Y = 0;
      T.Z = 0;
    }
  } else if ((f & COLLISION_CORNER_FRONT_NEG) || (front && (f & COLLISION_EDGE_NEG))) {
    T.Z *= -0.5f;
  } else if ((f & COLLISION_CORNER_FRONT_POS) || (front && (f & COLLISION_EDGE_POS))) {
    T.X = -T.X;
    T.Y = -T.Y;
    T.Z *= 0.5f;
  } else if (f & COLLISION_CORNER_BACK_NEG) {
    T.X = -T.X;
    T.Y = -T.Y;
    T.Z *= -0.5f;
  } else if (f & COLLISION_CORNER_BACK_POS) {
    T.Z *= 0.5f;
  } else if (front) {
    const float u1 = RandomFraction();
    const float u2 = RandomFraction();
    T.Z *= u2 - 0.5f;
    T.Y *= u1 - 0.5f;
  } else if (f & COLLISION_EDGE_NEG) {
    const float u = RandomFraction();
    T.Z = -T.Z;
    T.X *= u - 0.5f;
    T.Y *= 0.5f;
  } else if (f & COLLISION_EDGE_POS) {
    const float u = RandomFraction();
    T.X *= u - 0.5f;
    T.Y *= -0.5f;
  }
}

void PhysicCar::UpdateCrashPhysics(int ms, bool) {
  SetPhysicsTimeFactor(ms);
  if (m_crashAnim != -1) return;
  m_wallYawRate = 0;
  const bool traffic = IsTrafficCar();
  // The ground flag read here is still the one from the previous step; the collision manager gets
  // to change it further down.
  const bool stop = m_crashOnGround && !IsPlayerCar() && !traffic && Game::GetSlowMotion() == 1;
  PhysicObject::UpdateCrashPhysics(m_crashOnGround, m_crashOnWall, stop);
  if (stop) m_velocity.set(0, 0, 0);

  // Both collision bodies are rebuilt after the move above, so that the manager tests the car
  // where it now stands.
  ComputeCollisionBody();
  m_collidable.ComputeCollisionBody();
  if (CCollisionManager* manager = CCollisionManager::s_pInstance)
    manager->UpdateCrashCollisions(*this, m_wallResult, m_crashOnGround, m_crashOnWall);

  if (m_crashOnGround) {
    // Landing after time in the air throws the car up once per crash, harder after a longer
    // flight, with a floor for short hops. InitCrash clears m_crashBounce for the next crash;
    // later landings, and traffic cars, just lose their downward speed.
    if (m_airTimeMs > 0 && !m_crashBounce && !traffic) {
      const float flight = static_cast<float>(m_airTimeMs) / 1000.0f;
      m_velocity.Y = std::fmax(flight * GRAVITY, 4.903325f) * GRAVITY;
      m_crashBounce = true;
    } else if (m_velocity.Y < 0) {
      m_velocity.Y = 0;
    }
    m_airTimeMs = 0;
    m_crashGroundTimeMs += ms;
  } else {
    m_airTimeMs += ms;
    m_velocity.Y -= traffic ? 3971.6934f : 29.41995f;
  }
  m_velocity.X = m_velocity.Z = 0;

  UpdateGravity(false);
  vector3df horizontal = ComputePhysicDisplacement(1);
  // The flattened copy only serves to choose the wall test; the prediction itself gets the full
  // displacement.
  horizontal.Y = 0;
  if (UseWallCollisionPrediction(horizontal))
    UpdateWallCollisionPostPredition(UpdateWallCollisionPrediction(ComputePhysicDisplacement(1), false),
                                     m_collidable.m_wallPrediction);
  else
    UpdateWallCollision(true);
  UpdateGroundRotation();

  if (m_crashType == CRASH_CAR) UpdateGroundPosition(true, false);
  if (traffic) {
    UpdateGroundPosition(false, true);
    m_velocity.set(0, 0, 0);
    // This comes last because it writes the height from m_groundHeight, replacing whatever height
    // the steps above left.
    UpdateCrashLiftOff(ms);
  }
}

void PhysicCar::UpdateCrashLiftOff(int ms) {
  if (m_crashFallLocked) {
    m_crashFall = 0;
  } else {
    const float change = 135.0f * static_cast<float>(ms) / 1000.0f;
    // With 20 ms steps the speed grows by 2.7 a call and is added whole, so the height goes 2.7,
    // 8.1, 16.2. At the peak the speed is still upward and merely starts to shrink, so the car
    // hangs there until it turns negative.
    m_crashFallSpeed += m_crashFallDown ? -change : change;
    m_crashFall += m_crashFallSpeed;
    if (m_crashFall > m_crashFallPeak) {
      m_crashFall = m_crashFallPeak;
      m_crashFallDown = true;
    }
    if (m_crashFall < 0) m_crashFall = 0;
  }
  SetPhysicPosition(vector3df(m_position.X, m_groundHeight + m_crashFall, m_position.Z));
}

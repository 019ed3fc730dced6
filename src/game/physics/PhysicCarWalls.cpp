// The car against the track's walls: the prediction for cars that move farther than their
// own size in one step, the wall response by the angle of approach, the impact that may
// crash the car or scrape it to a crash, body kicks and damage.
#include <cmath>

#include "game/career/TrophyManager.h"
#include "game/collision/CCollisionManager.h"
#include "game/physics/CarBodyNeighbours.h"
#include "game/physics/PhysicCar.h"
#include "menu/MenuData.h"
#include "platform/hub/DeviceConfig.h"
#include "platform/hub/Game.h"
#include "platform/state/StateStack.h"

using namespace CarAttributes;
using strova::core::aabbox3df;
using strova::core::line3df;
using strova::core::vector3df;

namespace {

const float PI_F = 3.1415927f;
const float HALF_PI = 1.5707964f;

float clampf(float v, float lo, float hi) { return v < lo ? lo : v > hi ? hi : v; }

// A vertical or zero vector has no direction on the ground and comes back as zero, without being
// normalized.
vector3df flatUnit(const vector3df& v) {
  vector3df f(v.X, 0, v.Z);
  if (f.getLength() != 0) f.normalize();
  return f;
}

// Folds an angle into [-pi/2, pi/2] by a half turn.
float fold(float a) {
  // 120 degrees becomes -60: the line stays the same, but which way it points along that line is
  // lost.
  if (a > HALF_PI) return a - PI_F;
  if (a < -HALF_PI) return a + PI_F;
  return a;
}

// |rate x step| stays within limit.
float limitRate(float rate, float limit, float stepSeconds) {
  // A limit of 0.4 over a 0.02 s step allows a rate of 20 either way. A zero step skips the
  // division and leaves the rate unchanged.
  if (stepSeconds <= 0) return rate;
  const float most = limit / stepSeconds;
  return clampf(rate, -most, most);
}

}  // namespace

// True when the moved box no longer overlaps the box at the start, since a wall between the two
// would be missed by testing the end position alone.
bool PhysicCar::UseWallCollisionPrediction(vector3df displacement) {
  m_collidable.ComputeCollisionBody();
  aabbox3df box;
  if (IsPlayerCar()) {
    const CCollidable& c = m_collidable;
    // The player's box is a cube of the smallest extent, so prediction starts sooner and does not
    // depend on heading: extents of 200, 220, 90 and 90 give a half size of 90, and a move of more
    // than 180 along one axis triggers it.
    float half = std::fmin(std::fmin(c.m_extentFront, c.m_extentBack), std::fmin(c.m_extentSidePos, c.m_extentSideNeg));
    const vector3df h(half, half, half);
    box = aabbox3df(c.m_center - h, c.m_center + h);
  } else {
    box = m_collidable.m_box;
  }
  const aabbox3df moved(box.MinEdge + displacement, box.MaxEdge + displacement);
  return !moved.intersectsWithBox(box);
}

// Casts one ray from each corner along the displacement and keeps the hit with the longest push.
// That result goes to m_wallPrediction and its corner is marked in m_collisionFlags; without a hit
// both stay untouched.
bool PhysicCar::UpdateWallCollisionPrediction(vector3df displacement, bool localDisplacement) {
  const CCollidable& c = m_collidable;
  const float theta = c.m_rotation.Y + c.m_rotationOffset.Y;
  const float cs = std::cos(theta), sn = std::sin(theta);
  // Turns a vector from the car's axes to the world's about the vertical: at 90 degrees, (0, 0, 1)
  // becomes (1, 0, 0).
  auto turn = [cs, sn](const vector3df& v) { return vector3df(v.X * cs + v.Z * sn, v.Y, -v.X * sn + v.Z * cs); };
  if (localDisplacement) displacement = turn(displacement);
  const float h = c.m_extentUp / 2;
  // The corner order must match cornerBits below, as one index picks from both. The side-positive
  // extent is laid off along negative X.
  const vector3df starts[4] = {
      vector3df(-c.m_extentSidePos, h, c.m_extentFront), vector3df(c.m_extentSideNeg, h, c.m_extentFront),
      vector3df(c.m_extentSideNeg, h, -c.m_extentBack), vector3df(-c.m_extentSidePos, h, -c.m_extentBack)};
  static const uint32_t cornerBits[4] = {COLLISION_CORNER_FRONT_NEG, COLLISION_CORNER_FRONT_POS,
                                         COLLISION_CORNER_BACK_POS, COLLISION_CORNER_BACK_NEG};
  CCollisionManager* manager = CCollisionManager::s_pInstance;
  int best = -1;
  // Starting below zero lets a hit with a zero push count too.
  float longest = -1;
  for (int i = 0; i < 4; ++i) {
    const vector3df start = turn(starts[i]) + c.m_center;
    m_predictionRays[i].setLine(start, start + displacement);
    CCollisionResult result = CCollisionResult();
    if (!manager || !manager->TestWallRay(m_predictionRays[i], result, false)) continue;
    const float length = result.m_push.getLengthSQ();
    if (length > longest) {
      longest = length;
      best = i;
      m_collidable.m_wallPrediction = result;
    }
  }
  if (best < 0) return false;
  m_collisionFlags |= cornerBits[best];
  return true;
}

// With a predicted hit, the car is first moved by the push and then given the normal wall test.
// That test is told not to note the impact, because it is noted here and would otherwise count
// twice.
void PhysicCar::UpdateWallCollisionPostPredition(bool hit, CCollisionResult result) {
  if (!hit) {
    UpdateWallCollision(true);
    return;
  }
  const vector3df n = flatUnit(result.m_normal);
  const vector3df B = GetBackward();
  const vector3df d = ComputePhysicDisplacement(1);
  // Positive when the car moves against the normal. Taken before UpdateWallCollision, which may
  // cut the velocity.
  const float impact = -(d.X * n.X + d.Z * n.Z);
  const float a = std::acos(clampf(B.X * n.X + B.Z * n.Z, -1, 1));
  m_collidable.m_center += result.m_push;
  m_collidable.m_dirtyFlags |= CCollidable::DIRTY_POSITION;
  m_position += result.m_push;
  UpdateWallCollision(false);
  NoteWallImpact(impact, PI_F - a);
}

// Runs the timers, tests the body against the walls, and on contact slows and turns the car. Any
// yaw left from the previous step is cleared first, since WallAngleResponse adds to m_wallYawRate.
void PhysicCar::UpdateWallCollision(bool noteImpact) {
  m_wallScrapeMs += m_stepMs;
  m_wallContactMs += m_stepMs;
  m_wallRecoverMs -= m_stepMs;
  // More than 600 ms since the last wall response counts as being clear of the wall and refills
  // the recovery time.
  if (m_wallScrapeMs > 600) m_wallRecoverMs = 2000;
  m_wallYawRate = 0;
  CCollisionManager* manager = CCollisionManager::s_pInstance;
  if (!manager || !manager->TestWallHybrid(m_collidable, m_wallResult, true)) {
    m_wallContactMs = 0;
    m_wallYawRate = 0;
    m_collisionFlags &= ~COLLISION_WALL;
    return;
  }
  const vector3df n = flatUnit(m_wallResult.m_normal);
  const vector3df B = GetBackward();
  const vector3df d = ComputePhysicDisplacement(1);
  m_wallImpactSpeed = -(d.X * n.X + d.Z * n.Z);
  // The position follows the collidable's centre, so the two agree after the wall test.
  m_position = m_collidable.m_center;

  const float dot = B.X * n.X + B.Z * n.Z;
  const float cross = B.X * n.Z - B.Z * n.X;
  // a1 is the angle to the wall's line and a2 the angle to its normal, both folded, so their sizes
  // add up to 90 degrees. With B 30 degrees off the normal on the positive side, a1 is -60 and a2
  // is 30.
  const float a1 = fold(std::atan2(-dot, cross));
  const float a2 = fold(std::atan2(cross, dot));
  const float a3 = std::acos(clampf(dot, -1, 1));
  // Opposite signs are the usual case. A normal with no horizontal part makes both angles zero, so
  // the response is skipped.
  if ((a1 >= 0) != (a2 >= 0)) {
    const float k = WallAngleResponse(a1, a2, a3);
    // A drifting player keeps the slowdown but is not turned by the wall.
    if ((m_flags & FLAG_DRIFT) && m_controlType == CONTROL_PLAYER) m_wallYawRate = 0;
    if (m_wallRecoverMs < 0) m_wallRecoverMs = 0;
    m_wallScrapeMs = 0;
    // A share of 0.6 leaves 40 percent of the speed. The floor at 0 keeps a long step from
    // reversing the velocity.
    if (!IsInvincibleVSOtherCar(nullptr)) m_localVelocity *= std::fmax(1 - k, 0.0f);
    if (noteImpact) NoteWallImpact(m_wallImpactSpeed, PI_F - a3);
  }
  // Saved before the second test below, which writes to m_wallResult again.
  m_previousWallResult = m_wallResult;
  m_collisionFlags |= COLLISION_WALL;
  if (std::fabs(m_wallYawRate) > 0.001f) {
    AddTorque(0, m_wallYawRate, 0, false);
    if (manager->TestWallHybrid(m_collidable, m_wallResult, true)) m_position = m_collidable.m_center;
  }
}

// The yaw that turns the car along the wall and the share of its speed the wall takes,
// by the angle of approach: backing in, glancing, steep, or within 15 degrees of head-on.
float PhysicCar::WallAngleResponse(float a1, float a2, float a3) {
  // NoteWallImpact and SetCarDamage read this bit, so the angle response has to come before them.
  if (a3 > HALF_PI || (m_collisionFlags & (COLLISION_CORNER_BACK_POS | COLLISION_CORNER_BACK_NEG)))
    m_collisionFlags |= COLLISION_EDGE_BACK;
  // Above 200 a faster car is not turned any harder.
  const float S = std::fmin(GetCurrentSpeed(false), 200.0f);
  const float ms = static_cast<float>(m_stepMs);
  if ((m_collisionFlags & COLLISION_EDGE_BACK) && m_gear == 0) {
    m_wallYawRate += -(a3 - HALF_PI) * S * 0.0001f * ms;
    return 0.15f * m_stepSeconds;
  }
  // Less than 45 degrees from the wall's line. At 30 degrees, speed 200 and a 16 ms step, the rate
  // is about 6.7, under the limit of 26.2 that keeps one step from turning more than 80 percent of
  // the angle.
  if (std::fabs(a1) < std::fabs(a2)) {
    m_wallYawRate += -a1 * S * 0.004f * ms;
    m_wallYawRate = limitRate(m_wallYawRate, 0.8f * std::fabs(a1), m_stepSeconds);
    return 0.55f * m_stepSeconds;
  }
  // Up to 75 degrees from the wall's line. The turning gain is a fiftieth of the glancing one.
  if (std::fabs(a1) < 1.3089970f) {
    m_wallYawRate += -a1 * S * 8e-05f * ms;
    m_wallYawRate = limitRate(m_wallYawRate, std::fabs(a1), m_stepSeconds);
    return 0.35f * m_stepSeconds;
  }
  m_wallYawRate += -a2 * S * 8e-05f * ms;
  m_wallYawRate = limitRate(m_wallYawRate, std::fabs(a2), m_stepSeconds);
  // Unlike the other shares, this is not scaled by the step length, so a near head-on contact
  // takes 60 percent of the speed at once.
  return 0.6f;
}

// Turns one contact into its effects: a possible crash, the end of a drift, body kicks, camera
// shake and damage. SetCarDamage reads m_impactStrength, so that is stored first.
void PhysicCar::NoteWallImpact(float impactSpeed, float angle) {
  const float* A = m_attributes;
  m_impactStrength = impactSpeed * 0.1f;
  const float normalSpeed = impactSpeed * std::cos(angle);
  const float scale = A[WALL_CRASH_SCALE] * DeviceConfig::s_crashAmplitudeModifier;
  const bool player = IsPlayerCar();
  // Contacts marked as back ones cannot cause the wall-hit crash, though they still add to the
  // scrape total below.
  if (!(m_collisionFlags & COLLISION_EDGE_BACK)) {
    bool hard;
    if (player) {
      // A recent impact from a flagged rival lowers the player's threshold from 145 to 137 before
      // scaling.
      const bool rival = m_msSinceCarImpact < 1200 && BodyCarLayer().RivalHitFlagged(this);
      hard = normalSpeed > (rival ? 137.0f : 145.0f) * scale;
    } else if (m_msSinceCollision < 1200) {
      // Shortly after a collision the other cars are judged on the full impact speed, without the
      // cosine.
      hard = impactSpeed > 125.0f * scale;
    } else {
      hard = normalSpeed > 135.0f * scale;
    }
    if (hard) SetCrashType(CRASH_WALL_HIT, true);
  }
  if ((m_flags & FLAG_DRIFT) && m_controlType == CONTROL_PLAYER && m_wallContactMs >= m_driftWallMs)
    m_driftEnding = true;

  const float ms = static_cast<float>(m_stepMs);
  // The clamp makes even a light touch count: a 16 ms step adds between 35.2 and 48. With a crash
  // scale of 1 the player reaches 9000 after roughly 3 to 4.1 seconds of noted contact, other cars
  // reach 550 after about a quarter of a second or less.
  m_accumulatedImpact += clampf(normalSpeed, 2.2f * ms, 3 * ms);
  if (m_accumulatedImpact > (player ? 9000.0f * A[WALL_CRASH_SCALE] : 550.0f)) SetCrashType(CRASH_WALL_SCRAPE, true);

  // The kick grows with speed up to 100, reached at 15; a speed of 7.5 gives 50.
  const float g = std::fmin(std::fabs(normalSpeed) / 15, 1.0f) * 100;
  const int c = m_collidable.GetClosestContactPoint(m_wallResult.m_point);
  Camera* camera = player ? Game::GetCamera() : nullptr;
  CarCameraShakes& shakes = BodyCameraShakes();
  // Below 45 degrees the kick sets contact points 0 and 1 against 2 and 3; otherwise it sets one
  // side against the other. In each case the four speeds sum to zero.
  if (angle < 0.7853982f) {
    if (c < 2)
      AddOffsetSpeeds(g, g, -g, -g);
    else
      AddOffsetSpeeds(-g, -g, g, g);
    if (camera) shakes.AddVerticalShake(camera, g);
  } else if (c == 1 || c == 3) {
    AddOffsetSpeeds(-g, g, -g, g);
    if (camera) shakes.AddSideShake(camera, -g * shakes.SideShakeFactor(camera));
  } else {
    AddOffsetSpeeds(g, -g, g, -g);
    if (camera) shakes.AddSideShake(camera, g * shakes.SideShakeFactor(camera));
  }
  if (DeviceConfig::s_useCarMorphMesh && (m_carFeatures & FEATURE_MORPH_DAMAGE)) SetCarDamage();
  if (player && Game::s_pInstance) Game::GetTrophyMgr()->m_hitWall = true;
  m_collisionFlags |= COLLISION_TESTED;
}

void PhysicCar::SetCarDamage() {
  if (!DeviceConfig::s_useCarMorphMesh || !(m_carFeatures & FEATURE_MORPH_DAMAGE)) return;
  if (Game::s_pInstance && GetMenuData(Game::GetStateStack()->m_currentMenu).racePhase == 1) return;
  const uint32_t f = m_collisionFlags;
  const bool side = (f & (COLLISION_EDGE_POS | COLLISION_EDGE_NEG)) != 0;
  int zone;
  // Corners, or an edge together with a side, are looked at before plain edges, and front before
  // back within each pair. With none of these bits set, no damage is recorded.
  if ((f & (COLLISION_CORNER_FRONT_NEG | COLLISION_CORNER_FRONT_POS)) || ((f & COLLISION_EDGE_FRONT) && side))
    zone = 0;
  else if ((f & (COLLISION_CORNER_BACK_POS | COLLISION_CORNER_BACK_NEG)) || ((f & COLLISION_EDGE_BACK) && side))
    zone = 1;
  else if (f & COLLISION_EDGE_FRONT)
    zone = 0;
  else if (f & COLLISION_EDGE_BACK)
    zone = 1;
  else
    return;
  // m_impactStrength is a tenth of the impact speed, so an impact of 600 gives 60 / 150 = 0.4 and
  // 1500 or more gives full weight.
  const float weight = std::fmin(std::fabs(m_impactStrength) / 150, 1.0f);
  // Damage only grows here: a hit worth 0.4 leaves a zone at 0.6 unchanged.
  if (weight > m_damage[zone]) UpdateDamageWeight(zone, weight);
}

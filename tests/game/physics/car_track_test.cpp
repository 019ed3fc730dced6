// The sample car on the sample track, end to end in the shipped library: the track's
// collision scene file ("sampleCol.bdae", as the sample data folder holds it) and its level
// scene are built by the engine device's asset loading, the collision store is made from
// them, and the car drives a minute of game time around the loop, pressed against the
// outer wall, then runs head-on into the gate wall at 200 km/h and crashes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "CarPhysicsFixture.h"
#include "IDevice.h"
#include "collada/database/CColladaDatabase.h"
#include "collada/nodes/CRootSceneNode.h"
#include "game/world/NavLineManager.h"
#include "platform/hub/Game.h"
#include "support/game/SampleTrackScene.h"

using strova::core::vector3df;

namespace {

struct CarTrackTest : kestrtest::CarPhysicsTest {
  kestrtest::SampleTrackGeometry track;
  strova::scene::ISceneNode* level = nullptr;

  void SetUp() override {
    CarPhysicsTest::SetUp();
    NavLineManager::ManageInstance(true);  // no lines: every floor names line 0
    folder.write("sampleCol.bdae", kestrtest::sampleCollisionSceneBytes(track));
    folder.write("sample_lines.bdae", kestrtest::sampleLevelSceneBytes(track));
    strova::scene::ISceneNode* root = build("sampleCol.bdae");
    level = build("sample_lines.bdae");
    ASSERT_NE(root, nullptr);
    ASSERT_NE(level, nullptr);
    delete CCollisionManager::s_pInstance;
    CCollisionManager::s_pInstance = new CCollisionManager(root, level);
  }
  void TearDown() override {
    delete CCollisionManager::s_pInstance;
    CCollisionManager::s_pInstance = nullptr;
    if (level) level->drop();
    CarPhysicsTest::TearDown();
  }
  strova::scene::ISceneNode* build(const char* file) {
    strova::collada::CColladaDatabase db(file);
    if (!db.getResFile()) return nullptr;
    return db.constructScene(GetGameDevice()->getVideoDriver());
  }
  // The nearest centre point, and the car's signed distance from the centre line towards
  // the side vector of the road there.
  size_t nearest(const vector3df& p) const {
    size_t best = 0;
    for (size_t i = 1; i < track.centre().size(); ++i)
      if (p.getDistanceFromSQ(track.centre()[i]) < p.getDistanceFromSQ(track.centre()[best])) best = i;
    return best;
  }
  vector3df side(size_t i) const {
    const auto& c = track.centre();
    const vector3df next = c[(i + 1) % c.size()], prev = c[(i + c.size() - 1) % c.size()];
    vector3df d(next.X - prev.X, 0, next.Z - prev.Z);
    d.normalize();
    return vector3df(d.Z, 0, -d.X);
  }
  float lateral(const vector3df& p) const {
    const size_t i = nearest(p);
    vector3df d = p - track.centre()[i];
    d.Y = 0;
    return d.dotProduct(side(i));
  }
  // Steers towards a point two centre points ahead, offset by lane towards the side.
  static void steerTowards(PhysicCar* car, const vector3df& target) {
    vector3df to = target - car->m_position;
    to.Y = 0;
    const vector3df f = car->GetLocalToWorldVec(vector3df(0, 0, 1));
    const float angle = std::atan2(f.Z * to.X - f.X * to.Z, f.X * to.X + f.Z * to.Z);
    car->SetSteeringAngle(std::fmax(-0.5f, std::fmin(0.5f, angle)));
  }
  static void frame(PhysicCar* car, int ms) {
    car->m_previousPosition = car->m_position;
    car->m_msSinceCollision += ms;  // the race car counts it
    if (car->m_collisionFlags & PhysicCar::COLLISION_CRASH_MODE)
      car->UpdateCrashPhysics(ms, false);
    else
      car->UpdatePhysics(ms, car->m_isPlayer);
    car->ManageCollisions(ms);
  }
};

}  // namespace

TEST_F(CarTrackTest, AMinuteOnTheLoopStaysOnTheFloorAndInsideTheOuterWall) {
  PhysicCar* car = make(CONTROL_PLAYER, true);
  const auto& c = track.centre();
  vector3df heading = c[2] - c[1];
  place(car, c[1] + vector3df(0, 20, 0), std::atan2(heading.X, heading.Z));
  const float outer = track.width() / 2 + 400;  // the outer wall's offset
  const float sign = 1;
  int scrapes = 0, gear = 1;
  float worst = 0, widest = 0, vertical = 0;
  std::vector<bool> visited(c.size(), false);
  for (int t = 0, n = 0; t < 60000; ++n) {
    const int ms = n % 3 == 0 ? 16 : n % 3 == 1 ? 33 : 40;
    t += ms;
    const size_t i = nearest(car->m_position);
    visited[i] = true;
    // Aim at the next point, beyond the outer wall: the car rides along it.
    steerTowards(car, c[(i + 1) % c.size()] + side((i + 1) % c.size()) * (sign * (outer + 1000)));
    pedals(car, car->GetCurrentSpeed(false) > 90 ? 20 : 100, 0);
    if (car->m_rpm > 6400 && gear < 4 && car->m_shiftTimer == 0) {
      car->m_shiftTimer = 280;
      ++gear;
    }
    frame(car, ms);
    // The body's height against the floor found under its four wheels.
    worst = std::fmin(worst, car->m_position.Y - car->m_floorHeight);
    widest = std::fmax(widest, sign * lateral(car->m_position));
    // Held by the floor, the car frame's vertical speed is the floor's (it stands still).
    if (!car->IsAirborne()) vertical = std::fmax(vertical, std::fabs(car->m_localVelocity.Y));
    if (car->m_collisionFlags & PhysicCar::COLLISION_WALL) ++scrapes;
    ASSERT_FALSE(car->m_collisionFlags & PhysicCar::COLLISION_CRASH_MODE) << "t " << t;
  }
  EXPECT_EQ(std::count(visited.begin(), visited.end(), true), static_cast<long>(c.size()));  // round the loop
  EXPECT_GE(worst, -1.0f);
  EXPECT_GT(scrapes, 100);
  EXPECT_LT(widest, outer);  // the centre never beyond the wall
  EXPECT_GT(widest, outer - 200);
  EXPECT_LT(vertical, 0.01f);
}

TEST_F(CarTrackTest, AHeadOnHitOnTheGateAt200CrashesTheCar) {
  CCollisionManager::s_pInstance->SetDynamicWallCollisionState("collisionwall_GATE", true);
  PhysicCar* car = make(CONTROL_AI);
  const auto& c = track.centre();
  // Against the road's direction at point 0 (the gate faces that way), 1000 units before it.
  vector3df dir = c[31] - c[1];
  dir.Y = 0;
  dir.normalize();
  place(car, c[0] - dir * 1000 + vector3df(0, 20, 0), std::atan2(dir.X, dir.Z));
  car->m_localVelocity.set(0, 0, 200 / 3.6f);
  car->m_speed = 200;
  car->m_gear = 6;
  car->SetSteeringAngle(0);
  pedals(car, 100, 0);
  int crashedAt = -1;
  for (int n = 0; n < 60 && crashedAt < 0; ++n) {
    frame(car, 33);
    if (car->m_collisionFlags & PhysicCar::COLLISION_CRASH_MODE) crashedAt = n;
  }
  ASSERT_GE(crashedAt, 0);
  EXPECT_EQ(car->m_crashType, CRASH_WALL_HIT);
  // The body never went through the gate.
  EXPECT_LT((car->m_position - c[0]).dotProduct(dir), 0);
  car->m_crashTimer = 3000;  // the AI car's crash time, set by its race car
  int ms = 0;
  while ((car->m_collisionFlags & PhysicCar::COLLISION_CRASH_MODE) && ms < 5000) {
    frame(car, 33);
    ms += 33;
  }
  EXPECT_FALSE(car->m_collisionFlags & PhysicCar::COLLISION_CRASH_MODE);
  EXPECT_TRUE(car->m_prevCollisionFlags & PhysicCar::COLLISION_CRASH_ENDED);
  EXPECT_EQ(car->m_crashType, 0);
  EXPECT_NEAR(ms, 3000, 40);
}

TEST_F(CarTrackTest, AFlightOffTheRampEndsInALanding) {
  CCollisionManager::s_pInstance->SetDynamicFloorCollisionState("CollisionFloor_ramp", true);
  PhysicCar* car = make(CONTROL_AI);
  const auto& c = track.centre();
  vector3df dir = c[5] - c[4];
  dir.Y = 0;
  dir.normalize();
  place(car, c[4] - dir * 600 + vector3df(0, 20, 0), std::atan2(dir.X, dir.Z));
  car->m_localVelocity.set(0, 0, 150 / 3.6f);
  car->m_speed = 150;
  car->m_gear = 5;
  pedals(car, 100, 0);
  float highest = 0, fall = 0;
  int airborneFrames = 0, landedAt = -1;
  for (int n = 0; n < 200 && landedAt < 0; ++n) {
    car->SetSteeringAngle(0);
    frame(car, 16);
    highest = std::fmax(highest, car->m_position.Y);
    if (car->IsAirborne()) ++airborneFrames;
    fall = std::fmin(fall, car->m_localVelocity.Y);
    if (airborneFrames && (car->m_flags & PhysicCar::FLAG_LANDED)) landedAt = n;
    ASSERT_GE(car->m_position.Y - car->m_floorHeight, -1.0f) << n;
  }
  EXPECT_GT(highest, 100);      // up the ramp
  EXPECT_GT(airborneFrames, 5);  // off its end
  ASSERT_GE(landedAt, 0);
  EXPECT_EQ(car->m_lastAirTimeMs, 16 * airborneFrames);
  EXPECT_FALSE(car->IsAirborne());
  // Gravity builds a fall speed in the air only (at least a g for the flight's first
  // frames), and the floor takes it away again on landing.
  EXPECT_LT(fall, -9.8f * 0.016f * 5);
  frame(car, 16);
  EXPECT_EQ(car->m_localVelocity.Y, 0.0f);
}

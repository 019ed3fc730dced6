// The crashed car's step: its floor test with the body's full rotation (turned about z,
// then x, then y: glm's Y-X-Z Euler matrix), the one bounce after a flight, and the
// traffic car's lift-off.
#include <gtest/gtest.h>

#define GLM_ENABLE_EXPERIMENTAL
#include <glm/glm.hpp>
#include <glm/gtx/euler_angles.hpp>

#include <cmath>

#include "CarPhysicsFixture.h"
#include "platform/hub/Game.h"

using strova::core::vector3df;

namespace {

struct TrafficBody : PhysicCar {
  TrafficBody() : PhysicCar(0, CONTROL_AI, CARTYPE_RACE, nullptr, -1) {}
  bool IsTrafficCar() const override { return true; }
};

// A small floor square around (x, z) at height y.
kestrtest::SCollisionBuffer patch(float x, float z, float y) {
  kestrtest::SCollisionBuffer b;
  const float h = 6;
  b.Positions = {x - h, y, z - h, x + h, y, z - h, x + h, y, z + h, x - h, y, z + h};
  b.Indices = {0, 1, 2, 0, 2, 3};
  return b;
}

struct CarCrashStepTest : kestrtest::CarPhysicsTest {};

}  // namespace

TEST_F(CarCrashStepTest, TheCrashFloorTestTurnsAboutZThenXThenY) {
  const vector3df angles(0.4f, 1.1f, 0.3f), at(100, 50, -80);
  // Where glm puts the lower end of corner 0's segment, and where the reverse order would.
  PhysicCar* probe = make(CONTROL_AI);
  const CCollidable& c = probe->m_collidable;
  const glm::vec4 corner(-c.m_wheelSidePos, -10, c.m_wheelFront, 1);
  const glm::vec4 yxz = glm::eulerAngleYXZ(angles.Y, angles.X, angles.Z) * corner;
  const glm::vec4 zxy = glm::eulerAngleZ(angles.Z) * glm::eulerAngleX(angles.X) * glm::eulerAngleY(angles.Y) * corner;
  ASSERT_GT(glm::length(glm::vec2(yxz.x - zxy.x, yxz.z - zxy.z)), 20);
  const struct {
    glm::vec4 floorAt;
    bool found;
  } cases[] = {{yxz, true}, {zxy, false}};
  for (const auto& k : cases) {
    buildTrack({patch(at.X + k.floorAt.x, at.Z + k.floorAt.z, at.Y + k.floorAt.y + 5)}, {});
    PhysicCar* car = make(CONTROL_AI);
    car->m_position = at;
    car->m_rotation = angles;
    car->m_collidable.m_center = at;
    car->m_collidable.m_rotation = angles;
    car->m_collidable.m_dirtyFlags = 0xffff;
    car->m_collidable.ComputeCollisionBody();
    for (int i = 0; i < 4; ++i) {
      car->m_collidable.m_floorGroups[i] = 7;
      car->m_collidable.m_floorNavLines[i] = 3;
    }
    EXPECT_EQ(CCollisionManager::s_pInstance->TestFloorWithRot(*car), k.found);
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(car->m_collidable.m_floorGroups[i], 0);
      EXPECT_EQ(car->m_collidable.m_floorNavLines[i], 0);
      EXPECT_EQ(car->m_collidable.m_floorColors[i], vector3df(0, 0, 0));
    }
  }
}

TEST_F(CarCrashStepTest, ACrashedCarBouncesOnceAfterAFlight) {
  PhysicCar* car = make(CONTROL_AI);
  place(car, vector3df(0, 0, 0), 0);
  car->SetCrashMode(true);
  car->m_crashOnGround = false;
  car->m_velocity.set(0, 0, 0);
  // In the air the vertical speed falls by 29.41995 a step and the flight time grows.
  car->SetPhysicPosition(vector3df(0, 400, 0));
  car->m_crashOnGround = false;
  car->m_airTimeMs = 0;
  Game::SetSlowMotion(2);  // keeps the ground stop out of the way
  car->UpdateCrashPhysics(33, false);
  ASSERT_FALSE(car->m_crashOnGround);
  EXPECT_EQ(car->m_airTimeMs, 33);
  EXPECT_FLOAT_EQ(car->m_velocity.Y, -29.41995f);
  // Back on the floor after 600 ms of flight: one bounce of max (0.6 g, g / 2) x g.
  car->m_airTimeMs = 600;
  car->SetPhysicPosition(vector3df(0, 0, 0));
  car->m_crashOnGround = true;
  car->UpdateCrashPhysics(33, false);
  ASSERT_TRUE(car->m_crashOnGround);
  EXPECT_NEAR(car->m_velocity.Y, std::fmax(0.6f * 9.80665f, 4.903325f) * 9.80665f, 1e-3);
  EXPECT_EQ(car->m_airTimeMs, 0);
  car->m_airTimeMs = 600;
  car->m_velocity.Y = -5;
  car->SetPhysicPosition(vector3df(0, 0, 0));
  car->UpdateCrashPhysics(33, false);
  EXPECT_EQ(car->m_velocity.Y, 0);  // no second bounce: the fall just stops
  Game::SetSlowMotion(1);
}

TEST_F(CarCrashStepTest, ATrafficCarLiftsOffToItsPeakAndComesDown) {
  TrafficBody car;
  car.PhysicSetup(vector3df(0, 0, 0), vector3df(0, 0, 0), false, true);
  car.UpdateGroundPosition(true, false);
  car.SetCrashMode(true);
  car.m_crashFallPeak = 30;
  float highest = 0;
  int steps = 0;
  bool cameDown = false;
  for (; steps < 200; ++steps) {
    car.UpdateCrashPhysics(33, false);
    highest = std::fmax(highest, car.m_crashFall);
    EXPECT_NEAR(car.m_position.Y, car.m_groundHeight + car.m_crashFall, 1e-3);
    if (car.m_crashFallDown && car.m_crashFall == 0) {
      cameDown = true;
      break;
    }
  }
  EXPECT_FLOAT_EQ(highest, 30);
  EXPECT_TRUE(cameDown);
  // Locked: it stays on the ground.
  car.m_crashFallLocked = true;
  car.m_crashFall = 12;
  car.UpdateCrashPhysics(33, false);
  EXPECT_EQ(car.m_crashFall, 0);
  EXPECT_EQ(car.m_velocity, vector3df(0, 0, 0));
}

// The crash floor test stops at the first ray that finds a floor, and a ray asked for no
// height stops at the first section: both must answer as every ray cast in full would.
TEST_F(CarCrashStepTest, TheCrashFloorTestAnswersAsEveryRayCastInFull) {
  std::vector<kestrtest::SCollisionBuffer> floor;
  for (int i = 0; i < 24; ++i) {
    const float x = -120 + 37.0f * (i % 7), z = -90 + 41.0f * (i / 7), y = 8.0f * (i % 5) - 12;
    floor.push_back(patch(x, z, y));
    if (i % 2) floor.push_back(patch(x + 4, z + 3, y + 6));  // a second floor over part of it
  }
  buildTrack(floor, {});
  CCollisionManager& manager = *CCollisionManager::s_pInstance;
  PhysicCar* car = make(CONTROL_AI);
  const CCollidable& c = car->m_collidable;
  int found = 0, missed = 0, several = 0;
  for (int k = 0; k < 400; ++k) {
    const vector3df at(-150 + 0.77f * k, 30.0f * std::sin(0.13f * k), -110 + 0.53f * k);
    const vector3df angles(0.9f * std::sin(0.31f * k), 0.07f * k, 0.8f * std::cos(0.17f * k));
    car->m_position = at;
    car->m_rotation = angles;
    const glm::mat4 turn = glm::eulerAngleYXZ(angles.Y, angles.X, angles.Z);
    auto world = [&](float x, float y, float z) {
      const glm::vec4 p = turn * glm::vec4(x, y, z, 1);
      return vector3df(p.x + at.X, p.y + at.Y, p.z + at.Z);
    };
    const float top = (c.m_box.MaxEdge.Y - c.m_box.MinEdge.Y) / 4;
    const float xs[4] = {-c.m_wheelSidePos, c.m_wheelSideNeg, c.m_wheelSideNeg, -c.m_wheelSidePos};
    const float zs[4] = {c.m_wheelFront, c.m_wheelFront, -c.m_wheelBack, -c.m_wheelBack};
    std::vector<strova::core::line3df> rays;
    for (int i = 0; i < 4; ++i) rays.emplace_back(world(xs[i], top, zs[i]), world(xs[i], -10, zs[i]));
    rays.emplace_back(world(xs[0], 0, zs[0]), world(xs[2], 0, zs[2]));
    rays.emplace_back(world(xs[1], 0, zs[1]), world(xs[3], 0, zs[3]));
    bool any = false;
    for (strova::core::line3df& ray : rays) {
      TriangleSection all[CCollisionManager::MAX_FLOOR_SECTIONS];
      int count = 0;
      manager.GetFloorCollisionTriangles(all, CCollisionManager::MAX_FLOOR_SECTIONS, count, ray, nullptr);
      vector3df scratch;
      EXPECT_EQ(manager.TestFloorRay(ray, scratch, false, nullptr, false), count > 0) << k;
      any = any || count > 0;
      several += count > 1;
    }
    EXPECT_EQ(manager.TestFloorWithRot(*car), any) << k;
    ++(any ? found : missed);
  }
  // Both answers occur, and some rays meet more than one section.
  EXPECT_GT(found, 20);
  EXPECT_GT(missed, 20);
  EXPECT_GT(several, 0);
}

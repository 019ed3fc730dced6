// Car-to-car dispatch helpers, the multi-hit rule and the network car state of remote
// cars.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "CarTestFixture.h"
#include "game/car/CarPairs.h"
#include "net/game/NetCarStruct.h"

namespace {

using cartest::CarTest;
using strova::core::vector3df;

const float PI_F = 3.14159265f;

void fill(NetCarStruct& s, vector3df p, vector3df v, float yaw, float yawRate) {
  s.m_position[0].SetValue(p.X), s.m_position[1].SetValue(p.Y), s.m_position[2].SetValue(p.Z);
  s.m_velocity[0].SetValue(v.X), s.m_velocity[1].SetValue(v.Y), s.m_velocity[2].SetValue(v.Z);
  s.m_yaw.SetValue(yaw);
  s.m_yawRate.SetValue(yawRate);
}

struct CarNetTest : CarTest {
  RaceCar* remote(vector3df at) {
    RaceCar* car = race(1, CONTROL_REMOTE_HUMAN);
    car->m_position = at;
    car->m_netCorrectionMs = -1;
    return car;
  }
};

TEST_F(CarNetTest, ANearStateBlendsAFarOneSnaps) {
  struct Row {
    float distance;
    int timer;
  } rows[] = {{1999, 500}, {2001, 1000}};
  for (const Row& row : rows) {
    RaceCar* car = remote(vector3df(100, 0, 100));
    NetCarStruct s;
    fill(s, vector3df(100 + row.distance, 0, 100), vector3df(5, 0, 0), 0.5f, 0.2f);
    car->HandleCarState(s);
    EXPECT_EQ(car->m_netCorrectionMs, row.timer) << row.distance;
    EXPECT_EQ(car->m_velocity, vector3df(5, 0, 0));
    EXPECT_EQ(car->m_yawRate, 0.2f);
    EXPECT_EQ(car->m_lastNetX, 100 + row.distance);
    if (row.timer == 500) {
      EXPECT_NEAR(car->m_netPositionDelta.X, row.distance * 0.002f, 1e-4f);
      EXPECT_NEAR(car->m_netYawDelta, 0.5f / 500.0f, 1e-7f);
    } else {
      EXPECT_EQ(car->m_netPosition, vector3df(100 + row.distance, 0, 100));
      EXPECT_EQ(car->m_netYaw, 0.5f);
    }
  }
}

TEST_F(CarNetTest, TheYawBlendsTheShortWay) {
  RaceCar* car = remote(vector3df(10, 0, 10));
  NetCarStruct s;
  fill(s, vector3df(20, 0, 10), vector3df(1, 0, 0), 1.5f * PI_F, 0);
  car->HandleCarState(s);
  EXPECT_NEAR(car->m_netYawDelta, -PI_F / 1000.0f, 1e-6f);
}

TEST_F(CarNetTest, AServersMessageStateBlendsOverHalfASecondTheShortWayAndKeepsItsValues) {
  RaceCar* car = remote(vector3df(100, 0, 100));
  const float position[3] = {150, 10, 100};
  const int32_t values[3] = {7, -8, 9};
  car->HandleCarStateMessage(position, values, 1.5f * PI_F, 42);
  EXPECT_EQ(car->m_netCorrectionMs, 500);
  EXPECT_NEAR(car->m_netPositionDelta.X, 0.1f, 1e-6f);
  EXPECT_NEAR(car->m_netPositionDelta.Y, 0.02f, 1e-6f);
  EXPECT_EQ(car->m_netPositionDelta.Z, 0.0f);
  EXPECT_NEAR(car->m_netYawDelta, -PI_F / 1000.0f, 1e-6f);
  EXPECT_EQ(std::vector<int32_t>(car->m_netStateValues, car->m_netStateValues + 3), (std::vector<int32_t>{7, -8, 9}));
  EXPECT_EQ(car->m_netStateWord, 42);
  // Outside input that is not a number, infinite or past the limit changes nothing.
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  const struct {
    float position[3];
    float heading;
  } bad[] = {{{nan, 0, 0}, 0}, {{0, inf, 0}, 0}, {{0, 0, 1e9f}, 0}, {{1, 2, 3}, inf}, {{1, 2, 3}, nan}};
  for (const auto& row : bad) {
    car->m_netCorrectionMs = -1;
    const int32_t other[3] = {1, 2, 3};
    car->HandleCarStateMessage(row.position, other, row.heading, 5);
    EXPECT_EQ(car->m_netCorrectionMs, -1) << row.position[0] << " " << row.heading;
    EXPECT_EQ(car->m_netStateWord, 42);
    EXPECT_EQ(car->m_netStateValues[0], 7);
  }
}

TEST_F(CarNetTest, RepeatsAreAppliedOnceUnlessTheCarRests) {
  RaceCar* car = remote(vector3df(10, 0, 10));
  NetCarStruct s;
  fill(s, vector3df(50, 0, 10), vector3df(3, 0, 0), 0, 0);
  car->HandleCarState(s);
  EXPECT_EQ(car->m_netCorrectionMs, 500);
  car->m_netCorrectionMs = 200;  // a blend still running
  car->HandleCarState(s);
  EXPECT_EQ(car->m_netCorrectionMs, 200);
  for (int ranOut : {-1, 0}) {  // ran out, but the car moves (towards -x and -z too)
    for (vector3df v : {vector3df(3, 0, 0), vector3df(-3, 0, -3)}) {
      fill(s, vector3df(50, 0, 10), v, 0, 0);
      car->m_netCorrectionMs = ranOut;
      car->HandleCarState(s);
      EXPECT_EQ(car->m_netCorrectionMs, ranOut) << v.X;
    }
  }
  for (int ranOut : {-1, 0}) {  // at rest: applied again, whether the timer stopped at 0 or below
    fill(s, vector3df(50, 0, 10), vector3df(0, 0, 0), 0, 0);
    car->m_netCorrectionMs = ranOut;
    car->HandleCarState(s);
    EXPECT_EQ(car->m_netCorrectionMs, 500);
  }
  // Nothing received yet: x and z both 0.
  car->m_netCorrectionMs = -1;
  fill(s, vector3df(0, 7, 0), vector3df(1, 0, 0), 0, 0);
  car->HandleCarState(s);
  EXPECT_EQ(car->m_netCorrectionMs, -1);
}

TEST_F(CarNetTest, LocalCarsIgnoreReceivedStates) {
  const eControlType types[] = {CONTROL_PLAYER, CONTROL_AI, CONTROL_FROZEN, CONTROL_DISPLAY, CONTROL_KEEP};
  for (eControlType type : types) {
    RaceCar* car = race(1, type);
    car->m_netCorrectionMs = -1;
    NetCarStruct s;
    fill(s, vector3df(50, 0, 10), vector3df(3, 0, 0), 0, 0);
    car->HandleCarState(s);
    EXPECT_EQ(car->m_netCorrectionMs, -1) << type;
    EXPECT_EQ(car->m_lastNetX, 0.0f) << type;
  }
  RaceCar* remoteAI = race(2, CONTROL_REMOTE_AI);
  remoteAI->m_netCorrectionMs = -1;
  NetCarStruct s;
  fill(s, vector3df(50, 0, 10), vector3df(3, 0, 0), 0, 0);
  remoteAI->HandleCarState(s);
  EXPECT_EQ(remoteAI->m_netCorrectionMs, 500);
}

// A huge finite position or speed is rejected too: kept, it carried the physics into overflow
// and a not-a-number turned into an int.
TEST_F(CarNetTest, ANonFiniteOrFarOffStateIsRejectedWholeAndAHugeYawIsReduced) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  for (int member = 0; member < 8; ++member) {
    for (float bad : {nan, inf, -inf, -2e38f, 1.5e6f}) {
      if (member == 6 && std::isfinite(bad)) continue;
      RaceCar* car = remote(vector3df(10, 0, 10));
      NetCarStruct s;
      fill(s, vector3df(50, 0, 10), vector3df(3, 0, 0), 0.1f, 0);
      static_cast<NetStructFloat*>(s.GetMember(member))->SetValue(bad);
      car->HandleCarState(s);
      EXPECT_EQ(car->m_netCorrectionMs, -1) << member;
      EXPECT_EQ(car->m_velocity, vector3df(0, 0, 0)) << member;
      EXPECT_EQ(car->m_lastNetX, 0.0f) << member;
      cars.clear();
    }
  }
  // Speeds and yaw rates have bounds of their own, far below the positions': a peer's
  // speed of 4e5 units a second with a yaw rate of 4e5 made the physics run away.
  const struct {
    int member;
    float value;
  } pastOwnBound[] = {{3, 1.5e5f}, {4, -1.5e5f}, {5, 1.5e5f}, {7, 150.0f}, {7, -150.0f}};
  for (const auto& c : pastOwnBound) {
    RaceCar* car = remote(vector3df(10, 0, 10));
    NetCarStruct s;
    fill(s, vector3df(50, 0, 10), vector3df(3, 0, 0), 0.1f, 0);
    static_cast<NetStructFloat*>(s.GetMember(c.member))->SetValue(c.value);
    car->HandleCarState(s);
    EXPECT_EQ(car->m_netCorrectionMs, -1) << c.member << " " << c.value;
    cars.clear();
  }
  RaceCar* car = remote(vector3df(10, 0, 10));
  NetCarStruct s;
  fill(s, vector3df(5000, 0, 10), vector3df(3, 0, 0), 1e30f, 0);
  car->HandleCarState(s);
  EXPECT_EQ(car->m_netCorrectionMs, 1000);
  EXPECT_LE(std::fabs(car->m_netYaw), PI_F);
}

TEST_F(CarNetTest, BuildingTheStateWritesTheFirstEightMembers) {
  RaceCar* car = race(0, CONTROL_PLAYER);
  car->m_position = vector3df(1, 2, 3);
  car->m_velocity = vector3df(4, 5, 6);
  car->m_rotation.Y = 0.7f;
  car->m_yawRate = 0.1f;
  NetCarStruct s;
  car->BuildCarState(s);
  EXPECT_EQ(s.m_position[2].GetValue(), 3.0f);
  EXPECT_EQ(s.m_yaw.GetValue(), 0.7f);
  EXPECT_EQ(s.m_yawRate.GetValue(), 0.1f);
  EXPECT_EQ(s.GetMemberCount(), 15);
  const uint32_t first = s.GetChangedBitMap();
  EXPECT_EQ(first & 0xffu, 0xffu);
}

TEST_F(CarNetTest, FrontToBackAndSpeedRatio) {
  RaceCar* a = race(1, CONTROL_AI);
  RaceCar* b = race(2, CONTROL_AI);
  a->m_collisionFlags = PhysicCar::COLLISION_EDGE_BACK;
  b->m_collisionFlags = PhysicCar::COLLISION_EDGE_FRONT;
  EXPECT_TRUE(a->IsFrontToBackCollision(b));
  EXPECT_FALSE(b->IsFrontToBackCollision(a));
  a->m_speed = 50, b->m_speed = 0;
  EXPECT_EQ(a->CalculateSpeedDifference(b), 0.0f);
  b->m_speed = -200;
  EXPECT_FLOAT_EQ(a->CalculateSpeedDifference(b), 25.0f);
}

TEST_F(CarNetTest, ACarThatTouchedMoreThanOneIsCrashed) {
  RaceCar* player = race(0, CONTROL_PLAYER);
  RaceCar* opponent = race(1, CONTROL_AI);
  RaceCar* other = race(2, CONTROL_AI);
  TrafficCar* traffic = trafficCar(0);
  // The opponent touched a traffic car and the player's car.
  opponent->AddCollidedCar(traffic);
  opponent->AddCollidedCar(player);
  traffic->AddCollidedCar(opponent);
  player->AddCollidedCar(opponent);
  std::vector<LogicCar*> list = {player, opponent, other, traffic};
  CrashMultiHitCars(list);
  EXPECT_EQ(opponent->m_crashType, 7);
  EXPECT_EQ(player->m_crashType, 0);
  EXPECT_EQ(traffic->m_crashType, 0);
  for (LogicCar* car : list) EXPECT_EQ(car->GetFrameCarCollisionCount(), 0);
  // The player's car with two partners: the first it met is crashed instead, whatever
  // the order of their addresses (here the one at the higher address is met first).
  RaceCar* third = race(3, CONTROL_AI);
  RaceCar* high = std::max(other, third, std::less<RaceCar*>());
  RaceCar* low = std::min(other, third, std::less<RaceCar*>());
  player->AddCollidedCar(high);
  player->AddCollidedCar(low);
  player->AddCollidedCar(high);
  EXPECT_EQ(player->GetFrameCarCollisionCount(), 2);
  list.push_back(third);
  CrashMultiHitCars(list);
  EXPECT_EQ(player->m_crashType, 0);
  EXPECT_EQ(high->m_crashType, 7);
  EXPECT_EQ(low->m_crashType, 0);
}

TEST_F(CarNetTest, ThePairScanSkipsWhatMayNotTouchAndStartsOverOnce) {
  RaceCar* a = race(0, CONTROL_PLAYER);
  RaceCar* b = race(1, CONTROL_AI);
  TrafficCar* t = trafficCar(0);
  t->SetActive(true);  // traffic is built inactive until the traffic manager places it
  RaceCar* c = race(2, CONTROL_AI);
  std::vector<std::string> tested;
  auto name = [&](LogicCar* car) { return car == a ? "a" : car == b ? "b" : car == t ? "t" : "c"; };
  auto touch = [&](LogicCar* x, LogicCar* y) {
    tested.push_back(std::string(name(x)) + name(y));
    return x == a && y == b;
  };
  CollideCarPairs({a, b, t, c}, touch);
  // After a-b touched the scan starts over from b; the traffic car meets race cars too
  // (both collide by default).
  const std::vector<std::string> expected = {"ab", "bt", "bc", "tc"};
  EXPECT_EQ(tested, expected);
  tested.clear();
  c->m_crashAnim = 3;  // playing a crash animation
  b->SetActive(false);
  CollideCarPairs({a, b, t, c}, touch);
  const std::vector<std::string> without = {"at"};
  EXPECT_EQ(tested, without);
}

}  // namespace

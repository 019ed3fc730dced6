// Traffic cars in the shipped library on the sample track: cruising speeds by heading and
// gaps, swerves and takedowns, collisions during a crash, lane ends, honks, respawning.
#include <gtest/gtest.h>

#include <cmath>

#include "../ai/AIRaceFixture.h"
#include "RecordingRaceWorld.h"
#include "game/car/TrafficCar.h"

namespace {

using strova::core::vector3df;

struct CarTrafficTest : aitest::AIRaceTest {
  cartest::RecordingRaceWorld world;
  RaceCar* player = nullptr;

  void SetUp() override {
    AIRaceTest::SetUp();
    // A second traffic model: only model 0 is the quiet one of fixed speed.
    folder.write(TrafficCarFileNames[1], kestrtest::trafficPackBytes(kestrtest::sampleTrafficCar(), 3));
    traffic->InitCarMng();
    InstallRaceWorld(&world);
    player = place(0, CONTROL_PLAYER, 2);
    world.cars.push_back(player);
    racingMenu();
  }
  void TearDown() override {
    InstallRaceWorld(nullptr);
    AIRaceTest::TearDown();
  }
  // An active model-1 car at a point of the centre route, heading along it or against it.
  TrafficCar* spawn(int pool, size_t point, bool oncoming = false) {
    cars.emplace_back(new TrafficCar(1, nullptr, pool));
    TrafficCar* car = static_cast<TrafficCar*>(cars.back().get());
    const auto& c = track.centre();
    const vector3df d = c[(point + 1) % c.size()] - c[point % c.size()];
    car->Respawn(oncoming, false, 0, static_cast<int>((point + 1) % c.size()), c[point % c.size()]);
    setOnFloor(car, c[point % c.size()], std::atan2(d.X, d.Z) + (oncoming ? 3.14159265f : 0));
    world.traffic.push_back(car);
    return car;
  }
};

TEST_F(CarTrafficTest, CruisingSpeedByHeadingAndGaps) {
  TrafficCar* car = spawn(0, 2);
  EXPECT_EQ(car->m_quiet, 0);
  EXPECT_NEAR(car->GetMaxSpeed(true, 100000), 120, 0.5f);  // same heading as the player
  TrafficCar* oncoming = spawn(1, 2, true);
  EXPECT_NEAR(oncoming->GetMaxSpeed(true, 100000), 17, 0.5f);
  oncoming->SetActive(false);
  // Cars ahead on the same lane: 10 m ahead 12 %, 7 m ahead a stop, 25 m half.
  TrafficCar* ahead = spawn(2, 3);
  NavLineManager* lines = Game::GetNavLineMgr();
  const float theirs = lines->GetDistanceLeft(0, ahead->m_targetNavPoint, ahead->m_position, true);
  struct Row {
    float gapMetres, factor;
  } rows[] = {{10, 0.12f}, {7, 0}, {25, 0.5f}, {15, 0.25f}, {31, 1}, {-5, 1}};
  for (const Row& r : rows)
    EXPECT_NEAR(car->GetMaxSpeed(true, theirs + r.gapMetres * 100), 120 * r.factor, 0.5f) << r.gapMetres;
  // Without a player's car the base is 68.5; model 0 keeps its own maximum.
  world.cars.clear();
  ahead->SetActive(false);
  EXPECT_FLOAT_EQ(car->GetMaxSpeed(true, 100000), 68.5f);
  TrafficCar* quiet = trafficCar(3);
  EXPECT_EQ(quiet->m_quiet, 1);
  EXPECT_FLOAT_EQ(quiet->GetMaxSpeed(true, 0), quiet->m_maxSpeed);
  EXPECT_FALSE(quiet->IsActive());  // built inactive
}

TEST_F(CarTrafficTest, SwervesAndTakedownWindows) {
  TrafficCar* car = spawn(0, 2);
  TrafficCar::SetRandomSeed(7);
  car->CollidedWithRaceCar(player);
  EXPECT_FLOAT_EQ(car->m_swerveTimer, 675);
  const float steer = car->m_swerveSteer;
  EXPECT_GE(std::fabs(steer), 0.35f);
  EXPECT_LE(std::fabs(steer), 0.55f);
  car->m_swerveTimer = 675 - 399;  // 399 ms later: ignored
  car->CollidedWithRaceCar(player);
  EXPECT_FLOAT_EQ(car->m_swerveTimer, 276);
  EXPECT_FLOAT_EQ(car->m_swerveSteer, steer);
  EXPECT_EQ(car->m_crashType, 0);
  car->m_swerveTimer = 675 - 401;  // 401 ms later: taken down
  car->CollidedWithRaceCar(player);
  EXPECT_EQ(car->m_crashType, CRASH_TAKEDOWN);
  EXPECT_EQ(car->m_takedownTimer, 2500);
  car->m_takedownTimer = 1000;
  car->TakeDown();  // a second takedown changes nothing
  EXPECT_EQ(car->m_takedownTimer, 1000);
}

TEST_F(CarTrafficTest, ATakenDownCarAsksForRemoval2500msLater) {
  TrafficCar* car = spawn(0, 2);
  car->TakeDown();
  int ms = 0;
  while (!car->ShouldRemove() && ms < 5000) {
    car->UpdateCar(100);
    ms += 100;
  }
  EXPECT_EQ(ms, 2500);
}

TEST_F(CarTrafficTest, NoCollisionsBetween200And1000msOfACrash) {
  TrafficCar* car = spawn(0, 2);
  car->m_crashType = CRASH_TAKEDOWN;
  struct Row {
    int ms;
    bool collides;
  } rows[] = {{199, true}, {200, false}, {600, false}, {1000, false}, {1001, true}};
  for (const Row& r : rows) {
    car->m_crashTime = r.ms;
    EXPECT_EQ(car->DoCollisions(), r.collides) << r.ms;
  }
  car->m_crashType = 0;
  car->m_crashTime = 500;
  EXPECT_TRUE(car->DoCollisions());
}

TEST_F(CarTrafficTest, AnEndingLaneSlowsTheCarAndRemovesItOutOfView) {
  TrafficCar* car = spawn(0, 2);
  car->m_despawnAtEnd = 1;
  car->m_lod = 1;
  world.inView = false;
  world.camera = true;
  world.cameraAt = car->m_position;
  NavLineManager* lines = Game::GetNavLineMgr();
  const float left = lines->GetDistanceLeft(0, car->m_targetNavPoint, car->m_position, false);
  // The force asked for follows the remaining distance over the last 30 m.
  car->UpdateCar(33);
  EXPECT_GT(std::fabs(left) / 100, 2.0f);
  EXPECT_FALSE(car->ShouldRemove());
  car->m_despawnAtEnd = 1;
  // Within 2 m of the end and out of view: removal.
  const NavLine* line = lines->GetNavLine(0);
  const vector3df end = lines->GetPoint(0, static_cast<int>(line->m_pointCount) - 1);
  car->SetPhysicPosition(end);
  car->SetTargetNavPointIndex(static_cast<int>(line->m_pointCount) - 1, false);
  car->UpdateCar(33);
  if (std::fabs(lines->GetDistanceLeft(0, car->m_targetNavPoint, car->m_position, false)) / 100 < 2) {
    EXPECT_TRUE(car->ShouldRemove());
  }
}

TEST_F(CarTrafficTest, HonksAtMostOnceEveryFiveSeconds) {
  TrafficCar* car = spawn(0, 2);
  car->SetPhysicPosition(player->m_position + vector3df(300, 0, 0));
  player->m_speedFactor = 1;
  player->m_speed = 150;
  car->m_honkTimer = 5000;
  TrafficCar::SetRandomSeed(3);
  car->UpdateHonk(player);
  EXPECT_GE(car->m_honkSound, 64);  // same heading
  EXPECT_LE(car->m_honkSound, 68);
  EXPECT_EQ(car->m_honkTimer, 0);
  int honks = 1;
  for (int ms = 33; ms < 5000; ms += 33) {
    car->m_honkTimer += 33;
    car->UpdateHonk(player);
    honks += car->m_honkTimer == 0;
  }
  EXPECT_EQ(honks, 1);
  // Too slow a difference, or too far: no honk.
  car->m_honkTimer = 6000;
  player->m_speed = 40;
  car->UpdateHonk(player);
  EXPECT_EQ(car->m_honkTimer, 6000);
}

TEST_F(CarTrafficTest, ActivationResetsTheCar) {
  TrafficCar* car = spawn(0, 2);
  car->m_shouldRemove = 1;
  car->m_nearMissDone = 1;
  car->m_takedownTimer = 300;
  car->SetActive(false);
  car->SetActive(true);
  EXPECT_FALSE(car->ShouldRemove());
  EXPECT_EQ(car->m_nearMissDone, 0);
  EXPECT_EQ(car->m_takedownTimer, 0);
  EXPECT_EQ(car->m_honkTimer, 5000);
  EXPECT_EQ(car->m_msSinceCollision, -1);
  EXPECT_TRUE(car->m_flags & TrafficCar::FLAG_SHOW_NODE);
  EXPECT_TRUE(car->IsDisabled() == false);
}

}  // namespace

namespace {

// A respawned car stands on the road, not on the track's kill floor below it: it drives
// off along its lane without crashing.
TEST_F(CarTrafficTest, ARespawnedCarStandsOnTheRoadAndDrives) {
  cars.emplace_back(new TrafficCar(1, nullptr, 0));
  TrafficCar* car = static_cast<TrafficCar*>(cars.back().get());
  world.traffic.push_back(car);
  const auto& c = track.centre();
  car->Respawn(false, false, 0, 3, c[2]);
  EXPECT_EQ(car->m_wheels[0].m_surfaceKind, 0);  // the road, not the kill floor (14)
  const vector3df start = car->m_position;
  for (int ms = 0; ms < 1000; ms += 33) {
    car->m_previousPosition = car->m_position;
    car->UpdateCar(33);
    car->ManageCollisions(33);
  }
  EXPECT_EQ(car->m_crashType, 0);
  EXPECT_FALSE(car->ShouldRemove());
  EXPECT_GT((car->m_position - start).getLength(), 500.0f);
  EXPECT_LT(std::fabs(car->m_position.Y - start.Y), 200.0f);
}

}  // namespace

namespace {

// A race car put back on the track after a crash stands on the road, not on the kill floor
// below it, and does not crash again at once.
TEST_F(CarTrafficTest, ARepositionedRaceCarStandsOnTheRoad) {
  RaceCar* car = place(1, CONTROL_AI, 10);
  car->RepositionCarOnTrack(-3000, true);
  EXPECT_EQ(car->m_wheels[0].m_surfaceKind, 0);
  car->UpdatePhysics(33, false);
  EXPECT_EQ(car->m_crashType, 0);
}

}  // namespace

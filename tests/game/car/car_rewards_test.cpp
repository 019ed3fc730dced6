// The race car's race logic: chronometer, lives, rank, alignment, the timed and distance
// rewards, jumps, near misses, wrong side, collisions with traffic and the level of detail,
// with the rewards recorded through the race world.
#include <gtest/gtest.h>

#include <cmath>

#include "../ai/AIRaceFixture.h"
#include "RecordingRaceWorld.h"
#include "game/car/CarChronometer.h"
#include "game/career/TrophyManager.h"
#include "platform/hub/DeviceConfig.h"

namespace {

using strova::core::vector3df;

// Milliseconds handed out by TestClock. It is shared by the whole file and keeps its value from
// one test to the next, so a test that installs the clock sets a start time first.
int s_now = 0;
int TestClock() { return s_now; }

// Gives each test one player car at index 0, listed in a recording world. A test sets the event
// rows it needs in cashOf and nitroOf, calls the car's methods and then reads world.fired or
// world.count(event).
struct CarRewardsTest : aitest::AIRaceTest {
  cartest::RecordingRaceWorld world;
  RaceCar* player = nullptr;

  void SetUp() override {
    AIRaceTest::SetUp();
    // The recorder goes in before the car is placed and after the base set-up, so the car's race
    // logic meets this world from the start.
    InstallRaceWorld(&world);
    player = place(0, CONTROL_PLAYER, 2);
    world.cars.push_back(player);
    racingMenu();
  }
  void TearDown() override {
    // The world is a member of this fixture, so the global pointer to it has to go before the
    // fixture is destroyed. The test clock is dropped here too, which also covers a test that
    // stops early at a failed assertion.
    InstallRaceWorld(nullptr);
    Chronometer::SetClock(nullptr);
    AIRaceTest::TearDown();
  }
  static void speed(LogicCar* c, float kmh) {
    c->m_speedFactor = 1;
    c->m_speed = kmh;
  }
};

TEST_F(CarRewardsTest, ChronometerLeavesPausesOut) {
  Chronometer::SetClock(TestClock);
  CarChronometer chrono;
  s_now = 1000;
  // A stale lap time is planted to show that Start clears the laps of an earlier run.
  chrono.m_lapTimes[2] = 7;
  chrono.Start();
  EXPECT_EQ(chrono.m_lapTimes[2], 0);
  s_now = 1500;
  chrono.Pause();
  s_now = 2500;
  EXPECT_EQ(chrono.GetElapsedRaceTime(), 500);
  // At 2500 this call must leave the pause start at 1500. If it moved the start to 2500, the pause
  // would have no length and the race time at 3000 would come out as 1500 instead of 1000.
  chrono.Pause();  // already paused: nothing
  chrono.Resume();
  s_now = 3000;
  EXPECT_EQ(chrono.GetElapsedRaceTime(), 1000);
  // Race time is 500 ms before the pause plus 500 ms after it. Clock time runs from 1000 to 3000
  // and keeps the pause in.
  EXPECT_EQ(chrono.GetElapsedClockTime(), 2000);
  chrono.Stop();
  EXPECT_EQ(chrono.GetTotalRaceTime(), 1000);
  EXPECT_EQ(chrono.m_clockTime, 2000);
  EXPECT_FALSE(chrono.IsRunning());
  chrono.Reset();
  EXPECT_EQ(chrono.GetTotalRaceTime(), 0);
}

TEST_F(CarRewardsTest, LivesByMode) {
  struct Row {
    int mode, lives;
    bool previewPage;
    int afterDie, afterExtra;
  } rows[] = {{0, 2, false, 1, 2}, {0, 2, true, 2, 3}, {1, 2, false, 2, 2}, {2, 2, false, 2, 2}};
  for (const Row& r : rows) {
    Game::s_pInstance->m_lives[1] = r.mode;
    Game::s_pInstance->m_secondCount[1] = r.lives;
    player->InitLives();
    if (r.previewPage) {
      // Tries menu values until one makes RaceKind return 1, rather than naming a menu. With no
      // match in 200 tries the loop just ends, and the expected lives of this row have to show it.
      for (int menu = 0; menu < 200 && RaceCar::RaceKind() != 1; ++menu) Game::GetStateStack()->m_currentMenu = eMenus(menu);
    } else {
      racingMenu();
    }
    player->Die();
    EXPECT_EQ(player->m_lives, r.afterDie) << r.mode;
    player->ExtraLife();
    EXPECT_EQ(player->m_lives, r.afterExtra) << r.mode;
    player->SetLives(9);
    // SetLives follows the same rule: 9 is taken in mode 0, while the other modes keep the count
    // they had.
    EXPECT_EQ(player->m_lives, r.mode == 0 ? 9 : r.afterExtra);
  }
  // Mode 2 is out only when disqualified; the others at no lives.
  EXPECT_FALSE(player->IsOutOfLives());
  // The last row left the car in mode 2 with 2 lives, so the change to out of lives comes from the
  // disqualification alone. InitLives then lifts it.
  player->Disqualify();
  EXPECT_TRUE(player->IsOutOfLives());
  player->InitLives();
  EXPECT_FALSE(player->IsDisqualified());
  Game::s_pInstance->m_lives[1] = 1;
  Game::s_pInstance->m_secondCount[1] = 0;
  player->InitLives();
  EXPECT_TRUE(player->IsOutOfLives());
}

// Setting the rank the car already holds must not restart the timer, so the odd value 120
// survives. A real change from 2 to 1 sets it to 3000.
TEST_F(CarRewardsTest, RankChangesStartTheMarkerTimer) {
  player->m_rank = 2;
  player->m_rankChangeTimer = 120;
  player->SetRank(2);
  EXPECT_EQ(player->m_rankChangeTimer, 120);
  player->SetRank(1);
  EXPECT_EQ(player->m_rank, 1);
  EXPECT_EQ(player->m_rankChangeTimer, 3000);
}

// Both limits are inclusive and both must hold: 250 units along the track and 500 in a straight
// line, at 100 units to the metre. The row with 251 fails on the first alone and the row with 501
// on the second alone; the negative rows show that the other car may be on either side.
TEST_F(CarRewardsTest, AlignmentIsTwoAndAHalfAlongAndFiveStraight) {
  RaceCar* other = place(1, CONTROL_AI, 2);
  struct Row {
    float along, straight;
    bool aligned;
  } rows[] = {{250, 400, true}, {251, 400, false}, {-250, 500, true}, {0, 501, false}};
  for (const Row& r : rows) {
    other->m_currentLap = player->m_currentLap;
    // m_distanceLeft counts down along the lap, so a positive r.along puts the other car ahead of
    // the player.
    other->m_distanceLeft = player->m_distanceLeft - r.along;
    other->SetPhysicPosition(player->m_position + vector3df(r.straight, 0, 0));
    EXPECT_EQ(player->IsAlignedWithCar(other), r.aligned) << r.along << " " << r.straight;
  }
  EXPECT_FALSE(player->IsAlignedWithCar(nullptr));
}

// An opponent a lap down that also has more of its lap left has been lapped; a lap down
// but further along its lap, or on the same lap, has not.
TEST_F(CarRewardsTest, LappingAnOpponentSetsTheTrophyFlag) {
  RaceCar* other = place(1, CONTROL_AI, 2);
  world.cars.push_back(other);
  TrophyManager* trophies = Game::GetTrophyMgr();
  struct Row {
    int lapsBehind;
    float moreLeft;
    bool lapped;
  } rows[] = {{1, 10, true}, {2, 500, true}, {1, 0, false}, {1, -10, false}, {0, 500, false}};
  // The player is on lap 3 with 2000 left. An opponent on lap 2 with 2010 left is more than a full
  // lap behind and counts; with 1990 left it is 10 short of a lap, and at exactly 2000 the flag
  // stays off as well.
  for (const Row& r : rows) {
    // The flag would otherwise stay set from a row that lapped the opponent and hide a wrong
    // result in the next one.
    trophies->Clear();
    EXPECT_FALSE(trophies->m_lappedOpponent);
    player->m_currentLap = 3;
    player->m_distanceLeft = 2000;
    other->m_currentLap = 3 - r.lapsBehind;
    other->m_distanceLeft = 2000 + r.moreLeft;
    player->CalculateRecordDistances();
    EXPECT_EQ(trophies->m_lappedOpponent, r.lapped) << r.lapsBehind << " " << r.moreLeft;
  }
}

// The limit is tested before the frame's time is added. After 16 frames the timer holds 1600,
// which the 17th call finds above 1550; it fires, takes off 1550 and adds its own 100, leaving
// 150. Once the condition is false the timer drops to 0, so time does not add up over separate
// stretches.
TEST_F(CarRewardsTest, TimedRewardFiresOnThe17thFrame) {
  int timer = 0;
  int firedAt = -1;
  for (int frame = 1; frame <= 17; ++frame)
    if (player->ManageTimedReward(timer, 1550, 100, 25, true, 0, true)) firedAt = frame;
  EXPECT_EQ(firedAt, 17);
  EXPECT_EQ(timer, 150);
  EXPECT_EQ(world.count(25), 1);
  EXPECT_FALSE(player->ManageTimedReward(timer, 1550, 100, 25, false, 0, true));
  EXPECT_EQ(timer, 0);
}

// A place prize, a timed reward and a near miss name only a value: they pay the cash and
// nitro of their rows in the event table.
TEST_F(CarRewardsTest, EventsFiredWithAValueOnlyPayTheirRowsCashAndNitro) {
  world.cashOf[6] = 15000;
  world.cashOf[25] = 250;
  world.nitroOf[25] = 6;
  player->ManageTriggeredReward(6, true, 0);
  player->ManageTriggeredReward(5, false, 0);
  // Starting at 2000, already past the 1550 limit, makes the first call fire. The untriggered
  // event 5 before it must leave no record, which is why two entries are expected.
  int timer = 2000;
  ASSERT_TRUE(player->ManageTimedReward(timer, 1550, 100, 25, true, 3.0f, true));
  ASSERT_EQ(world.fired.size(), 2u);
  const struct {
    int event;
    float distance, cash, nitro;
  } expected[] = {{6, 0, 15000, 0}, {25, 3, 250, 6}};
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(world.fired[i].event, expected[i].event);
    EXPECT_FLOAT_EQ(world.fired[i].distance, expected[i].distance);
    EXPECT_FLOAT_EQ(world.fired[i].cash, expected[i].cash) << expected[i].event;
    EXPECT_FLOAT_EQ(world.fired[i].nitro, expected[i].nitro) << expected[i].event;
  }
}

// The distance grew by 0.3. Cash is 5 * 0.3 = 1.5, of which 1 is paid and 0.5 carried over. Nitro
// is 10 * 0.3 / 100 = 0.03, which has no whole part, so 0 is paid and all of it is carried.
TEST_F(CarRewardsTest, DistanceRewardSplitsCashAndKeepsTheFraction) {
  world.cashOf[17] = 5;
  world.nitroOf[17] = 10;
  float last = 1.0f;
  EXPECT_TRUE(player->ManageDistanceReward(17, true, 1.3f, last));
  ASSERT_EQ(world.fired.size(), 1u);
  EXPECT_FLOAT_EQ(world.fired[0].cash, 1);
  EXPECT_NEAR(player->m_driftCashFraction, 0.5f, 1e-5);
  EXPECT_NEAR(player->m_driftNitroFraction, 0.03f, 1e-5);
  EXPECT_FLOAT_EQ(world.fired[0].nitro, 0);
  EXPECT_FLOAT_EQ(last, 1.3f);
  // The distance has grown again, but with the condition false nothing is paid.
  EXPECT_FALSE(player->ManageDistanceReward(17, false, 2.0f, last));
}

// A jump along +x from the car's place, 4 m a frame, 30 frames in the air (120 m).
void Jump(CarRewardsTest& t, bool boost) {
  // The calls run in the order of a real jump: one frame on the ground, 30 in the air, one on the
  // ground again. The last one is the landing, where the closing event can be paid.
  RaceCar* car = t.player;
  const vector3df start = car->m_position;
  car->m_flags &= ~PhysicCar::FLAG_AIRBORNE;
  car->SetNitroLevel(boost ? NITRO_LEVEL_0 : NITRO_NONE);
  car->m_inputFlags = PhysicCar::INPUT_ACCELERATE;
  car->ManageWhatAJumpReward(33);
  for (int i = 1; i <= 30; ++i) {
    car->m_flags |= PhysicCar::FLAG_AIRBORNE;
    // Each position is worked out from the start point, so frame i is exactly 4 * i metres into
    // the jump.
    car->SetPhysicPosition(start + vector3df(400.0f * i, 0, 0));
    car->ManageWhatAJumpReward(33);
  }
  car->m_flags &= ~PhysicCar::FLAG_AIRBORNE;
  car->ManageWhatAJumpReward(33);
}

// Frame 7 is at 28 m and frame 8 at 32 m, the first beyond 30, so frames 8 to 30 pay 23 times. The
// first payment covers the 4 m since frame 7, which is why the total is 120 - 28 = 92. With boost
// a metre pays 0.015 of the row's cash, giving 6 here; without it 0.01, giving 4. Event 12, on
// landing, comes with the boosted jump alone.
TEST_F(CarRewardsTest, ABoostedJumpOf120mPaysEveryFrameBeyond30mAndOnLanding) {
  world.cashOf[13] = 100;
  world.nitroOf[13] = 10;
  Jump(*this, true);
  EXPECT_EQ(world.count(13), 23);  // from 32 m (frame 8) to 120 m
  ASSERT_EQ(world.count(12), 1);
  EXPECT_FLOAT_EQ(world.fired.back().distance, 120);
  EXPECT_NEAR(world.fired[0].cash, 100 * (32 - 28) * 0.015f, 1e-4);
  EXPECT_NEAR(player->m_totalJump, 120 - 28, 1e-3);
  // Emptied so that the counts and the first entry below belong to the second jump.
  world.fired.clear();
  Jump(*this, false);
  EXPECT_EQ(world.count(13), 23);
  EXPECT_EQ(world.count(12), 0);
  EXPECT_NEAR(world.fired[0].cash, 100 * 4 * 0.01f, 1e-4);
}

// A near miss has two limits on the squared distance, written s below. Coming closer than 75000
// (about 274 units) marks the car's slot, and moving out beyond 200000 (about 447 units) pays. The
// space between them keeps a car hovering near one limit from paying repeatedly.
TEST_F(CarRewardsTest, ANearMissPaysOncePerSpawn) {
  TrafficCar* traffic = trafficCar(0);
  traffic->SetActive(true);
  world.traffic.push_back(traffic);
  speed(player, 150);
  speed(traffic, 50);
  // Long enough since the last contact for near misses to count; the end of the test lowers it to
  // 500 to show the opposite.
  player->m_msSinceCollision = 5000;
  auto at = [&](float gap) {
    traffic->SetPhysicPosition(player->m_position + vector3df(gap, 0, 0));
    player->ManageCloseRewards();
  };
  at(270);  // s 72900 < 75000
  EXPECT_EQ(player->m_nearMiss[0], 1);
  EXPECT_EQ(player->m_nearFaster[0], 1);
  at(440);  // s 193600: not yet
  EXPECT_EQ(world.count(15), 0);
  at(450);  // s 202500 > 200000
  EXPECT_EQ(world.count(15), 1);
  EXPECT_EQ(traffic->m_nearMissDone, 1);
  at(100);
  at(500);
  EXPECT_EQ(world.count(15), 1);  // once before it respawns
  // The arrays hold seven slots: a scene with more cars never reaches past them.
  for (int i = 1; i < 9; ++i) {
    TrafficCar* extra = trafficCar(i);
    extra->SetActive(true);
    extra->SetPhysicPosition(player->m_position + vector3df(100, 0, 0));
    speed(extra, 50);
    world.traffic.push_back(extra);
  }
  player->ManageCloseRewards();
  for (int i = 1; i < 7; ++i) EXPECT_EQ(player->m_nearMiss[i], 1) << i;
  // Cars 7 and 8 have no slot, so moving them out past the paying distance must not mark them as
  // done.
  for (int i = 7; i < 9; ++i) world.traffic[i]->SetPhysicPosition(player->m_position + vector3df(600, 0, 0));
  player->ManageCloseRewards();
  EXPECT_EQ(world.traffic[7]->m_nearMissDone, 0);
  EXPECT_EQ(world.traffic[8]->m_nearMissDone, 0);
  world.traffic.resize(1);
  // Touching a car clears every slot.
  traffic->m_nearMissDone = 0;
  // With the done mark taken off, this close pass can mark slot 0 again, so the 0 expected below
  // comes from the recent collision.
  at(100);
  player->m_msSinceCollision = 500;
  player->ManageCloseRewards();
  EXPECT_EQ(player->m_nearMiss[0], 0);
}

TEST_F(CarRewardsTest, WrongSideFor1600msPaysEvent25) {
  speed(player, 150);
  NavLineManager* lines = Game::GetNavLineMgr();
  const vector3df seg = lines->GetSegment(0, player->m_targetNavPoint);
  // Perpendicular to the segment on the ground plane. Which side it points to depends on the
  // track, so the sign of the distance to the line decides below whether the car goes to the other
  // side.
  vector3df side(seg.Z, 0, -seg.X);
  side.normalize();
  vector3df at = player->m_position + side * 200;
  if (lines->GetDistanceToNavLine(0, player->m_targetNavPoint, at) > 0) at = player->m_position - side * 200;
  player->SetPhysicPosition(at);
  ASSERT_LT(lines->GetDistanceToNavLine(0, player->m_targetNavPoint, at), -100);
  // Sixteen calls bring the timer to 1600, but the last of them still compared 1500 with the
  // limit, so nothing is paid yet.
  for (int ms = 0; ms < 1600; ms += 100) player->ManageRewards(100);
  EXPECT_EQ(world.count(25), 0);
  player->ManageRewards(100);  // 17th frame: 1600 > 1550
  EXPECT_EQ(world.count(25), 1);
  // Tracks driven on the other side reward the other side only.
  world.opposite = true;
  world.fired.clear();
  for (int ms = 0; ms < 2000; ms += 100) player->ManageRewards(100);
  EXPECT_EQ(world.count(25), 0);
}

TEST_F(CarRewardsTest, HeadOnWithNitroTwoTakesTrafficDownWithoutCrashing) {
  TrafficCar* traffic = trafficCar(0);
  traffic->SetActive(true);
  world.traffic.push_back(traffic);
  RaceCar* ai = place(1, CONTROL_AI, 2);
  ai->m_nitroLevel = 2;
  ai->m_impactStrength = 250;
  // The traffic car stands 300 units away with its yaw turned by half a circle, so the two face
  // opposite ways. The front edge flag is then set on both cars, as a real contact at the front
  // would leave it.
  traffic->PhysicSetup(ai->m_position + vector3df(0, 0, 300), vector3df(0, ai->m_rotation.Y + 3.14159f, 0), false, true);
  ai->m_collisionFlags |= PhysicCar::COLLISION_EDGE_FRONT;
  traffic->m_collisionFlags |= PhysicCar::COLLISION_EDGE_FRONT;
  ASSERT_TRUE(ai->IsHeadOnCollision(traffic)) << ai->GetAngleBetweenCar(traffic);
  ai->CollidedWithTrafficCar(traffic);
  EXPECT_EQ(ai->m_crashType, 0);
  EXPECT_EQ(traffic->m_crashType, CRASH_TAKEDOWN);
  EXPECT_EQ(traffic->m_takedownTimer, 2500);
  // Without nitro the car crashes too.
  TrafficCar* second = trafficCar(1);
  second->SetActive(true);
  second->PhysicSetup(ai->m_position + vector3df(0, 0, 300), vector3df(0, ai->m_rotation.Y + 3.14159f, 0), false, true);
  second->m_collisionFlags |= PhysicCar::COLLISION_EDGE_FRONT;
  // The front flag and the impact strength of the first hit are still set on the AI car, so the
  // missing nitro is what changes its outcome.
  ai->m_nitroLevel = -1;
  ai->CollidedWithTrafficCar(second);
  EXPECT_EQ(ai->m_crashType, CRASH_CAR);
}

TEST_F(CarRewardsTest, TheInvinciblePlayerTakesTrafficDownForEvent2) {
  TrafficCar* traffic = trafficCar(0);
  traffic->SetActive(true);
  world.adrenaline = true;
  player->CollidedWithTrafficCar(traffic);
  EXPECT_EQ(traffic->m_crashType, CRASH_TAKEDOWN);
  EXPECT_EQ(world.count(2), 1);
  EXPECT_TRUE(player->IsInvincibleVSOtherCar(traffic));
  // The adrenaline set in the world covers the player; an AI car in the same world gets no
  // protection from it.
  RaceCar* ai = place(1, CONTROL_AI, 4);
  EXPECT_FALSE(ai->IsInvincibleVSOtherCar(player));
  // Against a race car: crash type 6 for the other car.
  player->CollidedWithRaceCar(ai);
  EXPECT_EQ(ai->m_crashType, 6);
}

// Each nitro level opens a longer window, 1000 ms more per step, and switching nitro off closes it
// at once. UpdateRaceClocks runs it down: 1000 - 400 = 600.
TEST_F(CarRewardsTest, NitroSetsTheTakedownWindow) {
  struct Row {
    eNitroLevel level;
    int window;
  } rows[] = {{NITRO_LEVEL_0, 1000}, {NITRO_LEVEL_1, 2000}, {NITRO_LEVEL_2, 3000}, {NITRO_NONE, 0}};
  for (const Row& r : rows) {
    player->SetNitroLevel(r.level);
    EXPECT_EQ(player->m_nitroTakedownTimer, r.window);
    EXPECT_EQ(player->GetNitroLevel(false), r.level);
  }
  player->SetNitroLevel(NITRO_LEVEL_0);
  player->UpdateRaceClocks(400);
  EXPECT_EQ(player->m_nitroTakedownTimer, 600);
}

TEST_F(CarRewardsTest, LevelOfDetailByDistance) {
  DeviceConfig::s_DeviceType = 2;
  const float* row = DeviceConfig::aLODTable[2];
  // The row's distances fall from one entry to the next and each limit is inclusive: just past the
  // first gives -1, exactly on an entry gives its index, and distance 0 gives the last level, 2.
  EXPECT_EQ(player->CalculateLOD(row[0] * 1.01f), -1);
  EXPECT_EQ(player->CalculateLOD(row[0]), 0);
  EXPECT_EQ(player->CalculateLOD(row[1]), 1);
  EXPECT_EQ(player->CalculateLOD(row[2]), 2);
  EXPECT_EQ(player->CalculateLOD(0), 2);
  // The device type is static, so it is put back to keep this choice from reaching later tests.
  DeviceConfig::ResetForTests();
}

TEST_F(CarRewardsTest, LightsFollowTheBrakeAndReverseRequests) {
  player->m_inputFlags = PhysicCar::INPUT_BRAKE;
  player->UpdateLights();
  // The mask keeps the two light bits, 0x2 for braking and 0x4 for reversing. The second call also
  // shows that the brake bit goes out when its request ends.
  EXPECT_EQ(player->m_displayFlags & 0x6u, 0x2u);
  player->m_inputFlags = PhysicCar::INPUT_REVERSE;
  player->UpdateLights();
  EXPECT_EQ(player->m_displayFlags & 0x6u, 0x4u);
}

}  // namespace

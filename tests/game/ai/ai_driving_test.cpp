// The AI driver's steps on fixture race states in the shipped library: throttle and brake
// bands, nitro requests a frame later, target speeds from the rank tables and the other
// behaviours, lanes (evasive, traffic ahead), the stop request and the obstacle scan.
#include <gtest/gtest.h>

#include <cmath>

#include "AIRaceFixture.h"
#include "game/ai/AICar.h"
#include "game/car/CarControl.h"
#include "game/world/NavLine.h"
#include "game/world/NavLineManager.h"

namespace {

using aitest::AIRaceTest;
using strova::core::vector3df;

// Calls the steps of one AI driver singly and checks what each leaves behind: input flags, nitro
// request, target speed, lane, steering and obstacle memory. The steps pass data on through fields
// of the AICar, such as the nitro request that WriteInputFlags leaves for a later AIUpdateNitro,
// so a test sets or resets those fields itself before a call. Speeds and the gap to the player
// come from speed() and ahead(), and other cars reach the driver through the scene.
struct AIDrivingTest : AIRaceTest {
  RaceCar* player = nullptr;
  RaceCar* car = nullptr;
  AICar* ai = nullptr;
  float length = 0;

  void SetUp() override {
    AIRaceTest::SetUp();
    player = place(0, CONTROL_PLAYER, 0);
    car = place(1, CONTROL_AI, 4);
    ai = car->GetAI();
    length = Game::GetNavLineMgr()->GetNavLineLength(0);
    // The baseline race type; the tests that need another one set it per row.
    Game::s_pInstance->m_raceType = eRaceType(0);
  }
  static void speed(RaceCar* c, float kmh) {
    c->m_speedFactor = 1;
    c->m_speed = kmh;
  }
  // This car d race units ahead of the player (negative: behind).
  void ahead(float d) {
    // The gap is in plain race units, and less distance left means further ahead: ahead(100)
    // leaves this car length / 2 - 100.
    player->m_currentLap = car->m_currentLap = 0;
    player->m_distanceLeft = length / 2;
    car->m_distanceLeft = length / 2 - d;
  }
};

// The column d is the target speed less the current 100. At 85 the target is 185 and the car asks
// for nitro level 2 and a fill of 100; at 10 it only accelerates; at 0 and -10 no input is set, a
// dead band between throttle and brake. Level -1 means no nitro.
TEST_F(AIDrivingTest, ThrottleAndBrakeBands) {
  racingMenu();
  struct Row {
    float d;
    int flags, level, fill;
  } rows[] = {
      {85, 0x01, 2, 100}, {75, 0x01, 1, 100}, {55, 0x01, 0, 100}, {30, 0x01, -1, 100}, {10, 0x01, -1, 0},
      {5, 0x81, -1, 0},   {0, 0x00, -1, 0},   {-10, 0x00, -1, 0}, {-15, 0x82, -1, 0},  {-25, 0x02, -1, 0},
  };
  for (const Row& r : rows) {
    speed(car, 100);
    // Request, fill and flags are cleared for each row, so nothing an earlier row asked for can
    // pass as this row's result.
    ai->m_requestedNitroLevel = -1;
    ai->m_nitroFill = 0;
    car->GetCarControl()->SetInputFlags(0);
    ai->WriteInputFlags(100 + r.d);
    EXPECT_EQ(car->GetCarControl()->GetInputFlags(), r.flags) << r.d;
    EXPECT_EQ(ai->m_requestedNitroLevel, r.level) << r.d;
    EXPECT_EQ(ai->m_nitroFill, r.fill) << r.d;
    EXPECT_EQ(ai->m_targetSpeedShown, 100 + static_cast<int>(r.d));
  }
  // Outside the racing pages no nitro is asked for.
  Game::GetStateStack()->m_currentMenu = eMenus(0);
  ASSERT_NE(RaceCar::RaceKind(), 2);
  // A surplus of 100, more than the 85 that asked for level 2 on the racing page, so only the page
  // can hold the request back.
  ai->WriteInputFlags(200);
  EXPECT_EQ(ai->m_requestedNitroLevel, -1);
  EXPECT_EQ(ai->m_nitroFill, 0);
}

TEST_F(AIDrivingTest, NitroRequestsApplyAtTheNextNitroStep) {
  racingMenu();
  speed(car, 100);
  // A surplus of 90 asks for level 2 and a fill of 100, but the car itself is untouched until the
  // nitro step runs.
  ai->WriteInputFlags(190);
  EXPECT_EQ(car->GetNitroLevel(false), -1);
  EXPECT_FLOAT_EQ(car->m_nitroTank, 0);
  ai->AIUpdateNitro(33);
  // The fill of 100 stops at 96, and the request is used up by the same step, so it cannot fill
  // the tank twice.
  EXPECT_FLOAT_EQ(car->m_nitroTank, 96);  // clamped
  EXPECT_EQ(car->GetNitroLevel(false), 2);
  EXPECT_EQ(ai->m_nitroFill, 0);
  // An empty tank drops the request once it is applied.
  car->m_nitroTank = 0;
  // The level still reaches the car once; only then does the empty tank cancel the request.
  ai->m_requestedNitroLevel = 1;
  ai->AIUpdateNitro(33);
  EXPECT_EQ(car->GetNitroLevel(false), 1);
  EXPECT_EQ(ai->m_requestedNitroLevel, -1);
  // Cut-scenes leave nitro alone.
  ai->m_behaviour = AIBHV_CUTSCENE;
  ai->m_nitroFill = 50;
  ai->AIUpdateNitro(33);
  EXPECT_EQ(ai->m_nitroFill, 50);
}

TEST_F(AIDrivingTest, TargetSpeeds) {
  // Most targets are a factor on this value. Rankspeed multiplies a factor for rank and gap by one
  // for the lap, 0.97, 0.94 and 0.92 on laps 0, 1 and 2: rank 2 on lap 1, 100 ahead, gives 200 *
  // 0.95 * 0.94 = 178.6. Others follow the player's 150, as tease does with 0.95 * 150 = 142.5.
  // Gaps such as -34000 and -34001 sit on either side of a band's edge.
  const float max = 200;
  speed(player, 100);
  player->m_topSpeed = 200;  // p = max(100, 150) = 150
  struct Row {
    eAIBehaviour b;
    int rt, rank, lap;
    float d;
    float expected;
  } rows[] = {
      {AIBHV_RANKSPEED, 0, 3, 0, 0, 200 * 0.97f},             // d 0: ratio 1
      {AIBHV_RANKSPEED, 0, 1, 0, -100, 0},                    // rank 1 just behind: 0.0
      {AIBHV_RANKSPEED, 0, 2, 0, -20001, 200 * 1.04f * 0.97f},  // far behind
      {AIBHV_RANKSPEED, 0, 2, 1, 100, 200 * 0.95f * 0.94f},
      {AIBHV_RANKSPEED, 0, 2, 2, 10001, 200 * 0.82f * 0.92f},
      {AIBHV_RANKSPEED, 0, 2, -1, 10000, 200 * 0.95f},
      {AIBHV_RANKSPEED_DUEL, 3, 4, 0, -34000, 200 * 1.0f * 0.97f},
      {AIBHV_RANKSPEED_DUEL, 3, 4, 0, -34001, 200 * 1.05f * 0.97f},
      {AIBHV_RANKSPEED_UNDERPRESSURE, 4, 6, 0, 20001, 200 * 0.3f * 0.97f},
      {AIBHV_RANKSPEED_BEATEMALL, 5, 5, 0, 25000, 200 * 0.84f * 0.97f},
      {AIBHV_RANKSPEED_BEATEMALL, 5, 5, 0, -10001, 200 * 1.92f * 0.97f},
      {AIBHV_EVASIVE, 0, 2, 0, -100, 200 * 0.97f},
      {AIBHV_USENITRO, 0, 2, 1, -100, 200 * 0.94f + 100},
      {AIBHV_CAUTIOUS, 0, 2, 0, 0, 120},
      {AIBHV_COLLECTOR, 0, 2, 0, 0, 150},
      {AIBHV_GODLIKE, 0, 2, 0, 0, 300},
      {AIBHV_MAXSPEED, 0, 2, 0, 0, 200},
      {AIBHV_WRECKLESS, 0, 2, 0, 0, 200},
      {AIBHV_AGGRESSIVE, 0, 2, 0, -100, 350},
      {AIBHV_AGGRESSIVE, 0, 2, 0, 100, 135},
      {AIBHV_HUNTER, 0, 2, 0, -100, 235},
      {AIBHV_TEASE, 0, 2, 0, 100, 142.5f},
      {AIBHV_MULTIPLAYER, 0, 2, 0, 0, 150},  // outside a networked game: the player's rule
  };
  for (const Row& r : rows) {
    Game::s_pInstance->m_raceType = eRaceType(r.rt);
    ai->m_behaviour = r.b;
    car->m_rank = r.rank;
    ahead(r.d);
    // Has to follow ahead(), which puts both cars back on lap 0. Both get the same lap, so the gap
    // stays as set.
    car->m_currentLap = player->m_currentLap = r.lap;
    EXPECT_NEAR(ai->AIComputeTargetSpeed(max), r.expected, 0.01f) << aAIBehaviourStrings[r.b] << " d " << r.d;
  }
  ai->m_behaviour = AIBHV_CAUTIOUS;
  // A cautious driver also gives up a nitro request that is still pending.
  ai->m_requestedNitroLevel = 2;
  ai->AIComputeTargetSpeed(max);
  EXPECT_EQ(ai->m_requestedNitroLevel, -1);
  // Cut-scenes and intros follow the scripted speed; an aligned attacker the player's rule.
  ai->m_behaviour = AIBHV_INTRO;
  ai->m_scriptedSpeed = 225;
  EXPECT_FLOAT_EQ(ai->AIComputeTargetSpeed(max), 225);
  ai->m_behaviour = AIBHV_ATTACK;
  ahead(100);
  // Aligned with the player, an attacker takes the player's 150 and no longer a speed of its own.
  car->SetPhysicPosition(player->m_position + vector3df(0, 0, 100));
  EXPECT_FLOAT_EQ(ai->AIComputeTargetSpeed(max), 150);
  // The player's nitro at level 2 takes 12 % off every target.
  ai->m_behaviour = AIBHV_MAXSPEED;
  player->SetNitroLevel(NITRO_LEVEL_2);
  // The level alone is not enough: the player has to accelerate for the boost to count, which the
  // assertion confirms. This case stands last because the boost would lower every target after it.
  player->m_inputFlags = PhysicCar::INPUT_ACCELERATE;
  ASSERT_TRUE(player->IsNitroBoosting(false));
  EXPECT_NEAR(ai->AIComputeTargetSpeed(max), 200 * 0.88f, 0.01f);
}

TEST_F(AIDrivingTest, EvasiveCarsHeadForTheFarSideAndTrafficAheadMovesTheLane) {
  racingMenu();
  NavLineManager* lines = Game::GetNavLineMgr();
  // Walks lane by lane from a start and stops at the first invalid one, so a gap in the road ends
  // the search. The range 0 to 12 is tested before the lane is looked up.
  auto outermost = [&](int from, int step) {
    int lane = from;
    while (lane + step >= 0 && lane + step <= 12 &&
           lines->IsCurrentLaneValid(car->m_navLineIndex, car->m_targetNavPoint, lane + step))
      lane += step;
    return lane;
  };
  ai->m_behaviour = AIBHV_EVASIVE;
  ai->AIUpdateLane(33);  // the player on lane 6: away is lane 12's side
  EXPECT_EQ(ai->m_lane, outermost(6, +1));
  EXPECT_FLOAT_EQ(car->m_navLineOffset, aLANEBHV_DISTANCES[ai->m_lane]);
  // A traffic car ahead within one lane of the car's lane: the lane chosen is valid and
  // at least two lanes from the traffic car's.
  TrafficCar* traffic = trafficCar(0);
  // The driver finds traffic through the scene's pool, so a car that is only created would not be
  // seen.
  scene->traffic.push_back(traffic);
  const auto& c = track.centre();
  setOnFloor(traffic, c[5], std::atan2((c[6] - c[5]).X, (c[6] - c[5]).Z));
  traffic->SetActive(true);
  ai->m_behaviour = AIBHV_RANKSPEED;
  ai->m_lane = 6;
  // Makes sure lane 6 really is blocked; otherwise the update would have no reason to leave it and
  // the check below would prove little.
  ASSERT_FALSE(ai->IsCurrentLaneBhvValid(6, true, false));
  ai->AIUpdateLane(33);
  const int trafficLane = lines->GetClosestLane(0, lines->GetClosestSegmentToPos(0, traffic->m_position).first,
                                                traffic->m_position);
  EXPECT_GE(std::abs(ai->m_lane - trafficLane), 2);
  EXPECT_TRUE(lines->IsCurrentLaneValid(car->m_navLineIndex, car->m_targetNavPoint, ai->m_lane));
}

TEST_F(AIDrivingTest, TheRaceLostPageStopsEveryCar) {
  racingMenu();
  car->InputAllow();
  // The car is still rolling, so the target of 0 comes from the stop request and not from a car at
  // rest.
  speed(car, 5);
  ai->m_stopRequested = true;
  ai->AIUpdate(33);
  EXPECT_EQ(ai->m_targetSpeedShown, 0);
  EXPECT_FLOAT_EQ(car->m_aiSteeringAngle, 0);
}

TEST_F(AIDrivingTest, BlockedSides) {
  // The true side looks toward higher lanes, the false side toward lower ones, and the outermost
  // lane is blocked on its outer side. The entry on lane 8 blocks the true side from 6 and 7 and
  // the false side from 9 and 10, but not from 8 itself. The entry on lane 4 is just as close to
  // lane 6, yet with 600 in place of 100 it does not block.
  std::vector<sObstacleToCheck> near = {{0, 100, 8, vector3df(), vector3df()}, {1, 600, 4, vector3df(), vector3df()}};
  struct Row {
    bool side;
    int lane;
    bool blocked;
  } rows[] = {{true, 12, true}, {false, 0, true}, {true, 6, true},   {true, 7, true},
              {true, 8, false}, {false, 6, false}, {false, 9, true}, {false, 10, true}};
  for (const Row& r : rows) EXPECT_EQ(sObstacleHelper::IsBlockedSide(near, r.side, r.lane), r.blocked) << r.lane;
}

TEST_F(AIDrivingTest, TheScanFindsACarAheadAndRemembersItFor500ms) {
  racingMenu();
  const vector3df forward = car->GetLocalToWorldVec(vector3df(0, 0, 1));
  const vector3df side = vector3df(0, 1, 0).crossProduct(forward);
  // The other race car 800 ahead, just inside the first probe's half of the road.
  RaceCar* other = place(2, CONTROL_FROZEN, 4);
  other->SetPhysicPosition(car->m_position + forward * 800 + side * (car->m_halfWidth * 0.5f));
  // Moving the car does not change its race distance, so that is brought in line with the 800
  // units by hand.
  other->m_distanceLeft = car->m_distanceLeft - 800;
  std::vector<sObstacleToCheck> candidates;
  const float b = 2 * (car->m_halfWidth / 100) + 0.5f;
  sObstacleResults r = ai->AIGetObstacle(33, 1000, b, candidates);
  ASSERT_GE(r.m_hitCount, 1);
  EXPECT_TRUE(r.m_side);
  EXPECT_FALSE(r.m_wall);
  // The scan looks 1000 ahead, so a car at 800 has a closeness of 1 - 800 / 1000 = 0.2.
  EXPECT_NEAR(r.m_closeness, 1 - 0.8f, 0.02f);
  EXPECT_GT(r.m_lateralRatio, 0);
  EXPECT_LT(r.m_lateralRatio, 1);
  EXPECT_EQ(r.m_memoryTime, 500);
  // Gone: the last hit is reported while the memory lasts.
  other->SetActive(false);
  // The list belongs to the caller and is emptied before each scan, so candidates of the last one
  // are not handed in again.
  candidates.clear();
  r = ai->AIGetObstacle(300, 1000, b, candidates);
  EXPECT_GE(r.m_hitCount, 1);
  // The memory runs down by the frame time, 500 - 300 = 200. The next 300 ms would take it below
  // zero, but it stops at 0, and only the scan after that reports nothing.
  EXPECT_EQ(ai->m_obstacleMemory, 200);
  candidates.clear();
  r = ai->AIGetObstacle(300, 1000, b, candidates);
  EXPECT_EQ(ai->m_obstacleMemory, 0);
  candidates.clear();
  r = ai->AIGetObstacle(33, 1000, b, candidates);
  EXPECT_EQ(r.m_hitCount, 0);
}

}  // namespace

// Compares the table lookup with a step-by-step walk along the line, from two starting points and
// at distances 211 apart over nearly the whole loop. Both have to name the same segment.
TEST_F(AIDrivingTest, TheLoopTableFindsTheSegmentTheWalkAlongTheLineReaches) {
  NavLineManager* lines = Game::GetNavLineMgr();
  const NavLine* loop = lines->GetNavLine(0);
  ASSERT_NE(loop, nullptr);
  int compared = 0;
  const auto& centre = track.centre();
  for (size_t start : {size_t(4), size_t(9)}) {
    const vector3df at = centre[start % centre.size()];
    const vector3df next = centre[(start + 1) % centre.size()];
    // Starts 30 % into a segment and 40 units off the line, so the lookup has to cope with a car
    // that is not exactly on a point.
    setOnFloor(car, at + (next - at) * 0.3f + vector3df(40, 0, 0), std::atan2(next.X - at.X, next.Z - at.Z));
    for (float d = 37; d < length; d += 211) {
      // The walk begins at the car's target point and moves this copy on to the segment it
      // reaches.
      int walked = car->m_targetNavPoint;
      const vector3df reached = lines->AdvanceOnSpline(0, walked, car->m_position, d, 0);
      // A point reached within a unit of a segment's ends may round either way.
      const unsigned c = static_cast<unsigned>(walked);
      if (reached.getDistanceFrom(loop->m_points[c]) < 1 || reached.getDistanceFrom(loop->m_points[loop->last(c)]) < 1)
        continue;
      int table = -1;
      ASSERT_TRUE(ai->LoopSegmentAhead(d, table));
      EXPECT_EQ(table, walked) << "from point " << start << ", " << d << " ahead";
      ++compared;
    }
  }
  // Guards against a run in which the skip above left almost nothing to compare.
  EXPECT_GT(compared, 10);
  // The call still succeeds beyond the loop's length but leaves the segment as it was, so the -1
  // has to survive.
  int unchanged = -1;
  ASSERT_TRUE(ai->LoopSegmentAhead(length + 1, unchanged));
  EXPECT_EQ(unchanged, -1) << "beyond the loop's length the walk stays";
}

// Five AI cars and seven traffic cars on the sample track for five simulated minutes
// through the race-frame driver, with a fixed seed: two runs give identical traces, the
// cars stay on the floor and complete their laps, the behaviour caps hold across the five
// machines, and the traffic keeps its 8-m gaps while a small stand-in for the traffic
// manager respawns it ahead of the player. The player's car is handed to the AI as the
// race flow does.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>

#include "AIRaceFixture.h"
#include "game/ai/AICar.h"
#include "game/car/CarControl.h"
#include "game/car/TrafficCar.h"
#include "game/world/NavLineManager.h"
#include "os/Randomizer.h"
#include "support/game/RaceFrameDriver.h"

namespace {

using strova::core::vector3df;

struct ReplayResult {
  std::string trace;
  int worstCaps = 0;       // frames where a cap was broken
  float lowest = 1e9f, highest = -1e9f;  // the race cars' heights while not crashed
  int laps[6] = {};
  int respawns = 0;
  // The smallest distance along the line from a gap-keeping traffic car to a car ahead.
  float closestTraffic = 1e9f;
};

const int SETTLE_MS = 3000;

struct AIReplayTest : aitest::AIRaceTest {
  // Driving on its own: active, not crashing, not taken down, not pushed by a collision
  // in the last few seconds.
  static bool running(TrafficCar* t) {
    return t->IsActive() && t->m_takedownTimer <= 0 && !(t->m_collisionFlags & PhysicCar::COLLISION_CRASH_MODE) &&
           t->m_msSinceCollision > SETTLE_MS;
  }
  ReplayResult run(int ms) {
    AIBhvStateMachine::SetRandomSeed(1);
    LogicCar::SetRandomSeed(2);
    PhysicCar::SetRandomSeed(3);
    CarControl::SetRandomSeed(4);
    TrafficCar::SetRandomSeed(5);
    RaceCar::SetRaceLogicRandomSeed(6);
    strova::os::Randomizer::reset();
    racingMenu();
    Game::s_pInstance->m_raceType = eRaceType(0);
    Game::s_pInstance->m_laps = 3;
    folder.write(TrafficCarFileNames[1], kestrtest::trafficPackBytes(kestrtest::sampleTrafficCar(), 3));
    traffic.InitCarMng(nullptr, ".traffic");
    std::vector<LogicCar*> all;
    RaceCar* player = place(0, CONTROL_AI, 0, 0);  // the race flow hands the player's car to the AI
    player->InputAllow();
    all.push_back(player);
    for (int i = 1; i <= 5; ++i) {
      RaceCar* car = place(i, CONTROL_AI, 2 * i, (i % 2 ? 1 : -1) * 200.0f);
      car->InputAllow();
      all.push_back(car);
    }
    for (int i = 0; i < 7; ++i) {
      cars.emplace_back(new TrafficCar(i % 2, nullptr, i));
      TrafficCar* t = static_cast<TrafficCar*>(cars.back().get());
      scene->traffic.push_back(t);
      all.push_back(t);
    }
    const auto& c = track.centre();
    int next = 0, now = 0;
    std::map<TrafficCar*, int> respawnedAt;
    auto respawnAhead = [&](TrafficCar* t) {
      respawnedAt[t] = now;
      const int point = (player->m_targetNavPoint + 3 + (next++ % 5) * 2) % static_cast<int>(c.size());
      t->Respawn(false, false, 0, point, c[(point + c.size() - 1) % c.size()]);
    };
    for (TrafficCar* t : scene->traffic) respawnAhead(t);
    kestrtest::RaceFrameDriver frame(all);
    ReplayResult r;
    int ranks = 0;
    frame.m_ranks = [&]() {
      // Rank by laps and distance left, as the track scene does.
      std::vector<RaceCar*> order(scene->cars.begin(), scene->cars.end());
      std::sort(order.begin(), order.end(), [](RaceCar* a, RaceCar* b) {
        return a->m_currentLap != b->m_currentLap ? a->m_currentLap > b->m_currentLap : a->m_distanceLeft < b->m_distanceLeft;
      });
      for (size_t i = 0; i < order.size(); ++i) order[i]->SetRank(static_cast<int>(i) + 1);
      ++ranks;
    };
    frame.m_trafficAndWeather = [&](int) {
      for (TrafficCar* t : scene->traffic)
        if (t->ShouldRemove()) {
          t->SetActive(false);
          respawnAhead(t);
          ++r.respawns;
        }
    };
    for (int t = 0; t < ms; t += 33) {
      now = t;
      frame.run(33);
      // The player's crash page (race flow) ends its crash after the crash camera's time.
      if ((player->m_collisionFlags & PhysicCar::COLLISION_CRASH_MODE) && player->m_crashTimer == 0)
        player->m_crashTimer = 2500;
      const int* counts = AIBhvStateMachine::m_BehaviourCount;
      if (counts[AIBHV_COLLECTOR] > 2 || counts[AIBHV_DEFENSIVE] > 1 || counts[AIBHV_ALIGN] > 1 ||
          counts[AIBHV_ATTACK] + counts[AIBHV_TEASE] > 1)
        ++r.worstCaps;
      // Gaps behind a car ahead on one line, kept by every traffic model but model 0 (which
      // drives at its own top speed).
      for (TrafficCar* a : scene->traffic)
        for (TrafficCar* b : scene->traffic) {
          if (a == b || a->m_trafficModel == 0 || !running(a) || !running(b) || a->m_navLineIndex != b->m_navLineIndex)
            continue;
          // The stand-in respawns without looking at the line: a car just put back may land
          // next to another; the gaps are the traffic's own once it drives.
          if (t - respawnedAt[a] < SETTLE_MS || t - respawnedAt[b] < SETTLE_MS) continue;
          NavLineManager* lines = Game::GetNavLineMgr();
          const int line = a->m_navLineIndex;
          const float gap = lines->GetDistanceLeft(line, a->m_targetNavPoint, a->m_position, true) -
                            lines->GetDistanceLeft(line, b->m_targetNavPoint, b->m_position, true);
          if (gap > 0) r.closestTraffic = std::min(r.closestTraffic, gap);
        }
      for (RaceCar* car : scene->cars) {
        // A crash may fall until the car is put back on the track.
        if (car->m_collisionFlags & (PhysicCar::COLLISION_CRASH_MODE | PhysicCar::COLLISION_CRASH_ENDED)) continue;
        r.lowest = std::min(r.lowest, car->m_position.Y);
        r.highest = std::max(r.highest, car->m_position.Y);
      }
      if (t % 990 == 0) {
        char line[64];
        for (LogicCar* car : all) {
          std::snprintf(line, sizeof(line), "%.2f,%.2f,%.2f;", car->m_position.X, car->m_position.Y, car->m_position.Z);
          r.trace += line;
        }
        r.trace += "\n";
      }
    }
    for (int i = 0; i < 6; ++i) r.laps[i] = scene->cars[i]->m_currentLap;
    return r;
  }
};

TEST_F(AIReplayTest, FiveMinutesTwiceGiveTheSameTraceAndKeepTheCaps) {
  const ReplayResult first = run(300000);
  // A second race on a fresh set of cars.
  scene->cars.clear();
  scene->traffic.clear();
  cars.clear();
  const ReplayResult second = run(300000);
  EXPECT_EQ(first.trace, second.trace);
  EXPECT_EQ(first.worstCaps, 0);
  // The race cars stay on the sample track's floor (its heights lie within about 0 to 100).
  EXPECT_GT(first.lowest, -50.0f);
  EXPECT_LT(first.highest, 400.0f);
  // Every AI car, the player's as the race flow hands it over among them, completes the
  // race's three laps (the laps of each are printed).
  for (int i = 0; i < 6; ++i) EXPECT_GE(first.laps[i], 3) << "car " << i;
  // Traffic driving on its own never closes within 8 m of the car ahead on its line.
  EXPECT_GE(first.closestTraffic, 800.0f);
  std::printf("laps %d %d %d %d %d %d, respawns %d, y %.0f..%.0f, closest traffic %.0f\n", first.laps[0], first.laps[1],
              first.laps[2], first.laps[3], first.laps[4], first.laps[5], first.respawns, first.lowest, first.highest,
              first.closestTraffic);
}

}  // namespace

// Five AI cars and seven traffic cars on the sample track for three simulated minutes
// through the race-frame driver, with a fixed seed: two runs give identical traces, the
// cars stay on the floor and complete their laps cleanly, some take the shortcut, the
// behaviour caps hold across the five
// machines, and the traffic keeps its 8-m gaps while a small stand-in for the traffic
// manager respawns it ahead of the player. The player's car is handed to the AI as the
// race flow does.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <string>

#include "../car/RecordingRaceWorld.h"
#include "AIRaceFixture.h"
#include "game/ai/AICar.h"
#include "game/car/CarControl.h"
#include "game/car/TrafficCar.h"
#include "game/objects/ScriptManager.h"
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
  // Per race car: the horizontal distance it drove, its crashes by the walls or the floor
  // and by other cars, the frames it touched a wall, its nearest approach to a wall (body centre to the wall's foot), and whether it
  // drove through the shortcut.
  float driven[6] = {};
  int wallCrashes[6] = {}, carCrashes[6] = {}, wallFrames[6] = {};
  float nearestWall[6] = {1e9f, 1e9f, 1e9f, 1e9f, 1e9f, 1e9f, };
  bool tookShortcut[6] = {};
  float halfWidth[6] = {};
  int respawns = 0;
  // The smallest distance along the line from a gap-keeping traffic car to a car ahead.
  float closestTraffic = 1e9f;
};

const int SETTLE_MS = 3000;

struct AIReplayTest : aitest::AIRaceTest {
  // The foot of every wall quad of the track's walls, as a horizontal segment.
  std::vector<std::pair<vector3df, vector3df>> wallFeet() const {
    std::vector<std::pair<vector3df, vector3df>> feet;
    for (const auto& piece : track.pieces()) {
      if (piece.Name != "Collision_Wall") continue;
      for (const kestrtest::SCollisionBuffer& b : piece.Buffers)
        for (size_t q = 0; q + 11 < b.Positions.size(); q += 12)
          feet.push_back({vector3df(b.Positions[q], 0, b.Positions[q + 2]), vector3df(b.Positions[q + 3], 0, b.Positions[q + 5])});
    }
    return feet;
  }
  static float flatDistance(vector3df p, const std::pair<vector3df, vector3df>& w) {
    p.Y = 0;
    const vector3df ab = w.second - w.first;
    float t = (p - w.first).dotProduct(ab) / ab.dotProduct(ab);
    t = t < 0 ? 0 : t > 1 ? 1 : t;
    return (w.first + ab * t - p).getLength();
  }
  // The length of a closed or open polyline.
  static float length(const std::vector<vector3df>& points, bool closed) {
    float sum = 0;
    for (size_t i = 0; i + (closed ? 0 : 1) < points.size(); ++i) sum += (points[(i + 1) % points.size()] - points[i]).getLength();
    return sum;
  }
  // Driving on its own: active, not crashing, not taken down, not pushed by a collision
  // in the last few seconds.
  static bool running(TrafficCar* t) {
    return t->IsActive() && t->m_takedownTimer <= 0 && !(t->m_collisionFlags & PhysicCar::COLLISION_CRASH_MODE) &&
           t->m_msSinceCollision > SETTLE_MS;
  }
  // With a script, the player's car is the player's and is not driven by the frame: the
  // script places it after each frame (time in ms) and runs its race logic.
  bool sureShortcut = false;
  // Called after each frame, with the frame's time in ms.
  std::function<void(int)> eachFrame;
  ReplayResult run(int ms, const std::function<void(RaceCar*, int)>& script = nullptr) {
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
    // The shortcut is a sure one (a take-chance of 100, as a level's custom-spline record can
    // mark it): whether a car takes it rests on the side it drives and the opening event.
    if (sureShortcut)
      for (int i = 0; i < Game::GetNavLineMgr()->m_navLineCount; ++i)
        if (NavLine* line = Game::GetNavLineMgr()->GetNavLine(i))
          if (line->m_type == NAVLINE_CUSTOM_SPLINE) line->m_shortcutChance = 100;
    traffic->InitCarMng();
    std::vector<LogicCar*> all;
    // The race flow hands the player's car to the AI, unless the test scripts it.
    RaceCar* player = place(0, script ? CONTROL_PLAYER : CONTROL_AI, 0, 0);
    player->InputAllow();
    if (!script) all.push_back(player);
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
    const std::vector<std::pair<vector3df, vector3df>> walls = wallFeet();
    std::vector<vector3df> last;
    bool wasCrashing[6] = {};
    for (RaceCar* car : scene->cars) last.push_back(car->m_position);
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
      if (script) script(player, t);
      if (eachFrame) eachFrame(t);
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
      for (size_t i = 0; i < scene->cars.size() && i < 6; ++i) {
        RaceCar* car = scene->cars[i];
        vector3df step = car->m_position - last[i];
        step.Y = 0;
        r.driven[i] += step.getLength();
        last[i] = car->m_position;
        r.halfWidth[i] = car->m_halfWidth;
        // Each crash once, on its first frame: by the walls or the floor, or by another car.
        const bool crashing = (car->m_collisionFlags & PhysicCar::COLLISION_CRASH_MODE) != 0;
        if (crashing && !wasCrashing[i]) {
          const int type = car->m_crashType;
          if (type == CRASH_WALL_HIT || type == CRASH_WALL_SCRAPE || type == CRASH_SURFACE)
            ++r.wallCrashes[i];
          else
            ++r.carCrashes[i];
        }
        wasCrashing[i] = crashing;
        // The walls while the car drives on its own: not crashed, and no car has pushed it
        // in the last few seconds.
        if (!crashing && car->m_msSinceCollision > SETTLE_MS) {
          if (car->m_collisionFlags & PhysicCar::COLLISION_WALL) ++r.wallFrames[i];
          for (const auto& w : walls) r.nearestWall[i] = std::min(r.nearestWall[i], flatDistance(car->m_position, w));
        }
        // Through the middle of the infield, where only the shortcut leads.
        vector3df fromMiddle = car->m_position - track.shortcut()[8];
        fromMiddle.Y = 0;
        if (fromMiddle.getLength() < 2000) r.tookShortcut[i] = true;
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

// Three simulated minutes of a three-lap race: every AI car, the player's as the race flow
// hands it over among them, drives its laps without a crash by a wall or the floor and,
// driving on its own, without touching a wall; the laps it counts agree with the distance
// it drove. (Cars that bunch up may still touch: the AI keeps its lane behind a slower car,
// and a car on nitro level 2 takes the one it touches down.)
TEST_F(AIReplayTest, ThreeMinutesTwiceGiveTheSameTraceAndEveryCarLapsCleanly) {
  sureShortcut = true;
  const ReplayResult first = run(180000);
  // A second race on a fresh set of cars.
  scene->cars.clear();
  scene->traffic.clear();
  cars.clear();
  const ReplayResult second = run(180000);
  EXPECT_EQ(first.trace, second.trace);
  EXPECT_EQ(first.worstCaps, 0);
  // The race cars stay on the sample track's floor (its heights lie within about 0 to 150).
  EXPECT_GT(first.lowest, -50.0f);
  EXPECT_LT(first.highest, 400.0f);
  // A lap is at least the loop with the shortcut in place of its half, and at most the loop.
  const auto& c = track.centre();
  const std::vector<vector3df> half(c.begin() + 8, c.begin() + 25);
  const float loop = length(c, true), shortest = loop - length(half, false) + length(track.shortcut(), false);
  bool anyShortcut = false;
  for (int i = 0; i < 6; ++i) {
    EXPECT_GE(first.laps[i], 3) << "car " << i << " finishes the race";
    EXPECT_LE(first.laps[i], static_cast<int>(first.driven[i] / shortest) + 1) << "car " << i;
    EXPECT_GE(first.laps[i], static_cast<int>(first.driven[i] / loop) - 1) << "car " << i;
    EXPECT_EQ(first.wallCrashes[i], 0) << "car " << i;
    EXPECT_EQ(first.wallFrames[i], 0) << "car " << i;
    // The body's centre keeps more than a car's width from every wall.
    EXPECT_GT(first.nearestWall[i], 2 * first.halfWidth[i]) << "car " << i;
    EXPECT_GT(first.halfWidth[i], 50.0f);
    anyShortcut = anyShortcut || first.tookShortcut[i];
  }
  EXPECT_TRUE(anyShortcut) << "the shortcut is open and some AI car takes it";
  // Traffic driving on its own never closes within 8 m of the car ahead on its line.
  EXPECT_GE(first.closestTraffic, 800.0f);
  int contacts = 0;
  for (int i = 0; i < 6; ++i) contacts += first.carCrashes[i];
  std::printf("car contacts %d\n", contacts);
  std::printf("laps %d %d %d %d %d %d, shortcut %d%d%d%d%d%d, nearest wall %.0f %.0f %.0f %.0f %.0f %.0f, respawns %d, "
              "y %.0f..%.0f, closest traffic %.0f, half width %.0f\n",
              first.laps[0], first.laps[1], first.laps[2], first.laps[3], first.laps[4], first.laps[5],
              first.tookShortcut[0], first.tookShortcut[1], first.tookShortcut[2], first.tookShortcut[3],
              first.tookShortcut[4], first.tookShortcut[5], first.nearestWall[0], first.nearestWall[1],
              first.nearestWall[2], first.nearestWall[3], first.nearestWall[4], first.nearestWall[5], first.respawns,
              first.lowest, first.highest, first.closestTraffic, first.halfWidth[0]);
}

}  // namespace

namespace {

using strova::core::vector3df;

// A point of the centre route at arc length s (units, around the closed loop), moved
// sideways by lateral, and the route's direction there.
vector3df RouteAt(const std::vector<vector3df>& c, float s, float lateral, vector3df& dir) {
  float length = 0;
  for (size_t i = 0; i < c.size(); ++i) length += (c[(i + 1) % c.size()] - c[i]).getLength();
  s = std::fmod(s, length);
  for (size_t i = 0;; i = (i + 1) % c.size()) {
    const vector3df d = c[(i + 1) % c.size()] - c[i];
    const float l = d.getLength();
    if (s <= l) {
      dir = d * (1 / l);
      const vector3df side = vector3df(dir.Z, 0, -dir.X).normalize();
      return c[i] + dir * s + side * lateral;
    }
    s -= l;
  }
}

}  // namespace

// The replayed race with a scripted player among the five AI cars and the traffic: the
// rewards it fires through the race world follow the race logic's rules. 1617 ms on the
// wrong side pay event 25 once, on the 48th frame of 33 ms (1551 > 1550); a drift of
// 0.3 m a frame at 5 cash and 10 nitro a metre pays 1.5 cash a frame, 1 and then 2, the
// nitro fraction growing by 0.03 a frame; a boosted 120-m jump pays event 13 on each frame
// beyond 30 m and event 12 on landing; passing a driving traffic car at 250 units, more
// than 1.5 times as fast, pays one near miss that a second pass does not repeat; ramming
// an AI car with nitro level 2 takes it down with crash type 7 and event 2.
TEST_F(AIReplayTest, AScriptedPlayersRewardsInTheReplayedRace) {
  cartest::RecordingRaceWorld world;
  world.cashOf[17] = 5;
  world.nitroOf[17] = 10;
  world.cashOf[13] = 100;
  world.nitroOf[13] = 10;
  InstallRaceWorld(&world);
  const auto& c = track.centre();
  NavLineManager* lines = Game::GetNavLineMgr();
  float s = 0;                        // the player's arc length along the route
  int wrongFrames = 0, wrongFiredAt = -1;
  std::vector<float> driftCash, driftNitro;
  TrafficCar* passed = nullptr;
  int missesBefore[2] = {-1, -1}, missesAfter[2] = {-1, -1}, doneBefore[2] = {-1, -1}, doneAfter[2] = {-1, -1};
  int secondPassSlot = 0;
  RaceCar* rammed = nullptr;
  size_t firedBefore = 0;
  vector3df jumpFrom, jumpDir;
  auto count = [&](int event) { return world.count(event); };
  int rammedType = -1, takedownEvents = -1;
  float wrongSide = 0;  // the side of the route that is the wrong one, found on the way
  // Phases in frames of 33 ms.
  const int WRONG = 90, DRIFT = 210, JUMP = 360, PASS1 = 450, PASS2 = 510, RAM = 600;
  auto script = [&](RaceCar* player, int t) {
    const int f = t / 33;
    if (world.cars.empty()) {
      world.cars = scene->cars;
      world.traffic = scene->traffic;
    }
    player->m_speedFactor = 1;
    player->m_speed = 150;
    player->m_msSinceCollision = 5000;
    player->m_inputFlags = PhysicCar::INPUT_ACCELERATE;
    player->m_flags &= ~(PhysicCar::FLAG_DRIFT | PhysicCar::FLAG_AIRBORNE);
    const bool wrong = f >= WRONG && f < WRONG + 49, drift = f >= DRIFT && f < DRIFT + 30;
    vector3df dir, at;
    if (f >= JUMP && f < JUMP + 31) {
      // Take-off on the first frame, then 4 m a frame through the air for 30 frames.
      const int k = f - JUMP;
      if (k == 0) {
        jumpFrom = player->m_position;
        jumpDir = RouteAt(c, s, 0, dir) - RouteAt(c, s - 100, 0, dir);
        jumpDir.Y = 0;
        jumpDir.normalize();
        player->SetNitroLevel(NITRO_LEVEL_0);
      } else {
        player->m_flags |= PhysicCar::FLAG_AIRBORNE;
      }
      at = jumpFrom + jumpDir * (400.0f * k);
      dir = jumpDir;
    } else {
      if (f == JUMP + 31) {
        s += 12000;  // landed 120 m on
        player->SetNitroLevel(NITRO_NONE);
      }
      s += drift ? 30 : 150;  // 0.3 m a frame while drifting
      if (wrong && wrongSide == 0) {
        const vector3df probe = RouteAt(c, s, 250, dir);
        player->SetPhysicPosition(probe);
        player->UpdateNavLine(0);
        wrongSide = lines->GetDistanceToNavLine(0, player->m_targetNavPoint, probe) < 0 ? 250.0f : -250.0f;
      }
      if (drift) player->m_flags |= PhysicCar::FLAG_DRIFT;
      at = RouteAt(c, s, wrong ? wrongSide : 0, dir);
    }
    player->SetPhysicPosition(at);
    vector3df angles(0, std::atan2(dir.X, dir.Z), 0);
    player->SetPhysicRotation(angles, true);
    player->UpdateNavLine(33);
    // A near miss: beside a driving traffic car not yet passed close for five frames, then
    // away; again later. The route itself passes other traffic, which pays its own.
    if (f == PASS1 && !passed)
      for (TrafficCar* traffic : scene->traffic)
        if (!passed && traffic->IsActive() && !traffic->IsDisabled() && !traffic->m_nearMissDone) passed = traffic;
    if (f == PASS1 || f == PASS2) {
      missesBefore[f == PASS2] = count(14) + count(15);
      doneBefore[f == PASS2] = passed ? passed->m_nearMissDone : -1;
    }
    for (int pass : {PASS1, PASS2}) {
      if (!passed || f < pass || f >= pass + 15) continue;
      if (f < pass + 5) {
        const vector3df side = passed->GetLocalToWorldVec(vector3df(1, 0, 0));
        player->SetPhysicPosition(passed->m_position + side * 250);
        vector3df heading(0, passed->m_rotation.Y, 0);
        player->SetPhysicRotation(heading, true);
        player->m_speed = 1.6f * passed->GetCurrentSpeed(false) + 100;
      } else {
        player->SetPhysicPosition(passed->m_position + vector3df(0, 0, 700));
      }
    }
    firedBefore = world.fired.size();
    player->UpdateRaceLogic(33);
    if (f == PASS1 + 14 || f == PASS2 + 14) {
      missesAfter[f == PASS2 + 14] = count(14) + count(15);
      doneAfter[f == PASS2 + 14] = passed ? passed->m_nearMissDone : -1;
    }
    if (passed && f >= PASS2 && f < PASS2 + 5) {
      const int slot = static_cast<int>(std::find(scene->traffic.begin(), scene->traffic.end(), passed) - scene->traffic.begin());
      secondPassSlot = std::max(secondPassSlot, static_cast<int>(player->m_nearMiss[slot]));
    }
    for (size_t i = firedBefore; i < world.fired.size(); ++i)
      if (world.fired[i].event == 17) {
        driftCash.push_back(world.fired[i].cash);
        driftNitro.push_back(world.fired[i].nitro);
      }
    if (wrong) {
      if (lines->GetDistanceToNavLine(0, player->m_targetNavPoint, player->m_position) < -100) ++wrongFrames;
      if (wrongFiredAt < 0 && count(25) == 1) wrongFiredAt = wrongFrames;
    }
    // A takedown: the player with nitro level 2 runs into an AI car from behind, through
    // the race's pair step.
    if (f == RAM) {
      for (RaceCar* car : scene->cars)
        if (car != player && !(car->m_collisionFlags & PhysicCar::COLLISION_CRASH_MODE) && !rammed) rammed = car;
      player->m_nitroLevel = 2;
      const vector3df back = rammed->GetLocalToWorldVec(vector3df(0, 0, -1));
      player->SetPhysicPosition(rammed->m_position + back * 150);
      vector3df heading(0, rammed->m_rotation.Y, 0);
      player->SetPhysicRotation(heading, true);
      const int before = count(2);
      CollideCarPairs({player, rammed});
      rammedType = rammed->m_crashType;
      takedownEvents = count(2) - before;
    }
  };
  run((RAM + 60) * 33, script);
  InstallRaceWorld(nullptr);
  // Wrong side: the 48th frame of 33 ms pays, once in 49 frames.
  EXPECT_EQ(wrongFrames, 49);
  EXPECT_EQ(wrongFiredAt, 48);
  EXPECT_EQ(count(25), 1);
  // Drift: the first frame has no distance yet; then 1.5 cash a frame, paid as 1 or 2
  // with the half kept; the nitro fraction, 0.03 a frame, stays below 1.
  ASSERT_EQ(driftCash.size(), 30u);
  EXPECT_FLOAT_EQ(driftCash[0], 0);
  float cash = 0;
  for (size_t i = 1; i < driftCash.size(); ++i) {
    EXPECT_TRUE(driftCash[i] == 1 || driftCash[i] == 2) << i << ": " << driftCash[i];
    cash += driftCash[i];
  }
  for (float v : driftNitro) EXPECT_FLOAT_EQ(v, 0);
  EXPECT_NEAR(cash, 1.5f * 29, 1.0f);
  // The boosted jump: 32 m to 120 m in 4-m steps, then the landing.
  EXPECT_EQ(count(13), 23);
  ASSERT_EQ(count(12), 1);
  for (const cartest::FiredEvent& f : world.fired) {
    if (f.event == 12) {
      EXPECT_NEAR(f.distance, 120, 0.01);
    }
  }
  // One near miss for two passes of the same spawn.
  // (The route passes other traffic too, which pays its own.)
  ASSERT_NE(passed, nullptr);
  EXPECT_EQ(doneBefore[0], 0);
  EXPECT_EQ(doneAfter[0], 1) << "the first pass is paid";
  EXPECT_GE(missesAfter[0] - missesBefore[0], 1);
  EXPECT_EQ(doneBefore[1], 1) << "still the same spawn";
  EXPECT_EQ(secondPassSlot, 0) << "the second pass is not counted again";
  EXPECT_EQ(doneAfter[1], 1);
  // The takedown: crash type 7 for the rammed car and event 2 for the player. (The
  // takedown page and count need the track scene's player car, which this race scene does
  // not answer for.)
  ASSERT_NE(rammed, nullptr);
  EXPECT_EQ(rammedType, 7);
  EXPECT_EQ(takedownEvents, 1);
}

// A sure shortcut that names an opening event: an AI car on the shortcut's side of the road
// passes its branch while the event has not run and keeps to the loop; once the script
// manager has launched it, the car turns off, drives the half circle through the infield
// (the inner wall open where it leaves and rejoins) and is back on the loop after it,
// without a crash.
TEST_F(AIReplayTest, AClosedShortcutIsPassedByAndTakenOnceItsEventHasRun) {
  AIBhvStateMachine::SetRandomSeed(1);
  LogicCar::SetRandomSeed(2);
  racingMenu();
  Game::s_pInstance->m_raceType = eRaceType(0);
  Game::s_pInstance->m_laps = 3;
  NavLineManager* lines = Game::GetNavLineMgr();
  NavLine* shortcut = nullptr;
  for (int i = 0; i < lines->GetNavLineCount(); ++i)
    if (NavLine* line = lines->GetNavLine(i))
      if (line->m_type == NAVLINE_CUSTOM_SPLINE) shortcut = line;
  ASSERT_NE(shortcut, nullptr);
  shortcut->m_shortcutChance = 100;
  shortcut->m_requiredEvent = "shortcut";
  ScriptManager* scripts = Game::GetScriptMgr();
  scripts->m_launchedCutscenes.clear();
  RaceCar* car = place(0, CONTROL_AI, 4);
  car->InputAllow();
  kestrtest::RaceFrameDriver frame({car});
  const auto& c = track.centre();
  const vector3df middle = track.shortcut()[track.shortcut().size() / 2];
  struct Pass {
    bool onShortcut = false, throughInfield = false, crashed = false;
  };
  // From point 4, on the infield side of the centre line a lane's width in, for 20 s: past
  // the branch at point 8 and, on the shortcut, beyond its far end at point 24.
  auto pass = [&]() {
    vector3df dir = c[5] - c[4];
    dir.Y = 0;
    dir.normalize();
    setOnFloor(car, c[4] - vector3df(dir.Z, 0, -dir.X) * 750.0f, std::atan2(dir.X, dir.Z));
    Pass p;
    for (int t = 0; t < 20000; t += 33) {
      frame.run(33);
      const NavLine* line = lines->GetNavLine(car->m_navLineIndex);
      if (line && line->m_type == NAVLINE_CUSTOM_SPLINE) p.onShortcut = true;
      vector3df d = car->m_position - middle;
      d.Y = 0;
      if (d.getLength() < 2000) p.throughInfield = true;
      if (car->m_collisionFlags & PhysicCar::COLLISION_CRASH_MODE) p.crashed = true;
    }
    return p;
  };
  const Pass closed = pass();
  EXPECT_FALSE(closed.onShortcut);
  EXPECT_FALSE(closed.throughInfield);
  EXPECT_FALSE(closed.crashed);
  scripts->m_launchedCutscenes.push_back("shortcut");
  const Pass open = pass();
  EXPECT_TRUE(open.onShortcut);
  EXPECT_TRUE(open.throughInfield);
  EXPECT_FALSE(open.crashed);
  const NavLine* now = lines->GetNavLine(car->m_navLineIndex);
  ASSERT_NE(now, nullptr);
  EXPECT_EQ(now->m_type, NAVLINE_CENTER_ROUTE) << "back on the loop after the shortcut";
  EXPECT_GT(car->m_targetNavPoint, 24);
  scripts->m_launchedCutscenes.clear();
}

namespace {

// The sample loop with a road of 1000 units, walls 900 units either side of the centre line:
// the AI keeps to the few lanes round the centre and its probes, reaching ten times the
// speed ahead, meet the walls.
struct AINarrowTrackTest : AIReplayTest {
  void SetUp() override {
    track = kestrtest::SampleTrackGeometry(1000);
    AIReplayTest::SetUp();
  }
};

// Every AI car meets the walls on the narrow road; on each frame its scan meets one, its
// steering turns it away from the wall's side, and it still races its three laps in three
// minutes. (The narrow road's joints with the ramp and the shortcut still throw a car now
// and then; the race puts it back.)
TEST_F(AINarrowTrackTest, CarsThatMeetAWallSteerAwayFromItAndLap) {
  int met[6] = {}, toward[6] = {};
  eachFrame = [&](int) {
    for (size_t i = 0; i < scene->cars.size() && i < 6; ++i) {
      RaceCar* car = scene->cars[i];
      AICar* ai = car->GetAI();
      // A wall met by this frame's scan (a remembered hit counts down from 500 ms).
      if (!ai || ai->m_obstacleMemory != 500 || !ai->m_lastObstacle.m_wall) continue;
      ++met[i];
      // The steering output turns the other way from the scan's steering value; the first
      // probe's side turns with positive steering values.
      const float turn = ai->m_laneSteerBias - car->m_aiSteeringAngle;
      if ((ai->m_lastObstacle.m_side ? turn : -turn) >= 0) ++toward[i];
    }
  };
  const ReplayResult r = run(180000);
  for (int i = 0; i < 6; ++i) {
    EXPECT_GT(met[i], 0) << "car " << i << " meets a wall";
    EXPECT_EQ(toward[i], 0) << "car " << i << " steers towards a wall it meets, of " << met[i];
    EXPECT_GE(r.laps[i], 3) << "car " << i << " finishes the race";
  }
  std::printf("toward %d %d %d %d %d %d, wall crashes %d %d %d %d %d %d, car crashes %d %d %d %d %d %d\n", toward[0],
              toward[1], toward[2], toward[3], toward[4], toward[5], r.wallCrashes[0], r.wallCrashes[1],
              r.wallCrashes[2], r.wallCrashes[3], r.wallCrashes[4], r.wallCrashes[5], r.carCrashes[0],
              r.carCrashes[1], r.carCrashes[2], r.carCrashes[3], r.carCrashes[4], r.carCrashes[5]);
  std::printf("walls met %d %d %d %d %d %d, wall frames %d %d %d %d %d %d, laps %d %d %d %d %d %d\n", met[0], met[1],
              met[2], met[3], met[4], met[5], r.wallFrames[0], r.wallFrames[1], r.wallFrames[2], r.wallFrames[3],
              r.wallFrames[4], r.wallFrames[5], r.laps[0], r.laps[1], r.laps[2], r.laps[3], r.laps[4], r.laps[5]);
}

}  // namespace

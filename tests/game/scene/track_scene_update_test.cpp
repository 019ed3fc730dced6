// The track scene's race frame over recording race cars: the order of its steps as one
// trace, the cars' step time by divisor, the countdown's cleared flags, three touching
// cars, the multiple-contact rule, the ranks with disabled cars offline and online, the
// lives, the laps, the race start and the collected-items standings.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "../car/CarTestFixture.h"
#include "game/camera/Camera.h"
#include "game/car/CarPairs.h"
#include "game/career/CurrentRaceView.h"
#include "game/collision/CCollisionManager.h"
#include "game/objects/ObjectWorld.h"
#include "game/scene/TrackScene.h"
#include "game/scene/TrackRace.h"
#include "game/world/CWeatherManager.h"
#include "game/world/TrafficManager.h"
#include "platform/state/StateStack.h"
#include "scene/ICameraSceneNode.h"
#include "scene/nodes/CEmptySceneNode.h"
#include "support/game/CollisionMeshes.h"
#include "support/game/SampleTrackGeometry.h"

namespace {

// The game's menus by race phase: 24 the track preview (phase 1), 28 racing.

struct Trace {
  std::vector<std::string> steps;
  std::vector<int> times;  // the time each car step was given
  int spawnTimer = 0;
  int decals = -1;
  // A step, after the traffic and weather changes noticed since the last one.
  void note(const std::string& what, int time = -1) {
    TrafficManager* traffic = Game::GetTrafficMgr();
    if (traffic->m_spawnTimer != spawnTimer) add("traffic"), spawnTimer = traffic->m_spawnTimer;
    if (Game::GetWeatherManager()->m_decalCount != decals) add("weather"), decals = Game::GetWeatherManager()->m_decalCount;
    add(what);
    if (time >= 0) times.push_back(time);
  }
  void add(const std::string& what) {
    if (steps.empty() || steps.back() != what) steps.push_back(what);
  }
};
Trace* g_trace = nullptr;
void note(const std::string& what, int time = -1) {
  if (g_trace) g_trace->note(what, time);
}

// A race car whose frame steps only record; IsActive records too ("active"), which the
// pair scan, the ranks and the lives ask.
struct RecordingCar : RaceCar {
  RecordingCar(TrackScene* scene, int slot)
      : RaceCar(0, scene, slot, slot == 0, slot == 0 ? CONTROL_PLAYER : CONTROL_AI, slot != 0, false, nullptr, -1,
                nullptr, nullptr) {}
  void PreUpdateCar(int dt) override { note("pre", dt); }
  void UpdateCar(int dt) override {
    keptPosition = m_previousPosition == m_position;
    note("update", dt);
  }
  bool IsActive() override {
    note("active");
    return m_active != 0;
  }
  void PostUpdate(int dt) override { note("post", dt); }
  void GraphicUpdate(int dt) override { note("graphic", dt); }
  void ManageCollisions(int ms) override { note("collisions", ms); }
  void SetCrashType(eCrashType type, bool needSpeed) override {
    note("crash");
    RaceCar::SetCrashType(type, needSpeed);
  }
  bool keptPosition = false;
};

struct RecordingRace : TrackRace {
  bool online = false;
  bool IsMultiplayer() override { return online; }
  void UpdateNetworkPlayerCar(int dt, RaceCar*) override { note("network", dt); }
};

class TrackSceneUpdateTest : public cartest::CarTest {
 protected:
  void SetUp() override {
    CarTest::SetUp();
    TrackScene::SetRace(&race);
    scene = new TrackScene(0);
    Game::SetScene(scene);
    setMenu(28);
    TrafficManager* traffic = Game::GetTrafficMgr();
    traffic->m_isEnabled = true;
    traffic->m_spawnTimer = 1000000;  // counts down without spawning
    CWeatherManager* weather = Game::GetWeatherManager();
    weather->m_isEnabled = true;
    weather->m_maxDecals = 15;
    weather->m_decalCount = -1;  // set by every weather step
    trace.spawnTimer = traffic->m_spawnTimer;
    trace.decals = weather->m_decalCount;
  }
  void TearDown() override {
    g_trace = nullptr;
    Game::SetScene(nullptr);
    delete scene;
    delete CCollisionManager::s_pInstance;
    CCollisionManager::s_pInstance = nullptr;
    TrackScene::SetEffects(nullptr);
    TrackScene::SetRace(nullptr);
    CarTest::TearDown();
  }
  void setMenu(int menu) { Game::GetStateStack()->m_currentMenu = static_cast<eMenus>(menu); }
  // n recording cars as race cars, far apart unless placed.
  void addCars(int n) {
    for (int i = 0; i < n; ++i) {
      RecordingCar* car = new RecordingCar(scene, static_cast<int>(scene->m_raceCars.size()));
      car->m_position = strova::core::vector3df(10000.0f * static_cast<float>(scene->m_raceCars.size()), 0, 0);
      scene->m_raceCars.push_back(car);
      scene->m_allCars.push_back(car);
    }
  }
  RecordingCar* car(int i) { return static_cast<RecordingCar*>(scene->m_raceCars[static_cast<size_t>(i)]); }
  RecordingRace race;
  Trace trace;
  TrackScene* scene = nullptr;
};

}  // namespace

TEST_F(TrackSceneUpdateTest, OneFrameRunsItsStepsInOrder) {
  addCars(3);
  car(1)->m_frameCars = {car(0), car(2)};  // touched two cars: the contact rule crashes it
  car(0)->m_position.Y = 7;
  g_trace = &trace;
  scene->SceneUpdate(33);
  // "active" marks the pair scan, the ranks (between post-update and graphics), the
  // impact sounds' look at the player's car and the lives after the frame.
  const std::vector<std::string> expected = {"pre",   "update", "active",     "traffic", "weather", "post",  "active",
                                             "graphic", "active", "collisions", "network", "crash",   "active"};
  EXPECT_EQ(trace.steps, expected);
  EXPECT_TRUE(car(0)->keptPosition);
  EXPECT_EQ(car(1)->m_crashType, 7);
  EXPECT_TRUE(car(1)->m_frameCars.empty());
  // The weather heard the player's speed: 0 here, 15 x 20 / 320 decals.
  EXPECT_EQ(Game::GetWeatherManager()->m_decalCount, 0);
  EXPECT_EQ(Game::GetTrafficMgr()->m_spawnTimer, 1000000 - 33);
}

TEST_F(TrackSceneUpdateTest, TheCarsStepTimeIsTheFrameOverTheDivisorWhileTheRestGetsTheFrame) {
  addCars(1);
  struct Case {
    int divisor, dt, carStep;
  } cases[] = {{1, 33, 33}, {2, 33, 16}, {3, 50, 16}, {0, 33, 0}};
  for (const Case& c : cases) {
    Trace t;
    t.spawnTimer = Game::GetTrafficMgr()->m_spawnTimer;
    g_trace = &t;
    scene->m_subStepDivisor = c.divisor;
    scene->SceneUpdate(c.dt);
    // pre, update; post, graphic, collisions, network.
    EXPECT_EQ(t.times, (std::vector<int>{c.carStep, c.carStep, c.dt, c.dt, c.dt, c.dt})) << c.divisor;
  }
}

TEST_F(TrackSceneUpdateTest, TheCountdownClearsTheCollisionFlagsInsteadOfManagingThem) {
  addCars(2);
  struct Case {
    int menu;
    bool managed;
  } cases[] = {{24, false}, {28, true}};
  for (const Case& c : cases) {
    setMenu(c.menu);
    for (int i = 0; i < 2; ++i) car(i)->m_collisionFlags = 0x30;
    Trace t;
    g_trace = &t;
    scene->SceneUpdate(20);
    const bool managed = std::find(t.steps.begin(), t.steps.end(), "collisions") != t.steps.end();
    EXPECT_EQ(managed, c.managed) << c.menu;
    EXPECT_EQ(car(1)->m_collisionFlags, c.managed ? 0x30u : 0u) << c.menu;
  }
}

TEST_F(TrackSceneUpdateTest, ThreeTouchingCarsRestartTheScanOnceFromTheSecondCar) {
  CCollisionManager::s_pInstance = new CCollisionManager(nullptr, nullptr);
  addCars(3);
  for (int i = 0; i < 3; ++i) car(i)->m_position = strova::core::vector3df(30.0f * static_cast<float>(i), 0, 0);
  // Which cars the scan asks, pair by pair, until the first reported collision.
  std::vector<int> asked;
  g_trace = nullptr;
  const int touching = CollideCarPairs(scene->m_allCars, [&](LogicCar* a, LogicCar* b) {
    asked.push_back(a->m_raceIndex * 10 + b->m_raceIndex);
    return a->ManageCarCollision(b);
  });
  // (0,1) touches, the scan starts over at car 1: (1,2); (0,2) is never visited.
  EXPECT_EQ(asked, (std::vector<int>{1, 12}));
  EXPECT_EQ(touching, 2);
  // Through the frame: car 1 touched two cars and is crashed; the player touched one.
  for (int i = 0; i < 3; ++i) {
    car(i)->m_position = strova::core::vector3df(30.0f * static_cast<float>(i), 0, 0);
    car(i)->m_crashType = 0;
    car(i)->m_frameCars.clear();
  }
  scene->SceneUpdateNormal(20, 20);
  EXPECT_EQ(car(0)->m_crashType, 0);
  EXPECT_EQ(car(1)->m_crashType, 7);
}

TEST_F(TrackSceneUpdateTest, TheMultipleContactRuleCrashesTheCarOrForThePlayerTheFirstOfItsSet) {
  addCars(3);
  TrafficCar* traffic = trafficCar(0);
  scene->m_allCars.push_back(traffic);
  traffic->m_position = strova::core::vector3df(0, 0, 50000);
  struct Case {
    int who;  // 0 player, 1 race car, 3 the traffic car
    int crashed;
  } cases[] = {{0, 1}, {1, 1}, {3, 3}};
  for (const Case& c : cases) {
    for (int i = 0; i < 3; ++i) car(i)->m_crashType = 0;
    traffic->m_takedownTimer = 0;
    LogicCar* who = scene->m_allCars[static_cast<size_t>(c.who)];
    if (c.who == 0)
      who->m_frameCars = {car(1), car(2)};
    else
      who->m_frameCars = {car(0), car(2)};
    LogicCar* first = *who->m_frameCars.begin();
    scene->SceneUpdateNormal(20, 20);
    if (c.who == 3) {
      EXPECT_GT(traffic->m_takedownTimer, 0);
    } else {
      LogicCar* expected = c.who == 0 ? first : who;
      for (int i = 0; i < 3; ++i) EXPECT_EQ(car(i)->m_crashType, car(i) == expected ? 7 : 0) << c.who << " " << i;
    }
    EXPECT_TRUE(who->m_frameCars.empty());
  }
}

TEST_F(TrackSceneUpdateTest, DisabledCarsKeepTheirRankOfflineAndAreRankedOnline) {
  addCars(4);
  const float left[4] = {400, 100, 300, 200};
  for (int i = 0; i < 4; ++i) {
    car(i)->m_currentLap = 1;
    car(i)->m_distanceLeft = left[i];
    car(i)->m_rank = 9;
  }
  car(1)->m_active = 0;  // disabled
  struct Case {
    bool online;
    int ranks[4];
  } cases[] = {{false, {3, 9, 2, 1}}, {true, {4, 1, 3, 2}}};
  for (const Case& c : cases) {
    race.online = c.online;
    car(1)->m_rank = 9;
    scene->UpdateRanks();
    for (int i = 0; i < 4; ++i) EXPECT_EQ(car(i)->m_rank, c.ranks[i]) << c.online << " " << i;
  }
  // A lap more beats any distance.
  race.online = false;
  car(0)->m_currentLap = 2;
  scene->UpdateRanks();
  EXPECT_EQ(car(0)->m_rank, 1);
  EXPECT_EQ(scene->GetCarByRank(1), car(0));
  EXPECT_EQ(scene->GetCarByRank(7), nullptr);
  EXPECT_EQ(scene->GetDisabledCarCount(), 1);
  EXPECT_EQ(scene->GetLastRank(), 3);
  EXPECT_TRUE(scene->IsCarInLastPosition(car(2)));
  // One active car left: nobody is last.
  car(2)->m_active = car(3)->m_active = 0;
  EXPECT_FALSE(scene->IsCarInLastPosition(car(0)));
}

TEST_F(TrackSceneUpdateTest, OutOfLivesOpponentsAreDisabledWhileRacingOnly) {
  addCars(3);
  for (int i = 0; i < 3; ++i) car(i)->m_lives = 0;
  setMenu(24);
  scene->UpdateLifeStatus();
  EXPECT_TRUE(car(1)->m_active);
  setMenu(28);
  scene->UpdateLifeStatus();
  EXPECT_TRUE(car(0)->m_active);  // the player's car stays
  EXPECT_FALSE(car(1)->m_active);
  EXPECT_FALSE(car(2)->m_active);
}

TEST_F(TrackSceneUpdateTest, TheFinalLapVoiceIsThePlayersAndTheCollectorCountsLapsOfActiveCars) {
  addCars(4);
  Game* game = Game::s_pInstance;
  game->m_laps = 3;
  game->m_raceType = static_cast<eRaceType>(8);
  scene->OnRaceStart();
  ASSERT_EQ(scene->m_lapCompletions, (std::vector<int32_t>{0, 0, 0}));
  // The final lap's start draws one of the five voices from the scene's random source.
  struct Case {
    int car, lap;
    bool voice;
  } cases[] = {{0, 3, true}, {1, 3, false}, {0, 2, false}};
  for (const Case& c : cases) {
    TrackScene::SetRandomSeed(5);
    car(c.car)->m_highestLap = c.lap - 1;
    scene->OnNewLap(car(c.car));
    EXPECT_EQ(TrackScene::GetRandomSeed() != 5u, c.voice) << c.car << " " << c.lap;
  }
  // Counted so far: lap 2 by car 1 (lap 3 start) ... start again from zero.
  scene->m_lapCompletions.assign(3, 0);
  car(3)->m_active = 0;
  for (int i = 0; i < 3; ++i) {
    car(i)->m_highestLap = 1;  // lap 2 begins
    scene->OnNewLap(car(i));
  }
  EXPECT_EQ(scene->m_lapCompletions[0], 3);
  // The last lap's completion (lap 4 begins) is not counted.
  car(0)->m_highestLap = 3;
  scene->OnNewLap(car(0));
  EXPECT_EQ(scene->m_lapCompletions, (std::vector<int32_t>{3, 0, 0}));
}

TEST_F(TrackSceneUpdateTest, TheRaceStartResetsTheRaceInformationAndTheCheckpointTimes) {
  Game* game = Game::s_pInstance;
  Game::RaceInfo& info = game->m_raceInfo;
  game->m_laps = 2;
  struct Case {
    int type;
    std::vector<int> times;
    int next;
  } cases[] = {{0, {}, 0}, {2, {0, 0, 0}, 0}};
  for (const Case& c : cases) {
    game->m_raceType = static_cast<eRaceType>(c.type);
    info.m_checkpointTimes.push_back(99);
    info.m_duelGap = info.m_collectorGap = info.m_nextCheckpointTime = 5;
    info.m_duelGapChanged = true;
    info.m_gapAheadText = "ahead";
    info.m_gapAheadName = "kept";
    scene->OnRaceStart();
    EXPECT_EQ(std::vector<int>(info.m_checkpointTimes.begin(), info.m_checkpointTimes.end()), c.times) << c.type;
    EXPECT_EQ(info.m_nextCheckpointTime, c.next);
    EXPECT_EQ(info.m_duelGap, 0);
    EXPECT_EQ(info.m_collectorGap, 0);
    EXPECT_FALSE(info.m_duelGapChanged);
    EXPECT_STREQ(info.m_gapAheadText.c_str(), "");
    EXPECT_STREQ(info.m_gapAheadName.c_str(), "kept");
    EXPECT_EQ(scene->m_lapCompletions.size(), 2u);
  }
}

TEST_F(TrackSceneUpdateTest, TheCollectedItemsStandingsGiveThePlayersPlaceAlsoToTheLevelObjects) {
  addCars(4);
  const int counts[4] = {2, 5, 2, 7};
  const int ranks[4] = {2, 4, 1, 3};
  for (int i = 0; i < 4; ++i) {
    car(i)->m_collectedItems = counts[i];
    car(i)->m_rank = ranks[i];
  }
  car(3)->m_active = 0;  // disabled cars are not standing
  int place = 0;
  const std::vector<RaceCar*> standing = scene->SortCarsByCollectedItems(place);
  EXPECT_EQ(standing, (std::vector<RaceCar*>{car(1), car(2), car(0)}));
  EXPECT_EQ(place, 3);
  int objectsPlace = 0;
  EXPECT_EQ(ObjectWorld::Current().SortCarsByCollectedItems(objectsPlace), standing);
  EXPECT_EQ(objectsPlace, 3);
  // Without the player's car among them the place is -1.
  car(0)->m_active = 0;
  scene->SortCarsByCollectedItems(place);
  EXPECT_EQ(place, -1);
}

TEST_F(TrackSceneUpdateTest, StoppingTheChronosStopsTheRunningOnesOnly) {
  addCars(2);
  car(0)->m_chrono.Start();
  scene->StopAllCarChronos();
  EXPECT_FALSE(car(0)->m_chrono.IsRunning());
  EXPECT_FALSE(car(1)->m_chrono.IsRunning());
}

TEST_F(TrackSceneUpdateTest, TheLensFlareHidesBehindTheLevelAndShowsUnlessTheTrackHasNone) {
  kestrtest::CCollisionMaterials materials;
  kestrtest::SampleTrackGeometry track;
  strova::scene::ISceneNode* level = track.buildLevelScene(materials);
  CCollisionManager::s_pInstance = new CCollisionManager(track.buildCollisionScene(materials), level);
  scene->SceneCreateCamera();
  ASSERT_NE(scene->GetCamera(), nullptr);
  scene->GetCamera()->Camera_SetUp(static_cast<eCameraType>(2), true, nullptr, nullptr, nullptr, nullptr, nullptr, false);
  strova::scene::ICameraSceneNode* eye = scene->GetCamera()->GetCameraNode();
  ASSERT_NE(eye, nullptr);
  eye->setPosition(strova::core::vector3df(0, 50, 0));
  eye->updateAbsolutePosition(false);
  strova::scene::ISceneNode* flare = new strova::scene::CEmptySceneNode(-1);
  scene->m_lensFlareNode = flare;
  struct Case {
    strova::core::vector3df sun;
    bool hidden, shownBefore, shownAfter;
  } cases[] = {
      {{40000, 50, 0}, false, true, false},   // behind the level's scenery
      {{0, 90000, 0}, false, false, true},    // clear
      {{0, 90000, 0}, true, false, false},    // clear, but the track has no flare
      {{40000, 50, 0}, true, true, false},    // blocked hides it all the same
  };
  for (const Case& c : cases) {
    scene->m_sunPosition = c.sun;
    scene->m_lensFlareHidden = c.hidden;
    flare->setVisible(c.shownBefore);
    scene->SceneUpdate(20);
    EXPECT_EQ(flare->isVisible(), c.shownAfter) << c.sun.X << " " << c.hidden;
  }
  scene->m_lensFlareNode = nullptr;
  flare->drop();
  delete CCollisionManager::s_pInstance;  // before the level it reads
  CCollisionManager::s_pInstance = nullptr;
  level->drop();
}

TEST_F(TrackSceneUpdateTest, TheCareerAndTheLevelObjectsReadTheScenesCarsAndModes) {
  addCars(3);
  car(0)->m_collectedItems = 2;
  car(2)->m_collectedItems = 5;
  CurrentRaceView& race = RaceOnScreen();
  EXPECT_EQ(race.PlayerCar(), car(0));
  EXPECT_EQ(race.OpponentCount(), 2);
  EXPECT_EQ(race.TotalCollectedItems(), 7);
  EXPECT_FALSE(race.AdrenalineActive());
  scene->m_isAdrenalineActive = true;
  scene->m_adrenalineCount = 4;
  EXPECT_TRUE(race.AdrenalineActive());
  EXPECT_EQ(race.AdrenalineActivation(), 4);
  EXPECT_TRUE(ObjectWorld::Current().AdrenalineActive());
  setMenu(24);
  EXPECT_EQ(ObjectWorld::Current().RacePhase(), 1);
  // A car's new lap reaches its scene in the race proper (the preview counts no lap): the
  // collector counts lap 2's start.
  setMenu(28);
  Game::s_pInstance->m_laps = 3;
  Game::s_pInstance->m_raceType = static_cast<eRaceType>(8);
  scene->OnRaceStart();
  car(1)->SetCurrentLap(2);
  EXPECT_EQ(scene->m_lapCompletions[0], 1);
}

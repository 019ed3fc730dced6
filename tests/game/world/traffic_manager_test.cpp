// The traffic pool on the sample track: model draws against a python3 model of the
// module's generator, the reserved models, removal distances, spawning 32000 ahead with the
// per-line limits, the free-car search, the spawn period and the slow-car sound's voices.
#include <gtest/gtest.h>
#include <kestrhost/log_capture.h>

#include <cstdio>
#include <string>

#include "../ai/AIRaceFixture.h"
#include "../car/RecordingRaceWorld.h"
#include "game/car/TrafficCar.h"
#include "game/world/TrafficManager.h"
#include "io/IReadFile.h"
#include "game/sound/SoundManager.h"
#include "platform/hub/DeviceConfig.h"
#include "game/world/NavLineTestLines.h"
#include "support/game/TrafficSample.h"

namespace {

using strova::core::vector3df;

// The pool draw as the python model makes it: the reserved models, then choices drawn
// by getRand (two LCG steps), listed from the end.
std::vector<int> pythonDraw(uint32_t seed, const std::vector<int>& reserved, const std::vector<int>& choices) {
  std::string r = "[", c = "[";
  for (int m : reserved) r += std::to_string(m) + ",";
  for (int m : choices) c += std::to_string(m) + ",";
  const std::string script =
      "s=" + std::to_string(seed) + "\nm=" + r + "]\nc=" + c +
      "]\n"
      "def step():\n global s\n s=(s*1664525+1013904223)%(1<<32)\n"
      "while len(m)<7 and c:\n step();step();m.append(c[(s>>16)%len(c)])\n"
      "print(' '.join(str(x) for x in reversed(m)))\n";
  std::vector<int> out;
  if (FILE* pipe = popen(("/usr/bin/python3 -c \"" + script + "\"").c_str(), "r")) {
    int v;
    while (std::fscanf(pipe, "%d", &v) == 1) out.push_back(v);
    pclose(pipe);
  }
  return out;
}

struct TrafficManagerTest : aitest::AIRaceTest {
  cartest::RecordingRaceWorld world;
  RaceCar* player = nullptr;
  TrafficManager* manager = nullptr;
  NavLine* line = nullptr;
  int lineSlot = -1;

  void SetUp() override {
    AIRaceTest::SetUp();
    manager = Game::GetTrafficMgr();
    manager->InitCarMng();
    InstallRaceWorld(&world);
    player = place(0, CONTROL_PLAYER, 2);
    world.cars.push_back(player);
    racingMenu();
    NavLineManager* lines = Game::GetNavLineMgr();
    lineSlot = lines->GetNavLineIndexByName("traffic_a");
    line = lines->GetNavLine(lineSlot);
  }
  void TearDown() override {
    manager->Uninit();
    InstallRaceWorld(nullptr);
    AIRaceTest::TearDown();
  }
  // The pool all of model 0 (the one pack written): the line reserves it for every car.
  void modelZeroPool() {
    line->m_trafficCarModel = 0;
    line->m_maxTrafficCars = 9;
    manager->InitTraffic(nullptr);
    ASSERT_EQ(manager->GetTrafficCount(), 7);
  }
  // Pool car i placed on the centre route at a point.
  TrafficCar* put(int i, size_t point) {
    TrafficCar* car = manager->GetTrafficCar(i);
    const auto& c = track.centre();
    car->Respawn(false, false, 0, static_cast<int>((point + 1) % c.size()), c[point % c.size()]);
    return car;
  }
};

TEST_F(TrafficManagerTest, PoolDrawsMatchThePythonModel) {
  ASSERT_NE(line, nullptr);
  NavLine reserve3(20, 0, "r", NAVLINE_TRAFFIC, std::vector<vector3df>{});
  NavLine none(21, 1, "n", NAVLINE_TRAFFIC, std::vector<vector3df>{});
  NavLine zeroLimit(22, 2, "z", NAVLINE_TRAFFIC, std::vector<vector3df>{});
  reserve3.m_trafficCarModel = 3;
  reserve3.m_maxTrafficCars = 2;
  zeroLimit.m_trafficCarModel = 5;
  zeroLimit.m_maxTrafficCars = 0;
  struct Case {
    uint32_t seed;
    std::vector<NavLine*> lines;
    std::vector<int> reserved;
    int trackId;
  };
  const std::vector<Case> cases = {
      {1, {}, {}, 1}, {123456, {&reserve3}, {3, 3}, 4}, {999, {&none, &zeroLimit, &reserve3}, {3, 3}, 0},
      {42, {}, {}, 13}, {7, {&reserve3}, {3, 3}, 20},
  };
  for (const Case& c : cases) {
    const std::vector<int> choices = manager->Choices(c.trackId);
    TrafficManager::SetRandomSeed(c.seed);
    EXPECT_EQ(TrafficManager::DrawModels(c.lines, choices), pythonDraw(c.seed, c.reserved, choices))
        << "seed " << c.seed << " track " << c.trackId;
  }
  // Track 13 draws model 0 only; an id outside 1 to 13 every catalogue model but 0.
  EXPECT_EQ(manager->Choices(13), (std::vector<int>{0, 0, 0, 0}));
  std::vector<int> all;
  for (int m = 1; m < manager->GetCarCount(); ++m) all.push_back(m);
  EXPECT_EQ(manager->Choices(0), all);
  EXPECT_EQ(manager->Choices(14), all);
  // A line reserving model 3 with a limit of 9 fills the pool.
  reserve3.m_maxTrafficCars = 9;
  EXPECT_EQ(TrafficManager::DrawModels({&reserve3}, {1, 2}), std::vector<int>(7, 3));
  // No choice at all: only the reserved cars, no modulo by zero.
  reserve3.m_maxTrafficCars = 2;
  EXPECT_EQ(TrafficManager::DrawModels({&reserve3}, {}), (std::vector<int>{3, 3}));
}

TEST_F(TrafficManagerTest, TheSpawnPeriodShortensWithSpeed) {
  EXPECT_EQ(TrafficManager::SpawnPeriod(4000, 200), 2500);
  EXPECT_EQ(TrafficManager::SpawnPeriod(4000, 0), 4000);
  EXPECT_EQ(TrafficManager::SpawnPeriod(4000, 133), 3003);  // 997.5 cut to 997
}

// On a square loop of 400000 units (a line of the test writer over a flat floor), far
// enough for both removal distances.
TEST_F(TrafficManagerTest, RemovalBehindAndAheadOutOfViewAndWhenDisabled) {
  modelZeroPool();
  NavLineManager* lines = Game::GetNavLineMgr();
  lines->Uninit();
  lines->SetCollision(&collision);
  std::vector<vector3df> loop;
  for (int i = 0; i < 400; ++i) loop.push_back(vector3df(static_cast<float>(i) * 1000, 0, 0));
  for (int i = 0; i < 100; ++i) loop.push_back(vector3df(400000, 0, static_cast<float>(i) * 1000));
  for (int i = 0; i < 400; ++i) loop.push_back(vector3df(400000 - static_cast<float>(i) * 1000, 0, 100000));
  for (int i = 0; i < 100; ++i) loop.push_back(vector3df(0, 0, 100000 - static_cast<float>(i) * 1000));
  navtest::addLine(*lines, 0, NAVLINE_CENTER_ROUTE, loop);
  lines->NavLineInitPostCollInit();
  ASSERT_GT(lines->GetNavLineLength(0), 300000 * 2.0f);
  const auto at = [&](LogicCar* car, float x) {
    car->m_navLineIndex = 0;
    car->m_targetNavPoint = static_cast<int>(x / 1000) + 1;
    car->m_position = vector3df(x, 0, 0);
    car->m_lod = 1;  // a level of detail chosen: the frustum is asked
  };
  at(player, 200000);
  manager->m_isEnabled = true;
  manager->m_spawnTimer = 1 << 30;  // no spawn in these frames
  struct Case {
    float x;
    bool inView;
    bool stays;
  };
  const Case cases[] = {
      {200000 - 9990, false, true},   {200000 - 10100, false, false}, {200000 - 10100, true, true},
      {200000 + 149900, false, true}, {200000 + 150100, false, false}, {200000 + 150100, true, true},
  };
  for (const Case& c : cases) {
    TrafficCar* car = manager->GetTrafficCar(0);
    car->SetActive(true);
    at(car, c.x);
    world.inView = c.inView;
    const float d = car->GetDistanceWithCar(player, false, false);
    manager->UpdateTraffic(16);
    EXPECT_EQ(car->IsActive(), c.stays) << "d " << d << " in view " << c.inView;
  }
  // Disabled: every active car goes, and nothing spawns.
  for (int i = 0; i < 7; ++i) {
    manager->GetTrafficCar(i)->SetActive(true);
    at(manager->GetTrafficCar(i), 200000 + 100.0f * i);
  }
  world.inView = true;
  manager->m_isEnabled = false;
  manager->m_spawnTimer = -1;
  manager->UpdateTraffic(16);
  for (int i = 0; i < 7; ++i) EXPECT_FALSE(manager->GetTrafficCar(i)->IsActive()) << i;
  EXPECT_EQ(manager->m_spawnTimer, -1);
}

TEST_F(TrafficManagerTest, FreeCarsByModelFromARandomStart) {
  modelZeroPool();
  EXPECT_EQ(manager->GetFreeTrafficCarId(false, -1), -1) << "model 0 only on lines asking for it";
  TrafficManager::SetRandomSeed(5);
  uint32_t seed = 5;
  seed = seed * 1664525u + 1013904223u;
  seed = seed * 1664525u + 1013904223u;
  const int start = static_cast<int>((seed >> 16) % 7u);
  EXPECT_EQ(manager->GetFreeTrafficCarId(true, 0), start);
  for (int i = 0; i < 7; ++i) put(i, 2 + i);
  EXPECT_EQ(manager->GetFreeTrafficCarId(true, 0), -1);
  manager->ResetTraffic();
  for (int i = 0; i < 7; ++i) EXPECT_FALSE(manager->GetTrafficCar(i)->IsActive());
  for (int count : manager->m_carsOnLine) EXPECT_EQ(count, 0);
}

TEST_F(TrafficManagerTest, SpawnsAheadOnTheTrafficLineWithinItsLimit) {
  modelZeroPool();
  ASSERT_FALSE(Game::GetNavLineMgr()->GetNavLine(0)->m_trafficPointsNearby.empty());
  line->m_maxTrafficCars = 2;
  manager->m_isEnabled = true;
  world.inView = true;
  int spawned = 0;
  for (int frame = 0; frame < 40; ++frame) {
    manager->m_spawnTimer = -1;
    manager->UpdateTraffic(16);
    int active = 0;
    for (int i = 0; i < 7; ++i) active += manager->GetTrafficCar(i)->IsActive();
    spawned = std::max(spawned, active);
    EXPECT_LE(manager->m_carsOnLine[lineSlot], 2);
  }
  EXPECT_GE(spawned, 1) << "the traffic points ahead took cars";
  EXPECT_LE(spawned, 2);
  for (int i = 0; i < 7; ++i) {
    TrafficCar* car = manager->GetTrafficCar(i);
    if (car->IsActive()) {
      EXPECT_EQ(car->m_navLineIndex, lineSlot);
    }
  }
  EXPECT_EQ(manager->m_spawnTimer, TrafficManager::SpawnPeriod(0, player->GetCurrentSpeed(false)));
}

}  // namespace

namespace {

// The shipped traffic pack: model 1, its physics read by every pool car of that model and
// its object sub-file holding the body scene; the line's three reserved cars sit at the
// high end of the pool.
TEST_F(TrafficManagerTest, TheSampleTrafficPackBuildsItsBody) {
  folder.write("hatch.traffic", kestrtest::sampleTrafficPack());
  manager->InitCarMng();
  line->m_trafficCarModel = 1;
  line->m_maxTrafficCars = 3;
  // The sample track's id has no row of its own: the four free cars are drawn from every
  // catalogue model but 0, and only those with a pack here (model 0 and this hatch) are
  // built; the others stay out of the pool. The python model gives the draw.
  const uint32_t seed = TrafficManager::GetRandomSeed();
  const std::vector<int> choices = manager->Choices(0);
  manager->InitTraffic(nullptr);
  std::vector<int> expected;
  for (int m : pythonDraw(seed, {1, 1, 1}, choices))
    if (m == 0 || m == 1) expected.push_back(m);
  ASSERT_EQ(manager->GetTrafficCount(), static_cast<int>(expected.size()));
  int hatches = 0;
  for (int i = 0; i < manager->GetTrafficCount(); ++i) {
    TrafficCar* car = manager->GetTrafficCar(i);
    EXPECT_EQ(car->m_trafficModel, expected[static_cast<size_t>(i)]) << i;
    hatches += car->m_trafficModel == 1;
    EXPECT_TRUE(car->IsConstructed()) << i;
  }
  // The line's three hatches sit at the high end of the pool.
  ASSERT_GE(manager->GetTrafficCount(), 3);
  for (int i = manager->GetTrafficCount() - 3; i < manager->GetTrafficCount(); ++i)
    EXPECT_EQ(manager->GetTrafficCar(i)->m_trafficModel, 1) << i;
  EXPECT_GE(hatches, 3);
  strova::io::IReadFile* object = manager->GetPackFile(1, manager->GetObjectId());
  ASSERT_NE(object, nullptr);
  const std::vector<unsigned char> scene = kestrtest::sampleTrafficBodyScene();
  std::vector<unsigned char> read(scene.size());
  EXPECT_EQ(object->read(read.data(), static_cast<unsigned>(read.size())), static_cast<int>(scene.size()));
  object->drop();
  EXPECT_EQ(read, scene);
  EXPECT_EQ(manager->m_soundVoices, std::vector<int>(static_cast<size_t>(manager->GetTrafficCount()), -1));
}

// The line reserves model 2 (no pack) for three cars and model 0 (built) for the rest:
// the pool holds the four built cars at pool indexes 0 to 3, one line for each car left
// out, and every slot's voice.
TEST_F(TrafficManagerTest, APoolModelThatCannotBeBuiltIsLeftOut) {
  line->m_trafficCarModel = 0;
  line->m_maxTrafficCars = 4;
  NavLineManager* lines = Game::GetNavLineMgr();
  NavLine* unbuilt = navtest::addLine(*lines, lines->GetNavLineCount(), NAVLINE_TRAFFIC, {});
  ASSERT_NE(unbuilt, nullptr);
  unbuilt->m_trafficCarModel = 2;
  unbuilt->m_maxTrafficCars = 3;
  kestrhost::LogCapture log;
  manager->InitTraffic(nullptr);
  int leftOut = 0;
  for (const kestrhost::LogLine& l : log.lines()) leftOut += l.tag == "TrafficManager";
  EXPECT_EQ(leftOut, 3);
  ASSERT_EQ(manager->GetTrafficCount(), 4);
  for (int i = 0; i < manager->GetTrafficCount(); ++i) {
    TrafficCar* car = manager->GetTrafficCar(i);
    EXPECT_NE(car->m_trafficModel, 2) << i;
    EXPECT_TRUE(car->IsConstructed()) << i;
    EXPECT_EQ(car->m_raceIndex, i);
  }
  EXPECT_EQ(manager->m_soundVoices.size(), static_cast<size_t>(manager->GetTrafficCount()));
}

}  // namespace

namespace {

// With full sounds each active pool car within 10000 of the player asks for its looping
// slow-car voice; one that is switched off gives its voice up.
TEST_F(TrafficManagerTest, SlowCarVoicesFollowTheNearCars) {
  modelZeroPool();
  DeviceConfig::s_useFullSounds = true;
  manager->m_isEnabled = true;
  manager->m_spawnTimer = 1 << 30;
  world.inView = true;
  TrafficCar* near = put(0, 3);
  ASSERT_LT(near->m_position.getDistanceFrom(player->m_position), 10000.0f);
  SoundManager* sound = Game::GetSoundManager();
  manager->UpdateTraffic(16);
  // No slow-car sound file here: the play fails (-1) and is asked again next frame.
  EXPECT_EQ(manager->m_soundVoices[0], -1);
  EXPECT_EQ(sound->IsSoundPlaying(TrafficManager::SFX_SLOW_CAR, -1), 0);
  for (int i = 1; i < 7; ++i) EXPECT_EQ(manager->m_soundVoices[i], -1) << i;
  manager->m_soundVoices[0] = 0;  // as a started voice
  near->SetActive(false);
  manager->UpdateTraffic(16);
  EXPECT_EQ(manager->m_soundVoices[0], -1);
  DeviceConfig::s_useFullSounds = false;
  near->SetActive(true);
  manager->UpdateTraffic(16);
  EXPECT_EQ(manager->m_soundVoices[0], -1) << "reduced sounds: no voices";
}

}  // namespace

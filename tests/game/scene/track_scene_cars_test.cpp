// The track scene's race cars on a hub with a small car catalogue: the random source and
// the opponents' draws against a python3 model of its generator, control types and grid
// places offline and online, the one-model switch, the replayed cup's raised classes,
// the traffic joining after the last car, a car leaving the race, the track reset and the
// minimap's view of the cars.
#include <gtest/gtest.h>
#include <kestrhost/log_capture.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "../car/CarTestFixture.h"
#include "game/network/NetGameWorld.h"
#include "game/network/PlayerInfo.h"
#include "game/car/RaceNetwork.h"
#include "net/game/GameMessages.h"
#include "game/career/CareerManager.h"
#include "game/career/EventManager.h"
#include "game/scene/TrackScene.h"
#include "game/scene/TrackRace.h"
#include "game/world/CMinimapManager.h"
#include "game/world/TrafficManager.h"
#include "platform/hub/DeviceConfig.h"
#include "support/CarSceneWriter.h"
#include "support/CareerTablesWriter.h"
#include "support/net/OnlineGameScope.h"

namespace {

// Car ids 10 to 14 at catalogue indexes 0 to 4, of these classes.
const int kClasses[5] = {1, 1, 2, 3, 6};

std::string pythonRun(const std::string& script) {
  std::string out;
  if (FILE* pipe = popen(("/usr/bin/python3 -c \"" + script + "\"").c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
    pclose(pipe);
  }
  return out;
}

// The opponents' models as the python model draws them: two LCG steps per draw, a
// repeat allowed once the attempts pass the list size or when the size is the slot.
std::string pythonDraws(uint32_t seed, int player, const std::vector<int>& candidates, int cars) {
  std::string c = "[";
  for (int id : candidates) c += std::to_string(id - 10) + ",";
  return pythonRun("s=" + std::to_string(seed) + "\nc=" + c + "]\nused=[" + std::to_string(player) +
                   "]\n"
                   "def rand(lo,hi):\n global s\n for _ in range(2): s=(s*1664525+1013904223)%(1<<32)\n"
                   " return lo+(s>>16)%(hi-lo+1)\n"
                   "for slot in range(1," +
                   std::to_string(cars) +
                   "):\n a=0\n while True:\n  a+=1\n  m=c[rand(0,len(c)-1)]\n"
                   "  if a>len(c) or len(c)==slot or m not in used: break\n used.append(m)\n"
                   "print(' '.join(str(x) for x in used))\n");
}

struct RecordingRace : TrackRace {
  bool online = false, host = false;
  int humans = 0, local = 0;
  std::vector<int> carIds, places;
  PlayerInfo records[4];  // the players' records, given when withRecords
  bool withRecords = false;
  std::vector<int> slots = std::vector<int>(8, -1);
  int resets = 0;
  bool IsMultiplayer() override { return online; }
  int HumanPlayerCount() override { return humans; }
  bool IsHost() override { return host; }
  bool SingleCarFlag() override { return false; }
  int LocalPlayerIndex() override { return local; }
  bool PlayerRecord(int index, int& carId, int& gridPlace, PlayerInfo*& info) override {
    if (index < 0 || index >= static_cast<int>(carIds.size())) return false;
    carId = carIds[static_cast<size_t>(index)];
    gridPlace = places[static_cast<size_t>(index)];
    info = withRecords && index < 4 ? &records[index] : nullptr;
    return true;
  }
  void SetPlayerSlot(int index, int slot) override { slots[static_cast<size_t>(index)] = slot; }
  void ResetRace() override { ++resets; }
};

class TrackSceneCarsTest : public cartest::CarTest {
 protected:
  void SetUp() override {
    CarTest::SetUp();
    for (int i = 0; i < 5; ++i) {
      folder.write(CarFileNames[i], kestrtest::carPackBytes(kestrtest::carInfo(10 + i, 0, kClasses[i], 3, 0),
                                                            kestrtest::sampleRaceCar(), {}, 5));
      // Each car's scene, so that every car of the catalogue can be built.
      const std::string stem = CarFileNames[i];
      kestrtest::writeSampleCarFiles(folder.path(), stem.substr(0, stem.rfind('.')));
    }
    Game::GetCarMgr()->InitCarMng(nullptr, ".car");
    Game::GetTrafficMgr()->InitCarMng();
    TrackScene::SetRace(&race);
    scene = new TrackScene(0);
    Game::SetScene(scene);
  }
  void TearDown() override {
    Game::SetScene(nullptr);
    delete scene;
    TrackScene::m_ForceOneCarModel = false;
    TrackScene::SetEffects(nullptr);
    TrackScene::SetRace(nullptr);
    RaceNetwork::Install(nullptr);
    CarTest::TearDown();
  }
  // Every car loaded; the models of the race cars in slot order.
  std::string loadAll(int count, int player) {
    Game::s_pInstance->m_raceCarIndex[0] = player;
    scene->InitLoadCars(count);
    while (!scene->LoadCars()) {}
    std::string models;
    for (RaceCar* car : scene->m_raceCars) models += (models.empty() ? "" : " ") + std::to_string(car->BaseCar::m_carIndex);
    return models + "\n";
  }
  RecordingRace race;
  TrackScene* scene = nullptr;
};

}  // namespace

TEST_F(TrackSceneCarsTest, TheRandomSourceStepsTwiceAndIncludesBothBounds) {
  TrackScene::SetRandomSeed(12345);
  EXPECT_EQ(TrackScene::getRand(3, 3), 3);
  const std::string after = pythonRun("s=12345\nfor _ in range(2): s=(s*1664525+1013904223)%(1<<32)\nprint(s)");
  EXPECT_EQ(std::to_string(TrackScene::GetRandomSeed()) + "\n", after);
  // An empty range (high below low) answers low rather than dividing by zero.
  EXPECT_EQ(TrackScene::getRand(0, -1), 0);
}

TEST_F(TrackSceneCarsTest, SeededDrawsMatchThePythonModelAndRepeatOnlyPastTheList) {
  // A class-2 player races classes 1 to 3: four candidates for five opponents.
  for (uint32_t seed : {1u, 77u, 4000000000u}) {
    SCOPED_TRACE(seed);
    TrackScene::SetRandomSeed(seed);
    const std::string models = loadAll(6, 2);
    EXPECT_EQ(scene->m_opponentCarIds, (std::vector<int>{10, 11, 12, 13}));
    EXPECT_EQ(models, pythonDraws(seed, 2, scene->m_opponentCarIds, 6));
    while (!scene->m_raceCars.empty()) scene->RemoveCar(scene->m_raceCars.back(), true);
    scene->m_allCars.clear();
  }
}

// A candidate without its scene (catalogue index 1) and one without its physics entries
// (index 3, a pack cut after its information): each opponent drawn on them is left out
// with one line, the race holds only built cars, and the ranking ranks only those.
TEST_F(TrackSceneCarsTest, ACarThatCannotBeBuiltIsLeftOutOfTheRaceAndItsRanking) {
  const std::string sceneless = CarFileNames[1];
  for (const char* suffix : {".bdae", "_NoMorph.bdae", "_HiRes.bdae", "_HiResNoMorph.bdae"})
    std::remove(folder.file(sceneless.substr(0, sceneless.rfind('.')) + suffix).c_str());
  folder.write(CarFileNames[3], kestrtest::carPackBytes(kestrtest::carInfo(13, 0, kClasses[3], 3, 0),
                                                        kestrtest::sampleRaceCar(), {}, 1));
  Game::GetCarMgr()->InitCarMng(nullptr, ".car");
  TrackScene::SetRandomSeed(77);
  kestrhost::LogCapture log;
  loadAll(6, 2);
  // Five candidates for five opponents: some draws fall on the two unbuildable models.
  const int built = scene->GetCarCount();
  const int leftOut = 6 - built;
  ASSERT_GT(leftOut, 0);
  int lines = 0;
  for (const kestrhost::LogLine& line : log.lines())
    lines += line.tag == "TrackScene" && line.text.find("left out of the race") != std::string::npos;
  EXPECT_EQ(lines, leftOut);
  EXPECT_EQ(scene->GetCar(0)->m_raceIndex, 0);
  for (int i = 0; i < built; ++i) {
    RaceCar* car = scene->GetCar(i);
    const int model = car->BaseCar::m_carIndex;
    EXPECT_TRUE(model != 1 && model != 3) << i;
    EXPECT_TRUE(car->IsConstructed() && car->m_node) << i;
    EXPECT_TRUE(std::isfinite(car->m_position.X) && std::isfinite(car->m_position.Z)) << i;
    if (i > 0) {
      EXPECT_GT(car->m_raceIndex, scene->GetCar(i - 1)->m_raceIndex);
    }
  }
  // Only the built race cars and the traffic are updated.
  EXPECT_EQ(scene->m_allCars.size(),
            static_cast<size_t>(built) + static_cast<size_t>(Game::GetTrafficMgr()->GetTrafficCount()));
  scene->UpdateRanks();
  std::vector<int> ranks;
  for (RaceCar* car : scene->m_carsByRank) ranks.push_back(car->m_rank);
  std::vector<int> expected;
  for (int i = 0; i < built; ++i) expected.push_back(i + 1);
  EXPECT_EQ(ranks, expected);
}

TEST_F(TrackSceneCarsTest, OfflineControlTypesGridPlacesAndDetail) {
  loadAll(6, 2);
  ASSERT_EQ(scene->GetCarCount(), 6);
  for (int slot = 0; slot < 6; ++slot) {
    RaceCar* car = scene->GetCar(slot);
    EXPECT_EQ(car->m_controlType, slot == 0 ? CONTROL_PLAYER : CONTROL_AI) << slot;
    EXPECT_EQ(car->m_startSlot, 5 - slot) << slot;
    EXPECT_EQ(car->m_lod, slot == 0 ? LOD_HIGH : LOD_NONE) << slot;
  }
  EXPECT_EQ(scene->GetPlayerCar(), scene->GetCar(0));
  EXPECT_EQ(scene->GetCar(6), nullptr);
  EXPECT_EQ(scene->GetCar(-1), nullptr);
}

TEST_F(TrackSceneCarsTest, OneModelSwitchesGiveThePlayersModel) {
  DeviceConfig::s_useOneCarModel = true;
  EXPECT_EQ(loadAll(4, 1), "1 1 1 1\n");
  DeviceConfig::s_useOneCarModel = false;
  while (!scene->m_raceCars.empty()) scene->RemoveCar(scene->m_raceCars.back(), true);
  scene->m_allCars.clear();
  TrackScene::m_ForceOneCarModel = true;
  Game::GetCarMgr()->SetCarInfo(3, 58, 3);  // three paint schemes
  EXPECT_EQ(loadAll(3, 3), "3 3 3\n");
  // The cars read the same switch: each opponent wears its slot's paint scheme.
  for (int slot = 1; slot < 3; ++slot) EXPECT_EQ(scene->GetCar(slot)->m_colorScheme, slot);
  TrackScene::m_ForceOneCarModel = false;
}

TEST_F(TrackSceneCarsTest, AReplayedEarlierCupRaisesTheEventClassesAndNoCandidateTakesThePlayersModel) {
  kestrtest::SampleEvent event;
  event.id = 7;
  event.classLow = 2;
  event.classHigh = 3;
  std::vector<kestrtest::SampleCup> cups(3);
  for (int i = 0; i < 3; ++i) {
    cups[static_cast<size_t>(i)].id = i;
    cups[static_cast<size_t>(i)].state = i < 2 ? 1 : 0;
    cups[static_cast<size_t>(i)].events = {7};
  }
  folder.write("file01c.bin", kestrtest::writeCupTable(cups));
  kestrtest::SampleEvent empty = event;  // classes no catalogue car has
  empty.id = 8;
  empty.classLow = 8;
  empty.classHigh = 9;
  folder.write("file01e.bin", kestrtest::writeEventTable({event, empty}));
  Game::GetEventMgr()->Init();
  Game::GetCareerMgr()->Init();
  ASSERT_EQ(Game::GetCareerMgr()->GetLastUnlockCupID(), 1);
  Game* game = Game::s_pInstance;
  game->m_raceFromEvent = true;
  game->m_currentEventID = 7;
  game->m_raceCarIndex[0] = 4;  // class 6
  struct Case {
    int cup;
    std::vector<int> ids;
  } cases[] = {{0, {14}}, {1, {12, 13}}};  // replayed: classes 5 to 6; current: 2 to 3
  for (const Case& c : cases) {
    game->m_currentCupID = c.cup;
    scene->InitLoadCars(2);
    EXPECT_EQ(scene->m_opponentCarIds, c.ids) << c.cup;
  }
  // No candidate at all: every opponent takes the player's model (no draw from nothing).
  game->m_currentEventID = 8;
  EXPECT_EQ(loadAll(3, 4), "4 4 4\n");
  EXPECT_TRUE(scene->m_opponentCarIds.empty());
}

TEST_F(TrackSceneCarsTest, ASingleCarRaceEndsOnItsFirstCallWithTheTrafficJoined) {
  Game::s_pInstance->m_raceCarIndex[0] = 0;
  scene->InitLoadCars(1);
  EXPECT_EQ(scene->LoadCars(), 1);
  const int traffic = Game::GetTrafficMgr()->GetTrafficCount();
  ASSERT_EQ(scene->m_allCars.size(), static_cast<size_t>(1 + traffic));
  for (int i = 0; i < traffic; ++i) EXPECT_EQ(scene->m_allCars[static_cast<size_t>(1 + i)], scene->GetTrafficCar(i));
  // Two cars: the first call builds the player only.
  scene->RemoveCar(scene->GetCar(0), true);
  scene->m_allCars.clear();
  scene->InitLoadCars(2);
  EXPECT_EQ(scene->LoadCars(), 0);
  EXPECT_EQ(scene->m_allCars.size(), 1u);
  EXPECT_EQ(scene->LoadCars(), 1);
}

TEST_F(TrackSceneCarsTest, ARemovedCarLeavesEveryListEvenWhenOnlyTheUpdateListIsAsked) {
  loadAll(4, 2);
  RaceCar* second = scene->GetCar(2);
  scene->RemoveCar(scene->GetCar(1), true);
  EXPECT_EQ(scene->GetCar(1), second);
  EXPECT_EQ(scene->GetCarCount(), 3);
  // Asked to leave the race cars alone, the car leaves the race all the same: it goes from
  // both lists (a race car that nothing updates otherwise).
  RaceCar* last = scene->GetCar(2);
  scene->RemoveCar(last, false);
  EXPECT_EQ(scene->GetCarCount(), 2);
  for (LogicCar* car : scene->m_allCars) EXPECT_NE(car, static_cast<LogicCar*>(last));
  scene->RemoveCar(nullptr, true);
  scene->RemoveCar(last, true);  // a second time: still kept once, destroyed once
  EXPECT_EQ(scene->GetCarCount(), 2);
  EXPECT_EQ(scene->m_removedCars.size(), 2u);
}

TEST_F(TrackSceneCarsTest, TheOnlineServersCarStateReachesTheSendersCar) {
  loadAll(3, 2);
  tMsgCarStateData state = {};
  RaceCar* car = scene->GetCar(2);
  state.position[0] = car->m_position.X + 50;
  state.position[1] = car->m_position.Y;
  state.position[2] = car->m_position.Z;
  state.heading = car->m_rotation.Y;
  state.value = 3;
  NetGameWorld::Current().ApplyCarStateMessage(2, state);
  EXPECT_EQ(car->m_netCorrectionMs, 500);
  EXPECT_NEAR(car->m_netPositionDelta.X, 0.1f, 1e-5f);
  EXPECT_EQ(car->m_netStateWord, 3);
  NetGameWorld::Current().ApplyCarStateMessage(5, state);  // no such car: nothing
}

TEST_F(TrackSceneCarsTest, APlayerWhoLeavesTakesItsCarOutOfTheRaceWhileOthersMayStillHoldIt) {
  loadAll(4, 2);
  RaceCar* leaving = scene->GetCar(1);
  RaceCar* next = scene->GetCar(2);
  // The player's car met the leaving one in this frame and its crash camera is on it.
  RaceCar* player = scene->GetCar(0);
  player->m_crashFocusCar = leaving;
  NetGameWorld::Current().RemoveCar(1);
  EXPECT_EQ(scene->GetCarCount(), 3);
  EXPECT_EQ(scene->GetCar(1), next);
  for (LogicCar* car : scene->m_allCars) EXPECT_NE(car, static_cast<LogicCar*>(leaving));
  // The car stays readable, out of sight, until the scene ends.
  EXPECT_EQ(leaving->m_shown, 0);
  EXPECT_EQ(player->m_crashFocusCar->m_raceIndex, 1);
  // An index with no car does nothing.
  NetGameWorld::Current().RemoveCar(7);
  EXPECT_EQ(scene->GetCarCount(), 3);
  // What the cars send of themselves, their race index, still finds them.
  EXPECT_EQ(NetGameWorld::Current().CarOfRaceIndex(2), 1);
  EXPECT_EQ(NetGameWorld::Current().CarOfRaceIndex(3), 2);
  EXPECT_EQ(NetGameWorld::Current().CarOfRaceIndex(1), -1);
}

// The network game as the cars' own reset reads it: online, three humans, not the host.
// A networked race of three human players joined on another peer's host.
struct Joined : RaceNetwork {
  bool HostsAICars() override { return false; }
  int PlayerCount() override { return 3; }
};

TEST_F(TrackSceneCarsTest, OnlineSlotsTakeTheirRecordsAndAnUnknownCarIdThePlayersModel) {
  kestrtest::OnlineGameScope onlineGame;
  Joined joined;
  RaceNetwork::Install(&joined);
  race.online = true;
  race.humans = 3;
  race.local = 1;                        // the local member is record 1
  race.carIds = {11, 12, 99, 13};        // 99 is not in the catalogue
  race.places = {3, 2, 1, 0};
  race.withRecords = true;
  const char* const names[4] = {"Anna", "Bruno", "Carla", "Dario"};
  for (int r = 0; r < 4; ++r) {
    race.records[r].m_id = 20 + r;
    std::snprintf(race.records[r].m_name, 16, "%s", names[r]);
  }
  loadAll(4, 0);
  // Slot 0 is record 1, slot 1 record 0, slots 2 and 3 records 2 and 3.
  const int models[4] = {2, 1, 2, 3};
  const int places[4] = {2, 3, 1, 0};
  const eControlType controls[4] = {CONTROL_PLAYER, CONTROL_REMOTE_HUMAN, CONTROL_REMOTE_HUMAN, CONTROL_REMOTE_AI};
  for (int slot = 0; slot < 4; ++slot) {
    RaceCar* car = scene->GetCar(slot);
    EXPECT_EQ(car->BaseCar::m_carIndex, models[slot]) << slot;
    EXPECT_EQ(car->m_startSlot, places[slot]) << slot;
    EXPECT_EQ(car->m_controlType, controls[slot]) << slot;
  }
  // Each car carries its player's name from the network record.
  const char* const carNames[4] = {"Bruno", "Anna", "Carla", "Dario"};
  for (int slot = 0; slot < 4; ++slot) EXPECT_STREQ(scene->GetCar(slot)->m_playerName, carNames[slot]) << slot;
  EXPECT_EQ(race.slots[1], 0);
  EXPECT_EQ(race.slots[0], 1);
  EXPECT_EQ(race.slots[3], 3);
}

TEST_F(TrackSceneCarsTest, TheTrackResetPutsEveryCarAndTheSceneBack) {
  loadAll(2, 2);
  scene->m_adrenalineCount = 3;
  scene->m_isCarInShadow = true;
  for (RaceCar* car : scene->m_raceCars) car->m_rank = 7;
  scene->ResetTrack();
  EXPECT_EQ(race.resets, 1);
  EXPECT_EQ(scene->m_adrenalineCount, 0);
  EXPECT_FALSE(scene->m_isCarInShadow);
  EXPECT_FALSE(scene->m_isAdrenalineActive);
  for (RaceCar* car : scene->m_raceCars) EXPECT_NE(car->m_rank, 7);
}

TEST_F(TrackSceneCarsTest, TheMinimapsPlayersAreTheScenesRaceCars) {
  loadAll(3, 2);
  MinimapCars& players = MinimapPlayers();
  EXPECT_EQ(players.PlayerCount(), 3);
  EXPECT_TRUE(players.Exists(2));
  EXPECT_FALSE(players.Exists(3));
  EXPECT_FALSE(players.Exists(-1));
  RaceCar* second = scene->GetCar(1);
  second->m_position = strova::core::vector3df(120, 4, -75);
  second->m_rotation.Y = 0.75f;
  EXPECT_EQ(players.Position(1), second->m_position);
  EXPECT_FLOAT_EQ(players.Heading(1), 0.75f);
  EXPECT_FALSE(players.IsOutOfLives(1));
  second->m_lives = 0;
  EXPECT_TRUE(players.IsOutOfLives(1));
  // Past the last car: nothing there.
  EXPECT_EQ(players.Position(5), strova::core::vector3df());
  EXPECT_FLOAT_EQ(players.Heading(5), 0.0f);
  EXPECT_FALSE(players.IsOutOfLives(5));
  Game::SetScene(nullptr);
  EXPECT_EQ(players.PlayerCount(), 0);
  Game::SetScene(scene);
}

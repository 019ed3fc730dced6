// Checkpoints: reset by race type, the pass distance, split gaps of ordinary races, the
// duel's gaps, time-attack deltas and targets, over race cars with recorded values
// and a test clock; and a race of three cars and three laps replayed frame by frame through the
// manager against a python3 model of the rules.
#include <array>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <cstdio>

#include "../car/CarTestFixture.h"
#include "game/objects/Checkpoint.h"
#include "game/objects/ObjectsFixture.h"
#include "support/LevelObjectWriter.h"
#include "support/TempDataFolder.h"

using kestrtest::LevelObjectWriter;
namespace {

// The race's cars, built by the fixture; car 0 is the player's.
const int kCars = 8;
RaceCar* s_cars[kCars] = {};
RaceCar* car(int index) { return s_cars[index]; }

struct RaceWorld : objtest::WorldDouble {
  RaceCar* Player(int index) override { return index >= 0 && index < kCars ? car(index) : nullptr; }
  Game::RaceInfo info;
  int clock = 0, laps = 3;
  bool scene = true, career = false;
  bool HasScene() override { return scene; }
  int GameTime() override { return clock; }
  int LapCount() override { return laps; }
  Game::RaceInfo* RaceInfo() override { return &info; }
  bool IsCareerEvent() override { return career; }
};

// Every car's chronometer started with the race: one race time for all.
struct RaceCars : objtest::CarsDouble {
  std::map<RaceCar*, int> laps, ranks, counters, lapRefs;
  int now = 0;
  bool IsPlayerCar(RaceCar* c) override { return c == car(0); }
  int CurrentLap(RaceCar* c) override { return laps[c]; }
  int RaceTime(RaceCar*) override { return now; }
  int Rank(RaceCar* c) override { return ranks[c]; }
  strova::core::stringc RankText(RaceCar* c) override {
    static const char* const texts[] = {"?", "1st", "2nd", "3rd", "4th", "5th", "6th", "7th"};
    return texts[ranks[c] & 7];
  }
  int CheckpointCounter(RaceCar* c) override { return counters[c]; }
  void SetCheckpointCounter(RaceCar* c, int n) override { counters[c] = n; }
  int LapReferenceTime(RaceCar* c) override { return lapRefs[c]; }
};

const float kApart = 10000;

class CheckpointTest : public cartest::CarTest {
 protected:
  void SetUp() override {
    CarTest::SetUp();
    const char* names[3] = {"Player", "Bo", "Alexandra Montgomery"};
    for (int i = 0; i < kCars; ++i) {
      s_cars[i] = CarTest::race(i, i == 0 ? CONTROL_PLAYER : CONTROL_AI);
      std::snprintf(s_cars[i]->m_playerName, sizeof(s_cars[i]->m_playerName), "%.15s", names[i < 2 ? i : 2]);
    }
    ObjectWorld::Install(&race);
    ObjectCars::Install(&cars);
    race.cars = 3;
  }
  void TearDown() override {
    delete manager;
    ObjectWorld::Install(nullptr);
    ObjectCars::Install(nullptr);
    for (RaceCar*& c : s_cars) c = nullptr;
    CarTest::TearDown();
  }
  void load(const std::vector<uint8_t>& bytes) {
    strova::io::IReadFile* file = objtest::memoryFile(bytes);
    manager = new SceneObjectManager();
    manager->LoadLevel(file);
    file->drop();
  }
  // Checkpoints of the orders given, kApart along x, the first wide.
  void start(int raceType, std::vector<int> orders = {1, 2, 3}) {
    race.raceType = raceType;
    LevelObjectWriter level;
    for (size_t i = 0; i < orders.size(); ++i)
      level.record(8, "cp" + std::to_string(i), {kApart * static_cast<float>(i), 0, 0}).integer(0, 0).boolean(1, i == 0).integer(2, -1)
          .text(3, "checkpoint.bdae").text(4, "").text(5, "").integer(6, 0).integer(7, 0).text(8, "").integer(9, orders[i]);
    load(level.bytes());
    manager->SceneObjects_Reset();
    checkpoints = static_cast<Checkpoint*>(manager->GetObj(8));
  }
  void pass(int c, int lap, unsigned record, int time, int rank) {
    cars.laps[car(c)] = lap;
    cars.ranks[car(c)] = rank;
    cars.now = time;
    race.clock = time + 7000;
    checkpoints->SceneObjDidCollide(static_cast<int>(record), car(c));
  }
  bool hidden(unsigned record) { return checkpoints->SceneObjGetItem(record)->m_hidden; }

  RaceWorld race;
  RaceCars cars;
  SceneObjectManager* manager = nullptr;
  Checkpoint* checkpoints = nullptr;
};

TEST_F(CheckpointTest, ResetMakesOneLapRecordPerLapAndHidesByRaceType) {
  const struct {
    int raceType;
    bool hidden[3];
  } cases[] = {{0, {true, true, true}}, {2, {false, false, true}}, {3, {false, false, true}}, {8, {true, true, true}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.raceType);
    delete manager;
    start(c.raceType);
    for (unsigned i = 0; i < 3; ++i) EXPECT_EQ(hidden(i), c.hidden[i]) << i;
    ASSERT_EQ(checkpoints->LapCount(), 3);
    for (int lap = 1; lap <= 3; ++lap) EXPECT_EQ(checkpoints->LapInfo(lap)->m_lap, lap);
    EXPECT_EQ(checkpoints->LapInfo(4), nullptr);
    EXPECT_EQ(checkpoints->m_expectedOrder.size(), 3u);
    for (const auto& e : checkpoints->m_expectedOrder) EXPECT_EQ(e.second, 1);
  }
  // Without a scene, or without laps, there is nothing to record into.
  race.scene = false;
  manager->SceneObjects_Reset();
  EXPECT_EQ(checkpoints->m_laps, nullptr);
  EXPECT_TRUE(checkpoints->m_expectedOrder.empty());
  race.scene = true;
  race.laps = 0;
  manager->SceneObjects_Reset();
  EXPECT_EQ(checkpoints->m_laps, nullptr);
  pass(0, 1, 0, 1000, 1);
  EXPECT_EQ(race.info.m_gapAheadText, "");
}

TEST_F(CheckpointTest, TheCarPassesStrictlyWithinTheSquaredDistanceWideOrNot) {
  start(0);
  const struct {
    unsigned record;
    float offset;
    bool passes;
  } cases[] = {{0, 1971, true}, {0, 1972, false}, {1, 876, true}, {1, 877, false}, {1, -876, true}};
  for (const auto& c : cases) {
    cars.positions[car(0)] = {kApart * static_cast<float>(c.record) + c.offset, 0, 0};
    EXPECT_EQ(checkpoints->SceneObjTestPickup(0, static_cast<int>(c.record), checkpoints->SceneObjGetItem(c.record), car(0)),
              c.passes)
        << c.record << " " << c.offset;
  }
  EXPECT_EQ(checkpoints->SceneObjGetAnimIndex(AOB_APPEARING), 4);
  EXPECT_EQ(checkpoints->SceneObjGetAnimIndex(AOB_BEING_TAKEN), 5);
  EXPECT_EQ(checkpoints->SceneObjGetAnimIndex(AOB_TAKEN), -1);
}

TEST_F(CheckpointTest, OrdinaryRacesPublishTheGapAheadAndOnlyTheFirstCarBehind) {
  start(0);
  pass(1, 1, 0, 10000, 1);  // the leader passes checkpoint 1 of lap 1
  pass(0, 1, 0, 11230, 2);  // the player, 1.23 s later
  EXPECT_EQ(race.info.m_gapAheadText, "00:01.23");
  EXPECT_EQ(race.info.m_gapAheadRank, 1);
  EXPECT_EQ(race.info.m_gapBehindText, "");
  pass(2, 1, 0, 12500, 3);
  EXPECT_EQ(race.info.m_gapBehindText, "00:01.27");
  EXPECT_EQ(race.info.m_gapBehindRank, 3);
  race.cars = 4;
  pass(3, 1, 0, 15000, 4);  // a second car behind publishes nothing
  EXPECT_EQ(race.info.m_gapBehindText, "00:01.27");
  pass(0, 1, 0, 16000, 2);  // already noted here
  EXPECT_EQ(race.info.m_gapAheadText, "00:01.23");
  // Leading at the next checkpoint: no gap ahead.
  pass(0, 1, 1, 20000, 1);
  EXPECT_EQ(race.info.m_gapAheadText, "");
  EXPECT_EQ(checkpoints->LapInfo(1)->m_splits[0].m_count, 4);
}

TEST_F(CheckpointTest, SplitsAreTakenOnlyWhileRacingWithinTheLapsAndSixCarsAndAfterTheFirstCheckpoint) {
  start(0);
  race.phase = 1;
  pass(1, 1, 0, 1000, 1);
  EXPECT_EQ(checkpoints->LapInfo(1)->m_splits[0].m_count, 0) << "not racing yet";
  race.phase = 2;
  pass(1, 1, 2, 1000, 1);
  EXPECT_EQ(checkpoints->LapInfo(1)->m_splits[2].m_count, 0) << "the last checkpoint before the first";
  pass(1, 0, 0, 1000, 1);
  pass(1, 4, 0, 1000, 1);
  for (int lap = 1; lap <= 3; ++lap) EXPECT_EQ(checkpoints->LapInfo(lap)->m_splits[0].m_count, 0) << "lap out of range";
  race.cars = 8;
  for (int c = 1; c <= 7; ++c) pass(c, 1, 0, 1000 * c, c);
  EXPECT_EQ(checkpoints->LapInfo(1)->m_splits[0].m_count, 6);
  EXPECT_EQ(checkpoints->LapInfo(1)->m_splits[0].m_cars[5], car(6));
  pass(1, 1, 2, 9000, 1);
  EXPECT_EQ(checkpoints->LapInfo(1)->m_splits[2].m_count, 1);
  // The player first at a checkpoint though not leading: no other time to compare with.
  pass(0, 2, 0, 30000, 3);
  EXPECT_EQ(race.info.m_gapAheadText, "");
}

// An order outside 1..3 names no entry of a lap record: such a checkpoint never records.
TEST_F(CheckpointTest, ACheckpointOfAnOrderOutsideOneToThreeIsIgnored) {
  for (int raceType : {0, 3, 2}) {
    SCOPED_TRACE(raceType);
    delete manager;
    race.info = Game::RaceInfo();
    race.info.m_checkpointTimes = {20, 45, 70};
    start(raceType, {1, 2, 3, 4, 0});
    pass(1, 1, 0, 1000, 1);
    for (unsigned record : {3u, 4u}) {
      pass(1, 3, record, 2000, 1);
      pass(0, 3, record, 3000, 2);
      pass(0, 1, record, 3000, 2);
      // Time attack after the third checkpoint of a lap: the next in order would be 4.
      checkpoints->m_lastOrder = 3;
      cars.laps[car(0)] = 3;
      checkpoints->SceneObjDoResult(static_cast<int>(record), car(0));
      EXPECT_EQ(checkpoints->m_lastOrder, 3);
    }
    for (int lap = 1; lap <= 3; ++lap)
      for (int order = 0; order < 3; ++order) {
        const sCheckpointLapInfo* info = checkpoints->LapInfo(lap);
        const bool first = lap == 1 && order == 0;
        EXPECT_EQ(info->m_splits[order].m_count, first && raceType != 3 ? 1 : 0);
        EXPECT_EQ(info->m_duel[order].m_firstCar, first && raceType == 3 ? car(1) : nullptr);
      }
    EXPECT_EQ(race.info.m_gapAheadText, "");
    EXPECT_FALSE(race.info.m_checkpointDeltaChanged);
  }
}

TEST_F(CheckpointTest, TheDuelGivesTheSignedGapWithTheOtherCarsRankAndName) {
  start(3);
  pass(1, 1, 1, 1000, 1);  // expected at 1: nothing
  EXPECT_EQ(checkpoints->m_expectedOrder[car(1)], 1);
  EXPECT_EQ(checkpoints->LapInfo(1)->m_duel[1].m_firstCar, nullptr);
  EXPECT_TRUE(hidden(2));
  pass(1, 1, 0, 1000, 1);
  EXPECT_FALSE(hidden(2)) << "checkpoint 1 of lap 1 brings the third back";
  pass(0, 1, 0, 3450, 2);
  EXPECT_EQ(race.info.m_duelGap, 2450);
  EXPECT_TRUE(race.info.m_duelGapChanged);
  EXPECT_EQ(race.info.m_gapAheadText, "1st 0:02.45");
  EXPECT_EQ(race.info.m_gapAheadName, "Bo");
  EXPECT_EQ(race.info.m_gapBehindText, "");
  // Reversed at checkpoint 2: the player first, the gap negated behind.
  pass(0, 1, 1, 10000, 1);
  pass(2, 1, 1, 10000, 2);  // car 2 is still expected at 1
  pass(1, 1, 1, 11000, 2);
  EXPECT_EQ(race.info.m_duelGap, -1000);
  EXPECT_EQ(race.info.m_gapAheadText, "");
  EXPECT_EQ(race.info.m_gapAheadName, "");
  EXPECT_EQ(race.info.m_gapBehindText, "2nd -0:01.00");
  EXPECT_EQ(race.info.m_gapBehindName, "Bo");
  pass(0, 1, 2, 20000, 1);
  EXPECT_EQ(checkpoints->m_expectedOrder[car(0)], 1) << "after 3 comes 1";
  // A car outside the map, or past the last lap, changes nothing.
  pass(5, 1, 0, 1000, 1);
  pass(0, 4, 0, 1000, 1);
  EXPECT_EQ(checkpoints->m_expectedOrder.count(car(5)), 0u);
  EXPECT_EQ(checkpoints->m_expectedOrder[car(0)], 1);
  // A visible checkpoint taken in a duel is available again at once.
  checkpoints->SceneObjGetItem(0)->m_state = AOB_BEING_TAKEN;
  checkpoints->SceneObjDoResult(0, car(0));
  EXPECT_EQ(checkpoints->SceneObjGetItem(0)->m_state, AOB_APPEARING);
}

struct TimeAttackCase {
  bool career;
  int lap;
  unsigned record;
  int now;
  bool published;
  int delta, next;
  int lastOrder;
};

TEST_F(CheckpointTest, TimeAttackPublishesInOrderAgainstTheTargets) {
  // Free race: the track's three targets 20, 45, 70 s; lap reference 90 000 ms on lap 2.
  // Career: nine targets, one per pass over the three laps.
  const TimeAttackCase cases[] = {
      {false, 1, 1, 15000, false, 0, 0, 0},        // 2 before 1: re-armed, nothing
      {false, 1, 0, 21000, true, 1000, 66000, 1},  // j = 1
      {false, 1, 1, 44000, true, -1000, 114000, 2},  // j = 2
      {false, 1, 2, 80000, true, 10000, 100000, 3},  // third of the lap: j = 0
      {false, 2, 0, 112000, false, 10000, 100000, 3},  // out of order until RespawnAll
      {true, 1, 0, 9000, true, -1000, 22000, 1},
      {true, 1, 1, 23000, true, 1000, 33000, 2},
      {true, 1, 2, 33000, true, 0, 44000, 3},
  };
  start(2);
  race.info.m_checkpointTimes = {20, 45, 70};
  cars.lapRefs[car(0)] = 0;
  for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i) {
    const TimeAttackCase& c = cases[i];
    SCOPED_TRACE(i);
    if (c.career && !race.career) {
      race.career = true;
      checkpoints->RespawnAll();
      race.info = Game::RaceInfo();
      race.info.m_checkpointTimes = {10, 22, 33, 44, 55, 66, 77, 88, 99};
    }
    race.info.m_checkpointDeltaChanged = false;
    cars.laps[car(0)] = c.lap;
    cars.now = c.now;
    checkpoints->SceneObjGetItem(c.record)->m_state = AOB_BEING_TAKEN;
    checkpoints->SceneObjDoResult(static_cast<int>(c.record), car(0));
    EXPECT_EQ(race.info.m_checkpointDeltaChanged, c.published);
    EXPECT_EQ(race.info.m_checkpointDelta, c.delta);
    EXPECT_EQ(race.info.m_nextCheckpointTime, c.next);
    EXPECT_EQ(checkpoints->m_lastOrder, c.lastOrder);
    EXPECT_EQ(checkpoints->SceneObjGetItem(c.record)->m_state, c.published ? AOB_BEING_TAKEN : AOB_APPEARING);
  }
  EXPECT_EQ(cars.counters[car(0)], 3);
  // An opponent's pass is re-armed and counts nothing; so is a pass before the first lap.
  checkpoints->RespawnAll();
  cars.laps[car(1)] = 1;
  checkpoints->SceneObjDoResult(0, car(1));
  cars.laps[car(0)] = 0;
  checkpoints->SceneObjDoResult(0, car(0));
  EXPECT_EQ(checkpoints->m_lastOrder, 0);
  // Past the end of the career's targets no delta is published.
  cars.laps[car(0)] = 3;
  cars.counters[car(0)] = 9;
  race.info.m_checkpointDeltaChanged = false;
  checkpoints->SceneObjDoResult(0, car(0));
  EXPECT_FALSE(race.info.m_checkpointDeltaChanged);
  EXPECT_EQ(cars.counters[car(0)], 10);
}

TEST_F(CheckpointTest, HideAndRespawnByOrderFollowTheItemOrder) {
  start(2, {2, 1, 2, 3});
  checkpoints->HideByOrder(2);
  EXPECT_TRUE(hidden(0));
  EXPECT_FALSE(hidden(2));
  EXPECT_EQ(checkpoints->SceneObjGetItem(0)->m_state, AOB_TAKEN);
  checkpoints->UnhideByOrder(2);
  EXPECT_FALSE(hidden(0));
  checkpoints->HideByOrder(7);
  checkpoints->Hide(9);
  checkpoints->Respawn(9);
  checkpoints->HideAll();
  for (unsigned i = 0; i < 4; ++i) EXPECT_TRUE(hidden(i));
  checkpoints->m_lastOrder = 2;
  checkpoints->RespawnAll();
  for (unsigned i = 0; i < 4; ++i) EXPECT_FALSE(hidden(i));
  EXPECT_EQ(checkpoints->m_lastOrder, 0);
}

// One pass a frame through the manager: the passing car stands on the checkpoint, the
// others far away, and the manager tests every car against every checkpoint.
class CheckpointReplayTest : public CheckpointTest, public ::testing::WithParamInterface<int> {};

TEST_P(CheckpointReplayTest, ThreeCarsOverThreeLapsGiveThePythonModelsTexts) {
  const int raceType = GetParam();
  start(raceType);
  // car lap order time rank: the laps of three cars that swap places.
  std::vector<std::array<int, 5>> events;
  const int orderOfCars[3][3] = {{1, 0, 2}, {0, 2, 1}, {2, 1, 0}};
  int time = 2000;
  for (int c = 0; c < 3; ++c) events.push_back({c, 1, 3, time += 300, c + 1});  // the grid past checkpoint 3
  for (int lap = 1; lap <= 3; ++lap)
    for (int order = 1; order <= 3; ++order)
      for (int k = 0; k < 3; ++k) {
        const int c = orderOfCars[(lap + order) % 3][k];
        time += 700 + 137 * ((lap * 7 + order * 3 + k) % 5);
        events.push_back({c, lap, order, time, k + 1});
      }
  events.push_back({1, 2, 2, time += 500, 1});  // a pass out of order
  std::ostringstream script;
  for (const auto& e : events) script << e[0] << ' ' << e[1] << ' ' << e[2] << ' ' << e[3] << ' ' << e[4] << '\n';
  // A folder of its own: the test's cases run side by side under CTest.
  const kestrtest::TempDataFolder folder;
  const std::string in = folder.file("checkpoint_race.txt"), out = folder.file("checkpoint_model.txt");
  std::ofstream(in) << script.str();
  const std::string command = std::string("python3 ") + KESTR_SOURCE_DIR + "/tests/game/objects/oracle/checkpoint_race.py " +
                              std::to_string(raceType) + " 3 " + in + " " + out;
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream model(out);
  const strova::core::vector3df away(0, -100000, 0);
  int published = 0;
  for (size_t i = 0; i < events.size(); ++i) {
    const auto& e = events[i];
    for (int c = 0; c < 3; ++c) cars.positions[car(c)] = away;
    cars.positions[car(e[0])] = {kApart * static_cast<float>(e[2] - 1), 0, 0};
    cars.laps[car(e[0])] = e[1];
    cars.ranks[car(e[0])] = e[4];
    cars.now = e[3];
    race.clock = e[3] + 7000;
    manager->SceneObjects_Update(16);
    const Game::RaceInfo& r = race.info;
    std::ostringstream line;
    line << r.m_gapAheadText << '\t' << r.m_gapAheadRank << '\t' << r.m_gapBehindText << '\t' << r.m_gapBehindRank << '\t'
         << r.m_gapAheadName << '\t' << r.m_gapBehindName << '\t' << r.m_duelGap;
    std::string expected;
    std::getline(model, expected);
    EXPECT_EQ(line.str(), expected) << "pass " << i;
    published += !r.m_gapAheadText.empty() || !r.m_gapBehindText.empty();
  }
  EXPECT_GT(published, 10);
}

INSTANTIATE_TEST_SUITE_P(SplitsAndDuel, CheckpointReplayTest, ::testing::Values(0, 3));

}  // namespace

// Laps, line kinds, race distances, the wrong-way warning and shortcut choices on the
// sample track's centre route; the rank and item orderings and the cut player name.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "CarTestFixture.h"
#include "game/car/RaceNetwork.h"
#include "game/scene/BaseScene.h"
#include "game/render/SceneHelper.h"
#include "support/TempDataFolder.h"
#include "support/net/OnlineGameScope.h"

namespace {

using cartest::CarTest;
using strova::core::vector3df;

// Drives cars over the sample centre route by hand and reads back what they count, measure and
// send. LapCar turns the two lap hooks into counters and does not call the base versions, so a
// test sees which hook a lap change reached. Laps move in two ways: through positions fed to
// UpdateNavLine, or by stepping the target point from 0 to 1 directly. Messages and its
// subclasses, once installed as the network game, record calls as text. The fixture fixes the race
// at three laps, which the shown lap and the finishing tests depend on.
struct LapCar : RaceCar {
  LapCar(int car, TrackScene* scene, int raceIndex, eControlType type, int* tuning, int sponsor)
      : RaceCar(car, scene, raceIndex, raceIndex == 0, type, raceIndex != 0, false, tuning, sponsor, nullptr, nullptr) {}
  void OnNewLap() override { ++newLaps; }
  void OnLapChange() override { ++lapChanges; }
  int newLaps = 0;
  int lapChanges = 0;
};

// The race's network game as the cars see it: the laps and total times they send.
struct Messages : RaceNetwork {
  // One list for both kinds of message, so comparing it checks the order of sending as well as the
  // contents.
  std::vector<std::string> sent;
  void SendLap(int car, int lap) override { sent.push_back("MsgSetLap " + std::to_string(car) + " " + std::to_string(lap)); }
  void SendTotalTime(int finisher, int timeMs) override {
    sent.push_back("MsgTotalTime " + std::to_string(finisher) + " " + std::to_string(timeMs));
  }
};

struct CarLapsTest : CarTest {
  void SetUp() override {
    CarTest::SetUp();
    loadCentreRoute();
    // Lap 3 is therefore the last lap, and reaching lap 4 means the car has finished.
    Game::s_pInstance->m_laps = 3;
  }
  void TearDown() override {
    // The installed object is a local of the test body and is already destroyed when TearDown
    // runs, so the pointer to it has to be cleared before the base fixture takes anything down.
    RaceNetwork::Install(nullptr);
    CarTest::TearDown();
  }
  // Ratio 0 is the segment's first point and 1 its second. The modulo closes the loop: with 10
  // points, along(9, 0.5) lies halfway between points 9 and 0. The segment must not be negative,
  // since the cast to size_t would make it a huge index.
  vector3df along(int segment, float ratio) const {
    const auto& c = track.centre();
    const vector3df& a = c[static_cast<size_t>(segment) % c.size()];
    const vector3df& b = c[static_cast<size_t>(segment + 1) % c.size()];
    return a + (b - a) * ratio;
  }
  // Moves the car to ratio 0.5 of each segment in turn, from segment `from` for `count`
  // segments (backward when count is negative).
  void drive(LogicCar& car, int from, int count) {
    const int n = static_cast<int>(track.centre().size());
    const int step = count < 0 ? -1 : 1;
    for (int k = 0; k != count; k += step) {
      // Adding n before the second modulo keeps the index in range when driving backward: from 0
      // with k = -1 it gives n - 1. Each update moves the car on by one segment, so no point of
      // the route is skipped.
      car.m_position = along(((from + k) % n + n) % n, 0.5f);
      car.UpdateNavLine(16);
    }
  }
};

TEST_F(CarLapsTest, TheStartLineCountsLapsAndBackingOverItLosesOne) {
  completeLines();
  const int n = static_cast<int>(track.centre().size());
  LapCar car(0, nullptr, 0, CONTROL_PLAYER, nullptr, -1);
  const vector3df grid = along(n - 1, 0.5f);  // on segment 0, before point 0
  vector3df angles(0, 0, 0);
  car.PhysicSetup(grid, angles, false, true);
  car.SetNavLineIndex(0, true);
  EXPECT_EQ(car.m_targetNavPoint, 0);
  // Before the first crossing the counted lap is 0 while the shown lap is already 1.
  EXPECT_EQ(car.m_currentLap, 0);
  EXPECT_EQ(car.m_displayLap, 1);
  // The first step, onto segment 0, crosses the line. The last step leaves the car on segment n -
  // 1, just before the line, ready for the next crossing.
  drive(car, 0, n);  // over the line: lap 1, then round to the line again
  EXPECT_EQ(car.m_currentLap, 1);
  EXPECT_EQ(car.newLaps, 0);  // lap 1 is no lap completed
  EXPECT_EQ(car.lapChanges, 1);
  drive(car, 0, 1);  // over it again: lap 2 starts for the first time
  EXPECT_EQ(car.m_currentLap, 2);
  EXPECT_EQ(car.m_displayLap, 2);
  EXPECT_EQ(car.newLaps, 1);
  drive(car, n - 1, -1);  // back over the line
  EXPECT_EQ(car.m_currentLap, 1);
  EXPECT_EQ(car.newLaps, 1);
  // A lap change calls one hook or the other, not both: 0 to 1 and the drop from 2 to 1 reached
  // OnLapChange, while the first entry into lap 2 reached OnNewLap and left this count alone.
  EXPECT_EQ(car.lapChanges, 2);
  EXPECT_EQ(car.m_displayLap, 2);  // the highest lap stays shown
  drive(car, 0, 1);
  EXPECT_EQ(car.m_currentLap, 2);
  EXPECT_EQ(car.newLaps, 1);  // no second OnNewLap
  EXPECT_EQ(car.lapChanges, 3);
  // Starts on segment 1 and ends with segment 0, so the line is crossed at the last step.
  drive(car, 1, n);
  EXPECT_EQ(car.m_currentLap, 3);
  EXPECT_EQ(car.newLaps, 2);
  EXPECT_GT(car.m_distanceLeft, 0.0f);
  // The shown lap stops at the race's lap count.
  car.SetCurrentLap(7);
  EXPECT_EQ(car.m_displayLap, 3);
}

TEST_F(CarLapsTest, CrossingPointZeroToOneByLineKind) {
  const std::vector<vector3df> straight = {vector3df(0, 0, 0), vector3df(0, 0, 500), vector3df(0, 0, 1000)};
  navtest::addLine(*Game::GetNavLineMgr(), 2, NAVLINE_START, straight);
  navtest::addLine(*Game::GetNavLineMgr(), 8, NAVLINE_TRAFFIC, straight);
  navtest::addLine(*Game::GetNavLineMgr(), 9, NAVLINE_CUSTOM_SPLINE, straight);
  completeLines();
  // Every car starts on lap 2, which keeps the three outcomes apart: the main line counts up to 3,
  // a start line resets to 0, and traffic and custom lines leave 2 as it was.
  struct Row {
    int line;
    int lapAfter;
  } rows[] = {{0, 3}, {2, 0}, {8, 2}, {9, 2}};
  for (const Row& row : rows) {
    LapCar car(0, nullptr, 1, CONTROL_AI, nullptr, -1);
    car.SetCurrentLap(2);
    car.SetNavLineIndex(row.line, false);
    // Set after the line is chosen, so the next call is a step from 0 to 1 whatever target the
    // choice of line left behind.
    car.m_targetNavPoint = 0;
    car.SetTargetNavPointIndex(1, true);
    EXPECT_EQ(car.m_currentLap, row.lapAfter) << row.line;
    EXPECT_EQ(car.m_targetNavPoint, 1);
    car.SetTargetNavPointIndex(2, true);  // not a crossing
    EXPECT_EQ(car.m_currentLap, row.lapAfter) << row.line;
  }
}

TEST_F(CarLapsTest, OnlineOnlyThePlayerAndAICarsCountAndSendTheirLaps) {
  completeLines();
  Messages messages;
  kestrtest::OnlineGameScope online;
  RaceNetwork::Install(&messages);
  const eControlType types[] = {CONTROL_PLAYER, CONTROL_AI, CONTROL_REMOTE_HUMAN, CONTROL_REMOTE_AI};
  const int laps[] = {1, 1, 0, 0};
  for (int i = 0; i < 4; ++i) {
    // Cars other than the player's get race index 4, and that index is what names the car in the
    // lap message.
    LapCar car(0, nullptr, i == 0 ? 0 : 4, types[i], nullptr, -1);
    car.m_targetNavPoint = 0;
    car.SetTargetNavPointIndex(1, true);
    EXPECT_EQ(car.m_currentLap, laps[i]) << types[i];
  }
  // Two entries for four cars: the remote ones neither count the crossing nor send it.
  const std::vector<std::string> sent = {"MsgSetLap 0 1", "MsgSetLap 4 1"};
  EXPECT_EQ(messages.sent, sent);
}

TEST_F(CarLapsTest, WithoutANavigationLineDistancesAreZeroAndNoLapChanges) {
  Game::GetNavLineMgr()->Uninit();
  LapCar a(0, nullptr, 0, CONTROL_PLAYER, nullptr, -1);
  LapCar b(0, nullptr, 1, CONTROL_AI, nullptr, -1);
  // Unequal laps and distances left, so a zero result cannot come from the two cars merely being
  // level.
  a.m_distanceLeft = 10;
  b.m_currentLap = 2;
  EXPECT_EQ(a.GetDistanceWithCar(&b, true), 0.0f);
  EXPECT_EQ(a.GetDistanceWithCar(&b, false), 0.0f);
  EXPECT_EQ(a.GetDistanceWithPos(0, 3, vector3df(5, 0, 5)), 0.0f);
  // The same step from 0 to 1 that counts a lap when the line exists.
  a.m_targetNavPoint = 0;
  a.SetTargetNavPointIndex(1, true);
  EXPECT_EQ(a.m_currentLap, 0);
  EXPECT_EQ(a.newLaps, 0);
}

TEST_F(CarLapsTest, DistancesBetweenCarsFollowTheArcLengthWithTheHalfLapWrap) {
  completeLines();
  const int n = static_cast<int>(track.centre().size());
  LapCar a(0, nullptr, 0, CONTROL_PLAYER, nullptr, -1);
  LapCar b(0, nullptr, 1, CONTROL_AI, nullptr, -1);
  // The fixed seed gives the same pairs on each run, so a failure can be repeated.
  std::mt19937 rng(77);
  std::uniform_real_distribution<float> ratio(0.02f, 0.98f);
  std::ostringstream out;
  // Nine significant digits are enough to carry a float through text unchanged, so the script
  // works on the same values as the cars.
  out.precision(9);
  out << "{\"points\":[";
  for (int i = 0; i < n; ++i)
    out << (i ? "," : "") << "[" << track.centre()[i].X << "," << track.centre()[i].Y << "," << track.centre()[i].Z << "]";
  out << "],\"pairs\":[";
  for (int k = 0; k < 500; ++k) {
    const int sa = static_cast<int>(rng() % n), sb = static_cast<int>(rng() % n);
    const float ra = ratio(rng), rb = ratio(rng);
    // The target is the end point of the segment the car stands on; for the last segment that is
    // point 0.
    a.m_position = along(sa, ra), a.m_targetNavPoint = (sa + 1) % n;
    b.m_position = along(sb, rb), b.m_targetNavPoint = (sb + 1) % n;
    const float d = a.GetDistanceWithCar(&b, false);
    // Swapping the two cars must flip only the sign, which is positive for the car that is ahead.
    EXPECT_NEAR(b.GetDistanceWithCar(&a, false), -d, 0.05f);
    out << (k ? "," : "") << "{\"a\":[" << sa << "," << ra << "],\"b\":[" << sb << "," << rb << "],\"distance\":" << d
        << "}";
  }
  out << "]}";
  kestrtest::TempDataFolder scratch;
  const std::string path = scratch.file("distances.json");
  // The stream is a temporary that closes at the end of this statement, so the file is completely
  // written before the script opens it.
  std::ofstream(path) << out.str();
  // An independent calculation of the same distances; exit status 0 means it accepts them all. The
  // test needs Python at this path.
  EXPECT_EQ(
      kestrtest::runCommand("/usr/bin/python3 " KESTR_SOURCE_DIR "/tests/game/car/oracles/distances.py '" + path + "'"),
      0);
  EXPECT_EQ(a.GetDistanceWithCar(&a, false), 0.0f);
  // By laps: a lap ahead is one line length more.
  const float length = Game::GetNavLineMgr()->GetNavLineLength(0);
  // With equal distances left, the one lap between the cars is all that remains: (2 - 1) times the
  // line length.
  a.m_distanceLeft = b.m_distanceLeft = 100;
  a.m_currentLap = 2, b.m_currentLap = 1;
  EXPECT_NEAR(a.GetDistanceWithCar(&b, true), length, 0.01f);
}

TEST_F(CarLapsTest, AcrossTheStartLineTheCarPastItIsAhead) {
  completeLines();
  const int n = static_cast<int>(track.centre().size());
  LapCar before(0, nullptr, 0, CONTROL_PLAYER, nullptr, -1);
  LapCar after(0, nullptr, 1, CONTROL_AI, nullptr, -1);
  const vector3df p0 = track.centre()[0];
  const vector3df in = track.centre()[static_cast<size_t>(n - 1)] - p0, out = track.centre()[1] - p0;
  // Dividing by the length gives a step of exactly 10 units, so the cars stand 10 before and 10
  // after point 0.
  before.m_position = p0 + in * (10.0f / in.getLength()), before.m_targetNavPoint = 0;
  after.m_position = p0 + out * (10.0f / out.getLength()), after.m_targetNavPoint = 1;
  // Measured from point 0, the car before the line is almost a whole lap along. Without the
  // half-lap wrap the result would be 20 minus the line length instead of 20.
  EXPECT_NEAR(after.GetDistanceWithCar(&before, false), 20.0f, 0.05f);
  EXPECT_NEAR(before.GetDistanceWithCar(&after, false), -20.0f, 0.05f);
}


TEST_F(CarLapsTest, DrivingTheWrongWayRaisesTheFlagAndRepeatsTheSoundEveryTenSeconds) {
  completeLines();
  LapCar car(0, nullptr, 0, CONTROL_PLAYER, nullptr, -1);
  car.m_position = along(4, 0.5f);
  car.SetNavLineIndex(0, true);
  const vector3df segment = Game::GetNavLineMgr()->GetSegment(0, car.m_targetNavPoint);
  // Yaw 0 faces along +Z, hence X before Z in atan2.
  const float yawAlong = std::atan2(segment.X, segment.Z);
  // What counts is the direction of travel, not of facing: reversing at -80 while facing forward
  // is wrong, and reversing while turned round is right. At 40 even a car driving against the
  // route raises no flag.
  struct Row {
    float yaw, speed;
    bool wrong;
  } rows[] = {{yawAlong + 3.1415927f, 80, true}, {yawAlong, 80, false}, {yawAlong, -80, true},
              {yawAlong + 3.1415927f, -80, false}, {yawAlong + 3.1415927f, 40, false}};
  for (const Row& row : rows) {
    vector3df angles(0, row.yaw, 0);
    car.SetPhysicRotation(angles, true);
    car.m_speed = row.speed;
    car.m_wrongWaySoundTimer = 0;
    car.PostUpdate(16);
    // The same car runs through all the rows, so a false row after a true one also shows that the
    // flag is cleared.
    EXPECT_EQ((car.m_flags & LogicCar::FLAG_WRONG_WAY) != 0, row.wrong) << row.yaw << " " << row.speed;
    // The update that starts the 10000 ms wait also takes its own 16 ms off, leaving 9984.
    EXPECT_EQ(car.m_wrongWaySoundTimer, row.wrong ? 10000 - 16 : 0) << row.speed;
  }
  // While wrong the timer runs down and the sound waits for it.
  vector3df back(0, yawAlong + 3.1415927f, 0);
  car.SetPhysicRotation(back, true);
  car.m_speed = 80;
  car.m_wrongWaySoundTimer = 500;
  car.PostUpdate(100);
  EXPECT_EQ(car.m_wrongWaySoundTimer, 400);
  // Another car's flag is only cleared.
  LapCar other(0, nullptr, 2, CONTROL_AI, nullptr, -1);
  other.m_flags = LogicCar::FLAG_WRONG_WAY;
  other.m_wrongWaySoundTimer = 300;
  other.m_position = along(4, 0.5f);
  other.SetNavLineIndex(0, true);
  other.PostUpdate(16);
  EXPECT_EQ(other.m_flags & LogicCar::FLAG_WRONG_WAY, 0u);
  // Still 300 rather than 284: the timer does not run for this car.
  EXPECT_EQ(other.m_wrongWaySoundTimer, 300);
}

}  // namespace

namespace {

TEST_F(CarLapsTest, TheOrderingsReadTheCarsLapDistanceItemsAndRank) {
  struct Row {
    int lap;
    float left;
    int items, rank;
  } rows[] = {{3, 900, 2, 4}, {2, 100, 5, 1}, {3, 400, 5, 2}};
  RaceCar* c[3];
  for (int i = 0; i < 3; ++i) {
    c[i] = race(i, i == 0 ? CONTROL_PLAYER : CONTROL_AI);
    c[i]->m_currentLap = rows[i].lap;
    c[i]->m_distanceLeft = rows[i].left;
    c[i]->m_collectedItems = rows[i].items;
    c[i]->m_rank = rows[i].rank;
  }
  // Starts in an order that differs from both expected results, so each sort has to move
  // something.
  std::vector<RaceCar*> order = {c[1], c[0], c[2]};
  std::sort(order.begin(), order.end(), SceneHelper::CompareRank);
  // A lap ahead goes first even with more distance left.
  EXPECT_EQ(order, (std::vector<RaceCar*>{c[2], c[0], c[1]}));
  std::sort(order.begin(), order.end(), SceneHelper::CompareByCollectedItems);
  // More items go first; the tie at 5 items is settled by the better rank, 1 before 2.
  EXPECT_EQ(order, (std::vector<RaceCar*>{c[1], c[2], c[0]}));
  // std::sort requires a strict ordering, in which a car never goes before itself.
  EXPECT_FALSE(SceneHelper::CompareRank(c[0], c[0]));
}

TEST_F(CarLapsTest, ThePlayerNameIsCutToTheLimitWithAnEllipsis) {
  RaceCar* car = race(1, CONTROL_AI);
  std::snprintf(car->m_playerName, sizeof(car->m_playerName), "%s", "Alexandra");  // nine letters
  // The limit includes the three dots, so 6 leaves three letters. One letter is always kept, which
  // makes the result for 2 or 3 longer than the limit. A name that fits stays whole, and 0 means
  // no limit.
  const struct {
    unsigned n;
    const char* name;
  } names[] = {{6, "Ale..."}, {2, "A..."}, {3, "A..."}, {4, "A..."}, {8, "Alexa..."}, {9, "Alexandra"}, {0, "Alexandra"}};
  for (const auto& k : names) EXPECT_EQ(SceneHelper::GetPlayerNameByCar(car, k.n), k.name) << k.n;
  EXPECT_EQ(SceneHelper::GetPlayerNameByCar(nullptr, 5), "");
}

// A race scene whose only car is the local player's, its race time stopped at ms.
struct PlayerScene : BaseScene {
  explicit PlayerScene(RaceCar* player, int ms) : BaseScene("TRACK_SCENE"), player(player) {
    player->m_chrono.m_raceTime = ms;
    // The scene is global while this object lives and is cleared by the destructor, so it must
    // outlast the cars that read the race time through it.
    Game::SetScene(this);
  }
  ~PlayerScene() override { Game::SetScene(nullptr); }
  RaceCar* GetCar(int index) override { return index == 0 ? player : nullptr; }
  int GetCarCount() override { return 1; }
  RaceCar* player;
};

// Claims to host the AI cars and also records the finish handed to its own receiving side, as
// time, finisher and flag.
struct Host : Messages {
  std::vector<std::string> completed;
  bool HostsAICars() override { return true; }
  void ReceiveCompleteRace(int time, int id, bool flag) override {
    completed.push_back(std::to_string(time) + " " + std::to_string(id) + (flag ? " true" : " false"));
  }
};

TEST_F(CarLapsTest, TheHostSendsTheTotalTimeOfAnAICarThatFinished) {
  completeLines();
  Host host;
  kestrtest::OnlineGameScope online;
  RaceNetwork::Install(&host);
  PlayerScene scene(race(0, CONTROL_PLAYER), 95000);
  LapCar car(0, nullptr, 3, CONTROL_AI, nullptr, -1);
  car.SetCurrentLap(3);
  // Lap 3 is still being driven, so nothing is reported yet.
  EXPECT_TRUE(host.completed.empty());
  car.SetCurrentLap(4);
  // An AI finisher is named by its negated race index, here -3, and its time is the one on the
  // local player's clock. SetCurrentLap alone sends no lap message; that comes with crossing the
  // line.
  const std::vector<std::string> sent = {"MsgTotalTime -3 95000"};
  EXPECT_EQ(host.sent, sent);
  const std::vector<std::string> completed = {"95000 -3 false"};
  EXPECT_EQ(host.completed, completed);
}

// A networked race of two human players hosted here.
struct TwoHumans : Host {
  // With two humans, race indexes 0 and 1 belong to them and the first AI car is index 2.
  int PlayerCount() override { return 2; }
};

TEST_F(CarLapsTest, AFinishedPlayersCarDrivenOnByTheAIIsNoAICarFinishing) {
  completeLines();
  TwoHumans host;
  kestrtest::OnlineGameScope online;
  RaceNetwork::Install(&host);
  PlayerScene scene(race(0, CONTROL_PLAYER), 95000);
  // The two humans' cars (race indexes 0 and 1) once under the AI, then the room's AI car,
  // each crossing the line into the lap past the last: each counts it, only the AI car tells.
  for (int index : {0, 1, 2}) {
    LapCar car(0, nullptr, index, CONTROL_AI, nullptr, -1);
    car.SetCurrentLap(3);
    car.m_targetNavPoint = 0;
    car.SetTargetNavPointIndex(1, true);
    EXPECT_EQ(car.m_currentLap, 4) << index;
  }
  // The lap message goes out before the total time. Cars 0 and 1 send neither, although their
  // control type is AI.
  EXPECT_EQ(host.sent, (std::vector<std::string>{"MsgSetLap 2 4", "MsgTotalTime -2 95000"}));
  EXPECT_EQ(host.completed, std::vector<std::string>{"95000 -2 false"});
}

}  // namespace

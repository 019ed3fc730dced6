// The career menu's natives as a movie calls them while the main-menu state is current on
// the hub's state stack: the event list of a cup of four events (seven values each), the
// cup's star condition around the star total, the race track text without a track, and
// the career information's completion text.
#include <cmath>
#include <string>
#include <vector>

#include "../flash/flash_manager_fixture.h"
#include "game/career/CareerManager.h"
#include "game/career/EventManager.h"
#include "menu/FlashDataBase.h"
#include "menu/natives/FrontEndNatives.h"
#include "menu/state/GS_MenuMain.h"
#include "platform/state/StateStack.h"
#include "support/CareerTablesWriter.h"
#include "task/CCpuTaskHandler.h"
#include "task/CTaskManager.h"

using flashtest::FlashManagerTest;
using namespace kestrtest;

namespace {

std::vector<unsigned char> probeMovie() {
  MenuMovieWriter movie(480, 320, 30);
  movie.function("probe", {},
                 "var e = getArrSelectedCupEvents(); _root.count = e.length; var s = ''; var i = 0; while (i < e.length) { s = s + e[i] + '|'; i = i + 1; } _root.events = s;"
                 "_root.condition = get_star_condition_cup(1); _root.track = typeof(getRaceTrackString());"
                 "var info = new Object(); GetCareerInfos(info); _root.stars = info.CareerStars;");
  // Numbers no int holds, as a movie may pass them.
  movie.function("probeOdd", {},
                 "_root.nanTrack = getTrackName(0 / 0); _root.bigTrack = getTrackName(4294967297);"
                 "_root.infCup = get_star_condition_cup(1 / 0); _root.nanState = GetTrackState(0 / 0);");
  std::vector<unsigned char> bytes = movie.write(true);
  EXPECT_FALSE(bytes.empty()) << movie.error();
  return bytes;
}

class CareerNativesTest : public FlashManagerTest {
 protected:
  void beforeInit() override {
    std::vector<SampleEvent> events;
    const int types[5] = {0, 5, 4, 9, 2};
    for (int i = 0; i < 5; ++i) {
      SampleEvent e;
      e.id = i + 1;
      e.state = i == 0 ? 2 : 1;  // the first one new
      e.trackId = i + 1;
      e.raceType = types[i];
      events.push_back(e);
    }
    SampleCup first, second;
    first.id = 0;
    first.events = {1, 2, 3, 4};
    second.id = 1;
    second.starsNeeded = 6;
    second.events = {5};
    data.write("file01c.bin", writeCupTable({first, second}));
    data.write("file01e.bin", writeEventTable(events));
    Game::GetEventMgr()->Init();
    Game::GetCareerMgr()->Init();
  }
  void SetUp() override {
    // The application's CPU worker: leaving the state waits for the engine's tasks.
    strova::task::CCpuTaskHandler::init(1);
    FlashManagerTest::SetUp();
    data.write("probe.swf", probeMovie());
    Game::GetStateStack()->m_currentMenu = eMenus(7);
    Game::GetStateStack()->PushState(&menu);
    ASSERT_EQ(Game::GetCurrentState(), &menu);
    Game::GetFlashDB()->WriteToDB<int>(DB_SELECTED_CUP, 0);
    Game::GetFlashDB()->WriteToDB<int>(DB_TRACK_ID, -1);
    probe.Load("probe.swf", nullptr);
    ASSERT_NE(probe.GetRoot(), nullptr);
    probe.Update(0, false);
  }
  void TearDown() override {
    probe.Unload();  // before the player goes
    Game::GetStateStack()->PopAllStates();
    FlashManagerTest::TearDown();
    strova::task::CTaskManager::getInstance().reset();
  }
  std::string run(const char* name) {
    probe.InvokeASCallback("_root", "probe", nullptr, 0);
    return variable(&probe, name);
  }
  void setStars(const std::vector<int>& stars) {
    for (size_t i = 0; i < stars.size(); ++i) Game::GetEventMgr()->SetEventStar(static_cast<int>(i), stars[i]);
  }
  GS_MenuMain menu;
  FlashFXHandler probe;
};

TEST_F(CareerNativesTest, ACupOfFourEventsGivesSevenValuesEach) {
  setStars({3, 1, 0, 2, 0});
  EXPECT_EQ(run("count"), "28");
  const std::string joined = variable(&probe, "events");
  std::vector<std::string> v;
  size_t from = 0;
  for (size_t at; (at = joined.find('|', from)) != std::string::npos; from = at + 1) v.push_back(joined.substr(from, at - from));
  ASSERT_EQ(v.size(), 28u) << joined;
  const int types[4] = {0, 5, 4, 9}, stars[4] = {3, 1, 0, 2};
  for (int e = 0; e < 4; ++e) {
    const size_t at = static_cast<size_t>(7 * e);
    EXPECT_EQ(v[at + 3], e == 0 ? "true" : "false") << "new flag of event " << e;
    EXPECT_EQ(v[at + 4], std::to_string(types[e])) << "race type of event " << e;
    EXPECT_EQ(v[at + 5], std::to_string(stars[e])) << "stars of event " << e;
  }
}

// Without the conversion a cast of NaN or infinity to int is undefined (the sanitizer stops).
TEST_F(CareerNativesTest, NumbersNoIntHoldsAreConvertedAsActionScriptDoes) {
  probe.InvokeASCallback("_root", "probeOdd", nullptr, 0);
  EXPECT_EQ(variable(&probe, "nanTrack"), "") << "NaN is track 0: no track";
  EXPECT_EQ(variable(&probe, "bigTrack"), TrackNameText(1)) << "wrapped into 32 bits: track 1";
  EXPECT_EQ(variable(&probe, "infCup"), "0") << "cup 0 needs no stars";
  EXPECT_NE(variable(&probe, "nanState"), "undefined");
  const struct {
    double number;
    int value;
  } cases[] = {{std::nan(""), 0}, {INFINITY, 0}, {-INFINITY, 0}, {3.9, 3}, {-3.9, -3},
               {4294967297.0, 1}, {2147483648.0, -2147483647 - 1}, {-4294967295.0, 1}};
  for (const auto& c : cases) EXPECT_EQ(MovieNumberToInt(c.number), c.value) << c.number;
}

TEST_F(CareerNativesTest, TheStarConditionIsTheRequirementUntilTheTotalPassesIt) {
  struct Case {
    std::vector<int> stars;
    const char* condition;
  } cases[] = {{{1, 1, 1, 1, 1}, "6"}, {{2, 1, 1, 1, 1}, "6"}, {{2, 2, 1, 1, 1}, "0"}, {{5, 5, 5, 5, 5}, "0"}};
  for (const Case& c : cases) {
    setStars(c.stars);
    int total = 0;
    for (int s : c.stars) total += s;
    EXPECT_EQ(run("condition"), c.condition) << "star total " << total;
    EXPECT_EQ(variable(&probe, "stars"), std::to_string(total));
  }
}

TEST_F(CareerNativesTest, WithoutATrackTheRaceTrackTextIsUndefinedAndOtherStatesGetNothing) {
  EXPECT_EQ(run("track"), "undefined");
  EXPECT_EQ(variable(&probe, "count"), "28");
  // Another state on top: the same calls leave every answer undefined.
  BaseState other;
  Game::GetStateStack()->PushState(&other);
  EXPECT_EQ(run("count"), "undefined");
  EXPECT_EQ(variable(&probe, "condition"), "undefined");
  EXPECT_EQ(variable(&probe, "stars"), "undefined");
  Game::GetStateStack()->PopState(false);
}

}  // namespace

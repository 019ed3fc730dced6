// The loading screen on the sample "loading.swf": the 100 ms cadence on a test clock, race
// loads drawn only by the race state, and the texts of menu loads and race loads (the
// bonus texts as python3 formats them).
#include <sys/time.h>

#include <cstdio>
#include <memory>

#include "JavaCallbacks.h"
#include "flash_manager_fixture.h"
#include "game/career/EventManager.h"
#include "game/sound/SoundManager.h"
#include "game/career/TrackManager.h"
#include "menu/FlashDataBase.h"
#include "menu/StringManager.h"
#include "os/Timer.h"
#include "support/CareerTablesWriter.h"
#include "support/PackFileWriter.h"
#include "support/StringPackWriter.h"

using flashtest::FlashManagerTest;

namespace {

// Milliseconds of the test clock, moved by hand. SetUp puts them back to 5000000 so no test starts
// from another's time.
long long s_nowMs = 0;
// Splits the milliseconds as gettimeofday would: 5000050 becomes 5000 s and 50000 us.
void testClock(struct timeval* now) {
  now->tv_sec = static_cast<long>(s_nowMs / 1000);
  now->tv_usec = static_cast<long>(s_nowMs % 1000) * 1000;
}

// The value with python's thousands separator, in the loading screen's colour.
std::string colored(int value) {
  // This is a python expression, not the finished text: 12345 evaluates to <font
  // color="#FFCC00">12,345</font>. The quotes are spelled chr(34) because python() wraps the
  // expression in double quotes for the shell.
  return "'<font color=' + chr(34) + '#FFCC00' + chr(34) + '>' + f'{" + std::to_string(value) + ":,}' + '</font>'";
}

// Evaluates an expression through the shell and returns what it prints. The expression must hold
// no double quote, dollar sign or backtick. With end='' no newline follows, so the result compares
// directly; if python3 cannot run, the result is empty.
std::string python(const std::string& expression) {
  const std::string command = "python3 -c \"print(" + expression + ", end='')\"";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(::popen(command.c_str(), "r"), ::pclose);
  std::string out;
  char buffer[256];
  while (pipe && std::fgets(buffer, sizeof buffer, pipe.get())) out += buffer;
  return out;
}

class LoadingScreenTest : public FlashManagerTest {
 protected:
  void SetUp() override {
    FlashManagerTest::SetUp();
    s_nowMs = 5000000;
    strova::os::Timer::setWallClock(&testClock);
    // The sample packs must be on disk before InitStrings(1) loads them; text() reads its expected
    // strings from the same sample set 1.
    kestrtest::writeStringPackSamples(data.path());
    StringManager::s_pStringManagerInstance->InitStrings(1);
  }
  void TearDown() override {
    // The test clock is taken out before the fixture goes down, so later tests get the default
    // clock back.
    strova::os::Timer::setWallClock(nullptr);
    FlashManagerTest::TearDown();
  }
  std::vector<std::string> loadingCalls() {
    return calls(&Loading::Movie());
  }
  std::string text(int table, int index) { return kestrtest::sampleString(1, table, index); }
  // Writes three track files whose first integer is the id, the other 36 staying zero, then has
  // the track manager read them. Tests that look up a track by id call this first.
  void writeTracks() {
    for (int index = 0; index < 3; ++index) {
      std::vector<int32_t> info(37, 0);
      info[0] = index + 1;  // track ids 1 to 3
      kestrtest::PackFileWriter pack;
      pack.add(kestrtest::packInfo(info));
      data.write(TrackFileNames[index], pack.bytes());
    }
    Game::GetTrackMgr()->Init();
  }
};

}  // namespace

TEST_F(LoadingScreenTest, FramesComeAtMostEvery100MsFromTheFirstCall) {
  Loading::Start(false);
  const unsigned start = strova::os::Timer::getRealTime();
  // The stamp starts 100 ms ahead of the clock, yet a call before that mark still draws, as the
  // first step shows.
  EXPECT_EQ(Loading::LastTime(), start + 100);
  struct Step {
    int at;      // ms after the start
    bool draws;
  } steps[] = {{50, true}, {80, false}, {149, false}, {150, true}, {249, false}, {260, true}};
  // A drawn frame shows as a changed LastTime. The draw at 50 makes 80 and 149 too early (30 and
  // 99 ms later), 150 is exactly 100 ms on and draws, 249 is again 99 ms on, and 260 draws.
  for (const Step& step : steps) {
    s_nowMs = 5000000 + step.at;
    const unsigned before = Loading::LastTime();
    Loading::DisplayFrame();
    EXPECT_EQ(Loading::LastTime() != before, step.draws) << step.at;
  }
  Loading::Stop();
  EXPECT_FALSE(Loading::IsLoading());
  EXPECT_EQ(Loading::Movie().GetRoot(), nullptr);
}

// Here no earlier call has moved the stamp from start + 100, so at 150 only 50 ms have passed
// since it and the frame is held back.
TEST_F(LoadingScreenTest, ACallInTheSecond100MsAfterStartDrawsNothing) {
  Loading::Start(false);
  s_nowMs += 150;
  const unsigned before = Loading::LastTime();
  Loading::DisplayFrame();
  EXPECT_EQ(Loading::LastTime(), before);
}

TEST_F(LoadingScreenTest, RaceLoadsAreDrawnOnlyByTheRaceState) {
  Loading::Start(true);
  EXPECT_TRUE(Loading::IsRaceLoading());
  EXPECT_FALSE(Loading::IsOverWriteTexture()) << "only while the movie loads";
  // A menu load does draw at this offset, so an unchanged stamp here comes from the race flag and
  // not from the cadence.
  s_nowMs += 50;
  const unsigned before = Loading::LastTime();
  Loading::DisplayFrame();
  EXPECT_EQ(Loading::LastTime(), before);
  // The spinner turns only in the race state's frames.
  swfcore::sprite_instance* spinner = swfcore::cast_to<swfcore::sprite_instance>(Loading::Movie().Find("spinner"));
  ASSERT_NE(spinner, nullptr);
  const int frame = spinner->get_current_frame();
  Loading::DisplayLoadingFrame();
  EXPECT_NE(spinner->get_current_frame(), frame);
  Loading::Stop();
}

TEST_F(LoadingScreenTest, StopWithoutStartChangesNothingAndStartSwapsOnce) {
  // Cleared first, so that the 1 seen after Start can only come from Start, and a Stop without a
  // load is seen to leave it alone.
  mbIsEnableSwapBuffer.store(0);
  Loading::Stop();
  EXPECT_EQ(mbIsEnableSwapBuffer.load(), 0);
  Loading::Start(false);
  EXPECT_EQ(mbIsEnableSwapBuffer.load(), 1);
  EXPECT_EQ(Game::GetSoundManager()->GetMusicTrack(), 606);
}

TEST_F(LoadingScreenTest, AMenuLoadSendsThirteenEmptyStrings) {
  Loading::Start(false);
  // Twelve commas separate the thirteen empty arguments.
  EXPECT_EQ(loadingCalls(), std::vector<std::string>{"initLoadingScreen(,,,,,,,,,,,,)"});
}

TEST_F(LoadingScreenTest, QuickRaceTipsByRaceType) {
  writeTracks();
  Game::GetFlashDB()->WriteToDB<double>(DB_TRACK_ID, 2);
  struct Case {
    int raceType;
    int tip;
  } cases[] = {{2, 74}, {9, 70}, {8, 77}, {0, 70}};
  for (const Case& c : cases) {
    Game::s_pInstance->m_raceType = eRaceType(c.raceType);
    Loading::Start(true);
    // Thirteen arguments again: two empty, tip, track name, track id, race type and its name, five
    // empty bonus fields, and a last one left undefined. Only the tip and the race type fields
    // change between cases.
    const std::string expected = "initLoadingScreen(,," + text(6, c.tip) + "," + text(5, 19) + ",2," +
                                 std::to_string(c.raceType) + "," + Game::GetRaceTypeString(c.raceType) +
                                 ",,,,,,undefined)";
    EXPECT_EQ(loadingCalls(), std::vector<std::string>{expected}) << c.raceType;
    Loading::Stop();
  }
}

TEST_F(LoadingScreenTest, ACareerEventShowsItsBonusesAsPythonFormatsThem) {
  writeTracks();
  kestrtest::SampleEvent two, one;
  two.id = 7;
  two.trackId = 3;
  // Equal first and last tips leave a single choice, so the expected text is fixed: 0x60050 is
  // string 0x50 of table 6.
  two.firstTip = two.lastTip = 0x60050;
  // The index into bonusTargets is the bonus kind, which also picks the title: kinds 1 and 3 give
  // strings 345 and 347 of table 6.
  two.bonusTargets[1] = 12345;
  two.bonusTargets[3] = 1500;
  one.id = 8;
  one.trackId = 1;
  one.firstTip = one.lastTip = 0x60051;
  one.bonusTargets[2] = 4;
  data.write("file01e.bin", kestrtest::writeEventTable({two, one}));
  Game::GetEventMgr()->Init();
  Game::s_pInstance->m_raceFromEvent = true;
  Game::s_pInstance->m_raceType = eRaceType(3);
  // Event 8 has one bonus only. Its missing second kind is written as -1, which makes the title
  // string 344 - 1 = 343, and its value is still shown as a coloured 0.
  struct Case {
    int event;
    int track, trackName, tip;
    int kind1, kind2;
    int value1, value2;
  } cases[] = {{7, 3, 13, 0x50, 1, 3, 12345, 1500}, {8, 1, 12, 0x51, 2, -1, 4, 0}};
  for (const Case& c : cases) {
    Game::s_pInstance->m_currentEventID = c.event;
    Loading::Start(true);
    const std::string value1 = python(colored(c.value1));
    const std::string value2 = python(colored(c.value2));
    const std::string title1 = text(6, 344 + c.kind1), title2 = text(6, 344 + c.kind2);
    const std::string expected = "initLoadingScreen(,," + text(6, c.tip) + "," + text(5, c.trackName) + "," +
                                 std::to_string(c.track) + ",3," + Game::GetRaceTypeString(3) + "," + title1 + "," +
                                 value1 + "," + title2 + "," + value2 + "," + text(6, 343) + ",undefined)";
    EXPECT_EQ(loadingCalls(), std::vector<std::string>{expected}) << c.event;
    // The movie's own text field joins the second title and value with one space, so this checks
    // what the movie made of the arguments as well as the call.
    EXPECT_STREQ(Loading::Movie().GetText("extra_bonus.txt_bonus_title2"), (title2 + " " + value2).c_str());
    Loading::Stop();
  }
}

TEST_F(LoadingScreenTest, UnknownTrackOrEventIdsShowEmptyTrackAndBonusTexts) {
  writeTracks();
  // Only ids 1 to 3 exist, so 77 finds no track: the name is empty and the id is sent as 0, while
  // the tip still follows race type 1.
  Game::GetFlashDB()->WriteToDB<double>(DB_TRACK_ID, 77);
  Game::s_pInstance->m_raceType = eRaceType(1);
  Loading::Start(true);
  EXPECT_EQ(loadingCalls(), std::vector<std::string>{"initLoadingScreen(,," + text(6, 71) + ",,0,1," +
                                                     std::string(Game::GetRaceTypeString(1)) + ",,,,,,undefined)"});
  Loading::Stop();
  // With an unknown event the load falls back to the race type's tip, and the call is the same as
  // for the quick race above.
  Game::s_pInstance->m_raceFromEvent = true;
  Game::s_pInstance->m_currentEventID = 4242;
  Loading::Start(true);
  EXPECT_EQ(loadingCalls(), std::vector<std::string>{"initLoadingScreen(,," + text(6, 71) + ",,0,1," +
                                                     std::string(Game::GetRaceTypeString(1)) + ",,,,,,undefined)"});
  Loading::Stop();
}

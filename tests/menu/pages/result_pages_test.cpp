// The result page's counting over the sample result movie, the continue rule, Enter during
// the count, and the retry page's modes with its "set_next_event_grp" values.
#include "pages_fixture.h"

#include <set>

#include "game/career/ResultManager.h"
#include "menu/FlashDataBase.h"
#include "menu/TextFormat.h"
#include "game/career/CareerManager.h"
#include "game/career/EventManager.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileManager.h"
#include "support/CareerTablesWriter.h"

using namespace pagestest;

namespace {

// Expected labels go through the game's own formatter, so the tests compare amounts without
// spelling out the money layout.
std::string Money(int value) {
  char text[64];
  FormatMoney(value, text, sizeof text, 2);
  return text;
}

class ResultPagesTest : public PagesTest {
 protected:
  void SetUp() override {
    PagesTest::SetUp();
    results = ResultManager::ManageInstance(false);
    // All eight rows start at zero, so a test sets just the rows it is about and the others count
    // as empty.
    for (int row = 0; row < 8; ++row) results->SetResult(row, 0);
    db = Game::GetFlashDB();
  }
  void TearDown() override {
    ResultManager::ManageInstance(true);
    PagesTest::TearDown();
  }
  std::string Label(int label) { return db->ReadFromDBString(label); }
  // Frames of dt until the page stops writing new values into the row's label; the
  // distinct values in order.
  std::vector<std::string> CountRow(GP_Result& page, int label, int frames, int dt) {
    // Runs all the given frames and reads the label after each, so the text from before the first
    // frame is not in the list. Only neighbouring repeats are merged: a value that came back later
    // would be listed again.
    std::vector<std::string> seen;
    for (int i = 0; i < frames; ++i) {
      page.ExecuteGPUpdate(dt);
      const std::string now = Label(label);
      if (seen.empty() || seen.back() != now) seen.push_back(now);
    }
    return seen;
  }
  ResultManager* results = nullptr;
  FlashDataBase* db = nullptr;
};

TEST_F(ResultPagesTest, ARowOf3000CountsInSixteenStepsOf200) {
  enter(35);
  // A row's label is 86 plus its index: row 0 shows in 86, row 6 in 92 and row 7 in 93. Rows 1 to
  // 5 stay at zero to test the skipping.
  results->SetResult(0, 3000);
  results->SetResult(6, 3000);
  results->SetResult(7, 12345);
  GP_Result page;
  page.ExecuteGPInit();
  // calls hands over what the movie received since it was last asked, which is why the check after
  // the delay frame expects an empty list.
  EXPECT_EQ(calls(movieOf(12)).back(), "startCounters(true,true)");
  for (int label : {86, 87, 88, 89, 90, 91, 92, 93}) EXPECT_EQ(Label(label), Money(0)) << label;
  page.ExecuteGPUpdate(40);  // the delay frame
  EXPECT_EQ(page.m_step, 0);
  EXPECT_EQ(calls(movieOf(12)), std::vector<std::string>{}) << "the delay frame calls nothing";
  // 3000 over 15 steps is 200 a step: 200, 400 and so on up to 3000. Zero is not in the list,
  // because the first counting frame already shows 200.
  std::vector<std::string> expected;
  for (int step = 1; step <= 15; ++step) expected.push_back(Money(200 * step));
  EXPECT_EQ(CountRow(page, 86, 15, 34), expected) << "0 from the start, then 200 a step";
  EXPECT_EQ(calls(movieOf(12)).front(), "startCounters(false,false)");
  EXPECT_EQ(page.m_row, 0) << "step 15 shows the whole value; the row is left a step later";
  // The sixteenth step changes no text; it just moves the page on to row 1.
  page.ExecuteGPUpdate(34);
  EXPECT_EQ(Label(86), Money(3000));
  EXPECT_EQ(page.m_row, 1);
  page.ExecuteGPUpdate(34);
  EXPECT_EQ(page.m_row, 6) << "rows 1 to 5 hold nothing: skipped in one frame";
  // Row 0 needed sixteen steps for the same 3000, so twenty frames cover row 6 and row 7 with some
  // to spare. The page then rests at row 8, one past the last.
  for (int i = 0; i < 20; ++i) page.ExecuteGPUpdate(34);
  EXPECT_EQ(Label(92), Money(3000));
  EXPECT_EQ(Label(93), Money(12345)) << "row 7 at once";
  EXPECT_EQ(page.m_row, 8);
  const std::vector<std::string> made = calls(movieOf(12));
  EXPECT_EQ(made.back(), "startCounters(true,false)");
}

TEST_F(ResultPagesTest, EnterDuringTheCountLeavesAtOnceByTheContinueRule) {
  enter(35);
  results->SetResult(0, 3000);
  GP_Result page;
  page.ExecuteGPInit();
  // The first update uses up the delay frame, and the second one starts the count, so Enter
  // arrives with row 0 partly counted.
  page.ExecuteGPUpdate(16);
  page.ExecuteGPUpdate(100);
  // Cleared so that the 39 below can come only from the update that sees Enter. The same reset
  // comes before the other checks of the target menu.
  Game::GetStateStack()->m_targetMenu = eMenus(0);
  PadWords(0, 32768);
  page.ExecuteGPUpdate(100);
  EXPECT_EQ(Game::GetStateStack()->m_targetMenu, 39) << "not a career race: retry";
  EXPECT_NE(Label(86), Money(3000)) << "the counters do not finish";
  const std::vector<std::string> made = calls(movieOf(12));
  EXPECT_EQ(made.back(), "onUp()");
}

TEST_F(ResultPagesTest, TheContinueRuleChoosesUnlocksTheCareerOrTheRetry) {
  struct Case {
    bool unlock, career, won;
    // The unlock flag wins over the career: the first two cases differ in it alone and give 37 and
    // 7. Without it, a career race must also be won to reach 7, and a win outside the career still
    // gives 39. This test writes no career tables; with a playable next event a won career race
    // goes to 38, as the last test shows.
    int menu;
  } cases[] = {{true, true, true, 37}, {false, true, true, 7}, {false, true, false, 39}, {false, false, true, 39}};
  enter(35);
  for (const Case& c : cases) {
    // Written anew for each case because Continue clears it, which the last check of the loop
    // confirms.
    db->WriteToDB<bool>(DB_UNLOCK_REQUIRED, c.unlock);
    Game::s_pInstance->m_raceFromEvent = c.career;
    Game::s_pInstance->m_raceWon = c.won;
    Game::GetStateStack()->m_targetMenu = eMenus(0);
    GP_Result::Continue();
    EXPECT_EQ(Game::GetStateStack()->m_targetMenu, c.menu) << c.unlock << c.career << c.won;
    EXPECT_FALSE(db->ReadFromDBBool(DB_UNLOCK_REQUIRED));
  }
}

TEST_F(ResultPagesTest, TheRetryPageSendsModeZeroOutsideTheCareerAndTwoInIt) {
  enter(39);
  FlashFXHandler* movie = movieOf(16);
  ASSERT_NE(movie, nullptr);
  // Drops the calls made while the menu opened, so that the counts below hold the page's own calls
  // alone.
  calls(movie);
  Game::s_pInstance->m_raceFromEvent = false;
  Game::s_pInstance->m_raceType = eRaceType(3);
  // A temporary page is enough: what ExecuteGPInit reads here is set on the game instance, not on
  // the page.
  GP_RetryEvent().ExecuteGPInit();
  std::vector<std::string> made = calls(movie);
  ASSERT_EQ(made.size(), 1u);
  // rfind with position 0 can match only at the start, so this is a prefix test: the first
  // argument must be 0.
  EXPECT_EQ(made[0].rfind("set_next_event_grp(0,", 0), 0u) << made[0];
  EXPECT_NE(made[0].find(std::string(",3,") + Game::GetRaceTypeString(3)), std::string::npos) << made[0];
  Game::s_pInstance->m_raceFromEvent = true;
  Game::s_pInstance->m_raceWon = false;
  GP_RetryEvent().ExecuteGPInit();
  made = calls(movie);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].rfind("set_next_event_grp(2,", 0), 0u) << made[0];
  struct Case {
    unsigned word;
    const char* call;
  } pads[] = {{1, "onUp()"}, {2, "onDown()"}, {4, "onLeft()"}, {8, "onRight()"}, {32768, "onEnter()"}, {3, nullptr}};
  for (const auto& p : pads) {
    PadWords(0, p.word);
    GP_RetryEvent().ExecuteGamePad(GAMEPAD_ACTION_RELEASED, 0);
    made = calls(movie);
    if (p.call) {
      ASSERT_EQ(made.size(), 1u) << p.word;
      EXPECT_EQ(made[0], p.call);
    } else {
      EXPECT_TRUE(made.empty()) << "two bits are no exact word";
    }
  }
}

}  // namespace

namespace {

TEST_F(ResultPagesTest, TheFirstFullCareerGivesModeThreeOnceAndAWonCompletedCupGoesToTheCareer) {
  kestrtest::SampleEvent first, second;
  first.id = 1;
  first.state = 4;
  second.id = 2;
  second.state = 4;
  second.trackId = 3;
  // The tables have to be written before the two Init calls that load them. The cup lists the ids
  // 1 and 2 of the two events.
  data.write("file01e.bin", kestrtest::writeEventTable({first, second}));
  data.write("file01c.bin", kestrtest::writeCupTable({{0, 2, 0x60100, 0, {1, 2}}}));
  Game::GetEventMgr()->Init();
  Game::GetCareerMgr()->Init();
  // A precondition: with both events in state 4 the career is complete, and mode 3 depends on
  // that.
  ASSERT_EQ(Game::GetCareerMgr()->GetCompletion(), 100);
  ProfileManager* profiles = Game::GetProfileManager();
  profiles->m_currentSlot = ProfileManager::PROFILE_MAIN;
  PlayerProfile* profile = profiles->GetCurrentProfile();
  // Zero stands for a completion not yet shown. The first ExecuteGPInit makes it nonzero, so mode
  // 3 cannot come a second time.
  profile->m_careerCompletionShown = 0;
  enter(39);
  FlashFXHandler* movie = movieOf(16);
  calls(movie);
  Game::s_pInstance->m_raceFromEvent = true;
  Game::s_pInstance->m_currentCupID = 0;
  Game::s_pInstance->m_raceWon = true;
  GP_RetryEvent().ExecuteGPInit();
  std::vector<std::string> made = calls(movie);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].rfind("set_next_event_grp(3,", 0), 0u) << made[0];
  EXPECT_NE(profile->m_careerCompletionShown, 0);
  Game::GetStateStack()->m_targetMenu = eMenus(0);
  // The same race and cup as before, but now the completion has been shown. Mode 3 therefore comes
  // ahead of the rule for a won, completed cup, which takes over here and sends the player to 7
  // without a call to the movie.
  GP_RetryEvent().ExecuteGPInit();
  EXPECT_TRUE(calls(movie).empty()) << "the won cup is complete: no call";
  EXPECT_EQ(Game::GetStateStack()->m_targetMenu, 7);
  // A lost race stays on the page even though the cup is complete.
  Game::s_pInstance->m_raceWon = false;
  GP_RetryEvent().ExecuteGPInit();
  made = calls(movie);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].rfind("set_next_event_grp(2,", 0), 0u) << "the second time: mode 2";
}

}  // namespace

namespace {

TEST_F(ResultPagesTest, TheNextEventPageSendsTheNextPlayableEventAndClearsTheNewlyUnlockedFlag) {
  kestrtest::SampleEvent done, next;
  // Event 1 is finished, so event 2 in state 2 is the one to offer. Its track 3 and race type 4
  // differ from each other, so the checks below can tell them apart in the call.
  done.id = 1;
  done.state = 4;
  next.id = 2;
  next.state = 2;
  next.trackId = 3;
  next.raceType = 4;
  data.write("file01e.bin", kestrtest::writeEventTable({done, next}));
  data.write("file01c.bin", kestrtest::writeCupTable({{0, 2, 0x60100, 0, {1, 2}}}));
  Game::GetEventMgr()->Init();
  Game::GetCareerMgr()->Init();
  enter(38);
  FlashFXHandler* movie = movieOf(15);
  calls(movie);
  Game::s_pInstance->m_raceFromEvent = true;
  Game::s_pInstance->m_currentCupID = 0;
  Game::GetFlashDB()->WriteToDB<double>(DB_SELECTED_CUP, 0);
  // Set by hand so that the check below sees the page clear it.
  Game::GetEventMgr()->m_newCareerUnlock = true;
  GP_NextEvent().ExecuteGPInit();
  const std::vector<std::string> made = calls(movie);
  ASSERT_EQ(made.size(), 1u);
  EXPECT_EQ(made[0].rfind("set_next_event_grp(1,3,", 0), 0u) << made[0];
  EXPECT_NE(made[0].find(",4,"), std::string::npos) << made[0];
  EXPECT_FALSE(Game::GetEventMgr()->m_newCareerUnlock);
  Game::s_pInstance->m_raceFromEvent = false;
  GP_NextEvent().ExecuteGPInit();
  EXPECT_TRUE(calls(movie).empty()) << "only after a career race";
  // Continue is the result page's rule, so the current menu is put back to 35 after the visit to
  // 38. The unlock flag is not set in this test, so the next event decides the target.
  Game::GetStateStack()->m_currentMenu = eMenus(35);
  Game::GetStateStack()->m_targetMenu = eMenus(0);
  Game::s_pInstance->m_raceWon = true;
  Game::s_pInstance->m_raceFromEvent = true;
  GP_Result::Continue();
  EXPECT_EQ(Game::GetStateStack()->m_targetMenu, 38) << "a won career race with a next playable event";
}

}  // namespace

// The career over written tables of two cups: star levels, bonus objectives and their
// texts, the unlock cascade with its queue and save, completion, the next event and cup,
// the garage order and the loading tips.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "../profile/ProfileFixture.h"
#include "game/career/CarManager.h"
#include "game/career/CareerManager.h"
#include "game/career/DecalsManager.h"
#include "game/career/EventManager.h"
#include "game/career/SponsorMng.h"
#include "game/career/TrackManager.h"
#include "game/career/TuningManager.h"
#include "game/career/UnlockManager.h"
#include "menu/memory_packs.h"
#include "support/CareerTablesWriter.h"

using namespace kestrtest;

namespace {

// Fixture with eight events in two cups. The second cup has id 7 but index 1, so code that
// confuses the two fails here.
class Cascade : public ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    // Cup 0 (ids 0-2) open; cup id 7 (ids 3-7) waits for 4 stars.
    std::vector<SampleEvent> events(8);
    for (int i = 0; i < 8; ++i) {
      // Ids equal indexes for events, unlike for cups. Event 0 is playable (2), 1 and 2 are locked
      // (0), and the rest wait for their cup (3). The nextEvent chain ends with -1.
      events[i].id = i;
      events[i].state = i < 3 ? (i == 0 ? 2 : 0) : 3;
      events[i].nextEvent = i + 1 < 8 ? i + 1 : -1;
    }
    SampleEvent& e0 = events[0];
    // Scores for three, two and one stars. The -1 marks a level that can't be earned, so 59 points
    // give no star at all.
    e0.starValues[0] = 100, e0.starValues[1] = 60, e0.starValues[2] = -1;
    // One target per bonus kind, where -1 means the event lacks it: event 0 has kinds 1 and 3,
    // event 1 has 0 and 2.
    e0.bonusTargets[0] = -1, e0.bonusTargets[1] = 5, e0.bonusTargets[2] = -1, e0.bonusTargets[3] = 200;
    e0.tracks = {3};
    e0.decals = {5};
    e0.tuningKits = {7};
    e0.sponsor = 4;
    e0.cars = {1, 42};
    e0.firstTip = 0x60200, e0.lastTip = 0x60209;
    events[1].bonusTargets[0] = 500, events[1].bonusTargets[2] = 2;
    events[1].cars = {42, 7};
    folder.write("file01e.bin", writeEventTable(events));
    folder.write("file01c.bin", writeCupTable({{0, 2, 0, 0, {0, 1, 2}}, {7, 0, 0, 4, {3, 4, 5, 6, 7}}}));
    fresh();
  }
  // The tables' own states, no profile files, every catalogue back to its start.
  void fresh() {
    // The saves go before the profile manager is made again below, so that progress from an
    // earlier table row can't come back.
    for (const char* f : {"profileInit.sav", "profile1.sav", "profile1.bak"}) std::remove(folder.file(f).c_str());
    // Events are loaded before cups, because loading the cups opens waiting events of the first
    // cup and a later event load would undo that.
    Game::GetEventMgr()->Init();
    Game::GetCareerMgr()->Init();
    Game::GetEventMgr()->m_newCareerUnlock = false;
    CarManager* cars = Game::GetCarMgr();
    // Has to come before the loop below, which sets states that this reset would overwrite.
    cars->ResetAllCarsToDefaultState();
    // The sample has packs for two cars only: the others are kept out of the star unlocks.
    for (int i = 0; i < cars->GetCarCount(); ++i)
      if (cars->GetCarInfo(i, 0) == 0) cars->SetCarState(i, 1);
    Game::GetTrackMgr()->Init();
    Game::GetSponsorMng()->IUL_Init();
    Game::GetTuningManager()->IUL_Init();
    Game::GetDecalsManager()->IUL_Init();
    // Drops the profile manager, so a profile pointer taken before fresh() must not be used after
    // it.
    ProfileManager::ManageInstance(true);
    manager()->SetCurrentProfile(ProfileManager::PROFILE_MAIN);
    Game::s_pInstance->m_currentCupID = 0;
  }
  void TearDown() override {
    ProfileTest::TearDown();
  }
  // Sorts and then empties the unlock queue, so the next row starts with none. Entries read
  // "type:id", with 0 for a car, 1 tuning, 2 decal, 4 cup, 5 sponsor and 6 track: "6:3" is track
  // 3.
  std::vector<std::string> queue() {
    UnlockManager* unlocks = Singleton<UnlockManager>::ManageInstance(false);
    unlocks->SortUnlockedItem();
    std::vector<std::string> out;
    while (const UnlockInfos* item = unlocks->GetFirstUnlock()) {
      out.push_back(std::to_string(item->type) + ":" + std::to_string(item->id));
      unlocks->PopFirstUnlock();
    }
    return out;
  }
  EventManager* events() { return Game::GetEventMgr(); }
  CareerManager* career() { return Game::GetCareerMgr(); }
  menutest::SampleStrings strings;  // English numbers and the bonus labels
};

}  // namespace

TEST_F(Cascade, StarLevelsAndBonusObjectives) {
  EXPECT_EQ(events()->GetEventStarLevel(0, 100), 3);
  EXPECT_EQ(events()->GetEventStarLevel(0, 99), 2);
  EXPECT_EQ(events()->GetEventStarLevel(0, 59), 0);
  // The second argument is the kind to continue after: -1 starts the walk, which gives 1, then 3,
  // then -1 at the end.
  EXPECT_EQ(events()->GetNextBonusType(0, -1), 1);
  EXPECT_EQ(events()->GetNextBonusType(0, 1), 3);
  EXPECT_EQ(events()->GetNextBonusType(0, 3), -1);
  char text[64];
  // Wrecks are a limit, so 2 of 2 is met and 3 isn't, while drift is a minimum. Drift text stops
  // at the target (734.6 shows 500) and cuts off the fraction: 499.9 shows 499, so an unmet bonus
  // never looks complete.
  const struct {
    int kind;
    float drift;
    int wrecks;
    bool met;
    const char* counts;  // before the kind's label
  } cases[] = {
      {2, 0, 2, true, "2/2"},
      {2, 0, 3, false, "3/2"},  // wrecks show the plain counter
      {0, 734.6f, 0, true, "500/500"},
      {0, 499.9f, 0, false, "499/500"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.counts);
    BonusCounters player;
    player.driftDistance = c.drift, player.wrecks = c.wrecks;
    EXPECT_EQ(events()->TestBonus(1, c.kind, player), c.met);
    // Cleared for each row, so that text from the previous one can't satisfy the check.
    text[0] = 0;
    events()->GetBonusString(1, c.kind, player, text, sizeof(text));
    EXPECT_EQ(text, std::string(c.counts) + " " + kestrtest::sampleString(1, 6, 0x15C + c.kind));
  }
  text[0] = 0;
  events()->GetBonusString(1, 4, BonusCounters(), text, sizeof(text));
  EXPECT_STREQ(text, "") << "another kind writes nothing";
  EXPECT_FALSE(events()->TestBonus(-1, 2, BonusCounters())) << "an event the table lacks meets nothing";
}

TEST_F(Cascade, TheCascadeAsATable) {
  PlayerProfile& p = *manager()->GetCurrentProfile();
  // Each row gives the state before the race and all that the cascade may change. In the second
  // row event 1 is already open, so the flag stays false although the result is true. The lost
  // race queues none of the awards of event 0.
  const struct Case {
    const char* name;
    int event;
    bool won;
    int e1StateBefore;
    int starsBefore[2];  // of events 0 and 1
    bool result;
    std::vector<std::string> queued;
    int e1State;
    int nextCareerEvent;
    bool flag;
  } cases[] = {
      {"a win opens the following event and what it awards", 0, true, 0, {0, 0}, true,
       {"6:3", "1:7", "2:5", "5:4"}, 2, 1, true},
      {"a following event already open still moves the next career event", 0, true, 2, {0, 0}, true,
       {"6:3", "1:7", "2:5", "5:4"}, 2, 1, false},
      {"a lost race unlocks the cup and the cars its stars reach", 0, false, 0, {3, 1}, true,
       {"4:7", "0:1", "0:4", "0:11", "0:37"}, 0, 0, true},
      {"a win with the stars: the queue in display order", 0, true, 0, {3, 1}, true,
       {"4:7", "6:3", "0:1", "0:4", "0:11", "0:37", "1:7", "2:5", "5:4"}, 2, 1, true},
      {"an event the table lacks only saves", -1, true, 0, {0, 0}, false, {}, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh();
    // Fetched again for each row, since fresh() has replaced its owner.
    PlayerProfile& profile = *manager()->GetCurrentProfile();
    events()->SetEventState(1, c.e1StateBefore);
    events()->SetEventStar(0, c.starsBefore[0]);
    events()->SetEventStar(1, c.starsBefore[1]);
    // An index outside the table must not count: three extra stars would open car 0 in the rows
    // that start without any.
    events()->SetEventStar(-1, 3);
    profile.m_nextCareerEvent = 0;
    // Removed so that the file found below can only come from this call.
    std::remove(folder.file("profile1.sav").c_str());
    EXPECT_EQ(events()->ProcessEventUnlockable(c.event, c.won), c.result);
    EXPECT_EQ(queue(), c.queued);
    EXPECT_EQ(events()->GetEventState(1), c.e1State);
    EXPECT_EQ(profile.m_nextCareerEvent, c.nextCareerEvent);
    EXPECT_EQ(events()->m_newCareerUnlock, c.flag);
    EXPECT_EQ(events()->GetEventState(0), c.won && c.event == 0 ? 4 : 2);
    EXPECT_TRUE(exists("profile1.sav")) << "every cascade saves";
    // The rows have either 0 or 3 + 1 = 4 stars. Four open cup 7 and also cover the 3 that car 0
    // needs, so one flag serves both checks.
    const bool starCup = c.starsBefore[0] + c.starsBefore[1] >= 4;
    EXPECT_EQ(career()->GetCupState(1), starCup ? 2 : 0);
    EXPECT_EQ(events()->GetEventState(3), starCup ? 2 : 3) << "the opened cup's waiting events";
    EXPECT_EQ(Game::GetCarMgr()->GetCarState(0), starCup ? 2 : 0) << "the car needing 3 stars";
  }
  (void)p;
}

TEST_F(Cascade, ACupEventOpensTheNextOnlyWhenItsCupIsDone) {
  // SetCupState takes the index 1, while the current cup in the next line is given by its id 7.
  career()->SetCupState(1, 2);
  Game::s_pInstance->m_currentCupID = 7;
  PlayerProfile& p = *manager()->GetCurrentProfile();
  p.m_nextCareerEvent = 0;
  for (int e = 3; e <= 7; ++e) events()->SetEventState(e, 2);
  events()->ProcessEventUnlockable(3, true);
  EXPECT_EQ(p.m_nextCareerEvent, 0) << "events 4 to 7 of the cup are not completed";
  // With the rest of the cup completed, the same win moves the career on to event 4, the nextEvent
  // of event 3.
  for (int e = 4; e <= 7; ++e) events()->SetEventState(e, 4);
  events()->ProcessEventUnlockable(3, true);
  EXPECT_EQ(p.m_nextCareerEvent, 4);
}

TEST_F(Cascade, CompletionNextCupsAndEvents) {
  for (int e : {0, 3, 6}) events()->SetEventState(e, 4);
  // 37.5 percent is cut off, not rounded.
  EXPECT_EQ(career()->GetCompletion(), 37) << "3 of 8";
  EXPECT_FALSE(career()->IsCupCompleted(0));
  events()->SetEventState(1, 4), events()->SetEventState(2, 4);
  EXPECT_TRUE(career()->IsCupCompleted(0));
  EXPECT_EQ(career()->GetNextCup(1), 1) << "the last cup";
  EXPECT_EQ(career()->GetNextCup(0), 0) << "the next cup is locked";
  EXPECT_EQ(career()->GetLastUnlockCupID(), 0);
  career()->SetCupState(1, 2);
  EXPECT_EQ(career()->GetNextCup(0), 1);
  EXPECT_EQ(career()->GetLastUnlockCupID(), 7) << "all open: the last cup";
  // The race keeps its cup as id 7 (index 1): the id is converted before use.
  events()->SetEventState(4, 2);
  Game::s_pInstance->m_currentCupID = 7;
  int cup = 0;
  EXPECT_EQ(career()->GetNextEvent(cup, true), 1) << "event 4 at position 1 of cup id 7";
  EXPECT_EQ(cup, 0) << "a peek keeps the cup";
  // Leaves the last cup with nothing to play: events 3, 4 and 6 are completed, and 5 and 7 still
  // have their waiting state.
  events()->SetEventState(4, 4);
  // Event 0 becomes playable again in cup 0, which the next search must not fall back to.
  events()->SetEventState(0, 1);
  cup = 1;
  EXPECT_EQ(career()->GetNextEvent(cup, false), -1) << "cup 1 is the current cup: the search goes on in the last cup";
  Game::s_pInstance->m_currentCupID = 99;
  // Set again because a search that isn't a peek may change the cup passed in.
  cup = 0;
  EXPECT_EQ(career()->GetNextEvent(cup, false), 0) << "no current cup: the given one";
  EXPECT_EQ(career()->GetStarTotal(), 0);
  // Stars count towards the total even though event 5 has not been completed.
  events()->SetEventStar(5, 2);
  EXPECT_EQ(career()->GetStarTotal(), 2);
  career()->UnlockAll();
  EXPECT_EQ(career()->GetCupState(1), 2);
}

TEST_F(Cascade, TheGarageOrderAndTheLoadingTipsOfThePython3Generator) {
  std::vector<int> list;
  EXPECT_EQ(events()->GetUnlockList(list), 6);
  // Car 42 is awarded by both event 0 and event 1 and stands in the list twice: duplicates are
  // kept.
  EXPECT_EQ(list, (std::vector<int>{42, 38, 29, 42, 7, 1})) << "car 1 needs 3 stars, 42 and 7 none";
  EventManager::SetRandomSeed(12345);
  std::string ours;
  for (int i = 0; i < 200; ++i) ours += std::to_string(events()->GetLoadingTipStringID(0)) + " ";
  // Tips run from 0x60200 to 0x60209 with both ends included, hence the modulo 10. Each number is
  // followed by a space, the last one too, so that the two strings can be compared whole.
  folder.write("tips.py",
               "s = 12345\nout = []\n"
               "for i in range(200):\n"
               "    for _ in range(2): s = (s * 1664525 + 1013904223) % 2**32\n"
               "    out.append(str(0x60200 + (s >> 16) % 10))\n"
               "open('tips.txt', 'w').write(' '.join(out) + ' ')\n");
  // The script writes tips.txt relative to the working directory, so it has to run inside the
  // folder. Stopping on failure avoids comparing against a file that was never written.
  ASSERT_EQ(runCommand("cd " + folder.path() + " && python3 tips.py"), 0);
  const std::vector<unsigned char> theirs = folder.read("tips.txt");
  EXPECT_EQ(ours, std::string(theirs.begin(), theirs.end()));
}

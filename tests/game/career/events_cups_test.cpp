// The event and cup tables as their managers hold them: counts, indexes by id, states
// read as their low 16 bits, the first cup's waiting events made playable, stars and the
// per-event getters, and parameters outside the list.
#include <gtest/gtest.h>

#include <vector>

#include "CareerHubFixture.h"
#include "game/career/CareerManager.h"
#include "game/career/EventManager.h"
#include "support/CareerTablesWriter.h"

using namespace kestrtest;

namespace {

class EventsCupsTest : public CareerHubTest {
 protected:
  // Writes both tables and loads them, events first: loading the cups turns waiting events of the
  // first cup from 3 to 2, which a later event load would reset.
  void load(const std::vector<SampleCup>& cups, const std::vector<SampleEvent>& events) {
    folder.write("file01c.bin", writeCupTable(cups));
    folder.write("file01e.bin", writeEventTable(events));
    Game::GetEventMgr()->Init();
    Game::GetCareerMgr()->Init();
  }
  EventManager* events() { return Game::GetEventMgr(); }
  CareerManager* career() { return Game::GetCareerMgr(); }
};

}  // namespace

TEST_F(EventsCupsTest, TheSampleTablesWithTheFirstCupPlayable) {
  load(sampleCups(), sampleEvents());
  ASSERT_EQ(events()->GetEventCount(), 6);
  ASSERT_EQ(career()->GetCupCount(), 2);
  // Events 1 and 2 wait for the first cup (default state 3) and open with it; the second
  // cup's stay waiting.
  const int states[6] = {2, 2, 2, 3, 3, 3};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(events()->GetEventState(i), states[i]) << i;
  // The default state is kept apart from the live one: event 1 is playable at 2 but still reports
  // the 3 of its table.
  EXPECT_TRUE(events()->TestDefaultEventState(1, 3));
  EXPECT_EQ(career()->GetCupIndexByID(1), 1);
  EXPECT_EQ(career()->GetCupIndexByID(7), -1);
  EXPECT_EQ(career()->GetCupIDByIndex(1), 1);
  EXPECT_EQ(career()->GetCupIDByIndex(2), -1);
  // Takes the cup and a position counted from 0; position 3 is past the three events of cup 1 and
  // gives -1.
  EXPECT_EQ(career()->GetEventID(1, 2), 5);
  EXPECT_EQ(career()->GetEventID(1, 3), -1);
  // The list starts with its length, so the events are at 1 to list[0] and list[3] is the third
  // event, not the fourth.
  const int* list = career()->GetCupEventList(0);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list[0], 3);
  EXPECT_EQ(list[3], 2);
  EXPECT_EQ(career()->GetCupStarUnlock(1), 1);
  EXPECT_EQ(career()->GetCupState(1), 0);
  EXPECT_EQ(career()->GetCupNameID(0), 0x60120);
  // Only the low 16 bits count as the state, so 0x50002 tests equal to 2.
  career()->SetCupState(1, 0x50002);
  EXPECT_TRUE(career()->TestCupState(1, 2));
  // The takedown race on the sample track that the race set-up reads.
  EXPECT_EQ(events()->GetEventTrackID(0), 1);
  EXPECT_EQ(events()->GetEventGameType(0), 5);
  EXPECT_EQ(events()->GetEventParam(0, 1), 1);
  EXPECT_EQ(events()->GetEventParam(0, 2), 20);
  EXPECT_EQ(events()->GetEventGameType(1), 9);
  EXPECT_EQ(events()->GetEventParam(1, 3), 1000000);
}

TEST_F(EventsCupsTest, ParametersAndIndexesOutsideTheTableAnswerZero) {
  load(sampleCups(), sampleEvents());
  // Parameters are numbered from 1. Event 0 has numbers 1 and 2, so 0 and 3 are the nearest
  // misses; index 6 is the first one past the table.
  const struct {
    int index, j;
  } outside[] = {{0, 0}, {0, 3}, {0, -1}, {1, 5}, {-1, 1}, {6, 1}, {1 << 20, 1}};
  for (const auto& o : outside) EXPECT_EQ(events()->GetEventParam(o.index, o.j), 0) << o.index << " " << o.j;
  events()->SetEventState(-1, 4);
  events()->SetEventStar(6, 3);
  EXPECT_EQ(events()->GetEventState(-1), 0);
  EXPECT_EQ(events()->GetEventStar(6), 0);
  // Lookups of an id or an index answer -1 on failure, because 0 is a real event; values such as
  // state and stars answer 0.
  EXPECT_EQ(events()->GetEventIDByIndex(6), -1);
  EXPECT_EQ(events()->GetEventIndexByID(5), 5);
  EXPECT_EQ(events()->GetEventIndexByID(6), -1);
  EXPECT_EQ(career()->GetCupEventList(5), nullptr);
}

TEST_F(EventsCupsTest, StatesStarsAndPerEventGetters) {
  SampleEvent e;
  // Id 10 at index 0: the getters below take the index, and only the cup table refers to the id.
  e.id = 10;
  e.state = 0x10003;
  e.classLow = 1;
  e.classHigh = 3;
  // Stored in percent and returned as a factor, so 125 becomes 1.25.
  e.multiplierPercent = 125;
  e.firstTip = 500;
  e.lastTip = 504;
  e.starValues[0] = 100;
  e.starValues[1] = 60;
  e.starValues[2] = -1;
  e.bonusTargets[0] = -1;
  e.bonusTargets[1] = 5;
  e.bonusTargets[2] = -1;
  e.bonusTargets[3] = 200;
  load({{0, 2, 1, 0, {10}}}, {e});
  EXPECT_EQ(events()->GetEventState(0), 2) << "low 16 bits 3, then the first cup opens it";
  EXPECT_EQ(events()->GetEventCatLow(0), 1);
  EXPECT_EQ(events()->GetEventCatHigh(0), 3);
  EXPECT_FLOAT_EQ(events()->GetEventMoneyMultiplier(0), 1.25f);
  EXPECT_EQ(events()->GetEventStarLevel(0, 100), 3);
  EXPECT_EQ(events()->GetEventStarLevel(0, 99), 2);
  EXPECT_EQ(events()->GetEventStarLevel(0, 59), 0);
  // Levels count from 1, so level 2 reads starValues[1]. Level 4 doesn't exist and gives -1, the
  // same value as a level that is not offered.
  EXPECT_EQ(events()->GetLevelParameter(0, 2), 60);
  EXPECT_EQ(events()->GetLevelParameter(0, 4), -1);
  EXPECT_EQ(events()->GetNextBonusType(0, -1), 1);
  EXPECT_EQ(events()->GetNextBonusType(0, 1), 3);
  EXPECT_EQ(events()->GetNextBonusType(0, 3), -1);
  EXPECT_EQ(events()->GetBonusParam(0, 3), 200);
  // A kind outside the four gives 0, while a kind the event lacks holds -1.
  EXPECT_EQ(events()->GetBonusParam(0, 4), 0);
  events()->SetEventStar(0, 3);
  EXPECT_EQ(events()->GetEventStar(0), 3);
  events()->SetEventState(0, 0);
  events()->UnlockAllEvents();
  // Unlocking raises a locked event from 0 to 1, and the default state stays at 3.
  EXPECT_EQ(events()->GetEventState(0), 1);
  EXPECT_TRUE(events()->TestDefaultEventState(0, 3));
  EventManager::SetRandomSeed(77u);
  for (int i = 0; i < 50; ++i) {
    const int tip = events()->GetLoadingTipStringID(0);
    // Both ends can be drawn, so 504 is a valid tip.
    EXPECT_GE(tip, 500);
    EXPECT_LE(tip, 504);
  }
}

TEST_F(EventsCupsTest, MissingTablesLeaveEmptyCatalogues) {
  // No table has been written, and loading without one has to end with zero events and cups.
  Game::GetEventMgr()->Init();
  Game::GetCareerMgr()->Init();
  EXPECT_EQ(events()->GetEventCount(), 0);
  EXPECT_EQ(career()->GetCupCount(), 0);
}

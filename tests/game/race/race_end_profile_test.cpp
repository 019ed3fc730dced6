// The race-end check on the real career managers: the profile file it saves and the
// trophy queue it fills.
#include <gtest/gtest.h>

#include "../profile/ProfileFixture.h"
#include "RaceDoubles.h"
#include "game/career/CareerManager.h"
#include "game/career/DecalsManager.h"
#include "game/career/EventManager.h"
#include "game/career/TrophyManager.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileFile.h"
#include "game/profile/ProfileManager.h"
#include "menu/FlashDataBase.h"
#include "support/CareerTablesWriter.h"

namespace {

// Runs the race-end check with the real managers on a temporary profile, while the cars come from
// the recording world. The setup stands for a race of type 0 over three laps, outside any event.
class RaceEndProfileTest : public kestrtest::ProfileTest {
 protected:
  RaceEndProfileTest() : world(journal) {}
  void SetUp() override {
    kestrtest::ProfileTest::SetUp();
    // The slot comes first, because it decides which profile the next line initialises.
    manager()->m_currentSlot = ProfileManager::PROFILE_MAIN;
    manager()->GetCurrentProfile()->Init(false);
    RaceStateWorld::Install(&world);
    world.MakeCars();
    Game::GetStateStack()->m_currentMenu = eMenus(28);
    Game::s_pInstance->m_raceType = eRaceType(0);
    Game::s_pInstance->m_raceFromEvent = false;
    // The tests set the player's lap to 4, which is past these three laps, to have the race
    // finished.
    Game::s_pInstance->m_laps = 3;
    Game::GetTrophyMgr()->Clear();
  }
  void TearDown() override {
    // The world is taken out before its cars are freed, so that nothing can reach them through it.
    RaceStateWorld::Install(nullptr);
    world.FreeCars();
    kestrtest::ProfileTest::TearDown();
  }
  // Declared before the world, which is constructed from it: members are built in the order of
  // their declaration.
  kestrtest::Journal journal;
  racetest::World world;
  GS_Race race;
};

TEST_F(RaceEndProfileTest, AWonRaceIsSavedWithItsStatisticsAndQueuesItsTrophies) {
  PlayerProfile* profile = manager()->GetCurrentProfile();
  // One record above and one below this race's figures: 4 wrecks stand against 3, while 1 takedown
  // gives way to 2.
  profile->m_mostWrecks = 4;
  profile->m_mostTakedowns = 1;
  world.cars[0].lap = 4;
  world.cars[0].rank = 1;
  world.Car(0)->m_crashCount = 3;
  world.Car(0)->m_takedowns = 2;
  world.cars[1].rank = 2;
  ASSERT_TRUE(race.CheckRaceEnd(false, false));
  // Read back from the file rather than from the live profile, so the checks also show that the
  // race end saved it.
  PlayerProfile saved;
  ASSERT_TRUE(readsBack("profile1.sav", saved));
  EXPECT_EQ(saved.m_racesFinished, 1u);
  EXPECT_EQ(saved.m_firstPlaces, 1u);
  EXPECT_EQ(saved.m_secondPlaces, 0u);
  EXPECT_EQ(saved.m_winStreak, 1);
  EXPECT_EQ(saved.m_mostTakedowns, 2u);
  EXPECT_EQ(saved.m_mostWrecks, 4u) << "the record changes only when this race's wrecks exceed it";
  TrophyManager* trophies = Game::GetTrophyMgr();
  EXPECT_TRUE(trophies->m_raceEnded);
  EXPECT_EQ(trophies->m_position, 1);
  EXPECT_NE(trophies->GetATrophy(), -1) << "a first race won earns a trophy";
  EXPECT_EQ(Game::GetStateStack()->m_targetMenu, eMenus(33));
}

TEST_F(RaceEndProfileTest, ALostRaceBreaksTheWinStreakAndGoesToTheLosePage) {
  manager()->GetCurrentProfile()->m_winStreak = 3;
  world.cars[0].lap = 4;
  // The player takes fifth place and car 4 the first. A streak of 3 has to fall to 0, not merely
  // stop growing.
  world.cars[0].rank = 5;
  world.cars[4].rank = 1;
  ASSERT_TRUE(race.CheckRaceEnd(false, false));
  PlayerProfile saved;
  ASSERT_TRUE(readsBack("profile1.sav", saved));
  EXPECT_EQ(saved.m_winStreak, 0);
  EXPECT_EQ(saved.m_firstPlaces, 0u);
  EXPECT_EQ(Game::GetStateStack()->m_targetMenu, eMenus(34));
}

// Mend: the race end tells the result page through the data base's boolean
// "unlock_required" whether the cascade unlocked something, so that a won event that
// awards a decal leads to the unlock page; a number there reads as false.
TEST_F(RaceEndProfileTest, ACareerRaceTellsTheResultPageByABooleanWhetherItUnlockedSomething) {
  std::vector<kestrtest::SampleEvent> events(1);
  events[0].id = 0;
  events[0].state = 2;
  events[0].decals = {3};
  // Both tables must be written before the managers' Init calls in the loop, which start each case
  // from them.
  folder.write("file01e.bin", kestrtest::writeEventTable(events));
  folder.write("file01c.bin", kestrtest::writeCupTable({{0, 2, 0, 0, {0}}}));
  struct Case {
    const char* what;
    int rank;
    bool unlocked;
  } cases[] = {{"won: the decal", 1, true}, {"lost: nothing", 5, false}};
  for (const Case& c : cases) {
    // Started anew for each case, so that the decal the won race unlocks is locked again when the
    // lost one is checked.
    Game::GetEventMgr()->Init();
    Game::GetCareerMgr()->Init();
    Game::GetDecalsManager()->IUL_Init();
    Game::s_pInstance->m_raceFromEvent = true;
    Game::s_pInstance->m_currentEventID = 0;
    Game::s_pInstance->m_currentCupID = 0;
    for (int i = 0; i < 6; ++i) world.cars[i].rank = i + 1;
    world.cars[0].lap = 4;
    // The player and the car that held the wanted rank change places, so each rank is still held
    // once: for rank 5 the player gets 5 and car 4 gets 1. For rank 1 nothing changes.
    world.cars[0].rank = c.rank;
    world.cars[c.rank - 1].rank = 1;
    // Holds the opposite of the expected answer beforehand, so a race end that writes nothing
    // fails in both cases.
    Game::GetFlashDB()->WriteToDB<bool>(DB_UNLOCK_REQUIRED, !c.unlocked);
    ASSERT_TRUE(race.CheckRaceEnd(false, false)) << c.what;
    EXPECT_EQ(Game::GetDecalsManager()->IUL_GetState(3) != 0, c.unlocked) << c.what;
    EXPECT_EQ(Game::GetFlashDB()->ReadFromDBBool(DB_UNLOCK_REQUIRED), c.unlocked) << c.what;
  }
}

}  // namespace

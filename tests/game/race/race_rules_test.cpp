// The race rules without movies: end and win by race type, the elimination clock, the
// star rules, and the HUD feed's change-only calls, time texts and gap boxes.
#include <gtest/gtest.h>

#include <string>

#include "RaceDoubles.h"
#include "game/career/TrophyManager.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileManager.h"
#include "support/net/FakeMatching.h"

namespace {

using racetest::RaceFixture;
using Lines = std::vector<std::string>;

// Each test drives one race rule through doubles: it sets a race type with fixed targets, puts the
// race on a page by its menu number, writes values into the world's cars and calls the race
// object. The outcome is read from the return value, from fields of the game and the state stack,
// and from the journal of recorded calls. Taking the journal empties it, so a test takes it first
// when only the next call's records should count. Race, world and journal live as long as the
// test, so a loop over cases has to set back what the last case left.
class RaceRulesTest : public RaceFixture {
 protected:
  // The same targets go in for each type, whether that type uses them or not: three laps, 120 s,
  // and checkpoints at 60 and 100 s. The event flag is cleared as well, so a career test has to
  // set it after this call.
  void Type(int type) {
    game->m_raceType = eRaceType(type);
    game->m_raceFromEvent = false;
    game->m_laps = 3;
    game->m_raceInfo.timeLimit = 120;
    game->m_raceInfo.takedownObjective = 5;
    game->m_raceInfo.collectorObjective = 10;
    game->m_raceInfo.driftObjective = 500;
    game->m_raceInfo.m_checkpointTimes = {60, 100};
  }
  racetest::CarValues& P() { return world.cars[0]; }
};

// A lap race is over once the lap is above the lap count, so 4 ends a race of three and 3 does
// not. A time attack is measured against the last checkpoint: 99000 ms beats 100 s and 101000 ms
// does not. The timed types end only past the limit, so nine takedowns against a target of five
// end nothing at exactly 120000 ms.
TEST_F(RaceRulesTest, EndAndWinByRaceType) {
  struct Case {
    const char* what;
    int type, menu;
    int lap, rank, raceTime, items, takedowns;
    float drift;
    bool outOfLives, multiplayer;
    bool ended, won;
    int page;  // 33 win, 34 lose, 0 none
  } cases[] = {
      {"lap race, third", 0, 28, 4, 3, 0, 0, 0, 0, false, false, true, true, 33},
      {"lap race, fourth offline", 0, 28, 4, 4, 0, 0, 0, 0, false, false, true, false, 34},
      {"lap race, fourth online", 0, 28, 4, 4, 0, 0, 0, 0, false, true, true, true, 33},
      {"lap race, laps to go", 0, 28, 3, 1, 0, 0, 0, 0, false, false, false, false, 0},
      {"time attack beaten", 2, 28, 4, 1, 99000, 0, 0, 0, false, false, true, true, 33},
      {"time attack too slow", 2, 28, 4, 1, 101000, 0, 0, 0, false, false, true, false, 34},
      {"duel second", 3, 28, 4, 2, 0, 0, 0, 0, false, false, true, false, 34},
      {"lives: out on a crash page", 4, 29, 1, 1, 0, 0, 0, 0, true, false, false, false, 0},
      {"lives: out on the racing page", 4, 28, 1, 1, 0, 0, 0, 0, true, false, true, false, 34},
      {"lives: laps done", 4, 28, 4, 5, 0, 0, 0, 0, false, false, true, true, 33},
      {"takedowns reached at the limit", 5, 28, 0, 4, 120001, 0, 5, 0, false, false, true, true, 33},
      {"takedowns before the limit", 5, 28, 0, 4, 120000, 0, 9, 0, false, false, false, false, 0},
      {"three items win over a higher target", 8, 28, 0, 6, 120001, 3, 0, 0, false, false, true, true, 33},
      {"two items lose", 8, 28, 0, 6, 120001, 2, 0, 0, false, false, true, false, 34},
      {"drift target", 9, 28, 0, 1, 130000, 0, 0, 500, false, false, true, true, 33},
      {"no rules", 6, 28, 9, 1, 999999, 0, 0, 0, false, false, false, false, 0},
  };
  for (const Case& c : cases) {
    Type(c.type);
    Racing(c.menu);
    stack()->m_targetMenu = MENU_NONE;
    racetest::CarValues fresh;
    // All cars go back to default values, because the world is shared and an out-of-lives flag or
    // a lap from the last case would decide this one.
    for (auto& car : world.cars) car = fresh;
    for (int i = 0; i < 6; ++i) world.cars[i].rank = i + 1;
    P().lap = c.lap, P().rank = c.rank, P().raceTime = c.raceTime, P().items = c.items;
    P().outOfLives = c.outOfLives;
    world.Car(0)->m_takedowns = c.takedowns, world.Car(0)->m_totalDrift = c.drift;
    // The car whose place the player took gets first place, so the ranks stay 1 to 6 without a
    // duplicate: with the player fourth, car 3 becomes first.
    if (c.rank != 1) world.cars[c.rank - 1].rank = 1;
    online.Set(c.multiplayer);
    EXPECT_EQ(race.CheckRaceEnd(false, false), c.ended) << c.what;
    // The case with laps to go expects false right after a won case, so an old result must not
    // carry over.
    EXPECT_EQ(game->m_raceWon, c.won) << c.what;
    EXPECT_EQ(stack()->m_targetMenu, eMenus(c.page)) << c.what;
  }
}

TEST_F(RaceRulesTest, BeforeTheRaceTheEndCheckOnlyAsksForTheControlRecalculation) {
  Type(0);
  Racing(26);
  // Lap 9 of 3 would end the race on the racing page; on page 26 it must not.
  P().lap = 9;
  EXPECT_FALSE(race.CheckRaceEnd(true, true));
  EXPECT_EQ(journal.take(), (Lines{"RecalculateControl"}));
}

TEST_F(RaceRulesTest, ANetworkRaceSendsItsTotalTimeAndGoesToTheWinPage) {
  Type(0);
  Racing(28);
  online.Set(true);
  FakeMatching matching;  // the race's member id is the matching provider's
  matching.SetRoom(4, 4, {4});
  // Fifth place would lose a lap race offline, so the win page below depends on the online flag.
  P().lap = 4, P().rank = 5, P().raceTime = 81234;
  EXPECT_TRUE(race.CheckRaceEnd(false, false));
  EXPECT_TRUE(journal.has("Net.MsgTotalTime(4,81234)"));
  EXPECT_TRUE(journal.has("Net.ReceiveCompleteRace(81234,4)"));
  EXPECT_EQ(stack()->m_targetMenu, eMenus(33));
}

// The gaps between eliminations shrink: 60 s to the first, 45 s to the second and third, then 30
// s, giving 60, 105, 150, 180 and 210 s. The fifth deadline raises the count past 4 but
// disqualifies nobody, which is why only four times are expected while the loop stops at 210000.
TEST_F(RaceRulesTest, SixCarEliminationEliminatesFourCarsAndEndsAtTwoHundredTenSeconds) {
  Type(1);
  Racing(28);
  for (int i = 0; i < 6; ++i) world.cars[i].rank = i + 1;
  std::vector<int> eliminatedAt;
  for (int t = 0; t <= 215000; t += 500) {
    world.sceneTime = t;
    // The last car still racing holds the last rank.
    world.lastRank = 6 - static_cast<int>(eliminatedAt.size());
    // Records from the previous step are dropped, so a disqualification is stamped with the time
    // of the call that caused it.
    journal.take();
    race.CheckDisqualification();
    for (const std::string& l : journal.take())
      if (l.rfind("Disqualify(", 0) == 0) eliminatedAt.push_back(t);
    if (race.m_eliminationCount > 4) {
      EXPECT_EQ(t, 210000);
      break;
    }
  }
  EXPECT_EQ(eliminatedAt, (std::vector<int>{60000, 105000, 150000, 180000}));
  // Two cars are left at the end, and second place still counts as a win.
  P().rank = 2;
  EXPECT_TRUE(race.CheckRaceEnd(false, false));
  EXPECT_TRUE(game->m_raceWon);
}

TEST_F(RaceRulesTest, TheLastTenSecondsBeepOncePerSecond) {
  Type(1);
  Racing(28);
  int beeps = 0;
  // 150 calls run up to just before the deadline at 60000, ten for each second. Ten beeps in all
  // mean that calls within the same second stay silent and that nothing sounds before the last ten
  // seconds.
  for (int t = 45000; t < 60000; t += 100) {
    world.sceneTime = t;
    journal.take();
    race.CheckDisqualification();
    for (const std::string& l : journal.take()) beeps += l == "Play(SFX_COUNTDOWN_ELIMINATION)";
  }
  EXPECT_EQ(beeps, 10);
}

// Mend: with every car disabled there is no last car: nothing is disqualified.
TEST_F(RaceRulesTest, AnEliminationWithoutALastCarDisqualifiesNobody) {
  Type(1);
  Racing(28);
  for (auto& car : world.cars) car.disqualified = true;
  world.sceneTime = 60000;
  race.CheckDisqualification();
  // The deadline is still used up: the count goes to 1 and the next time moves on by 45 s, so the
  // same deadline does not come round on each frame.
  EXPECT_EQ(race.m_eliminationCount, 1);
  EXPECT_EQ(race.m_nextEliminationTime, 105000);
  for (const std::string& l : journal.take()) EXPECT_NE(l.rfind("Disqualify", 0), 0u) << l;
}

TEST(RaceStars, StarFunctionsByTheirThresholds) {
  struct Case {
    int value, expected;
  };
  // Stars by rank are 4 minus the rank, and none from fourth place down.
  for (Case c : {Case{1, 3}, Case{2, 2}, Case{3, 1}, Case{4, 0}, Case{6, 0}}) EXPECT_EQ(StarNumberByRank(c.value), c.expected);
  // Thresholds: one star 5 (unused), two stars 10, three stars 20.
  for (Case c : {Case{-1, 0}, Case{0, 0}, Case{9, 1}, Case{10, 2}, Case{19, 2}, Case{20, 3}})
    EXPECT_EQ(StarNumberByTimeDiff(c.value, 5, 10, 20), c.expected) << c.value;
  // Zero separates the two rules: meeting a takedown target exactly gives one star, while a time
  // difference of zero gives none. Reaching a threshold is enough for its stars, so 10 gives two.
  for (Case c : {Case{-1, 0}, Case{0, 1}, Case{10, 2}, Case{25, 3}})
    EXPECT_EQ(StarNumberByTakeDownDiff(c.value, 5, 10, 20), c.expected) << c.value;
  // Wrecks: three stars at most 1, two at most 3, else one.
  for (Case c : {Case{0, 3}, Case{1, 3}, Case{3, 2}, Case{9, 1}}) EXPECT_EQ(StarNumberByWreck(c.value, 5, 3, 1), c.expected);
  EXPECT_EQ(StarNumberByDriftDiff(-0.5f, 5, 10, 20), 0);
  EXPECT_EQ(StarNumberByDriftDiff(0.0f, 5, 10, 20), 1);
  EXPECT_EQ(StarNumberByDriftDiff(19.9f, 5, 10, 20), 2);
  EXPECT_EQ(StarNumberByDriftDiff(20.0f, 5, 10, 20), 3);
}

TEST_F(RaceRulesTest, OutsideACareerEventThereAreNoStarsAndThePlainTargets) {
  Type(5);
  EXPECT_EQ(race.GetBaseStarCount(-1), 0);
  EXPECT_EQ(race.ProcessEventStarCount(-1), 0);
  EXPECT_EQ(race.GetBaseStarCount(3), 0);
  EXPECT_EQ(race.GetCurrentTakedownObjective(), 5);
  EXPECT_EQ(race.GetCurrentDriftObjective(), 500);
  EXPECT_EQ(race.GetCurrentCollectorObjective(), 10);
}

TEST_F(RaceRulesTest, TheHudCallsAFunctionOnceForAnUnchangedValueAndAgainWhileTheCallFails) {
  Type(0);
  Racing(28);
  // Each use empties the journal, so the second count below sees only the calls made after the
  // first.
  auto count = [this](const std::string& prefix) {
    int n = 0;
    for (const std::string& l : journal.take()) n += l.rfind(prefix, 0) == 0;
    return n;
  };
  Game::GetFlashDB()->FlashDBResetHud();  // before a race every HUD number is -1
  for (int i = 0; i < 100; ++i) race.RaceUpdateHud(16);
  EXPECT_EQ(count("Invoke(8,hud_movie_clip_controller,applyNITRO"), 1);
  world.failing = {"GoingWrongWay"};
  Game::GetFlashDB()->WriteToDB<const char*>(12, "");  // forget the copy
  // A failed call is not remembered as shown, so each of the five frames tries it again.
  for (int i = 0; i < 5; ++i) race.RaceUpdateHud(16);
  EXPECT_EQ(count("Invoke(8,hud_movie_clip_controller,GoingWrongWay"), 5);
}

TEST_F(RaceRulesTest, TimeLeftTexts) {
  Racing(28);
  char m[GS_Race::TEXT_BYTES], s[GS_Race::TEXT_BYTES], h[GS_Race::TEXT_BYTES];
  // 60000 less 65430 is -5430 ms, which splits into 5 whole seconds and 43 hundredths; the sign
  // goes into the minutes text.
  game->m_raceInfo.m_nextCheckpointTime = 60000;
  P().raceTime = 65430;
  EXPECT_EQ(race.GetRaceTypeTimeLeftText(2, m, s, h), -5430);
  EXPECT_EQ(std::string(m).substr(0, 1), "-") << "a time attack behind time shows its overrun";
  EXPECT_STREQ(s, "05");
  EXPECT_STREQ(h, "43");
  // The limit is in seconds and the race time in milliseconds. At 65.43 s the takedown race stops
  // at zero, where the time attack goes negative.
  game->m_raceInfo.timeLimit = 60;
  EXPECT_EQ(race.GetRaceTypeTimeLeftText(5, m, s, h), 0) << "past the limit";
  EXPECT_STREQ(s, "00");
  EXPECT_EQ(race.GetRaceTypeTimeLeftText(0, m, s, h), -1) << "no time in a lap race";
  Racing(26);
  EXPECT_EQ(race.GetRaceTypeTimeLeftText(5, m, s, h), -1);
  EXPECT_STREQ(m, "");
}

TEST_F(RaceRulesTest, GapBoxesShowAtTenSecondsForFiveThenThirtySecondsLater) {
  Type(0);
  Racing(28);
  for (int i = 0; i < 6; ++i) world.cars[i].rank = i + 1;
  // Player and car 2 swap places, so the player has a car ahead and cars behind.
  P().rank = 3;
  world.cars[2].rank = 1;
  std::vector<std::pair<int, bool>> changes;
  bool shown = false;
  for (int t = 0; t <= 60000; t += 100) {
    P().raceTime = t;
    race.ShowTimeDifference();
    if (world.Shown("hud.mc_car_ahead.tf") != shown) {
      shown = !shown;
      changes.push_back({t, shown});
    }
  }
  // The boxes go at the first sample more than five seconds after they appeared, so 15000 still
  // shows them and 15100 does not. The thirty seconds count from that hiding: 15100 + 30000 =
  // 45100.
  EXPECT_EQ(changes, (std::vector<std::pair<int, bool>>{{10000, true}, {15100, false}, {45100, true}, {50200, false}}));
}

}  // namespace

namespace {

// Mend: a career race whose event the table lacks stores no stars and runs no cascade,
// and is still saved.
TEST_F(RaceRulesTest, ACareerRaceOfAnUnknownEventEndsAndSavesWithoutStars) {
  WatchProfileSaves();
  Type(0);
  // Set after Type, which clears the flag.
  game->m_raceFromEvent = true;
  game->m_currentEventID = 987654;
  Racing(28);
  P().lap = 4;
  P().rank = 1;
  // The 7 is a marker: a cascade that wrote this entry would replace it.
  Game::GetFlashDB()->WriteToDB<double>(DB_UNLOCK_REQUIRED, 7);
  EXPECT_TRUE(race.CheckRaceEnd(false, false));
  EXPECT_TRUE(ProfileSaved());
  EXPECT_EQ(Game::GetFlashDB()->ReadFromDBDouble(DB_UNLOCK_REQUIRED), 7) << "no cascade ran";
  EXPECT_EQ(Game::GetTrophyMgr()->m_stars, 0);
}

}  // namespace

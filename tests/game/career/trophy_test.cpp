// Trophies: each of the 30 earned by its own statistics, none twice, the thresholds,
// the takedown timing, the queue and the end checks that stars and positions gate.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "../profile/ProfileFixture.h"
#include "game/career/CurrentRaceView.h"
#include "game/career/EventManager.h"
#include "game/career/TrophyManager.h"

using namespace kestrtest;

namespace {

// The race on screen, as the trophies read it.
struct Scene : CurrentRaceView {
  bool adrenaline = false;
  int activation = 0, opponents = 0, collected = 0;
  // The overrides return plain fields, so a test changes what the manager sees just by assigning
  // to the scene between two calls.
  bool AdrenalineActive() override { return adrenaline; }
  int AdrenalineActivation() override { return activation; }
  int OpponentCount() override { return opponents; }
  int TotalCollectedItems() override { return collected; }
};

// Registers its own scene as the race on screen and works on the main profile. Tests call race()
// for a baseline that earns nothing, change a few statistics, run GenerateTrophies and drain the
// queue with earned().
class Trophies : public ProfileTest {
 protected:
  void SetUp() override {
    ProfileTest::SetUp();
    SetRaceOnScreen(&scene);
    // The slot is chosen before GetCurrentProfile is called, so that Init works on the main
    // profile.
    manager()->m_currentSlot = ProfileManager::PROFILE_MAIN;
    manager()->GetCurrentProfile()->Init(false);
    t = Game::GetTrophyMgr();
    t->Clear();
  }
  void TearDown() override {
    // The scene is a member of this fixture, so its address is withdrawn before the fixture goes
    // away.
    SetRaceOnScreen(nullptr);
    ProfileTest::TearDown();
  }
  // A race of this type and lap count, with no trophy earned yet; the end statistics of
  // an uneventful career race: tenth, no stars, a wreck, a wall and a car touched, no
  // lap led and no high jump.
  void race(int type, int laps = 1) {
    // The trophies are a bit mask in the profile, bit n for trophy n. Left set from an earlier
    // block, a bit would keep its trophy from being earned again.
    manager()->GetCurrentProfile()->m_trophies = 0;
    manager()->GetCurrentProfile()->m_racesFinished = 0;
    Game::s_pInstance->m_raceType = eRaceType(type);
    Game::s_pInstance->m_raceInfo.laps = laps;
    Game::s_pInstance->m_raceFromEvent = true;
    t->Clear();
    // Set after Clear, so that these values stand whatever it resets. They hold back trophies that
    // would otherwise join in: the wreck stops 14 and 18, the wall 15, the touched car 16, and
    // 3600 seconds stop 21.
    t->m_position = 10;
    t->m_wrecks = 1;
    t->m_hitWall = t->m_touchedCar = true;
    t->m_fastestThreeTakedowns = 3600;
    // Assigns over the same object, so the pointer registered in SetUp stays valid while the
    // fields go back to their defaults.
    scene = Scene();
  }
  // Takes trophies off the queue until -1 and so leaves it empty: each call returns just what was
  // queued since the last one.
  std::vector<int> earned() {
    std::vector<int> out;
    for (int trophy; (trophy = t->GetATrophy()) != -1;) out.push_back(trophy);
    return out;
  }
  TrophyManager* t = nullptr;
  Scene scene;
};

}  // namespace

TEST_F(Trophies, EachTrophyByItsOwnStatistics) {
  EventManager* events = Game::GetEventMgr();
  const struct Case {
    int trophy;
    int raceType;
    bool ended;
    std::function<void(TrophyManager&, Scene&)> set;
  } cases[] = {
      {0, 0, true, [](TrophyManager& s, Scene&) { s.m_position = 1, s.m_wrecks = 1; }},
      {1, 2, true, [](TrophyManager& s, Scene&) { s.m_winStreak = 3; }},
      {2, 0, false, [](TrophyManager& s, Scene&) { s.m_nitroPickups = 15; }},
      {5, 0, false, [](TrophyManager& s, Scene&) { s.m_takedowns = 5; }},
      {8, 2, true, [](TrophyManager& s, Scene&) { s.m_driftDistance = 1000, s.m_position = 3; }},
      {11, 0, false, [](TrophyManager& s, Scene&) { s.m_jumpDistance = 500; }},
      {14, 2, true, [](TrophyManager& s, Scene&) { s.m_wrecks = 0, s.m_stars = 1, s.m_position = 4; }},
      {15, 2, true, [](TrophyManager& s, Scene&) { s.m_hitWall = false, s.m_stars = 1, s.m_position = 4; }},
      {16, 0, true, [](TrophyManager& s, Scene&) { s.m_touchedCar = false, s.m_stars = 1, s.m_position = 4; }},
      {17, 5, true, [](TrophyManager& s, Scene&) { s.m_driftDistance = 500, s.m_position = 4; }},
      {18, 4, true, [](TrophyManager& s, Scene&) { s.m_wrecks = 0, s.m_position = 1; }},
      {19, 0, false, [](TrophyManager& s, Scene&) { s.m_takedownWhileDrifting = true; }},
      {20, 8, true, [](TrophyManager& s, Scene& sc) { s.m_stars = 1, s.m_collectedItems = 5, sc.collected = 10; }},
      {21, 0, false, [](TrophyManager& s, Scene&) { s.m_fastestThreeTakedowns = 10.0f; }},
      {22, 0, false, [](TrophyManager& s, Scene&) { s.m_takedownsPerActivation[2] = 3; }},
      {23, 2, true, [](TrophyManager& s, Scene&) { s.m_position = 3, s.m_lapJump[0] = 7.5f; }},
      {24, 0, true, [](TrophyManager& s, Scene&) { s.m_position = 2, s.m_lapPosition[0] = 1; }},
      {25, 0, false, [](TrophyManager& s, Scene&) { s.m_topSpeed = 480; }},
      {27, 0, false, [](TrophyManager& s, Scene&) { s.m_longestDrift = 1000; }},
      {28, 0, true, [](TrophyManager& s, Scene& sc) { sc.opponents = 2, s.m_takedownsPerOpponent[0] = s.m_takedownsPerOpponent[1] = 1; }},
      {29, 2, true, [](TrophyManager&, Scene&) {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("trophy " + std::to_string(c.trophy));
    race(c.raceType);
    // Has to come after race(), which sets the count back to 0.
    if (c.trophy == 29) manager()->GetCurrentProfile()->m_racesFinished = 50;
    // 18 is a win: trophy 0 already earned keeps it to itself.
    const uint32_t before = c.trophy == 18 ? 1u : 0u;
    manager()->GetCurrentProfile()->m_trophies = before;
    // Applied on top of the baseline of race(), so a case names just the statistics that make the
    // difference.
    c.set(*t, scene);
    t->m_raceEnded = c.ended;
    // Event 0 of the sample stays open, so 26 never joins in.
    t->GenerateTrophies();
    EXPECT_EQ(earned(), std::vector<int>{c.trophy});
    // The shift binds tighter than the or: trophy 5 turns 0 into 0x20, and trophy 18 turns 1 into
    // 0x40001.
    EXPECT_EQ(manager()->GetCurrentProfile()->m_trophies, before | 1u << c.trophy);
    // The statistics are unchanged and still meet the condition; the bit in the profile is what
    // stops a second award.
    t->GenerateTrophies();
    EXPECT_TRUE(earned().empty()) << "none twice";
  }
  // Trophy 26: every event completed.
  race(2);
  // The event states are not reset by race(), so from here on 26 also appears in the later blocks
  // whose race has ended.
  for (int i = 0; i < events->GetEventCount(); ++i) events->SetEventState(i, 4);
  t->m_raceEnded = true;
  t->GenerateTrophies();
  EXPECT_EQ(earned(), std::vector<int>{26});
  // 3, 4, 6, 7, 9, 10, 12 and 13 are the higher steps of their rows.
  race(0);
  // One large value passes all the steps of its row in a single call, and the trophies are queued
  // in rising order. The race has not ended, so 26 stays out although all events are complete.
  t->m_nitroPickups = 35, t->m_takedowns = 15, t->m_jumpDistance = 1500;
  t->GenerateTrophies();
  EXPECT_EQ(earned(), (std::vector<int>{2, 3, 4, 5, 6, 7, 11, 12, 13}));
  race(2);
  t->m_raceEnded = true, t->m_position = 3, t->m_driftDistance = 3000;
  t->GenerateTrophies();
  EXPECT_EQ(earned(), (std::vector<int>{8, 9, 10, 26}));
  race(0, 0);
  t->m_raceEnded = true, t->m_position = 1;
  t->GenerateTrophies();
  EXPECT_EQ(earned(), (std::vector<int>{0, 23, 24, 26})) << "a race without laps needs only the position";
}

TEST_F(Trophies, EdgeCases) {
  race(0);
  t->m_nitroPickups = 14;
  t->GenerateTrophies();
  EXPECT_TRUE(earned().empty()) << "14 pickups";
  // The fifteenth pickup reaches the threshold, which is inclusive.
  ++t->m_nitroPickups;
  t->GenerateTrophies();
  EXPECT_EQ(earned(), std::vector<int>{2});

  race(0);
  // Times are in milliseconds and the result in seconds: 10500 - 1000 is 9500, so 9.5, which is
  // within the 10 seconds that trophy 21 allows.
  t->TakedownOpponent(1000, 0);
  t->TakedownOpponent(5000, 1);
  t->TakedownOpponent(10500, 2);
  EXPECT_FLOAT_EQ(t->m_fastestThreeTakedowns, 9.5f);
  t->GenerateTrophies();
  EXPECT_EQ(earned(), std::vector<int>{21});
  race(0);
  // The times start again at 0, so race() must have dropped the three takedowns above or they
  // would mix with these.
  t->TakedownOpponent(0, 0);
  t->TakedownOpponent(6000, 0);
  t->TakedownOpponent(12000, 0);
  t->GenerateTrophies();
  EXPECT_TRUE(earned().empty()) << "three over 12 s";
  // The window moves on to 6000, 12000 and 19000, which is 13 seconds, so the best stays at 12.
  t->TakedownOpponent(19000, 0);
  EXPECT_FLOAT_EQ(t->m_fastestThreeTakedowns, 12.0f) << "the last three only";
  EXPECT_EQ(t->m_takedownsPerOpponent[0], 4);

  race(0);
  scene.adrenaline = true, scene.activation = 4;
  // Takedowns are counted under the number of the activation, here 4. The fourth one comes with
  // adrenaline off and must neither raise that count nor add another key, hence the size of 1.
  for (int i = 0; i < 3; ++i) t->TakedownOpponentHyperSpeed();
  scene.adrenaline = false;
  t->TakedownOpponentHyperSpeed();
  EXPECT_EQ(t->m_takedownsPerActivation[4], 3);
  EXPECT_EQ(t->m_takedownsPerActivation.size(), 1u);

  race(0);
  EXPECT_EQ(t->GetATrophy(), -1);
  t->m_position = 1, t->m_raceEnded = true;
  // The touched car of the baseline is left as it is, which keeps 16 out of the expected list.
  t->m_wrecks = 0, t->m_hitWall = false;
  Game::s_pInstance->m_raceFromEvent = false;
  t->GenerateTrophies();
  EXPECT_EQ(earned(), (std::vector<int>{0, 14, 15})) << "two or more in one frame, in the order earned";
  t->GenerateTrophies();
  EXPECT_TRUE(earned().empty()) << "a second win with 0 earned queues nothing";

  // Fourth in a career race without stars: neither 8 to 10 nor 14 to 16.
  race(0);
  t->m_raceEnded = true, t->m_position = 4, t->m_stars = 0;
  // Trophy 16 was earned in the table above with the same race type and position but one star, so
  // here the missing star is what holds it back.
  t->m_driftDistance = 5000, t->m_wrecks = 0, t->m_hitWall = false, t->m_touchedCar = false;
  t->GenerateTrophies();
  EXPECT_TRUE(earned().empty());
}

TEST_F(Trophies, OnlyTheFirstThreeLapsAreKeptAndJudged) {
  race(0, 5);
  for (int lap = 1; lap <= 5; ++lap) {
    // Laps are numbered from 1, while the stored arrays start at 0. Laps 4 and 5 get a low jump
    // and fourth place, which would spoil 23 and 24 if they were judged.
    t->SetLapJump(lap, lap <= 3 ? 8.0f : 1.0f);
    t->SetLapPosition(lap, lap <= 3 ? 1 : 4);
  }
  const int stars = t->m_stars;
  t->m_raceEnded = true, t->m_position = 2;
  t->GenerateTrophies();
  EXPECT_EQ(earned(), (std::vector<int>{23, 24}));
  EXPECT_EQ(t->m_stars, stars) << "laps 4 and 5 write nothing else";
  EXPECT_EQ(t->m_position, 2);
}

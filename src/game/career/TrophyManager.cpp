/*
 * Collects what happens in a race and turns it into trophies. The race writes the statistics,
 * partly through methods and partly straight into the public fields, and GenerateTrophies then
 * tests either the rules for a race under way or, once m_raceEnded is set, the rules for its end.
 * Both groups go through UnlockTrophy, which skips trophies the profile already holds, so the
 * rules can be tested again and again. New ones wait in m_earned until GetATrophy takes them.
 */
#include "game/career/TrophyManager.h"

#include "JavaCallbacks.h"
#include "game/career/CurrentRaceView.h"
#include "game/career/EventManager.h"
#include "game/profile/ProfileManager.h"
#include "platform/hub/Game.h"

namespace {


PlayerProfile* Profile() { return Game::GetProfileManager()->GetCurrentProfile(); }

int RaceType() { return Game::s_pInstance ? static_cast<int>(Game::s_pInstance->m_raceType) : 0; }

// A race of five laps counts as three and a race of two as two, so the result can index the
// per-lap arrays directly.
int Laps() {
  if (!Game::s_pInstance) return 0;
  const int laps = Game::s_pInstance->m_raceInfo.laps;
  // Only the first three laps are kept and judged.
  return laps < 0 ? 0 : (laps > TROPHY_LAPS ? TROPHY_LAPS : laps);
}

bool CareerRace() { return Game::s_pInstance && Game::s_pInstance->m_raceFromEvent; }

bool AllEventsCompleted() {
  EventManager* events = Game::GetEventMgr();
  for (int i = 0; i < events->GetEventCount(); ++i) {
    if (!events->TestEventState(i, 4)) return false;
  }
  return true;
}

}  // namespace

// The mask is the trophy's bit in the profile, the second number is what the platform is told.
// Thirty entries fit the 32-bit mask.
const sScriptTrophyData aScriptTrophyData[TROPHY_COUNT] = {
    {1u << 0, 0},   {1u << 1, 1},   {1u << 2, 2},   {1u << 3, 3},   {1u << 4, 4},   {1u << 5, 5},
    {1u << 6, 6},   {1u << 7, 7},   {1u << 8, 8},   {1u << 9, 9},   {1u << 10, 10}, {1u << 11, 11},
    {1u << 12, 12}, {1u << 13, 13}, {1u << 14, 14}, {1u << 15, 15}, {1u << 16, 16}, {1u << 17, 17},
    {1u << 18, 18}, {1u << 19, 19}, {1u << 20, 20}, {1u << 21, 21}, {1u << 22, 22}, {1u << 23, 23},
    {1u << 24, 24}, {1u << 25, 25}, {1u << 26, 26}, {1u << 27, 27}, {1u << 28, 28}, {1u << 29, 29}};

TrophyManager::TrophyManager() { Clear(); }

TrophyManager::~TrophyManager() {}

void TrophyManager::Clear() {
  for (int lap = 0; lap < TROPHY_LAPS; ++lap) {
    m_lapJump[lap] = 0.0f;
    m_lapPosition[lap] = 0;
  }
  m_position = m_stars = m_takedowns = m_wrecks = 0;
  m_jumpDistance = m_driftDistance = 0.0f;
  m_nitroPickups = 0;
  m_hitWall = m_touchedCar = m_takedownWhileDrifting = m_lappedOpponent = false;
  m_topSpeed = 0.0f;
  // Starts far above the 10 seconds that trophy 21 asks for, so the rule cannot be met before
  // three takedowns are timed.
  m_fastestThreeTakedowns = 3600.0f;
  m_collectedItems = m_winStreak = 0;
  m_raceEnded = false;
  m_longestDrift = 0.0f;
  m_takedownsPerOpponent.clear();
  for (int opponent = 0; opponent <= 5; ++opponent) m_takedownsPerOpponent[opponent] = 0;
  m_lastTakedownTimes.clear();
  m_takedownsPerActivation.clear();
  // Trophies earned but not yet fetched are dropped from the queue here; their bits in the profile
  // stay.
  m_earned.clear();
}

void TrophyManager::SetMaxSpeed(float speed) {
  if (speed > m_topSpeed) m_topSpeed = speed;
}

void TrophyManager::SetMaxDriftDistance(float distance) {
  if (distance > m_longestDrift) m_longestDrift = distance;
}

void TrophyManager::TakedownOpponent(int raceTimeMs, int opponent) {
  m_lastTakedownTimes.push_back(raceTimeMs);
  // Keeps a sliding window of three. Takedowns at 4000, 9000 and 12500 ms span 8.5 seconds;
  // another at 13000 drops the 4000 and gives 4.0, which becomes the new best.
  if (m_lastTakedownTimes.size() > 3) m_lastTakedownTimes.pop_front();
  if (m_lastTakedownTimes.size() == 3) {
    const float span = static_cast<float>(m_lastTakedownTimes.back() - m_lastTakedownTimes.front()) / 1000.0f;
    if (span < m_fastestThreeTakedowns) m_fastestThreeTakedowns = span;
  }
  ++m_takedownsPerOpponent[opponent];
}

void TrophyManager::TakedownOpponentHyperSpeed() {
  CurrentRaceView& race = RaceOnScreen();
  if (!race.AdrenalineActive()) return;
  // Counted per activation number, so takedowns from two separate activations do not add up. A
  // number not seen before starts at 0.
  ++m_takedownsPerActivation[race.AdrenalineActivation()];
}

void TrophyManager::SetLapJump(int lap, float height) {
  // Laps count from 1 and the array from 0. The best jump of a lap is kept, whereas SetLapPosition
  // overwrites.
  if (lap >= 1 && lap <= TROPHY_LAPS && height > m_lapJump[lap - 1]) m_lapJump[lap - 1] = height;
}

void TrophyManager::SetLapPosition(int lap, int position) {
  if (lap >= 1 && lap <= TROPHY_LAPS) m_lapPosition[lap - 1] = position;
}

void TrophyManager::UnlockTrophy(int trophy) {
  PlayerProfile* profile = Profile();
  if (!profile || trophy < 0 || trophy >= TROPHY_COUNT) return;
  const uint32_t bit = aScriptTrophyData[trophy].mask;
  // Without this return, rules that stay true would queue and announce the trophy on each frame.
  if (profile->m_trophies & bit) return;
  profile->m_trophies |= bit;
  m_earned.push_back(trophy);
  nativeNotifyTrophy(aScriptTrophyData[trophy].trophy);
}

int TrophyManager::GetATrophy() {
  if (m_earned.empty()) return -1;
  const int trophy = m_earned.front();
  m_earned.pop_front();
  return trophy;
}

void TrophyManager::GenerateTrophies() {
  if (m_raceEnded) {
    GenerateEndTrophies();
  } else {
    GenerateRaceTrophies();
  }
}

void TrophyManager::GenerateRaceTrophies() {
  const int nitro[] = {15, 25, 35};
  const int takedowns[] = {5, 10, 15};
  const float jumps[] = {500.0f, 1000.0f, 1500.0f};
  for (int i = 0; i < 3; ++i) {
    // Each step is tested by itself, so 26 pickups give trophies 2 and 3 together. Takedowns and
    // jump distance work the same way from trophies 5 and 11.
    if (m_nitroPickups >= nitro[i]) UnlockTrophy(2 + i);
  }
  for (int i = 0; i < 3; ++i) {
    if (m_takedowns >= takedowns[i]) UnlockTrophy(5 + i);
  }
  for (int i = 0; i < 3; ++i) {
    if (m_jumpDistance >= jumps[i]) UnlockTrophy(11 + i);
  }
  if (m_takedownWhileDrifting) UnlockTrophy(19);
  if (m_fastestThreeTakedowns <= 10.0f) UnlockTrophy(21);
  for (const auto& activation : m_takedownsPerActivation) {
    // Three takedowns within one activation are enough, and one such activation settles it.
    if (activation.second > 2) {
      UnlockTrophy(22);
      break;
    }
  }
  if (m_topSpeed >= 480.0f) UnlockTrophy(25);
  if (m_longestDrift >= 1000.0f) UnlockTrophy(27);
}

// Asks the given test for each judged lap and stops at the first that fails. The test is a plain
// function pointer, so the lambdas passed in cannot capture and get the manager as an argument.
bool TrophyManager::LapsJudged(bool (*lapMet)(const TrophyManager&, int)) const {
  for (int lap = 0; lap < Laps(); ++lap) {
    if (!lapMet(*this, lap)) return false;
  }
  return true;
}

void TrophyManager::GenerateEndTrophies() {
  const int rt = RaceType();
  PlayerProfile* profile = Profile();
  if (m_position == 1 && rt != 2) UnlockTrophy(0);
  if (m_winStreak > 2) UnlockTrophy(1);
  if (m_position <= 3 || m_stars > 0) {
    const float drifts[] = {1000.0f, 2000.0f, 3000.0f};
    for (int i = 0; i < 3; ++i) {
      if (m_driftDistance >= drifts[i]) UnlockTrophy(8 + i);
    }
  }
  // A career race must have earned a star for these three; any other race qualifies without.
  if (m_stars > 0 || !CareerRace()) {
    if (m_wrecks == 0) UnlockTrophy(14);
    if (!m_hitWall) UnlockTrophy(15);
    if (!m_touchedCar && rt != 2 && rt != 9) UnlockTrophy(16);
  }
  if (m_driftDistance >= 500.0f && rt == 5) UnlockTrophy(17);
  const bool trophy18 = m_wrecks == 0 && m_position == 1 && rt == 4;
  if (trophy18) UnlockTrophy(18);
  if (!trophy18 && rt == 8 && m_stars > 0) {
    const int all = RaceOnScreen().TotalCollectedItems();
    // Doubling the collected count avoids the rounding of a halved total: of 13 items, 7 pass (14)
    // and 6 do not (12).
    if (2 * m_collectedItems >= all) UnlockTrophy(20);
  }
  if (m_position <= 3 && LapsJudged([](const TrophyManager& t, int lap) { return t.m_lapJump[lap] > 7.0f; }))
    UnlockTrophy(23);
  if (rt != 2 && rt != 8 && LapsJudged([](const TrophyManager& t, int lap) { return t.m_lapPosition[lap] == 1; }))
    UnlockTrophy(24);
  if (AllEventsCompleted()) UnlockTrophy(26);
  if (rt != 2 && rt != 3 && rt != 9) {
    const int opponents = RaceOnScreen().OpponentCount();
    bool everyone = true;
    for (int opponent = 0; opponent < opponents; ++opponent) {
      auto found = m_takedownsPerOpponent.find(opponent);
      // Looks up without inserting, so judging the rule leaves the map unchanged.
      if (found == m_takedownsPerOpponent.end() || found->second < 1) everyone = false;
    }
    // Without the first test, a race with no opponents would pass, as the loop would find nobody
    // missing.
    if (opponents > 0 && everyone) UnlockTrophy(28);
  }
  if (profile && profile->m_racesFinished >= 50) UnlockTrophy(29);
}

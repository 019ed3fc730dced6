// Laps, the race start and the standings of the race cars: the final-lap voice and the
// collection race's lap counters, the race information block and checkpoint times reset
// at the countdown, the collected-items standings and the accessors over the ranks.
#include <algorithm>

#include "game/car/RaceCar.h"
#include "game/career/EventManager.h"
#include "game/career/TrackManager.h"
#include "game/objects/CollectibleItem.h"
#include "game/objects/SceneObjectManager.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileManager.h"
#include "game/render/SceneHelper.h"
#include "game/scene/TrackInfoFields.h"
#include "game/scene/TrackScene.h"
#include "game/sound/SoundManager.h"
#include "platform/hub/Game.h"

namespace {

const int RACE_TYPE_CHECKPOINTS = 2;
const int RACE_TYPE_COLLECTOR = 8;
const int SOUND_FINAL_LAP = 203;  // 203 to 207
const int COLLECTIBLES = 10;      // the level objects' collectible-item handler

// Without a Game object the type reads as 0, which matches neither race type above, so their
// special handling is skipped.
int raceType() { return Game::s_pInstance ? static_cast<int>(Game::s_pInstance->m_raceType) : 0; }
int lapCount() { return Game::s_pInstance ? Game::s_pInstance->m_laps : 0; }

}  // namespace

// Returns null when no car holds the rank, so callers must check.
RaceCar* TrackScene::GetCarByRank(int rank) {
  for (RaceCar* car : m_raceCars)
    if (car->m_rank == rank) return car;
  return nullptr;
}

int TrackScene::GetDisabledCarCount() {
  int disabled = 0;
  for (RaceCar* car : m_raceCars) disabled += car->IsDisabled() ? 1 : 0;
  return disabled;
}

// Counts the cars still running: with six cars of which two are disabled, the last rank is 4. This
// relies on disabled cars being ranked behind the running ones.
int TrackScene::GetLastRank() { return static_cast<int>(m_raceCars.size()) - GetDisabledCarCount(); }

bool TrackScene::IsCarInLastPosition(RaceCar* car) {
  const int last = GetLastRank();
  // A car that is the only one left is first, not last, so a last rank of 1 never counts.
  return last != 1 && car && car->m_rank == last;
}

void TrackScene::OnNewLap(LogicCar* car) {
  if (!car) return;
  // The lap now being started, counted from 1. In a three-lap race the final-lap voice comes when
  // the player's highest lap is 2.
  const int lap = car->m_highestLap + 1;
  const int laps = lapCount();
  if (car->IsPlayerCar() && lap == laps) {
    // Drawn before the sound manager is looked up, so the shared random sequence advances equally
    // with and without sound.
    const int voice = SOUND_FINAL_LAP + getRand(0, 4);
    if (SoundManager* sound = SoundManager::PeekInstance()) sound->Play2D(voice, false, 0, false);
  }
  if (raceType() != RACE_TYPE_COLLECTOR || lap > laps || lap < 2) return;
  // Starting lap 2 means lap 1 is complete, which is counted in slot 0. The return above has ruled
  // out laps below 2, so the subtraction cannot go negative.
  const size_t counter = static_cast<size_t>(lap - 2);
  if (counter >= m_lapCompletions.size()) return;
  // The test is for equality, so the items are told when the last running car arrives: with four
  // cars, one of them disabled, that is the third. Later arrivals no longer match.
  if (++m_lapCompletions[counter] != static_cast<int>(m_raceCars.size()) - GetDisabledCarCount()) return;
  if (auto* items = dynamic_cast<CollectibleItem*>(Game::GetSceneObjMgr()->GetObj(COLLECTIBLES)))
    items->OnAllCarsCompletedLap(lap - 1);
}

void TrackScene::OnRaceStart() {
  Game* game = Game::s_pInstance;
  if (game) {
    Game::RaceInfo& info = game->m_raceInfo;
    // Must be emptied before SetCheckpointTimes, which overwrites entries from the front and
    // appends the rest; the tail of a longer old table would otherwise survive.
    info.m_checkpointTimes.clear();
    info.m_duelGap = info.m_checkpointDelta = info.m_nextCheckpointTime = info.m_collectorGap = 0;
    info.m_gapAheadRank = info.m_gapBehindRank = 0;
    info.m_duelGapChanged = info.m_checkpointDeltaChanged = false;
    info.m_gapAheadText = "";
    info.m_gapBehindText = "";
  }
  SetCheckpointTimes();
  ProfileManager* profiles = Game::GetProfileManager();
  if (PlayerProfile* profile = profiles->GetCurrentProfile()) {
    profile->SetPlayedRaceType(raceType());
    profile->SetControlSchemeUsed(profile->GetControlTypeUsed());
    profiles->SaveCurrentProfile();
  }
  m_chronometer.Reset();
  if (game) {
    Game::RaceInfo& info = game->m_raceInfo;
    const bool timed = raceType() == RACE_TYPE_CHECKPOINTS && !info.m_checkpointTimes.empty();
    // Read only after the table has been filled. Entries are multiplied by 1000, so 45 becomes
    // 45000; other race types, or an empty table, get 0.
    info.m_nextCheckpointTime = timed ? info.m_checkpointTimes[0] * 1000 : 0;
  }
  // One zeroed counter per lap, bounded at 0 because a negative lap count cast to size_t would ask
  // for a huge vector.
  m_lapCompletions.assign(static_cast<size_t>(std::max(lapCount(), 0)), 0);
}

void TrackScene::SetCheckpointTimes() {
  Game* game = Game::s_pInstance;
  if (!game || raceType() != RACE_TYPE_CHECKPOINTS) return;
  std::vector<int> times;
  if (game->m_raceFromEvent) {
    EventManager* events = Game::GetEventMgr();
    const int event = events->GetEventIndexByID(game->m_currentEventID);
    // An event stores its times from parameter 3 on, three for each unit of parameter 1: a value
    // of 2 reads parameters 3 to 8. Other races take three consecutive track fields.
    const int n = 3 * events->GetEventParam(event, 1);
    for (int i = 0; i < n; ++i) times.push_back(events->GetEventParam(event, i + 3));
  } else {
    for (int i = 0; i < 3; ++i)
      times.push_back(TrackManager::GetInstance()->GetTrackInfo(m_currentTrack, TIF_CHECKPOINT_TIME + i));
  }
  auto& table = game->m_raceInfo.m_checkpointTimes;
  for (size_t i = 0; i < times.size(); ++i) {
    if (i < table.size())
      table[i] = times[i];
    else
      table.push_back(times[i]);
  }
}

// Place is the player's position counted from 1, or -1 if the player is disabled or not in the
// race. The returned reference is to a member that the next call refills, so copy it if it must
// last.
std::vector<RaceCar*>& TrackScene::SortCarsByCollectedItems(int& place) {
  m_carsByCollectedItems.clear();
  place = -1;
  for (RaceCar* car : m_raceCars)
    if (!car->IsDisabled()) m_carsByCollectedItems.push_back(car);
  // std::sort needs a strict ordering from the comparison and does not keep the earlier order of
  // cars that compare equal.
  std::sort(m_carsByCollectedItems.begin(), m_carsByCollectedItems.end(),
            [](RaceCar* a, RaceCar* b) { return SceneHelper::CompareByCollectedItems(a, b); });
  for (size_t i = 0; i < m_carsByCollectedItems.size(); ++i) {
    if (m_carsByCollectedItems[i]->IsPlayerCar()) {
      place = static_cast<int>(i) + 1;
      break;
    }
  }
  return m_carsByCollectedItems;
}

void TrackScene::StopAllCarChronos() {
  for (RaceCar* car : m_raceCars) car->m_chrono.Stop();
}

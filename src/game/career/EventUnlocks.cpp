// What a career race unlocks (the cascade), the garage order of the events' cars, and
// the race's bonus objectives over the player car's counters.
#include <algorithm>
#include <cstdio>

#include "game/career/CarManager.h"
#include "game/career/CareerManager.h"
#include "game/career/CurrentRaceView.h"
#include "game/career/DecalsManager.h"
#include "game/career/EventManager.h"
#include "game/career/SponsorMng.h"
#include "game/career/TrackManager.h"
#include "game/career/TuningManager.h"
#include "game/career/UnlockManager.h"
#include "game/profile/ProfileManager.h"
#include "menu/StringManager.h"
#include "menu/TextFormat.h"
#include "platform/hub/Game.h"

namespace {

// CAR_STARS_NEEDED is a field number for GetCarInfo, not a star count. BONUS_LABEL is the string
// id of kind 0 and the other kinds follow it, so kind 3 reads 0x6015F.
enum { CAR_STARS_NEEDED = 57, BONUS_LABEL = 0x6015C, NUMBER_SIZE = 64 };

UnlockManager* Unlocks() { return Singleton<UnlockManager>::ManageInstance(false); }

void Queue(int type, int id) { Unlocks()->AddUnlockedItem(UnlockInfos{type, id}); }

// Items of a counted list (element 0 the count).
template <class Visit>
void ForEachListed(const std::vector<int>& list, Visit visit) {
  // Starts at 1 to step over the count and stops at the vector's own size: {2, 7, 9} visits 7 and
  // 9, and an empty list visits nothing.
  for (size_t i = 1; i < list.size(); ++i) visit(list[i]);
}

// Each locked item of a state-only catalogue named by the list becomes unlocked by
// progress and is queued; true when one did.
bool UnlockListed(const std::vector<int>& list, IUnlockable* catalogue, int type) {
  bool unlocked = false;
  ForEachListed(list, [&](int item) {
    // The range test comes first so that a bad item number never reaches the state lookup. Items
    // already unlocked are neither changed nor queued again.
    if (item < 0 || item >= catalogue->IUL_GetCount() || catalogue->IUL_GetState(item) != 0) return;
    catalogue->IUL_SetState(item, 2);
    Queue(type, item);
    unlocked = true;
  });
  return unlocked;
}

}  // namespace

// Judges the current cup by its events whose default state is 3: each of them must now be in state
// 4. Other events, ids the table lacks and a cup without a list do not hold the answer back.
bool EventManager::CupEventsCompleted() const {
  CareerManager* career = Game::GetCareerMgr();
  const int cup = career->GetCupIndexByID(Game::s_pInstance ? Game::s_pInstance->m_currentCupID : -1);
  const int* list = career->GetCupEventList(cup);
  for (int i = 1; list && i <= list[0]; ++i) {
    const int event = GetEventIndexByID(list[i]);
    if (event >= 0 && TestDefaultEventState(event, 3) && !TestEventState(event, 4)) return false;
  }
  return true;
}

void EventManager::OpenFollowingEvent(const EventRecord& event) {
  if (event.nextEvent == -1) return;
  // After an event of default state 3 the next one waits for the whole group. The finished event
  // can belong to that group, so its state 4 must be stored before this call.
  if (static_cast<int16_t>(event.defaultState & 0xFFFF) == 3 && !CupEventsCompleted()) return;
  const int next = GetEventIndexByID(event.nextEvent);
  if (next >= 0 && TestEventState(next, 0)) {
    SetEventState(next, 2);
    m_newCareerUnlock = true;
  }
  // Reached even when the next event was already open, so the profile still points to it. The
  // early returns above leave the profile as it was.
  if (PlayerProfile* profile = Game::GetProfileManager()->GetCurrentProfile()) profile->m_nextCareerEvent = event.nextEvent;
}

bool EventManager::UnlockStarCupAndCars() {
  bool unlocked = false;
  CareerManager* career = Game::GetCareerMgr();
  const int cup = career->GetNextUnlockCup();
  if (cup >= 0) {
    if (career->TestCupState(cup, 0)) {
      career->SetCupState(cup, 2);
      m_newCareerUnlock = true;
      Queue(UNLOCK_CUP, career->GetCupIDByIndex(cup));
      unlocked = true;
    }
    const int* list = career->GetCupEventList(cup);
    // Runs whether or not the cup was opened just now. Only events still in state 3 move to 2;
    // completed ones keep their 4.
    for (int i = 1; list && i <= list[0]; ++i) {
      const int event = GetEventIndexByID(list[i]);
      if (event >= 0 && TestEventState(event, 3)) SetEventState(event, 2);
    }
  }
  const int stars = career->GetStarTotal();
  CarManager* cars = Game::GetCarMgr();
  for (int car = 0; car < cars->GetCarCount(); ++car) {
    // Reaching the needed number exactly is enough: a car that needs 20 stars opens at 20.
    if (!cars->TestCarState(car, 0) || cars->GetCarInfo(car, CAR_STARS_NEEDED) > stars) continue;
    cars->SetCarState(car, 2);
    Queue(UNLOCK_CAR, cars->GetCarInfo(car, 0));
    unlocked = true;
  }
  return unlocked;
}

bool EventManager::UnlockAwards(const EventRecord& event) {
  bool unlocked = UnlockListed(event.decals, Game::GetDecalsManager(), UNLOCK_DECAL);
  // The call stands left of the || so that tuning kits are still handled when a decal was
  // unlocked.
  unlocked = UnlockListed(event.tuningKits, Game::GetTuningManager(), UNLOCK_TUNING) || unlocked;
  SponsorMng* sponsors = Game::GetSponsorMng();
  if (event.sponsor != -1 && event.sponsor >= 0 && event.sponsor < sponsors->IUL_GetCount() &&
      sponsors->IUL_GetState(event.sponsor) == 0) {
    sponsors->IUL_SetState(event.sponsor, 2);
    Queue(UNLOCK_SPONSOR, event.sponsor);
    unlocked = true;
  }
  return unlocked;
}

bool EventManager::ProcessEventUnlockable(int index, bool won) {
  Unlocks()->UnlockInit();
  // An event the table lacks (index -1) stores nothing: the cascade only saves.
  const EventRecord* event = GetEvent(index);
  bool unlocked = false;
  if (event) {
    if (won) {
      // Stored before OpenFollowingEvent, which reads the states of the cup's events.
      SetEventState(index, 4);
      TrackManager* tracks = Game::GetTrackMgr();
      ForEachListed(event->tracks, [&](int trackId) {
        const int track = tracks->GetTrackIdxFromId(trackId);
        if (track >= 0) tracks->SetTrackState(track, 1);
        Queue(UNLOCK_TRACK, trackId);
      });
      OpenFollowingEvent(*event);
    }
    // Outside the test for a win, because it depends on the star total and not on this race's
    // outcome.
    unlocked = UnlockStarCupAndCars();
    if (won) unlocked = UnlockAwards(*event) || unlocked;
  }
  Game::GetProfileManager()->SaveCurrentProfile();
  return unlocked;
}

int EventManager::GetUnlockList(std::vector<int>& out) const {
  out.clear();
  for (int id = 0; id < GetEventCount(); ++id) {
    // Ids are tried in ascending order, whatever the table's order; an id that is absent gives
    // index -1 and so a null record.
    const EventRecord* event = GetEvent(GetEventIndexByID(id));
    if (!event) continue;
    ForEachListed(event->cars, [&](int car) {
      if (std::find(out.begin(), out.end(), car) == out.end()) out.push_back(car);
    });
  }
  CarManager* cars = Game::GetCarMgr();
  // Stable, so cars needing equal stars keep the order in which the events named them: 7 (10
  // stars), 5 (4), 9 (10) becomes 5, 7, 9.
  std::stable_sort(out.begin(), out.end(), [cars](int a, int b) {
    return cars->GetCarInfo(cars->GetCarIdxFromId(a), CAR_STARS_NEEDED) <
           cars->GetCarInfo(cars->GetCarIdxFromId(b), CAR_STARS_NEEDED);
  });
  // Inserted after the sort, which would otherwise place these three by their stars.
  out.insert(out.begin(), {42, 38, 29});
  return static_cast<int>(out.size());
}

int EventManager::GetPlayerBonus(const BonusCounters& player, int kind) {
  switch (kind) {
    case 0: return static_cast<int>(player.driftDistance);
    case 1: return player.takedowns;
    case 2: return player.wrecks;
    case 3: return static_cast<int>(player.bonusCash);
    default: return 0;
  }
}

bool EventManager::TestBonus(int index, int kind, const BonusCounters& player) const {
  if (!GetEvent(index) || kind < 0 || kind > 3) return false;
  const int counter = GetPlayerBonus(player, kind);
  const int target = GetBonusParam(index, kind);
  // With a target of 2, two wrecks pass and three fail; with 10 takedowns asked, 10 pass and 9
  // fail.
  return kind == 2 ? counter <= target : counter >= target;
}

void EventManager::GetBonusString(int index, int kind, const BonusCounters& player, char* out, size_t size) const {
  if (!out || size == 0 || !GetEvent(index) || kind < 0 || kind > 3) return;
  const int target = GetBonusParam(index, kind);
  int progress = GetPlayerBonus(player, kind);
  // 12 takedowns for a target of 10 show as 10, but 3 wrecks for a target of 2 stay 3, so the
  // excess is visible.
  if (kind != 2 && progress > target) progress = target;
  char done[NUMBER_SIZE] = {};
  char goal[NUMBER_SIZE] = {};
  FormatNumber(static_cast<float>(progress), 0, done, sizeof done, false);
  FormatNumber(static_cast<float>(target), 0, goal, sizeof goal, false);
  const StringManager* strings = StringManager::s_pStringManagerInstance;
  const char* label = strings ? strings->GetString(BONUS_LABEL + kind) : nullptr;
  std::snprintf(out, size, "%s/%s %s", done, goal, label ? label : "");
}

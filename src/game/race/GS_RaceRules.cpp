// The race rules that run every frame before the scene: the elimination clock, the live
// stars and the bonus objectives; the star rules of a career event and the objective
// targets that the HUD shows.
#include <cmath>
#include <cstdio>

#include "game/car/RaceCar.h"
#include "game/career/EventManager.h"
#include "game/race/GS_Race.h"
#include "game/race/RaceStateWorld.h"
#include "menu/StringManager.h"
#include "platform/hub/Game.h"

namespace {

// Applies the rules of the current race type each frame and leaves the results in the Game hub:
// time to the next elimination, live stars and bonus flags. GetBaseStarCount picks the measure for
// the race type and passes it to a StarNumberBy function or the event manager, and
// ProcessEventStarCount adds the bonus stars on top. The objective getters feed the same base
// count into StarObjective, so the target shown rises as stars are earned.
enum { RACE_KIND_RACING = 2, ELIMINATION_PERIODS = 5, BEEP_WINDOW_MS = 10000, LAST_SECONDS_MS = 2999 };

RaceStateWorld& World() { return RaceStateWorld::Current(); }

int RaceType() { return Game::s_pInstance ? static_cast<int>(Game::s_pInstance->m_raceType) : 0; }

bool CareerEvent() { return Game::s_pInstance && Game::s_pInstance->m_raceFromEvent; }

const char* Text(int id) {
  const StringManager* strings = StringManager::s_pStringManagerInstance;
  const char* text = strings ? strings->GetString(id) : nullptr;
  return text ? text : "";
}

// The bonus objective of a kind (0 drift, 1 takedowns, 2 wrecks, 3 cash) reached by the
// player's car.
bool BonusReached(int kind, int target, RaceCar* player) {
  const BonusCounters counters = CountersOf(player);
  switch (kind) {
    case 0: return counters.driftDistance >= static_cast<float>(target);
    case 1: return counters.takedowns >= target;
    // Wrecks are a ceiling, unlike the other kinds: the objective holds from the start and is lost
    // once the count passes the target.
    case 2: return counters.wrecks <= target;
    default: return counters.bonusCash >= static_cast<float>(target);
  }
}

}  // namespace

int StarNumberByRank(int rank) {
  // Rank 1 gives 3 stars, rank 2 gives 2, rank 3 gives 1, and lower places are clamped to 0.
  int stars = 4 - rank;
  return stars < 0 ? 0 : stars;
}

// Zero earns nothing and any positive value at least one star; the one-star threshold is accepted
// but not used. With thresholds 5 and 10, a value of 4 gives 1, 5 gives 2 and 10 gives 3.
int StarNumberByTimeDiff(int value, int, int twoStar, int threeStar) {
  if (value <= 0) return 0;
  if (value < twoStar) return 1;
  if (value < threeStar) return 2;
  return 3;
}

// The value is the surplus over the objective, so unlike the time version zero earns a star: the
// objective was met exactly.
int StarNumberByTakeDownDiff(int value, int, int twoStar, int threeStar) {
  if (value < 0) return 0;
  if (value < twoStar) return 1;
  if (value < threeStar) return 2;
  return 3;
}

// Fewer is better, so threeStar is the smallest limit and is tested first. With limits 3 and 1,
// one wreck gives 3 stars, two give 2 and four give 1; the result never drops below 1.
int StarNumberByWreck(int wrecks, int, int twoStar, int threeStar) {
  if (wrecks <= threeStar) return 3;
  if (wrecks <= twoStar) return 2;
  return 1;
}

// Stays in float so that a distance just short of the objective, such as -0.5, gives 0; cut to an
// integer it would become 0 and earn a star.
int StarNumberByDriftDiff(float value, int, int twoStar, int threeStar) {
  if (value < 0.0f) return 0;
  if (value < static_cast<float>(twoStar)) return 1;
  if (value < static_cast<float>(threeStar)) return 2;
  return 3;
}

void GS_Race::Preupdate(int) {
  if (m_isPaused) return;
  Game* hub = Game::s_pInstance;
  if (!hub) return;
  int type = RaceType();
  int event = CareerEvent() ? Game::GetEventMgr()->GetEventIndexByID(hub->m_currentEventID) : -1;
  // Runs ahead of the career check below, so eliminations also work in races outside an event.
  if (type == 1) CheckDisqualification();
  if ((type == 5 || type == 9) && CareerEvent()) hub->m_liveStarCount = GetBaseStarCount(event);
  if (type == 8) World().ForceUpdateCollectibles();
  if (!CareerEvent() || event < 0) return;
  RaceCar* player = World().Player(0);
  for (int kind = 0; kind < 4; ++kind) {
    int target = Game::GetEventMgr()->GetBonusParam(event, kind);
    // A target of -1 means the event has no bonus of this kind, and its flag is left untouched.
    // Other flags are rewritten each frame, so a wreck bonus can turn false again.
    if (target != -1) hub->m_bonusReached[kind] = BonusReached(kind, target, player);
  }
}

void GS_Race::CheckDisqualification() {
  if (CurrentRaceKind() != RACE_KIND_RACING) return;
  RaceStateWorld& world = World();
  Game* hub = Game::s_pInstance;
  int left = m_nextEliminationTime - world.SceneRaceTime(m_trackScene);
  if (left <= 0) {
    ++m_eliminationCount;
    // The first four expiries set a new deadline and the fifth stops the clock instead, so the
    // table index below stays within 1 to 4.
    if (m_eliminationCount >= ELIMINATION_PERIODS) {
      world.StopSceneChrono(m_trackScene);
      if (hub) hub->m_eliminationTimeLeft = left;
      return;
    }
    // Added to the old deadline, not to the current time, so a late frame doesn't shift the
    // schedule. With periods of 30 and 20 seconds, an expiry seen at 30016 ms moves the deadline
    // to 50000 and leaves 19984.
    m_nextEliminationTime += EliminationTimes[m_eliminationCount] * 1000;
    // The car in last place; none when every car is disabled.
    if (RaceCar* last = world.CarByRank(m_trackScene, world.LastRank(m_trackScene))) {
      world.Disqualify(last);
      char message[128];
      std::snprintf(message, sizeof(message), "%s %s", world.CarName(last), Text(0x60153));
      world.SetInGameMessage(message);
    }
    // Re-arms the beeps, which start again when ten seconds of the new period are left.
    m_eliminationBeepTime = BEEP_WINDOW_MS;
    left = m_nextEliminationTime - world.SceneRaceTime(m_trackScene);
  }
  if (hub) hub->m_eliminationTimeLeft = left;
  // Plays one beep for each whole second passed. At 9990 ms left the mark of 10000 is hit and
  // drops to 9000; if a slow frame then leaves 7900, the marks 9000 and 8000 both sound and the
  // loop ends at 7000.
  while (m_eliminationBeepTime >= left) {
    if (!world.UseFullSounds()) world.StopSound("SFX_COUNTDOWN_ELIMINATION");
    world.PlaySound("SFX_COUNTDOWN_ELIMINATION");
    m_eliminationBeepTime -= 1000;
  }
  // The playing check keeps the sound from being started again on each frame of the last seconds.
  if (left <= LAST_SECONDS_MS && !world.IsSoundPlaying("SFX_COUNTDOWN_ELIMINATION_3210")) {
    world.PlaySound("SFX_COUNTDOWN_ELIMINATION_3210");
  }
}

void GS_Race::SetPlaces(unsigned& first, unsigned& second, unsigned& third) {
  int rank = World().Rank(World().Player(0));
  // At most one of the three becomes 1; from fourth place down all are 0.
  first = rank == 1;
  second = rank == 2;
  third = rank == 3;
}

int GS_Race::GetBaseStarCount(int eventIndex) {
  Game* hub = Game::s_pInstance;
  if (eventIndex < 0 || !hub || !hub->m_raceFromEvent) return 0;
  EventManager* events = Game::GetEventMgr();
  int one = events->GetLevelParameter(eventIndex, 1);
  int two = events->GetLevelParameter(eventIndex, 2);
  int three = events->GetLevelParameter(eventIndex, 3);
  RaceCar* player = World().Player(0);
  const BonusCounters counters = CountersOf(player);
  const Game::RaceInfo& info = hub->m_raceInfo;
  switch (RaceType()) {
    case 0:
    case 1: return StarNumberByRank(World().Rank(player));
    // The sign is dropped, so gaps of -7 and 7 earn the same stars.
    case 2: return StarNumberByTimeDiff(std::abs(info.m_checkpointDelta), one, two, three);
    case 3: return StarNumberByTimeDiff(std::abs(info.m_duelGap), one, two, three);
    case 4: return StarNumberByWreck(counters.wrecks, one, two, three);
    case 5: return StarNumberByTakeDownDiff(counters.takedowns - info.takedownObjective, one, two, three);
    case 8: {
      int items = World().ItemsCollected(player);
      int stars = events->GetEventStarLevel(eventIndex, items - info.collectorObjective);
      // Reaching the objective is worth a star even when the event's star level is 0: with an
      // objective of 20, the 20th item gives 1.
      if (stars == 0) stars = items >= info.collectorObjective ? 1 : 0;
      return stars;
    }
    case 9:
      return StarNumberByDriftDiff(counters.driftDistance - static_cast<float>(info.driftObjective), one, two,
                                   three);
    default: return 0;
  }
}

int GS_Race::ProcessEventStarCount(int eventIndex) {
  if (eventIndex < 0) return 0;
  int stars = GetBaseStarCount(eventIndex);
  RaceCar* player = World().Player(0);
  for (int kind = 0; kind < 4; ++kind) {
    int target = Game::GetEventMgr()->GetBonusParam(eventIndex, kind);
    // Each bonus met adds a star to the base count, so the total can exceed what the race result
    // alone gives.
    if (target != -1 && BonusReached(kind, target, player)) ++stars;
  }
  return stars;
}

namespace {

// The plain target raised to the value the next (or current) star needs.
int StarObjective(int plain, int stars, int eventIndex) {
  if (stars == 0) return plain;
  EventManager* events = Game::GetEventMgr();
  int level = stars;
  // A first threshold of zero or less would leave the target unchanged after the first star, so
  // the next level is used. With a plain target of 10 and thresholds 0, 5 and 8, one star shows 15
  // and two show 18; three stars stay at 18, as there is no fourth level.
  if (stars < 3 && events->GetLevelParameter(eventIndex, 1) <= 0) ++level;
  return plain + events->GetLevelParameter(eventIndex, level);
}

int EventIndex() {
  return CareerEvent() ? Game::GetEventMgr()->GetEventIndexByID(Game::s_pInstance->m_currentEventID) : -1;
}

}  // namespace

int GS_Race::GetCurrentTakedownObjective() {
  int plain = Game::s_pInstance ? Game::s_pInstance->m_raceInfo.takedownObjective : 0;
  if (!CareerEvent()) return plain;
  int event = EventIndex();
  // The base count is 0 until the plain target is met, so that target is shown first and rises
  // only afterwards.
  return StarObjective(plain, GetBaseStarCount(event), event);
}

int GS_Race::GetCurrentDriftObjective() {
  int plain = Game::s_pInstance ? Game::s_pInstance->m_raceInfo.driftObjective : 0;
  if (!CareerEvent()) return plain;
  int event = EventIndex();
  return StarObjective(plain, GetBaseStarCount(event), event);
}

int GS_Race::GetCurrentCollectorObjective() {
  int plain = Game::s_pInstance ? Game::s_pInstance->m_raceInfo.collectorObjective : 0;
  if (!CareerEvent()) return plain;
  // Below the plain target no star level is looked up. From there on at least one star is assumed,
  // so StarObjective doesn't fall back to the plain value.
  if (World().ItemsCollected(World().Player(0)) < plain) return plain;
  int event = EventIndex();
  int stars = GetBaseStarCount(event);
  return StarObjective(plain, stars == 0 ? 1 : stars, event);
}

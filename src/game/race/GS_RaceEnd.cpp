// The race-end check: whether the race is over and won by the rules of its type, and
// what the end writes: the event's stars and unlock cascade, the profile statistics, the
// trophies, the save, the network result and the win or lose page.
#include "game/car/RaceCar.h"
#include "game/career/EventManager.h"
#include "game/car/RaceNetwork.h"
#include "game/career/SponsorMng.h"
#include "game/career/TrophyManager.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileManager.h"
#include "game/race/GS_Race.h"
#include "game/race/RaceStateWorld.h"
#include "menu/FlashDataBase.h"
#include "net/core/CMatching.h"
#include "net/core/COnline.h"
#include "platform/hub/Game.h"

namespace {

enum { MENU_NORMAL_RACE = 28, MENU_WIN = 33, MENU_LOSE = 34, ELIMINATION_PERIODS = 5, MAX_CARS = 16 };
enum { DEBUG_STARS = 5, DEBUG_STARS_ACTION = 0x1000000 };

RaceStateWorld& World() { return RaceStateWorld::Current(); }

// The defaults describe a race that goes on: a type without a case in CheckRaceEnd leaves both
// flags false. The places are 0 or 1 each, because they are added straight to the profile's
// counters.
struct Outcome {
  bool ended = false;
  bool won = false;
  unsigned places[3] = {0, 0, 0};
};

// The rank order of the collection race at its time limit: the cars by items collected.
void RankByItems(TrackScene* scene, RaceCar* player, unsigned places[3]) {
  RaceStateWorld& world = World();
  RaceCar* order[MAX_CARS];
  int count = world.SortCarsByCollectedItems(scene, order, MAX_CARS);
  for (int i = 0; i < count; ++i) {
    // Ranks start at 1 while the array starts at 0. A player sorted to index 1 gets rank 2 and
    // places[1] = 1; from index 3 on, no place is marked.
    world.SetRank(order[i], i + 1);
    if (order[i] == player && i < 3) places[i] = 1;
  }
}

}  // namespace

// Returns true only once the end has been written out and the result page chosen, and false while
// the race goes on. forceEnd ends a race its rules would continue; forceWin turns whatever result
// was found into a win.
bool GS_Race::CheckRaceEnd(bool forceEnd, bool forceWin) {
  RaceStateWorld& world = World();
  Game* hub = Game::s_pInstance;
  RaceCar* player = world.Player(0);
  if (CurrentRaceKind() == 1) {
    world.RecalculateControl(player);
    return false;
  }
  int type = hub ? static_cast<int>(hub->m_raceType) : 0;
  if (type == 4 && CurrentMenu() != MENU_NORMAL_RACE) return false;
  // A null hub got type 0 above just to reach this line; everything below dereferences the hub.
  if (!hub) return false;

  Outcome out;
  const Game::RaceInfo& info = hub->m_raceInfo;
  // The lap counter has to pass the lap count: in a race of 3 laps the race is done when the
  // counter reads 4.
  bool lapsDone = world.Lap(player) > hub->m_laps;
  int raceTime = world.RaceTime(player);
  // The limit is in seconds and the race time in milliseconds, so a limit of 90 is exceeded from
  // 90001 on.
  bool timeUp = raceTime > info.timeLimit * 1000;
  int rank = world.Rank(player);
  const BonusCounters counters = CountersOf(player);
  switch (type) {
    case 0:
      out.ended = lapsDone;
      if (lapsDone) {
        SetPlaces(out.places[0], out.places[1], out.places[2]);
        out.won = GetOnline()->IsOnlineGame() || (rank >= 1 && rank <= 3);
      }
      break;
    case 1:
      out.ended = world.IsOutOfLives(player) || m_eliminationCount >= ELIMINATION_PERIODS;
      if (out.ended) {
        SetPlaces(out.places[0], out.places[1], out.places[2]);
        out.won = rank >= 1 && rank <= 3;
      }
      break;
    case 2:
      out.ended = lapsDone;
      if (lapsDone) {
        // The time is read again after the chrono stops. This second reading is compared with the
        // allowed time and, in a network game, sent as the total time.
        world.StopChrono(player);
        raceTime = world.RaceTime(player);
        // The last checkpoint time, in seconds, is the time allowed for the whole race. Without
        // checkpoints it is 0, which also keeps back() off an empty list.
        int allowed = info.m_checkpointTimes.empty() ? 0 : info.m_checkpointTimes.back() * 1000;
        out.won = raceTime < allowed;
        // Negative on a win: 58500 ms against 60000 allowed stores -1500.
        if (out.won) hub->m_raceInfo.m_checkpointDelta = raceTime - allowed;
      }
      break;
    case 3:
      out.ended = lapsDone;
      if (lapsDone) {
        SetPlaces(out.places[0], out.places[1], out.places[2]);
        out.won = rank == 1;
      }
      break;
    case 4:
      out.ended = world.IsOutOfLives(player) || lapsDone;
      out.won = lapsDone;
      break;
    case 5:
      out.ended = timeUp;
      out.won = timeUp && counters.takedowns >= info.takedownObjective;
      break;
    case 8: {
      int items = world.ItemsCollected(player);
      out.ended = timeUp;
      // More than two items count as won even before the time is up, but do not end the race; the
      // limit does that. At the limit the event's objective is enough.
      out.won = items > 2 || (timeUp && items >= info.collectorObjective);
      if (timeUp) RankByItems(m_trackScene, player, out.places);
      break;
    }
    case 9:
      out.ended = timeUp;
      out.won = timeUp && counters.driftDistance >= static_cast<float>(info.driftObjective);
      break;
    default:
      break;
  }
  // While the rules let the race go on, only forceEnd can end it, and the win is worked out
  // afresh: without forceWin, just the collection race with three or more items keeps one.
  if (!out.ended) {
    out.ended = forceEnd;
    out.won = type == 8 && world.ItemsCollected(player) > 2;
  }
  out.won = out.won || forceWin;
  hub->m_raceWon = out.won;

  if (hub->m_raceFromEvent) {
    if (!out.ended) return false;
    EventManager* events = Game::GetEventMgr();
    int event = events->GetEventIndexByID(hub->m_currentEventID);
    int stars = out.won ? ProcessEventStarCount(event) : 0;
    if (forceEnd && forceWin && world.PadActionActive(1, DEBUG_STARS_ACTION)) stars = DEBUG_STARS;
    // An event the table lacks stores no stars and runs no cascade.
    if (event >= 0) {
      // Stars are only ever raised here: a stored 3 survives a later result of 2.
      if (static_cast<int16_t>(events->GetEventStar(event)) < stars) events->SetEventStar(event, stars);
      bool unlocked = events->ProcessEventUnlockable(event, out.won);
      Game::GetFlashDB()->WriteToDB<bool>(DB_UNLOCK_REQUIRED, unlocked);
    }
    Game::GetTrophyMgr()->m_stars = stars;
  } else if (!out.ended) {
    return false;
  }

  // Both branches above have returned for a race that goes on, so from here the end is certain and
  // each write below happens for a finished race.
  world.StopAllCarChronos(m_trackScene);
  if (type == 2 || type == 3) world.HideCheckpoints();
  for (int place = 1; place <= 3; ++place) {
    // Places 1 to 3 map to rewards 5 to 7 and sponsor bonuses 8 to 10. All three calls are made,
    // with the flag true just for the player's own rank.
    world.ManageTriggeredReward(player, 4 + place, rank == place, Game::GetSponsorMng()->GetBonus(7 + place));
  }

  ProfileManager* profiles = Game::GetProfileManager();
  PlayerProfile* profile = profiles->GetCurrentProfile();
  unsigned takedowns = static_cast<unsigned>(counters.takedowns);
  unsigned wrecks = static_cast<unsigned>(counters.wrecks);
  unsigned earnings = static_cast<unsigned>(world.RaceCash());
  if (profile) {
    profile->m_racesFinished += 1;
    profile->m_firstPlaces += out.places[0];
    profile->m_secondPlaces += out.places[1];
    profile->m_thirdPlaces += out.places[2];
    // Type 2 leaves the streak as it was. In the other types rank 1 extends it, 4 becoming 5, and
    // any other rank resets it to 0.
    if (type != 2) profile->m_winStreak = rank == 1 ? profile->m_winStreak + 1 : 0;
    if (takedowns > profile->m_mostTakedowns) profile->m_mostTakedowns = takedowns;
    if (wrecks > profile->m_mostWrecks) profile->m_mostWrecks = wrecks;
    if (earnings > profile->m_bestRaceEarnings) profile->m_bestRaceEarnings = earnings;
  }

  TrophyManager* trophies = Game::GetTrophyMgr();
  // The trophy manager's inputs are filled in before GenerateTrophies runs. The save comes last so
  // that it includes the profile statistics changed above.
  trophies->m_position = rank;
  trophies->m_takedowns = static_cast<int>(takedowns);
  trophies->m_wrecks = static_cast<int>(wrecks);
  trophies->m_jumpDistance = world.JumpDistance(player);
  trophies->m_driftDistance = counters.driftDistance;
  trophies->m_collectedItems = world.ItemsCollected(player);
  trophies->m_winStreak = profile ? profile->m_winStreak : 0;
  trophies->m_raceEnded = true;
  trophies->GenerateTrophies();
  Game::GetProfileManager()->SaveCurrentProfile();

  RaceNetwork& net = RaceNetwork::Current();
  if (GetOnline()->IsOnlineGame()) {
    net.ClearSyncWatchdog();
    CMatching* matching = CMatching::Get();
    int member = matching != nullptr ? matching->GetMemberId() : GetOnline()->GetLocalMemberId();
    net.SendTotalTime(member, raceTime);
    net.ReceiveCompleteRace(raceTime, member, false);
    // A network game goes to the win page whatever the result; the lose page is reached offline
    // only.
    Game::SetCurrentMenu(eMenus(MENU_WIN), false);
  } else {
    Game::SetCurrentMenu(eMenus(out.won ? MENU_WIN : MENU_LOSE), false);
  }
  return true;
}

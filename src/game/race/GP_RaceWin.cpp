// The win page: the podium or win cut-scene, the end voices, the results for the result
// screens and the HUD's end screen.
#include "game/race/GP_RaceWin.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <vector>

#include "game/car/RaceCar.h"
#include "game/car/RaceNetwork.h"
#include "game/career/EventManager.h"
#include "game/career/ResultManager.h"
#include "game/career/TrackManager.h"
#include "game/career/TrophyManager.h"
#include "game/career/XPManager.h"
#include "game/race/GS_Race.h"
#include "game/race/RaceEndWorld.h"
#include "game/race/RaceStateWorld.h"
#include "game/scene/BaseScene.h"
#include "game/scene/TrackScene.h"
#include "menu/FlashDataBase.h"
#include "menu/RaceTypeInfo.h"
#include "menu/StringManager.h"
#include "menu/TextFormat.h"
#include "menu/flash/Loading.h"
#include "net/core/CMatching.h"
#include "net/core/COnline.h"
#include "os/RandomSources.h"
#include "platform/hub/Game.h"

namespace {

// CONFIRM_BIT is a bit number: 15 stands for the mask 0x8000 that the lose page tests directly.
enum { MENU_OFFLINE_WIN = 35, MENU_NETWORK_WIN = 36, MENU_LOSE_RESULTS = 39, CONFIRM_BIT = 15 };
// REWARD_EVENTS bounds the sum over events 0 to 27. XP_PER_CASH divides whole numbers, so a race
// total of 12400 earns 24 XP and 499 earns none.
enum { REWARD_EVENTS = 28, ONLINE_LOBBY = 3, XP_PER_CASH = 500 };

// The win and lose pages' own random source, seeded from the millisecond clock at start.
uint32_t g_nRandomSeed = static_cast<uint32_t>(
    std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count());

strova::os::RandomDraws s_draws("end_pages");
[[maybe_unused]] const bool s_drawsListed = strova::os::listRandomDraws(&s_draws);

// Both accessors fetch the current world on each call, so the pages hold no pointer to one between
// frames.
RaceEndWorld& End() { return RaceEndWorld::Current(); }
RaceStateWorld& World() { return RaceStateWorld::Current(); }

// Falls back to an empty string when there is no string manager or no such text, so callers can
// pass the result on without a null check.
const char* Text(int id) {
  const StringManager* strings = StringManager::s_pStringManagerInstance;
  const char* text = strings ? strings->GetString(id) : nullptr;
  return text ? text : "";
}

// A linear search by exact name; the index found is the label's number in the database, and -1
// means that no label matches.
int Label(const char* name) {
  for (int i = 0; i < DB_LABEL_COUNT; ++i)
    if (std::strcmp(BaseFlashDataBase::DB_LABELS[i], name) == 0) return i;
  return -1;
}

void Write(const char* name, double value) { Game::GetFlashDB()->WriteToDB<double>(Label(name), value); }
void Write(const char* name, const char* value) { Game::GetFlashDB()->WriteToDB<const char*>(Label(name), value); }

// Null when the current state is not the race, so callers test the result before using it.
GS_Race* Race() { return GS_Race::FromState(Game::GetCurrentState()); }

bool Network() { return GetOnline()->IsOnlineGame(); }

int RaceType() { return Game::s_pInstance ? static_cast<int>(Game::s_pInstance->m_raceType) : 0; }

// Sums the player's cash over the listed event numbers; an empty list gives 0.
int Cash(std::initializer_list<int> events) {
  int sum = 0;
  for (int e : events) sum += End().EventCash(e);
  return sum;
}

// The confirm action is the highest action released this frame.
bool ConfirmReleased() {
  return Game::s_pInstance && Game::s_pInstance->GetCurrentSingleUserAction(GAMEPAD_ACTION_RELEASED) == CONFIRM_BIT;
}

// The race is over: no car's wheels emit smoke, debris or sparks on the end pages.
void StopCarParticles() {
  RaceStateWorld& world = World();
  for (int i = 0; i < world.PlayerCount(); ++i)
    if (RaceCar* car = world.Player(i)) car->m_particlesEnabled = false;
}

// Accepts a release on the HUD's skip button while skipping is unlocked and no pause menu is open.
// The test of event.character matters because the HUD handles are null until found: without it an
// event on no character would equal a null handle.
bool IsSkipRelease(VivozuVEEvent& event, GS_Race* race) {
  return race && event.type == 2 && race->m_igmMode == 0 && race->m_skipActive && event.character &&
         event.character == race->m_hudHandles[HUD_BTN_SKIP];
}

// Indexed by rank minus one; callers turn a rank outside 1 to 6 into index 5, the last clip.
const char* const kRankClips[6] = {"r_1", "r_2", "r_3", "r_4", "r_5", "r_6"};

[[maybe_unused]] const bool s_randomListed = strova::os::listRandomSource(&SetEndPagesRandomSeed);

}  // namespace

// Takes two steps of a linear congruential generator, whose unsigned overflow is the intended
// modulo 2^32, and uses the upper 16 bits because the low bits of such a generator repeat with
// short periods. The argument is the highest result, not a count: getRand(4) gives 0 to 4. It must
// not be negative, since -1 would make the divisor zero.
int getRand(int max) {
  g_nRandomSeed = g_nRandomSeed * 1664525u + 1013904223u;
  g_nRandomSeed = g_nRandomSeed * 1664525u + 1013904223u;
  // The count must match the steps taken above, two for each call.
  s_draws.count(2);
  return static_cast<int>((g_nRandomSeed >> 16) % static_cast<uint32_t>(max + 1));
}

void SetEndPagesRandomSeed(uint32_t seed) { g_nRandomSeed = seed; }

// Runs before ExecuteGPInit on a menu change and settles m_podium and m_slot, which the update,
// the camera callback and the close all rely on.
void GP_RaceWin::ExecuteGPOn3DLoad() {
  RaceCar* player = World().Player(0);
  End().EnableAndShow(player);
  // A quaternion holds half the angle, so this is a turn by minus the yaw about the vertical axis.
  // A yaw of pi/2 gives h = -pi/4 and the heading (0, -0.707, 0, 0.707).
  float h = -(End().Yaw(player) * 0.5f);
  m_heading[0] = 0.0f, m_heading[1] = std::sin(h), m_heading[2] = 0.0f, m_heading[3] = std::cos(h);
  // The same list is asked for again in ExecuteGPClose, which makes the nodes visible.
  std::vector<strova::scene::ISceneNode*> nodes;
  End().NodesToHideAtEnd(nodes);
  for (strova::scene::ISceneNode* node : nodes) End().SetVisibleAll(node, false);
  int type = RaceType();
  // The range test comes first because the type indexes the table; a type outside it plays the
  // plain win scene.
  m_podium = type >= 0 && type < RACE_TYPE_COUNT && aRaceTypeInfoData[type].winOutro;
  m_slot = m_podium ? SLOT_PODIUM : SLOT_WIN;
  // The heading turned by a half turn about the vertical axis: heading x (0, 1, 0, 0).
  strova::core::quaternion turned(-m_heading[2], m_heading[3], m_heading[0], -m_heading[1]);
  strova::core::vector3df position = End().Position(player);
  End().ExtraActivate(m_slot, position, turned);
  End().ExtraLaunchCutSceneCam(m_slot);
  End().ExtraLaunchCarAnim(m_slot);
  if (m_podium) {
    End().ExtraActivate(SLOT_FIGURES, position, turned);
    // The figures stand idle in three cases: in a network game, where ExecuteOnCamAnimEnd starts
    // the rank clip later, in type 5, and in a race of another type that was not won. Type 0 is
    // the exception and shows the rank clip even after a loss.
    bool idle = Network() || type == 5 || (type != 0 && !(Game::s_pInstance && Game::s_pInstance->m_raceWon));
    int rank = World().Rank(player);
    End().ExtraLaunchAnim(SLOT_FIGURES, idle ? "idle" : kRankClips[rank >= 1 && rank <= 6 ? rank - 1 : 5]);
  }
  // Zero starts the countdown to the skip button and -1 means it has finished, so each entry to
  // the page begins the wait again.
  m_continueTimer = 0;
  m_camEndSeen = false;
}

// Splits the race's cash into groups for the result screens. Must run before result 6 is read for
// the XP in ExecuteGPInit.
void GP_RaceWin::FillResults() {
  ResultManager* results = ResultManager::ManageInstance(false);
  int prize = Cash({5, 6, 7});
  int takedown = Cash({3});
  int drift = Cash({16, 17});
  int jump = Cash({12, 13});
  int wreck = Cash({21});
  // The total covers every reward event, including those already in the groups, so that result 5
  // can take what is left. With a total of 10000, a prize of 6000 and takedowns of 1500, and
  // nothing else grouped, result 5 gets 2500.
  int total = 0;
  for (int e = 0; e < REWARD_EVENTS; ++e) total += End().EventCash(e);
  results->SetResult(0, prize);
  results->SetResult(1, takedown);
  results->SetResult(2, drift);
  results->SetResult(3, jump);
  results->SetResult(4, wreck);
  results->SetResult(5, total - prize - takedown - drift - jump - wreck);
  results->SetResult(6, total);
  results->SetResult(7, End().ProfileCash());
}

// Publishes the figures for the result screens first, then settles network scores and XP, and only
// then stops the cars and starts the sounds and the end screen. An academy race leaves after its
// upload and so skips all the later steps.
void GP_RaceWin::ExecuteGPInit() {
  RaceStateWorld& world = World();
  RaceNetwork& net = RaceNetwork::Current();
  RaceCar* player = world.Player(0);
  GS_Race* race = Race();
  End().ResetPhysicValues(player);
  StopCarParticles();
  int rank = world.Rank(player);
  int type = RaceType();
  Write("player_position", rank);
  Write("my_track", BaseScene::m_currentTrack);
  // A negative track has no info to look up; it becomes location 0, which fails the range test
  // below and writes an empty name.
  int location = BaseScene::m_currentTrack >= 0 ? Game::GetTrackMgr()->GetTrackInfo(BaseScene::m_currentTrack, 0) : 0;
  if (location >= 1 && location <= 12) {
    // Locations count from 1 and the table from 0. A string id packs the table number into the
    // upper 16 bits and the index into the lower: table 6, index 4 gives 0x60004.
    Write("my_track_name", Text(aTrackStrings[location - 1][0].table * 65536 + aTrackStrings[location - 1][0].index));
  } else {
    Write("my_track_name", "");
  }
  Write("my_race_type", type);
  // The names of the race types lie in sequence, so type 0 reads 0x60004 and type 5 reads 0x60009.
  Write("my_race_type_string", Text(0x60004 + type));
  // The decimal point matters: a literal 0 converts equally well to a null const char*, which
  // would make the overloaded call ambiguous.
  Write("my_eventType", 0.0);
  const BonusCounters counters = CountersOf(player);
  Write("takedown_total", counters.takedowns);
  char length[64];
  FormatLength(static_cast<int>(counters.driftDistance), length, sizeof(length), 0);
  Write("drift_total", length);
  FormatLength(static_cast<int>(world.JumpDistance(player)), length, sizeof(length), 0);
  Write("jump_total", length);
  Write("wrecked_total", counters.wrecks);
  FillResults();

  int raceTime = world.RaceTime(player);
  bool network = Network();
  // The menu change replaces this page, so the function returns without building an end screen for
  // it.
  if (network && net.AcademyRace()) {
    net.UploadAcademyScore(raceTime);
    net.SetAcademyResult(true);
    Game::SetCurrentMenu(eMenus(MENU_NETWORK_WIN), false);
    return;
  }
  // XP and score entries apply just to a network game whose matching provider is the online lobby;
  // elsewhere the XP values stay 0 and the ranks -1.
  bool lobby = network && static_cast<int>(CMatching::GetMatchingProvider()) == ONLINE_LOBBY;
  int xpEarned = 0, xpNew = 0, rankBefore = -1, rankNew = -1;
  net.SetAcademyResult(false);
  if (lobby) {
    net.AddScoreEntry(BaseScene::m_currentTrack + 1, 2, raceTime, {});
    xpEarned = ResultManager::ManageInstance(false)->GetResult(6) / XP_PER_CASH;
    int before = net.StoredXP();
    // The rank is worked out before a negative stored value is raised to 0, so that case stays -1
    // instead of becoming the rank for 0 XP.
    rankBefore = before < 0 ? -1 : XPManager::GetRankForXP(before);
    if (before < 0) before = 0;
    net.SetLocalReady(false);
    // With 1200 XP stored and 24 earned, 1224 goes to the character, the score upload and the
    // local player alike.
    xpNew = before + xpEarned;
    net.SetMainCharacterXP(xpNew);
    net.UpdatePlayerParam();
    rankNew = XPManager::GetRankForXP(xpNew);
    net.AddScoreEntry(0, 1, xpEarned, {rank == 1 ? 1 : 0, 1});
    net.SendHighScore();
    net.SetLocalPlayerXP(xpNew);
  }

  End().SetControlType(player, 5);
  End().ClearPreview(player);
  End().ResetPhysicValues(player);
  End().StopWheels(player);
  // Starts at 1 because slot 0 is the player's car, which stays visible in the cut-scene. The
  // hidden cars are shown again by ExecuteGPClose.
  for (int i = 1; i < world.PlayerCount(); ++i) {
    RaceCar* car = world.Player(i);
    if (!car) continue;
    End().SetControlType(car, 4);
    End().SetMeshVisible(car, false);
  }
  End().ResetTraffic(true);
  End().ResetTraffic(false);

  // Comes before the finish sounds, since unloading after them would take them away as well.
  world.UnloadAllSounds();
  world.PlaySound("SFX_FINISH_LINE");
  world.PlaySound("M_WIN");
  PlayVoice();
  if (End().HudLoaded()) BuildEndScreen(race, network, lobby, xpNew, xpEarned, rankBefore, rankNew);
}

// Picks the end voice by finishing rank. Types 2 and 8, and ranks beyond third, draw from a mixed
// list of second and third place lines. Each getRand argument is the last index of its array, so
// changing an array's length means changing its argument.
void GP_RaceWin::PlayVoice() {
  static const char* const kPlaces[5] = {"VFX_2ND_01", "VFX_2ND_02", "VFX_2ND_03", "VFX_3RD_01", "VFX_3RD_03"};
  static const char* const kFirst[6] = {"VFX_1ST_01", "VFX_1ST_02", "VFX_1ST_03", "VFX_1ST_04", "VFX_1ST_05", "VFX_1ST_06"};
  static const char* const kSecond[5] = {"VFX_2ND_01", "VFX_2ND_02", "VFX_2ND_03", "VFX_2ND_04", "VFX_2ND_05"};
  static const char* const kThird[5] = {"VFX_3RD_01", "VFX_3RD_02", "VFX_3RD_03", "VFX_3RD_04", "VFX_3RD_05"};
  int type = RaceType();
  int rank = World().Rank(World().Player(0));
  const char* voice;
  if (type == 2 || type == 8) {
    voice = kPlaces[getRand(4)];
  } else if (rank == 1) {
    voice = kFirst[getRand(5)];
  } else if (rank == 2) {
    voice = kSecond[getRand(4)];
  } else if (rank == 3) {
    voice = kThird[getRand(4)];
  } else {
    voice = kPlaces[getRand(4)];
  }
  World().PlaySound(voice);
}

// Collects named values and hands them to the HUD in one call. The XP and rank arguments are used
// only for a win in the lobby, and race may be null, which gives zero stars.
void GP_RaceWin::BuildEndScreen(GS_Race* race, bool network, bool lobby, int xpNew, int xpEarned, int rankBefore,
                                int rankNew) {
  Game* hub = Game::s_pInstance;
  bool won = hub && hub->m_raceWon;
  bool career = hub && hub->m_raceFromEvent;
  EventManager* events = Game::GetEventMgr();
  // Stays -1 outside a race started from an event, and the objectives below are then left out.
  int event = career ? events->GetEventIndexByID(hub->m_currentEventID) : -1;
  int stars = race ? race->GetBaseStarCount(event) : 0;
  RaceEndWorld::Members m;
  m.push_back({"result", swfcore::as_value(Text(won ? 0x90002 : 0x90003))});
  m.push_back({"rankNum", swfcore::as_value(static_cast<double>(stars))});
  // One to three stars map to the strings 0x60171 to 0x60173; another count shows an empty rank.
  if (won) m.push_back({"rank", swfcore::as_value(stars >= 1 && stars <= 3 ? Text(0x60170 + stars) : "")});
  if (won && career && event >= 0) {
    // Each call continues after the bonus type it is given, with -1 asking for the first. The
    // second search is made only if the first found something, since passing -1 again would
    // restart the search.
    int first = events->GetNextBonusType(event, -1);
    int second = first >= 0 ? events->GetNextBonusType(event, first) : -1;
    // The objectives are set against the current scene's player car.
    TrackScene* track = dynamic_cast<TrackScene*>(Game::GetScene());
    const BonusCounters player = CountersOf(track ? track->GetPlayerCar() : nullptr);
    char text[256] = "";
    if (first >= 0) events->GetBonusString(event, first, player, text, sizeof(text));
    m.push_back({"obj1Text", swfcore::as_value(text)});
    // Cleared so that an event with a single objective does not show the first one's text twice.
    text[0] = '\0';
    if (second >= 0) events->GetBonusString(event, second, player, text, sizeof(text));
    m.push_back({"obj2Text", swfcore::as_value(text)});
    m.push_back({"obj1", swfcore::as_value(first >= 0 && events->TestBonus(event, first, player))});
    m.push_back({"obj2", swfcore::as_value(second >= 0 && events->TestBonus(event, second, player))});
    m.push_back({"totalStars", swfcore::as_value(static_cast<double>(race ? race->ProcessEventStarCount(event) : 0))});
  } else {
    // Without a won event race the objective texts are sent as false, not as empty strings, and
    // obj1 and obj2 are not sent.
    m.push_back({"totalStars", swfcore::as_value(0.0)});
    m.push_back({"obj1Text", swfcore::as_value(false)});
    m.push_back({"obj2Text", swfcore::as_value(false)});
  }
  if (won && lobby) {
    // The joined text needs at most 63 + 1 + 63 characters and a terminator, 128 bytes, so it fits
    // in 132.
    char now[64], next[64], total[132], earned[64];
    FormatNumber(xpNew, now, sizeof(now), false);
    FormatNumber(XPManager::GetXPNextRank(rankNew), next, sizeof(next), false);
    std::snprintf(total, sizeof(total), "%s/%s", now, next);
    FormatNumber(xpEarned, earned, sizeof(earned), false);
    m.push_back({"xp_total", swfcore::as_value(total)});
    m.push_back({"xp_earned", swfcore::as_value(earned)});
    m.push_back({"mc_level", swfcore::as_value(static_cast<double>(rankNew))});
    // Compares the rank before and after this race's XP, so the caller must take the first one
    // before adding the XP.
    m.push_back({"levelUp", swfcore::as_value(rankNew != rankBefore)});
  } else if (won && network) {
    // A network win outside the lobby has no XP, so these fields are sent as empty text.
    for (const char* name : {"xp_earned", "xp_total", "mc_level", "levelUp"}) m.push_back({name, swfcore::as_value("")});
  }
  if (won && network) m.push_back({"mc_name", swfcore::as_value(RaceNetwork::Current().LocalPlayerName())});
  m.push_back({"isMulti", swfcore::as_value(network)});
  End().ShowEndScreen(m);
}

// Needs a race that is not null; both callers check it. Skipping is switched off first, so a
// second release cannot continue again.
void GP_RaceWin::Continue(GS_Race* race) {
  race->m_skipActive = false;
  World().PlaySound("SFX_MENU_CONFIRM_2");
  Game::SetCurrentMenu(eMenus(Network() ? MENU_NETWORK_WIN : MENU_OFFLINE_WIN), false);
}

// Keeps the cut-scene on the car and unlocks skipping. The timer never leaves the page by itself:
// it only sets m_skipActive, after which the confirm action or the HUD's skip button moves on.
void GP_RaceWin::ExecuteGPUpdate(int dt) {
  RaceCar* player = World().Player(0);
  End().ExtraUpdateCar(m_slot, player, strova::core::quaternion(m_heading[0], m_heading[1], m_heading[2], m_heading[3]));
  End().UpdateGroundRotation(player);
  GS_Race* race = Race();
  if (m_continueTimer >= 0) {
    m_continueTimer += dt;
    // Exactly 3000 ms still waits for one more update; setting -1 afterwards stops the counting.
    if (m_continueTimer > CONTINUE_MS) {
      if (race) race->m_skipActive = true;
      m_continueTimer = -1;
    }
  }
  // Tested after the timer, so a release in the very update that unlocks skipping already counts,
  // while an earlier one is ignored.
  if (race && race->m_skipActive && ConfirmReleased()) Continue(race);
}

void GP_RaceWin::ExecuteFlashEventRace(VivozuVEEvent& event, GS_Race* race) {
  if (IsSkipRelease(event, race)) Continue(race);
}

void GP_RaceWin::ExecuteOnCamAnimEnd() {
  // An end reported from inside the change (a still clip that is empty or missing) would
  // change the camera again and again without returning.
  if (m_changingCam) return;
  m_changingCam = true;
  // Requested at each reported end, so the still clip starts over whenever it runs out.
  End().ExtraChangeCam(m_slot, "outrostillanim");
  m_changingCam = false;
  // What follows belongs to the first end alone; the repeats of the still clip must not restart
  // the figures.
  if (m_camEndSeen) return;
  m_camEndSeen = true;
  // Replaces the idle clip from ExecuteGPOn3DLoad by one for the finishing position. The figures
  // exist only in the podium scene, hence the test of m_podium.
  if (Network() && !RaceNetwork::Current().AcademyRace() && m_podium) {
    int position = RaceNetwork::Current().LocalFinishPosition();
    // A position below 1 means none is available, so the rank in the local race serves instead.
    if (position < 1) position = World().Rank(World().Player(0));
    End().ExtraLaunchAnim(SLOT_FIGURES, kRankClips[position >= 1 && position <= 6 ? position - 1 : 5]);
  }
}

// Undoes what the load and init steps did to the scene: car meshes, cut-scene slots and hidden
// nodes. The figures' slot is released only if the podium scene activated it.
void GP_RaceWin::ExecuteGPClose() {
  RaceStateWorld& world = World();
  for (int i = 0; i < world.PlayerCount(); ++i)
    if (RaceCar* car = world.Player(i)) End().SetMeshVisible(car, true);
  End().ExtraDeactivate(m_slot);
  if (m_podium) End().ExtraDeactivate(SLOT_FIGURES);
  std::vector<strova::scene::ISceneNode*> nodes;
  End().NodesToHideAtEnd(nodes);
  for (strova::scene::ISceneNode* node : nodes) End().SetVisibleAll(node, true);
  End().HideNitroLine();
  End().RemoveUnusedResources();
  Game::GetTrophyMgr()->Clear();
  if (GS_Race* race = Race()) race->m_skipActive = false;
}

void GP_RaceLose::ExecuteGPOn3DLoad() { End().EnableAndShow(World().Player(0)); }

// Unlike the win page, it fills no results and uploads nothing; it places the cut-scene and plays
// the loss sounds.
void GP_RaceLose::ExecuteGPInit() {
  RaceStateWorld& world = World();
  RaceCar* player = world.Player(0);
  End().SetControlType(player, 1);
  for (int i = 0; i < world.PlayerCount(); ++i)
    if (RaceCar* car = world.Player(i)) End().ClearPreview(car);
  StopCarParticles();
  End().ResetTraffic(true);
  End().ResetTraffic(false);
  m_continueTimer = 0;
  world.PlaySound("M_LOSE");
  static const char* const kVoices[8] = {"VFX_LOSE_01", "VFX_LOSE_02", "VFX_LOSE_03", "VFX_LOSE_04",
                                         "VFX_LOSE_05", "VFX_LOSE_06", "VFX_LOSE_07", "VFX_LOSE_08"};
  // getRand(7) covers all eight indices, 0 to 7.
  world.PlaySound(kVoices[getRand(7)]);
  End().ExtraActivate(SLOT_LOSE, End().Position(player), End().Rotation(player));
  End().ExtraLaunchCutSceneCam(SLOT_LOSE);
  // Replaces the camera clip just launched with the first lose angle; ExecuteOnCamAnimEnd goes on
  // to camangle12.
  End().ExtraChangeCam(SLOT_LOSE, "camangle11");
}

// Activates the slot again at the car's present place after each scene update, so the cut-scene
// follows a car that is still moving.
void GP_RaceLose::ExecuteGPPostUpdateScene(int) {
  RaceCar* player = World().Player(0);
  End().ExtraActivate(SLOT_LOSE, End().Position(player), End().Rotation(player));
}

// Only unlocks the HUD's skip button after the wait; the game pad does not depend on it.
void GP_RaceLose::ExecuteGPUpdate(int dt) {
  if (m_continueTimer < 0) return;
  m_continueTimer += dt;
  if (m_continueTimer > CONTINUE_MS) {
    if (GS_Race* race = Race()) race->m_skipActive = true;
    m_continueTimer = -1;
  }
}

// Accepts a null race, because the game pad path does not check for one. Online and offline losses
// go to the same menu.
void GP_RaceLose::Leave(GS_Race* race) {
  Game::SetCurrentMenu(eMenus(MENU_LOSE_RESULTS), false);
  if (race) race->m_skipActive = false;
  World().PlaySound("SFX_MENU_CONFIRM_2");
}

void GP_RaceLose::ExecuteFlashEventRace(VivozuVEEvent& event, GS_Race* race) {
  if (IsSkipRelease(event, race)) Leave(race);
}

// With a pause menu open, releases drive that menu and can't leave the page. Otherwise confirm
// leaves at once, without waiting for m_skipActive.
void GP_RaceLose::ExecuteGamePad(eGamePadActions, int) {
  GS_Race* race = Race();
  Game* hub = Game::s_pInstance;
  if (!hub) return;
  if (race && race->m_igmMode != 0) {
    // The masks and the movie's function names are parallel arrays, so their order must match.
    static const int kBits[5] = {1, 2, 4, 8, 0x8000};
    static const char* const kCalls[5] = {"onUp", "onDown", "onLeft", "onRight", "onEnter"};
    for (int i = 0; i < 5; ++i) {
      if (hub->IsGamePadButtonActive(GAMEPAD_ACTION_RELEASED, kBits[i], 0)) {
        World().Invoke(11, "_root", kCalls[i], nullptr, 0);
        // At most one call is sent each time; when several buttons are released together, the
        // earliest in the table wins.
        break;
      }
    }
    return;
  }
  if (hub->IsGamePadButtonActive(GAMEPAD_ACTION_RELEASED, 0x8000, 0)) {
    Leave(race);
    hub->ResetGamePad();
  }
}

void GP_RaceLose::ExecuteOnCamAnimEnd() {
  if (m_changingCam) return;
  m_changingCam = true;
  // Runs again at each end of the clip, so the second angle repeats until the page closes.
  End().ExtraChangeCam(SLOT_LOSE, "camangle12");
  m_changingCam = false;
}

// Clears the skip flag on the shared race state, so the next page does not start with skipping
// unlocked.
void GP_RaceLose::ExecuteGPClose() {
  End().ExtraDeactivate(SLOT_LOSE);
  if (GS_Race* race = Race()) race->m_skipActive = false;
}

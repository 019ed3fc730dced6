// The race HUD feed: every race frame "hud.swf" is brought up to date through its
// controller's ActionScript functions and through the HUD handles; each value is first
// compared with the Flash data base's copy so that the movie only hears of changes.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "game/car/RaceCar.h"
#include "game/career/TrophyManager.h"
#include "game/car/RaceNetwork.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileManager.h"
#include "game/race/GS_Race.h"
#include "game/race/RaceStateWorld.h"
#include "game/render/SceneHelper.h"
#include "menu/FlashDataBase.h"
#include "menu/RaceTypeInfo.h"
#include "menu/StringManager.h"
#include "menu/TextFormat.h"
#include "net/core/COnline.h"
#include "platform/hub/Game.h"
#include "swfcore/as/as_value.h"

namespace {

enum { FLASH_HUD = 8, MENU_COUNTDOWN = 27, RACE_KIND_RACING = 2, RACE_KIND_CRASH = 4 };
enum {
  DB_RACE_TYPE = 10, DB_MULTI_MSG = 11, DB_WRONG_WAY = 12, DB_TROPHY = 13, DB_TROPHY_STATE = 14,
  DB_TROPHY_STATE2 = 15, DB_NITRO = 17, DB_POSITION = 18, DB_LAP = 19, DB_LIFE = 20, DB_PRIME = 23,
  DB_SEC = 24, DB_THIRD = 25, DB_TIMER = 26, DB_LABEL1 = 27, DB_LABEL2 = 28, DB_DRIFT_TEXT = 29,
  DB_DRIFT_SUM_LABEL = 30, DB_TOTAL_PLAYERS = 32, DB_TOTAL_LAP = 33, DB_CURRENT = 34, DB_OBJECTIVE = 35
};
enum { TROPHY_WAIT_MS = 3499, GAP_SHOW_MS = 5000, GAP_PAUSE_MS = 30000, RED_BELOW_MS = 10000 };
const char kController[] = "hud_movie_clip_controller";
const int kRed = 0xff0000, kWhite = 0xffffff;

// What the feed asks again and again in one HUD frame, looked up once per frame (on first
// use): the race world, the Flash data base, the player's car and profile, whether the
// menu races and whether the game is a network game. Outside a frame every call looks up.
struct FrameCache {
  RaceStateWorld* world = nullptr;
  FlashDataBase* db = nullptr;
  RaceCar* player = nullptr;
  PlayerProfile* profile = nullptr;
  // For the first two, -1 means not asked yet in this frame. The car and the profile need flags of
  // their own because null is a possible answer for them and must not cause another lookup.
  signed char racing = -1, multiplayer = -1, playerRead = 0, profileRead = 0;
};
// Points into the outermost HudFrame on the stack, and is null when none is alive.
FrameCache* s_frame = nullptr;

RaceStateWorld& World() { return s_frame ? *s_frame->world : RaceStateWorld::Current(); }

FlashDataBase* DB() { return s_frame ? s_frame->db : Game::GetFlashDB(); }

// Opens the cache for its scope. A nested HudFrame finds one already open, leaves it in use and
// does not close it, so that only the outermost one clears s_frame. Clearing it in the destructor
// covers early returns as well, and keeps s_frame from pointing at a dead stack object.
struct HudFrame {
  HudFrame() : outer(s_frame != nullptr) {
    if (outer) return;
    cache.world = &RaceStateWorld::Current();
    cache.db = Game::GetFlashDB();
    s_frame = &cache;
  }
  ~HudFrame() {
    if (!outer) s_frame = nullptr;
  }
  FrameCache cache;
  bool outer;
};

// Most HUD texts compared are empty or differ in their first byte.
bool SameText(const char* a, const char* b) { return a[0] == b[0] && (a[0] == '\0' || std::strcmp(a, b) == 0); }

// Gives an empty string for a missing table or id, so callers can hand the result to SameText and
// snprintf without a null check.
const char* Text(int id) {
  const StringManager* strings = StringManager::s_pStringManagerInstance;
  const char* text = strings ? strings->GetString(id) : nullptr;
  return text ? text : "";
}

int RaceType() { return Game::s_pInstance ? static_cast<int>(Game::s_pInstance->m_raceType) : 0; }

// Within a HUD frame the first answer holds to the end, so a menu change made halfway through is
// seen from the next frame on.
bool Racing() {
  if (!s_frame) return GS_Race::CurrentRaceKind() == RACE_KIND_RACING;
  if (s_frame->racing < 0) s_frame->racing = GS_Race::CurrentRaceKind() == RACE_KIND_RACING;
  return s_frame->racing != 0;
}

bool Multiplayer() {
  if (!s_frame) return GetOnline()->IsOnlineGame();
  if (s_frame->multiplayer < 0) s_frame->multiplayer = GetOnline()->IsOnlineGame();
  return s_frame->multiplayer != 0;
}

RaceCar* Player() {
  if (!s_frame) return World().Player(0);
  if (!s_frame->playerRead) s_frame->player = s_frame->world->Player(0), s_frame->playerRead = 1;
  return s_frame->player;
}

PlayerProfile* Profile() {
  if (!s_frame) return Game::GetProfileManager()->GetCurrentProfile();
  if (!s_frame->profileRead) s_frame->profile = Game::GetProfileManager()->GetCurrentProfile(), s_frame->profileRead = 1;
  return s_frame->profile;
}

// The pattern with its first "%s" replaced by the argument, bounded by the buffer; the
// pack's text is never used as a format.
void FormatOne(const char* pattern, const char* argument, char* out, size_t size) {
  const char* mark = std::strstr(pattern, "%s");
  // A pattern without a mark is copied as it is and the argument is dropped.
  if (!mark) {
    std::snprintf(out, size, "%s", pattern);
    return;
  }
  // The precision limits the first part to the text before the mark. With "Player %s left" the
  // mark is at 7, so "Player ", the argument and then " left" from two characters past the mark
  // are joined.
  std::snprintf(out, size, "%.*s%s%s", static_cast<int>(mark - pattern), pattern, argument, mark + 2);
}

// The handles of each control scheme by profile control type.
const HUD kScheme0[] = {HUD_BTN_BRAKE, HUD_BTN_NITRO, HUD_BTN_BRAKE_ICON, HUD_BTN_NITRO_ICON};
const HUD kScheme1[] = {HUD_BTN_PEDAL_BRAKE, HUD_BTN_PEDAL, HUD_BTN_NITRO2};
const HUD kScheme2[] = {HUD_STEERING_WHEEL, HUD_BTN_PEDAL_BRAKE_RIGHT, HUD_BTN_NITRO2, HUD_STICK};
const HUD kScheme3[] = {HUD_BTN_BRAKE, HUD_BTN_NITRO, HUD_BTN_PEDAL_BRAKE, HUD_BTN_PEDAL_BRAKE_RIGHT, HUD_BTN_NITRO2};

bool InScheme(int type, int handle) {
  const HUD* list = kScheme0;
  size_t count = sizeof(kScheme0) / sizeof(kScheme0[0]);
  if (type == 1) list = kScheme1, count = sizeof(kScheme1) / sizeof(kScheme1[0]);
  if (type == 2) list = kScheme2, count = sizeof(kScheme2) / sizeof(kScheme2[0]);
  if (type == 3) list = kScheme3, count = sizeof(kScheme3) / sizeof(kScheme3[0]);
  // The list still points at scheme 0 for an unknown type, so this test is what makes such a type
  // own no handle.
  if (type < 0 || type > 3) return false;
  for (size_t i = 0; i < count; ++i)
    if (list[i] == handle) return true;
  return false;
}

}  // namespace

// The data base copy stands for what the movie shows, so an equal text costs no call. A missing
// handle returns before the write, which leaves the copy untouched for a later call when the
// handle exists.
void GS_Race::HudSetText(HUD handle, int label, const char* text, bool html) {
  if (!m_hudHandles[handle]) return;
  if (SameText(DB()->ReadFromDBString(label), text)) return;
  World().SetText(m_hudMovie, m_hudHandles[handle], text, html);
  DB()->WriteToDB<const char*>(label, text);
}

// A number label: the text is formatted and sent only when the stored number differs.
void GS_Race::HudSetNumber(HUD handle, int label, int value) {
  if (!m_hudHandles[handle]) return;
  const swfcore::as_value& stored = DB()->Value(label);
  // A label that does not hold a number yet counts as different, so the first value is sent even
  // when it is 0.
  if (stored.is_number() && stored.to_number() == value) return;
  char text[16];
  std::snprintf(text, sizeof(text), "%d", value);
  World().SetText(m_hudMovie, m_hudHandles[handle], text, false);
  DB()->WriteToDB<double>(label, value);
}

// To be called whenever the handles are hidden from outside. No real state equals -1, so the next
// frame applies the visibilities again; without this the feed would take the hidden handles for up
// to date.
void GS_Race::ForgetHudState() {
  m_counterKinds[0] = m_counterKinds[1] = -1;
  m_controlsApplied = -1;
  m_noticeApplied = -1;
  m_timeDiffVisibleApplied = -1;
}

void GS_Race::HudGotoFrame(HUD handle, int label, double frame) {
  if (!m_hudHandles[handle]) return;
  if (DB()->ReadFromDBDouble(label) == frame) return;
  World().GotoFrame(m_hudMovie, m_hudHandles[handle], static_cast<int>(frame));
  DB()->WriteToDB<double>(label, frame);
}

void GS_Race::HudSetLabel(bool left, int stringId) {
  HudSetText(left ? HUD_LEFT_LABEL_TEXT : HUD_RIGHT_LABEL_TEXT, left ? DB_LABEL1 : DB_LABEL2, Text(stringId), false);
}

// Only the text decides whether the call is made; the flag just travels with it. A caller that
// changes the flag must change the text too, as UpdateHudNotice does with "off".
void GS_Race::UpdateHudItemCharBool(const char* function, int label, const char* text, bool flag) {
  if (SameText(DB()->ReadFromDBString(label), text)) return;
  swfcore::as_value args[2] = {swfcore::as_value(text), swfcore::as_value(flag)};
  // The copy is written only after the call succeeded, so a failed call is tried again at the next
  // update.
  if (World().Invoke(FLASH_HUD, kController, function, args, 2)) DB()->WriteToDB<const char*>(label, text);
}

void GS_Race::UpdateHudItemChar(const char* function, int label, const char* text) {
  if (SameText(DB()->ReadFromDBString(label), text)) return;
  swfcore::as_value arg(text);
  if (World().Invoke(FLASH_HUD, kController, function, &arg, 1)) DB()->WriteToDB<const char*>(label, text);
}

void GS_Race::UpdateHudItemBool(const char* function, int label, bool value) {
  const swfcore::as_value& stored = DB()->Value(label);
  if (stored.is_bool() && stored.to_bool() == value) return;
  swfcore::as_value arg(value);
  if (World().Invoke(FLASH_HUD, kController, function, &arg, 1)) DB()->WriteToDB<bool>(label, value);
}

void GS_Race::UpdateHudItemDouble(const char* function, int label, double value) {
  const swfcore::as_value& stored = DB()->Value(label);
  if (stored.is_number()) {
    const double number = stored.to_number();  // read as the data base reads it: NaN as 0
    if ((std::isnan(number) ? 0.0 : number) == value) return;
  }
  swfcore::as_value arg(value);
  if (World().Invoke(FLASH_HUD, kController, function, &arg, 1)) DB()->WriteToDB<double>(label, value);
}

int GS_Race::GetDisplaySpeed(RaceCar* car) {
  // The absolute value makes reversing show a positive speed.
  float speed = std::fabs(World().Speed(car));
  PlayerProfile* profile = Profile();
  // Unit 1 converts kilometres to miles and the cast then cuts the fraction: 100 shows as 62.
  // UpdateHudSpeed picks the unit's string by the same test, so the two must change together.
  if (profile && profile->GetUnitUsed() == 1) speed *= 0.621371f;
  return static_cast<int>(speed);
}

int GS_Race::GetRaceTypeTimeLeftText(int raceType, char* minutes, char* seconds, char* hundredths) {
  char* parts[3] = {minutes, seconds, hundredths};
  // Outside racing the texts are emptied, so that a timer panel does not keep the last race's
  // digits.
  if (!Racing()) {
    for (char* part : parts)
      if (part) part[0] = '\0';
    return -1;
  }
  Game* hub = Game::s_pInstance;
  RaceStateWorld& world = World();
  int raceTime = world.RaceTime(Player());
  int left;
  switch (raceType) {
    case 1: left = hub ? hub->m_eliminationTimeLeft : 0; break;
    // The checkpoint time is used in milliseconds as it is, unlike the time limit below, which is
    // in seconds.
    case 2: left = (hub ? hub->m_raceInfo.m_nextCheckpointTime : 0) - raceTime; break;
    case 5:
    case 8:
    case 9: left = (hub ? hub->m_raceInfo.timeLimit : 0) * 1000 - raceTime; break;
    default: return -1;
  }
  if (left == -1 && raceType != 2) return -1;
  bool overrun = left < 0 && raceType == 2;
  // Type 2 may run past its time: 1500 ms late gives left = -1500, shown as 1500 with a minus sign
  // before the minutes. The other types stop at 0.
  int shown = left < 0 ? (raceType == 2 ? -left : 0) : left;
  char min[TEXT_BYTES], sec[TEXT_BYTES], frac[TEXT_BYTES];
  FormatTime(shown, nullptr, min, sec, frac, TEXT_BYTES, 2, false);
  if (minutes) std::snprintf(minutes, TEXT_BYTES, overrun ? "-%s" : "%s", min);
  if (seconds) std::snprintf(seconds, TEXT_BYTES, "%s", sec);
  if (hundredths) std::snprintf(hundredths, TEXT_BYTES, "%s", frac);
  // Type 2 returns its negative value, so the caller's test for the red colour, which asks for at
  // least 0, leaves an overrun uncoloured.
  return left < 0 && raceType != 2 ? 0 : left;
}

void GS_Race::TimeDifferenceSetVisible(bool visible) {
  if (m_timeDiffVisibleApplied == static_cast<int>(visible)) return;
  m_timeDiffVisibleApplied = visible;
  RaceStateWorld& world = World();
  for (HUD h : {HUD_CAR_AHEAD_TIME, HUD_CAR_BEHIND_TIME, HUD_CAR_AHEAD_NAME, HUD_CAR_BEHIND_NAME})
    world.SetVisible(m_hudHandles[h], visible);
}

// Empties the stored texts as well as the boxes, because ShowTimeDifferenceGeneric takes an empty
// stored text as the sign that a gap still has to be worked out.
void GS_Race::ClearTimeDifference() {
  if (Game* hub = Game::s_pInstance) {
    hub->m_raceInfo.m_gapAheadText = "";
    hub->m_raceInfo.m_gapAheadName = "";
    hub->m_raceInfo.m_gapBehindText = "";
    hub->m_raceInfo.m_gapBehindName = "";
  }
  RaceStateWorld& world = World();
  for (HUD h : {HUD_CAR_AHEAD_TIME, HUD_CAR_BEHIND_TIME, HUD_CAR_AHEAD_NAME, HUD_CAR_BEHIND_NAME})
    world.SetText(m_hudMovie, m_hudHandles[h], "", false);
}

void CalcTimeDifference(RaceCar* car, char* timeOut, int timeSize, char* nameOut, int nameSize) {
  RaceStateWorld& world = World();
  RaceCar* player = Player();
  float distance = world.DistanceToCar(player, car);
  float speed = world.Speed(player);
  // Keeps the division below away from zero. Written as a negated test, it also catches a negative
  // speed and NaN.
  if (!(speed > 1.0f)) speed = 1.0f;
  // The gap shrinks as the player goes faster: a distance of 50 at speed 100 gives 30, at speed 50
  // it gives 60.
  int gap = static_cast<int>(distance / speed * 60.0f);
  std::string time = SceneHelper::FormatTimeString(gap);
  std::snprintf(timeOut, static_cast<size_t>(timeSize), "%s %s", world.RankText(car), time.c_str());
  std::snprintf(nameOut, static_cast<size_t>(nameSize), "%s", world.PlayerName(car, 13));
}

void GS_Race::ShowTimeDifference() {
  Game* hub = Game::s_pInstance;
  RaceStateWorld& world = World();
  // The gap boxes are hidden outside racing, while paused and in type 2. The hub test also covers
  // ShowTimeDifferenceGeneric, which uses the hub without testing it.
  if (!hub || !Racing() || m_isPaused || RaceType() == 2) {
    TimeDifferenceSetVisible(false);
    return;
  }
  if (RaceType() != 3) {
    ShowTimeDifferenceGeneric();
    return;
  }
  int raceTime = world.RaceTime(Player());
  Game::RaceInfo& info = hub->m_raceInfo;
  // In type 3 the texts are prepared elsewhere and announced by this flag. Clearing it here makes
  // each announcement restart the five seconds once; left set, the boxes would stay up.
  if (info.m_duelGapChanged) {
    info.m_duelGapChanged = false;
    m_timeDiffShown = true;
    m_timeDiffHideTime = raceTime + GAP_SHOW_MS;
    world.SetText(m_hudMovie, m_hudHandles[HUD_CAR_AHEAD_TIME], info.m_gapAheadText.c_str(), false);
    world.SetText(m_hudMovie, m_hudHandles[HUD_CAR_AHEAD_NAME], info.m_gapAheadName.c_str(), false);
    world.SetText(m_hudMovie, m_hudHandles[HUD_CAR_BEHIND_TIME], info.m_gapBehindText.c_str(), false);
    world.SetText(m_hudMovie, m_hudHandles[HUD_CAR_BEHIND_NAME], info.m_gapBehindName.c_str(), false);
  }
  if (m_timeDiffShown && raceTime > m_timeDiffHideTime) m_timeDiffShown = false;
  TimeDifferenceSetVisible(m_timeDiffShown);
}

// Runs a cycle in race time: the boxes show for 5 seconds and then stay away for 30. Shown at
// 40000, they go at the first frame past 45000 and return 30 seconds after that.
void GS_Race::ShowTimeDifferenceGeneric() {
  Game* hub = Game::s_pInstance;
  RaceStateWorld& world = World();
  RaceCar* player = Player();
  int raceTime = world.RaceTime(player);
  if (raceTime < m_timeDiffNextTime) return;
  if (!m_timeDiffShown) {
    m_timeDiffShown = true;
    m_timeDiffHideTime = raceTime + GAP_SHOW_MS;
    // The old texts must go first, since the two blocks below fill only what is empty.
    ClearTimeDifference();
    TimeDifferenceSetVisible(true);
  }
  Game::RaceInfo& info = hub->m_raceInfo;
  int rank = world.Rank(player);
  char time[64], name[32];
  // An empty text means not worked out yet, so the gap is taken once per showing and stays still
  // while it is read. If no car holds the rank, the text stays empty and the next frame tries
  // again. The leader has nobody ahead.
  if (info.m_gapAheadText.size() == 0 && rank > 1) {
    if (RaceCar* ahead = world.CarByRank(m_trackScene, rank - 1)) {
      CalcTimeDifference(ahead, time, sizeof(time), name, sizeof(name));
      info.m_gapAheadText = time;
      info.m_gapAheadName = name;
      world.SetText(m_hudMovie, m_hudHandles[HUD_CAR_AHEAD_TIME], time, false);
      world.SetText(m_hudMovie, m_hudHandles[HUD_CAR_AHEAD_NAME], name, false);
    }
  }
  if (info.m_gapBehindText.size() == 0 && rank < world.ActivePlayersCount()) {
    if (RaceCar* behind = world.CarByRank(m_trackScene, rank + 1)) {
      CalcTimeDifference(behind, time, sizeof(time), name, sizeof(name));
      info.m_gapBehindText = time;
      info.m_gapBehindName = name;
      world.SetText(m_hudMovie, m_hudHandles[HUD_CAR_BEHIND_TIME], time, false);
      world.SetText(m_hudMovie, m_hudHandles[HUD_CAR_BEHIND_NAME], name, false);
    }
  }
  if (raceTime > m_timeDiffHideTime) {
    m_timeDiffShown = false;
    TimeDifferenceSetVisible(false);
    // Clearing the texts here and again at the next showing means that old gaps cannot appear when
    // the boxes return.
    ClearTimeDifference();
    m_timeDiffNextTime = raceTime + GAP_PAUSE_MS;
  }
}

void GS_Race::RaceUpdateHud(int dt) {
  // Must live until the function returns: the helpers called below share its lookups.
  HudFrame frame;
  RaceStateWorld& world = World();
  // While the controls are being customized nothing else is fed, so the timers below stand still
  // as well.
  if (m_customizeControlsOpen) {
    world.SetVisible(m_hudHandles[HUD_BTN_IGM], false);
    world.SetVisible(m_hudHandles[HUD_BTN_INFO], false);
    return;
  }
  swfcore::character* skip = m_hudHandles[HUD_BTN_SKIP];
  // The skip button's own visibility serves as the record of what was last applied, so the group
  // is touched only when m_skipActive changes.
  if (skip && m_skipActive != world.IsVisible(skip)) {
    world.SetVisible(m_hudHandles[HUD_TOUCH_TO_SKIP], m_skipActive);
    world.PlayAnim(m_hudMovie, m_hudHandles[HUD_TOUCH_TO_SKIP], "show");
    world.SetVisible(skip, m_skipActive);
  }
  m_achievementTimer += dt;
  UpdateHudNotice(dt);
  UpdateHudCountdown(dt);
  UpdateHudTrophy();
  RaceCar* player = Player();
  bool racing = Racing();
  UpdateHudItemDouble("GoingWrongWay", DB_WRONG_WAY, world.WrongWay(player) ? 1.0 : 0.0);
  UpdateHudSpeed(player, racing);
  UpdateHudScale(racing);
  UpdateHudItemDouble("applyNITRO", DB_NITRO, world.NitroValue(player));
  // Comes before the loop that reads the messages, so that a message from the race is not sent
  // again once racing is over.
  if (!racing) world.ClearInGameMessages();
  static const char* const kMessages[3] = {"applyMessageIGM1", "applyMessageIGM2", "applyMessageIGM3"};
  // Relies on the three message labels being consecutive: 23, 24 and 25.
  for (int i = 0; i < 3; ++i) UpdateHudItemChar(kMessages[i], DB_PRIME + i, world.InGameMessage(i));
  world.SetVisible(m_hudHandles[HUD_BTN_IGM], racing);
  UpdateHudControls(racing);
  int type = RaceType();
  HudGotoFrame(HUD_CONTAINER, DB_RACE_TYPE, type);
  // A type outside the table uses the panels of row 0.
  const sRaceTypeInfo& info = aRaceTypeInfoData[type >= 0 && type < RACE_TYPE_COUNT ? type : 0];
  UpdateHudCounter(true, info.hudPanel1);
  UpdateHudCounter(false, info.hudPanel2);
  if (type != 9) ShowTimeDifference();
}

// Chooses one notice for network games. A player who left comes before waiting for players, and
// the waiting notice appears once the first has run out.
void GS_Race::UpdateHudNotice(int dt) {
  RaceStateWorld& world = World();
  char text[256] = "";
  bool shown = false;
  if (Multiplayer()) {
    if (m_disconnectNoticeTime >= 1) {
      m_disconnectNoticeTime -= dt;
      FormatOne(Text(0x6010a), m_disconnectedName, text, sizeof(text));
      shown = true;
    } else if (m_waitForClients && !RaceNetwork::Current().AllPlayersLoaded()) {
      m_disconnectNotice = 2;
      std::snprintf(text, sizeof(text), "%s", Text(0x60110));
      shown = true;
    } else {
      m_disconnectNotice = 0;
    }
  }
  // Storing "off" when nothing is shown makes a later notice differ from the copy, so the same
  // message can be shown twice in a race.
  UpdateHudItemCharBool("online_showErrorMessage1", DB_MULTI_MSG, shown ? text : "off", shown);
  if (m_noticeApplied == static_cast<int>(shown)) return;
  m_noticeApplied = shown;
  for (HUD h : {HUD_ERROR_BG, HUD_ERROR_SCREEN1, HUD_ERROR_SCREEN2, HUD_COUNTDOWN_MSG})
    world.SetVisible(m_hudHandles[h], shown);
}

void GS_Race::UpdateHudCountdown(int dt) {
  RaceStateWorld& world = World();
  swfcore::character* countdown = m_hudHandles[HUD_COUNTDOWN];
  // A pause stops the countdown in a local game only; in a network game it runs on.
  bool frozen = m_isPaused && !Multiplayer();
  if (m_countdownStep <= 0 || frozen) {
    world.SetVisible(countdown, false);
    return;
  }
  // Step 5 is the wait before the first number, so the clip stays hidden until that step has run
  // out.
  world.SetVisible(countdown, m_countdownStep < 5);
  // Fades just before the numbers 3, 2 and 1, which appear when steps 5, 4 and 3 run out. The GO
  // at the end of step 2 has no fade.
  if (m_countdownTimer <= 149 && m_countdownStep >= 3 && m_countdownStep <= 5) Game::Fade(100, 50, false);
  if (m_countdownTimer < 0) {
    static const char* const kVoices[4] = {"VFX_COUNTDOWN_GO", "VFX_COUNTDOWN_1", "VFX_COUNTDOWN_2", "VFX_COUNTDOWN_3"};
    static const char* const kFrames[4] = {"step_4", "step_3", "step_2", "step_1"};
    if (m_countdownStep >= 2 && m_countdownStep <= 5) {
      // Counts down through both tables: step 5 gives index 3, the voice for 3 and frame "step_1";
      // step 2 gives index 0, the GO voice and "step_4", and sets m_countdownGo. Step 1 has no
      // sound and only keeps GO on screen until it runs out.
      int i = m_countdownStep - 2;
      world.PlaySound(kVoices[i]);
      world.PlaySound(m_countdownStep == 2 ? "SFX_INGAME_COUNTER_GO" : "SFX_INGAME_COUNTDOWN");
      world.GotoLabel(m_hudMovie, countdown, kFrames[i]);
      if (m_countdownStep == 2) m_countdownGo = true;
    }
    --m_countdownStep;
    // The frame's dt is still taken off below, so with a dt of 33 the new step starts at 967.
    m_countdownTimer = 1000;
  }
  m_countdownTimer -= dt;
}

void GS_Race::UpdateHudTrophy() {
  // Keeps at least 3.5 seconds between two trophies, so that one can be read before the next
  // replaces it. The timer restarts only when a trophy was shown; with none waiting, the manager
  // is asked again each frame.
  if (m_achievementTimer <= TROPHY_WAIT_MS) return;
  int row = Game::GetTrophyMgr()->GetATrophy();
  if (row < 0 || row >= TROPHY_COUNT) return;
  int t = aScriptTrophyData[row].trophy;
  char text[256];
  std::snprintf(text, sizeof(text), "(%s) %s", Text(t + 30), Text(t));
  int kind = CurrentRaceKind();
  // Both states are sent before the text, so that they are in place when show_achievement runs.
  UpdateHudItemDouble("set_achievementState", DB_TROPHY_STATE,
                      kind == RACE_KIND_RACING || kind == RACE_KIND_CRASH ? 1.0 : 0.0);
  UpdateHudItemBool("set_achievementState2", DB_TROPHY_STATE2, Multiplayer());
  UpdateHudItemChar("show_achievement", DB_TROPHY, text);
  m_achievementTimer = 0;
}

void GS_Race::UpdateHudSpeed(RaceCar* player, bool racing) {
  int speed = GetDisplaySpeed(player);
  if (speed == m_lastDisplaySpeed) return;
  m_lastDisplaySpeed = speed;
  swfcore::character* handle = m_hudHandles[HUD_SPEED_TEXT];
  World().SetVisible(handle, racing);
  PlayerProfile* profile = Profile();
  char text[64];
  FormatLength(speed, text, sizeof(text), profile && profile->GetUnitUsed() == 1 ? 0x600cb : 0x600ca);
  World().SetText(m_hudMovie, handle, text, false);
}

void GS_Race::UpdateHudScale(bool racing) {
  float size = 100.0f;
  if (racing) {
    float v, lo, hi;
    World().HudCameraValue(&v, &lo, &hi);
    // The stored inputs start as NaN, which equals nothing, so the first racing frame works the
    // size out.
    if (v == m_hudScaleInputs[0] && lo == m_hudScaleInputs[1] && hi == m_hudScaleInputs[2]) {
      size = m_hudScaleOfInputs;
    } else {
      m_hudScaleInputs[0] = v, m_hudScaleInputs[1] = lo, m_hudScaleInputs[2] = hi;
      // With the bounds almost equal the formula would divide by about zero, so the largest size
      // is used.
      if (std::fabs(hi - lo) <= 0.0001f) {
        size = 120.0f;
      } else {
        if (v < lo) v = lo;
        if (v > hi) v = hi;
        // The size falls from 120 at the lower bound to 80 at the upper one; halfway between them
        // it is 100, the size used outside racing. The clamping above keeps it in that range.
        size = 80.0f + 40.0f * (hi - v) / (hi - lo);
      }
      m_hudScaleOfInputs = size;
    }
  }
  if (size == m_hudScale) return;
  m_hudScale = size;
  for (HUD h : {HUD_CONTAINER, HUD_SIDES, HUD_CENTER}) World().SetScale(m_hudHandles[h], size / 100.0f);
}

void GS_Race::UpdateHudControls(bool racing) {
  RaceStateWorld& world = World();
  PlayerProfile* profile = Profile();
  int type = profile ? profile->GetControlTypeUsed() : 0;
  float alpha = racing ? 1.0f : 0.5f;
  bool shownMenu = racing || CurrentMenu() == MENU_COUNTDOWN;
  // Packs the three inputs into one number to compare: type 2, shown and racing gives 8 + 2 + 1 =
  // 11. The two flags take the low two bits, so they cannot run into the type.
  int applied = type * 4 + (shownMenu ? 2 : 0) + (racing ? 1 : 0);
  if (applied == m_controlsApplied && alpha == m_controlAlpha) return;
  m_controlsApplied = applied;
  // Goes through the controls by enum order. A new control handle must be placed between these two
  // names to be shown and hidden here.
  for (int h = HUD_STEERING_WHEEL; h <= HUD_BTN_PEDAL; ++h) {
    swfcore::character* handle = m_hudHandles[h];
    if (!handle) continue;
    bool scheme = InScheme(type, h);
    bool visible = scheme && shownMenu;
    // Leaves a handle alone when its visibility is right already, unless it belongs to the scheme
    // and the opacity has changed.
    if (visible == world.IsVisible(handle) && !(scheme && alpha != m_controlAlpha)) continue;
    world.SetVisible(handle, visible);
    if (scheme && h != HUD_BTN_BRAKE && h != HUD_BTN_NITRO && type != 0) world.SetAlpha(handle, alpha);
  }
  // Stored after the loop, because the loop compares each handle against the previous opacity.
  m_controlAlpha = alpha;
}

// Works in two parts. The first switch refreshes the values on every call; the second decides
// which handles show, and is reached only when the panel's kind has changed.
void GS_Race::UpdateHudCounter(bool left, int kind) {
  RaceStateWorld& world = World();
  Game* hub = Game::s_pInstance;
  // The panel's handles: the timer is "timer_3" on the left, "timer_1" on the right.
  struct Panel {
    HUD first, last, labelBox, labelText, counter, current, total, timer, minutes, seconds, hundredths, sep1, sep2;
  };
  static const Panel kPanels[2] = {
      {HUD_COUNTER_RIGHT, HUD_TIMER2_SEPARATOR1, HUD_RIGHT_LABEL, HUD_RIGHT_LABEL_TEXT, HUD_COUNTER_RIGHT,
       HUD_COUNTER_RIGHT_CURRENT, HUD_COUNTER_RIGHT_TOTAL, HUD_TIMER1, HUD_TIMER1_MINUTES, HUD_TIMER1_SECONDS,
       HUD_TIMER1_HUNDREDTHS, HUD_TIMER1_SEPARATOR1, HUD_TIMER1_SEPARATOR2},
      {HUD_COUNTER_LEFT, HUD_TIME_ATTACK_TEXT, HUD_LEFT_LABEL, HUD_LEFT_LABEL_TEXT, HUD_COUNTER_LEFT,
       HUD_COUNTER_LEFT_CURRENT, HUD_COUNTER_LEFT_TOTAL, HUD_TIMER3, HUD_TIMER3_MINUTES, HUD_TIMER3_SECONDS,
       HUD_TIMER3_HUNDREDTHS, HUD_TIMER3_SEPARATOR1, HUD_TIMER3_SEPARATOR2}};
  // Row 1 is the left panel here, while m_counterKinds keeps the left side at index 0.
  const Panel& p = kPanels[left ? 1 : 0];
  // The range from first to last covers the whole panel, and the loop at the end hides whatever in
  // it the kind does not use. It depends on the HUD enum keeping each panel's handles together.
  const int first = p.first, last = p.last;
  const HUD labelBox = p.labelBox, labelText = p.labelText, counter = p.counter, current = p.current;
  const HUD total = p.total, timer = p.timer, minutes = p.minutes, seconds = p.seconds;
  const HUD hundredths = p.hundredths, sep1 = p.sep1, sep2 = p.sep2;
  RaceCar* player = Player();
  char a[TEXT_BYTES], b[TEXT_BYTES], c[TEXT_BYTES];
  int labelId = 0;
  switch (kind) {
    case 1:
    case 2:
    case 5:
    case 6: {
      int now = 0, all = 0;
      int currentLabel = DB_POSITION, totalLabel = DB_TOTAL_PLAYERS;
      if (kind == 1) {
        now = world.Rank(player);
        // A network game counts its total with PlayerCount, a local one with the number of active
        // players.
        all = Multiplayer() ? world.PlayerCount() : world.ActivePlayersCount();
        labelId = 0x60165;
      } else if (kind == 2) {
        now = world.Lap(player);
        all = hub ? hub->m_laps : 0;
        currentLabel = DB_LAP;
        totalLabel = DB_TOTAL_LAP;
        labelId = 0x60166;
      } else if (kind == 5) {
        now = world.ItemsCollected(player);
        all = GetCurrentCollectorObjective();
        currentLabel = DB_CURRENT;
        totalLabel = DB_OBJECTIVE;
        labelId = 0x60167;
      } else {
        now = CountersOf(player).takedowns;
        all = GetCurrentTakedownObjective();
        currentLabel = DB_CURRENT;
        totalLabel = DB_OBJECTIVE;
        labelId = 0x60169;
      }
      // Kinds 5 and 6 share one pair of labels, and kinds 1 and 2 have their own, so position and
      // lap can stand side by side without overwriting each other's copy.
      HudSetNumber(current, currentLabel, now);
      HudSetNumber(total, totalLabel, all);
      break;
    }
    case 3: {
      int ms = GetRaceTypeTimeLeftText(RaceType(), a, b, c);
      char line[3 * TEXT_BYTES + 8];
      std::snprintf(line, sizeof(line), "%s:%s.%s", a, b, c);
      // Under ten seconds the timer turns red: 9999 does, 10000 does not. The colour goes into the
      // compared line too, so the change of colour counts as a change.
      if (ms >= 0 && ms < RED_BELOW_MS) FormatHtmlColor(line, sizeof(line), kRed);
      if (!SameText(DB()->ReadFromDBString(DB_TIMER), line)) {
        DB()->WriteToDB<const char*>(DB_TIMER, line);
        bool red = ms >= 0 && ms < RED_BELOW_MS;
        if (red) {
          // The parts are coloured only after the plain line was built from them, and are then
          // sent as HTML because they carry markup.
          FormatHtmlColor(a, sizeof(a), kRed);
          FormatHtmlColor(b, sizeof(b), kRed);
          FormatHtmlColor(c, sizeof(c), kRed);
        }
        world.SetText(m_hudMovie, m_hudHandles[minutes], a, red);
        world.SetText(m_hudMovie, m_hudHandles[seconds], b, red);
        world.SetText(m_hudMovie, m_hudHandles[hundredths], c, red);
        world.SetText(m_hudMovie, m_hudHandles[sep1], ":", false);
        world.SetText(m_hudMovie, m_hudHandles[sep2], ".", false);
      }
      labelId = 0x60168;
      break;
    }
    case 4: {
      // This timer has seconds and hundredths only, so no minutes are asked for. Its texts are
      // sent on each call, without a comparison.
      int ms = GetRaceTypeTimeLeftText(RaceType(), nullptr, b, c);
      int colour = ms >= 0 && ms < RED_BELOW_MS ? kRed : kWhite;
      FormatHtmlColor(b, sizeof(b), colour);
      FormatHtmlColor(c, sizeof(c), colour);
      world.SetText(m_hudMovie, m_hudHandles[HUD_TIMER2_SECONDS], b, true);
      world.SetText(m_hudMovie, m_hudHandles[HUD_TIMER2_HUNDREDTHS], c, true);
      world.SetText(m_hudMovie, m_hudHandles[HUD_TIMER2_SEPARATOR1], ".", false);
      labelId = 0x6016b;
      break;
    }
    case 7:
      HudGotoFrame(HUD_LIFE_METER, DB_LIFE, player ? world.LivesLeft(player) : 0);
      labelId = 0x6016a;
      break;
    case 8:
      if (Racing()) {
        float drift = CountersOf(player).driftDistance;
        char distance[TEXT_BYTES], target[TEXT_BYTES], line[2 * TEXT_BYTES + 2];
        FormatLength(static_cast<int>(drift), distance, sizeof(distance), 0);
        FormatLength(GetCurrentDriftObjective(), target, sizeof(target), 0);
        std::snprintf(line, sizeof(line), "%s/%s", distance, target);
        HudSetText(HUD_DRIFT_METER_TEXT, DB_DRIFT_TEXT, line, false);
        // The bare distance is stored beside the text while racing; -1 stands for no race, as a
        // real distance can be 0.
        DB()->WriteToDB<double>(DB_DRIFT_SUM_LABEL, drift);
      } else {
        HudSetText(HUD_DRIFT_METER_TEXT, DB_DRIFT_TEXT, "", false);
        DB()->WriteToDB<double>(DB_DRIFT_SUM_LABEL, -1.0);
      }
      labelId = 0x6016c;
      break;
    default:
      break;
  }
  int& applied = m_counterKinds[left ? 0 : 1];
  // The label text below is skipped too when the kind is unchanged, so it is set once per kind.
  if (applied == kind) return;
  applied = kind;
  // Which handles of the panel the kind shows: worked out only when the kind changes.
  bool show[HUD_COUNT] = {};
  // Kind 0 is an empty panel: nothing is marked, not even the label, and the loop below hides the
  // whole range.
  show[labelBox] = show[labelText] = kind != 0;
  switch (kind) {
    case 1:
    case 2:
    case 5:
    case 6: show[counter] = show[current] = show[total] = true; break;
    case 3: show[timer] = show[minutes] = show[seconds] = show[hundredths] = show[sep1] = show[sep2] = true; break;
    case 4:
      // These handles lie in the right panel's range. For the left panel the loop does not reach
      // them, so this timer shows on the right only.
      show[HUD_TIMER2] = show[HUD_TIMER2_SECONDS] = show[HUD_TIMER2_HUNDREDTHS] = show[HUD_TIMER2_SEPARATOR1] = true;
      break;
    // The life and drift meters exist only in the left panel.
    case 7: show[HUD_LIFE_METER] = left; break;
    case 8: show[HUD_DRIFT_METER] = show[HUD_DRIFT_METER_TEXT] = left; break;
    default: break;
  }
  for (int h = first; h <= last; ++h) world.SetVisible(m_hudHandles[h], show[h]);
  world.SetVisible(m_hudHandles[labelBox], show[labelBox]);
  world.SetVisible(m_hudHandles[labelText], show[labelText]);
  if (labelId) HudSetLabel(left, labelId);
}

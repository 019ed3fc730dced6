// The game state that runs one race, from the first loading frame to the win or lose
// page. The menu registry makes it once (state slot 4) and reuses it for every race; the
// race menus 24 to 34 name the page that runs (the pages reach the state as the current
// state named "GS_Race"):
//
//   race->StateCreate();       // loading step 0, track index from "trackID"
//   race->StateUpdate(dt);     // one loading step per frame, then the race frame
//   race->StateRender();       // the loading screen, then fade, movies and the page
//   race->StateDestroy(true);  // minimap and weather reset, the base's close
//
// The race kind of the current menu (column 0) decides each frame: 1 before the race or
// after losing, 2 racing, 3 won, 4 a crash view. Everything it calls outside the hub goes
// through game/race/RaceStateWorld.h. Render thread only.
#pragma once

#include <cmath>
#include <cstdint>

#include "platform/hub/HudControls.h"
#include "platform/state/BaseState.h"

class TrackScene;
class VivozuVE;
namespace swfcore {
class character;
}

// The HUD characters of "hud.swf", in the order of their paths in aHUD_HANDLES.
enum HUD : int {
  HUD_CONTAINER,
  HUD_SIDES,
  HUD_CENTER,
  HUD_SPEED_TEXT,
  HUD_STARS,
  HUD_MULTIPLAYER_STATS,
  HUD_BTN_IGM,
  HUD_BTN_INFO,
  HUD_TOUCH_TO_SKIP,
  HUD_TOUCH_TO_SKIP_TEXT,
  HUD_BTN_SKIP,
  HUD_COUNTDOWN,
  HUD_ERROR_BG,
  HUD_ERROR_SCREEN1,
  HUD_ERROR_SCREEN2,
  HUD_COUNTDOWN_MSG,
  HUD_COUNTER_LEFT,
  HUD_COUNTER_LEFT_CURRENT,
  HUD_COUNTER_LEFT_TOTAL,
  HUD_LEFT_LABEL,
  HUD_LEFT_LABEL_TEXT,
  HUD_DRIFT_METER,
  HUD_DRIFT_METER_TEXT,
  HUD_TIMER3,
  HUD_TIMER3_HUNDREDTHS,
  HUD_TIMER3_SECONDS,
  HUD_TIMER3_MINUTES,
  HUD_TIMER3_SEPARATOR2,
  HUD_TIMER3_SEPARATOR1,
  HUD_LIFE_METER,
  HUD_TIME_ATTACK_TEXT,
  HUD_COUNTER_RIGHT,
  HUD_COUNTER_RIGHT_CURRENT,
  HUD_COUNTER_RIGHT_TOTAL,
  HUD_RIGHT_LABEL,
  HUD_RIGHT_LABEL_TEXT,
  HUD_TIMER1,
  HUD_TIMER1_HUNDREDTHS,
  HUD_TIMER1_SECONDS,
  HUD_TIMER1_MINUTES,
  HUD_TIMER1_SEPARATOR2,
  HUD_TIMER1_SEPARATOR1,
  HUD_TIMER2,
  HUD_TIMER2_HUNDREDTHS,
  HUD_TIMER2_SECONDS,
  HUD_TIMER2_SEPARATOR1,
  HUD_CAR_AHEAD_TIME,
  HUD_CAR_BEHIND_TIME,
  HUD_CAR_AHEAD_NAME,
  HUD_CAR_BEHIND_NAME,
  HUD_STEERING_WHEEL,
  HUD_STICK,
  HUD_BTN_BRAKE,
  HUD_BTN_NITRO,
  HUD_BTN_BRAKE_ICON,
  HUD_BTN_NITRO_ICON,
  HUD_BTN_PEDAL_BRAKE,
  HUD_BTN_PEDAL_BRAKE_RIGHT,
  HUD_BTN_NITRO2,
  HUD_BTN_PEDAL,
  HUD_COUNT
};
static_assert(static_cast<int>(HUD_COUNT) == static_cast<int>(HUD_HANDLE_COUNT), "one handle per path of aHUD_HANDLES");

// Elimination periods, seconds: the first, then the one added after each elimination.
extern const int EliminationTimes[5];

// Star rules of a career event (its three-star, two-star and one-star thresholds; the
// one-star threshold is not used).
int StarNumberByRank(int rank);
int StarNumberByTimeDiff(int value, int oneStar, int twoStar, int threeStar);
int StarNumberByTakeDownDiff(int value, int oneStar, int twoStar, int threeStar);
int StarNumberByWreck(int wrecks, int oneStar, int twoStar, int threeStar);
int StarNumberByDriftDiff(float value, int oneStar, int twoStar, int threeStar);

// The gap to a car for the HUD's boxes: its rank and the time at the player's speed, and
// the driver's name; both texts bounded by their sizes.
void CalcTimeDifference(RaceCar* car, char* timeOut, int timeSize, char* nameOut, int nameSize);

class GS_Race : public BaseState {
 public:
  enum { NAME_BYTES = 16 };
  // Loading steps: 15 all done (the next render closes), 16 closed.
  enum { STEP_DONE = 15, STEP_CLOSED = 16 };
  // Pause-menu modes (BaseState::m_igmMode).
  enum { IGM_NONE = 0, IGM_MENU = 1, IGM_CUSTOMIZE = 3 };

  GS_Race();
  ~GS_Race() override;

  // The state as the race: named "GS_Race" and of this class, else null.
  static GS_Race* FromState(BaseState* state);

  const char* GetName() override;
  void StateCreate() override;
  void StateDestroy(bool unload3D) override;
  bool StateUpdate(int dt) override;
  void StateRender() override;
  void OnLoad3DScene() override;
  void OnMenuReset(bool resumed) override;
  void StateOnTouch(eTouchEvents event, int x, int y, int id) override;
  void StateOnSetGameData(const char* name, swfcore::FlashFXData& data) override;
  void StateOnFlashEvent(VivozuVEEvent& event) override;
  bool GetUpdateFade() override;

  // Loading (GS_RaceLoading.cpp).
  void UpdateLoading();
  void OnLoad3DSceneEnd();
  void ResetRace();

  // Pause menu and network pauses (GS_RacePause.cpp).
  void SetGamePause(bool pause, bool withSound);
  void PauseToIGM(int reason);
  void ResumeFromIGM(bool unpause);
  void IGMUpdate();
  void IGMExecuteSetGameData(const char* name, swfcore::FlashFXData& data);
  void MultiMsgPlayerDisconnected(const char* name);
  void MultiMsgSetWaitForClients(bool wait);

  // Rules, stars and race end (GS_RaceRules.cpp, GS_RaceEnd.cpp).
  void Preupdate(int dt);
  void CheckDisqualification();
  bool CheckRaceEnd(bool forceEnd, bool forceWin);
  static void SetPlaces(unsigned& first, unsigned& second, unsigned& third);
  int GetBaseStarCount(int eventIndex);
  int ProcessEventStarCount(int eventIndex);
  int GetCurrentCollectorObjective();
  int GetCurrentTakedownObjective();
  int GetCurrentDriftObjective();

  // The HUD feed (GS_RaceHud*.cpp).
  void RaceUpdateHud(int dt);
  void HudSetText(HUD handle, int label, const char* text, bool html);
  void HudGotoFrame(HUD handle, int label, double frame);
  void HudSetLabel(bool left, int stringId);
  void UpdateHudItemCharBool(const char* function, int label, const char* text, bool flag);
  void UpdateHudItemChar(const char* function, int label, const char* text);
  void UpdateHudItemBool(const char* function, int label, bool value);
  void UpdateHudItemDouble(const char* function, int label, double value);
  static int GetDisplaySpeed(RaceCar* car);
  // Remaining ms of the race type's clock with its parts written (each text may be null,
  // TEXT_BYTES each); -1 when no time applies.
  enum { TEXT_BYTES = 32 };
  int GetRaceTypeTimeLeftText(int raceType, char* minutes, char* seconds, char* hundredths);
  void ShowTimeDifference();
  void ShowTimeDifferenceGeneric();
  void ClearTimeDifference();
  void TimeDifferenceSetVisible(bool visible);

  // The back key while the pause menu is shown; markBack: the main page's "back" quits.
  void PauseMenuBack(bool markBack);
  // The race state's random source (tests set it).
  static void SetRandomSeed(uint32_t seed);
  static uint32_t GetRandomSeed();
  // The race kind (column 0) of the current menu.
  static int CurrentRaceKind();
  static int CurrentMenu();

  bool m_isLoading;
  int m_loadingStep;
  TrackScene* m_trackScene;
  bool m_isPaused;
  bool m_raceEnded;
  bool m_restartPending;
  bool m_customizeControlsOpen;
  bool m_backFromPauseMenu;
  float m_customBackButtonY;
  VivozuVE* m_hudMovie;
  swfcore::character* m_hudHandles[HUD_COUNT];
  int m_havocCount;
  int m_havocTimer;
  bool m_skipActive;
  int m_eliminationCount;
  int m_nextEliminationTime;
  int m_eliminationBeepTime;
  int m_disconnectNotice;  // 0 none, 1 a player left, 2 waiting for players
  int m_disconnectNoticeTime;
  char m_disconnectedName[NAME_BYTES];
  bool m_waitForClients;

  // HUD feed.
  int m_lastDisplaySpeed;
  float m_hudScale;
  // The camera value and bounds the racing HUD size was last worked out from, and that size.
  float m_hudScaleInputs[3] = {NAN, NAN, NAN};
  float m_hudScaleOfInputs = 0.0f;
  float m_controlAlpha;
  int m_countdownStep;
  int m_countdownTimer;
  bool m_countdownGo;
  int m_achievementTimer;
  bool m_timeDiffShown;
  int m_timeDiffHideTime;
  int m_timeDiffNextTime;
  // The level objects the player's car broke in this race (the breakable objects count them).
  int m_brokenObjects = 0;

 private:
  // What the feed last applied to the HUD's characters (-1: nothing since the handles
  // were hidden), so an unchanged frame sets no visibility: the counter kind of each side,
  // the touch controls' scheme and whether they show, the network notice.
  int m_counterKinds[2] = {-1, -1};
  int m_controlsApplied = -1;
  int m_noticeApplied = -1;
  int m_timeDiffVisibleApplied = -1;  // the gap boxes' visibility last set
  void ForgetHudState();
  void HudSetNumber(HUD handle, int label, int value);
  void LeaveForFrontEnd();
  void QuitRace(bool online);
  void UpdatePauseRequests();
  void UpdateHavoc(int dt);
  void ApplyPauseMenuActivity();
  // The normal racing page's steering-wheel centre from the wheel handle's bounds.
  void UpdateWheelCenter();
  void ShowNetworkMessage(int reason);
  void UpdateHudNotice(int dt);
  void UpdateHudCountdown(int dt);
  void UpdateHudTrophy();
  void UpdateHudSpeed(RaceCar* player, bool racing);
  void UpdateHudScale(bool racing);
  void UpdateHudControls(bool racing);
  void UpdateHudCounter(bool left, int kind);
};

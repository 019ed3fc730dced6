// The race's win page (menu 33) and lose page (menu 34): the end cut-scene around the
// player's car, the end sounds, the HUD's end screen and the race results, then after
// 3000 ms (or at once by game pad on the lose page) the front end's result screens:
// menu 35 (offline win), 36 (network win) or 39 (loss).
#pragma once

#include <cstdint>

#include "platform/state/GP_Base.h"

// 0 to max inclusive over the win and lose pages' own random source.
int getRand(int max);
void SetEndPagesRandomSeed(uint32_t seed);

class GP_RaceWin : public GP_Base {
 public:
  enum { CONTINUE_MS = 3000, SLOT_PODIUM = 3, SLOT_WIN = 4, SLOT_FIGURES = 5 };
  void ExecuteGPOn3DLoad() override;
  void ExecuteGPInit() override;
  void ExecuteGPUpdate(int dt) override;
  void ExecuteFlashEventRace(VivozuVEEvent& event, GS_Race* race) override;
  void ExecuteOnCamAnimEnd() override;
  void ExecuteGPClose() override;

  float m_heading[4] = {0, 0, 0, 1};  // x, y, z, w
  int m_continueTimer = 0;
  int m_slot = SLOT_WIN;
  bool m_podium = false;
  bool m_camEndSeen = false;
  // Set while the page changes the cut-scene camera: a camera whose new clip ends at once
  // reports the end again from inside the change.
  bool m_changingCam = false;

 private:
  void Continue(GS_Race* race);
  void FillResults();
  void PlayVoice();
  void BuildEndScreen(GS_Race* race, bool network, bool lobby, int xpNew, int xpEarned, int rankBefore, int rankNew);
};

class GP_RaceLose : public GP_Base {
 public:
  enum { CONTINUE_MS = 3000, SLOT_LOSE = 0 };
  void ExecuteGPOn3DLoad() override;
  void ExecuteGPInit() override;
  void ExecuteGPUpdate(int dt) override;
  void ExecuteGPPostUpdateScene(int dt) override;
  void ExecuteFlashEventRace(VivozuVEEvent& event, GS_Race* race) override;
  void ExecuteGamePad(eGamePadActions action, int pad) override;
  void ExecuteOnCamAnimEnd() override;
  void ExecuteGPClose() override;

  int m_continueTimer = 0;
  bool m_changingCam = false;  // as the win page's

 private:
  void Leave(GS_Race* race);
};

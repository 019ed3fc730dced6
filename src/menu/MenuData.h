// The menu table and the registry of the states and pages it names. Every screen of the
// game is a numbered menu (eMenus, 0-41); its row says which game state runs, which page
// handles input, which 3D scene and menu camera show, which Flash movies are on screen
// and which scene objects can be tapped:
//
//   sMenuData::MenuDataInit();             once, before the first menu is selected
//   const sMenuData& row = GetMenuData(m); the row of a menu (row 0 for a number out of range)
//   sMenuData::aStateInfoData[row.state].state, sMenuData::aGameplayInfoData[row.page]
//   sMenuData::MenuDataRelease();          at exit, and between tests
//
// The table is constant; the registry is filled once and its states and pages are reused
// on every visit. A registry slot whose class is not part of the library stays empty.
// Render thread only.
#pragma once

#include "platform/hub/GameTypes.h"

enum { MENU_COUNT = 42, STATE_SLOT_COUNT = 6, PAGE_SLOT_COUNT = 30 };

// The scene names that are not scene files.
extern const char kNoLoadedScene[];  // "NO_LOADED_SCENE": no 3D scene
extern const char kTrackScene[];     // "TRACK_SCENE": the race's track, loaded by the race state

struct sStateInfo {
  BaseState* state;
  bool push;  // the state is pushed over the current one instead of replacing it
};

struct sMenuData {
  int racePhase;            // 0 no race, 1 race not driving, 2 racing, 3 race won, 4 crash
  int state;                // slot of aStateInfoData (1-5)
  int page;                 // slot of aGameplayInfoData (0 none, 1-29)
  const char* sceneFile;    // a scene file, kNoLoadedScene or kTrackScene
  int cameraRow;            // row of aCamInfoData, 0 none
  int flashConfigRow;       // row of aFlashConfig
  int selectableConfigRow;  // row of aSOConfigData
  const char* param;        // BaseState::GetParam of the menu, null when none
  bool locked;              // a change away from the menu must be forced

  static sStateInfo aStateInfoData[STATE_SLOT_COUNT];
  static GP_Base* aGameplayInfoData[PAGE_SLOT_COUNT];

  static void MenuDataInit();
  static void MenuDataRelease();
};

extern const sMenuData aMenuData[MENU_COUNT];

// The row of a menu number; numbers outside 0-41 get the empty row 0.
const sMenuData& GetMenuData(int menu);
// The registry entries; empty for slots out of range.
BaseState* GetStateInfoState(int slot);
bool GetStateInfoPush(int slot);
GP_Base* GetGameplayInfo(int slot);

#include "menu/MenuData.h"

#include "platform/hub/Game.h"
#include "platform/state/StateStack.h"

const char kNoLoadedScene[] = "NO_LOADED_SCENE";
const char kTrackScene[] = "TRACK_SCENE";

namespace {

const char kGarage[] = "Garage.bdae";
const char kNewGarage[] = "NewGarage.bdae";
const char kLogoVideo[] = "LOGO_Kestrune_iPhone_480x320.m4v";

}  // namespace

// racePhase, state, page, sceneFile, cameraRow, flashConfigRow, selectableConfigRow, param, locked
const sMenuData aMenuData[MENU_COUNT] = {
    {0, 0, 0, kNoLoadedScene, 0, 0, 0, nullptr, false},   // 0 none
    {0, 2, 0, kNoLoadedScene, 0, 0, 0, nullptr, false},   // 1 initialisation
    {0, 5, 0, kNoLoadedScene, 0, 0, 0, kLogoVideo, false},  // 2 logo video
    {0, 3, 1, kGarage, 1, 2, 0, nullptr, false},          // 3 passage to menu 5
    {0, 3, 1, kGarage, 1, 1, 0, nullptr, false},          // 4 title screen
    {0, 3, 1, kGarage, 2, 2, 0, nullptr, false},          // 5 main menu
    {0, 3, 1, kGarage, 2, 3, 0, nullptr, false},          // 6 main menu, back from the options
    {0, 3, 20, kGarage, 3, 4, 0, nullptr, false},         // 7 career
    {0, 3, 21, kGarage, 3, 5, 0, nullptr, false},         // 8 multiplayer, login and lobby
    {0, 3, 1, kGarage, 3, 7, 0, nullptr, false},          // 9 car-selection movie
    {0, 3, 5, kGarage, 4, 8, 1, nullptr, false},          // 10 hand-over to the car selection
    {0, 3, 1, kGarage, 4, 8, 1, nullptr, false},          // 11 quick-race car selection
    {0, 3, 1, kGarage, 4, 17, 1, nullptr, false},         // 12 free view of the car
    {0, 3, 25, kGarage, 4, 9, 1, nullptr, false},         // 13 colours and decals, from 11
    {0, 3, 1, kGarage, 4, 10, 1, nullptr, false},         // 14 tuning shop, from 11
    {0, 3, 1, kGarage, 3, 11, 0, nullptr, false},         // 15 career and multiplayer car selection
    {0, 3, 25, kGarage, 3, 12, 0, nullptr, false},        // 16 colours and decals, from 15
    {0, 3, 1, kGarage, 3, 13, 0, nullptr, false},         // 17 tuning shop, from 15
    {0, 3, 24, kGarage, 6, 14, 0, nullptr, false},        // 18 options
    {0, 1, 2, kNewGarage, 10, 15, 0, nullptr, false},     // 19 garage walk
    {0, 1, 3, kNewGarage, 13, 16, 0, nullptr, false},     // 20 garage close-up
    {0, 3, 1, kGarage, 3, 6, 0, nullptr, false},          // 21 quick race
    {0, 3, 28, kGarage, 2, 31, 0, nullptr, false},        // 22 first choice of language
    {0, 3, 29, kGarage, 2, 32, 0, nullptr, false},        // 23 information
    {1, 4, 6, kTrackScene, 15, 18, 0, nullptr, false},    // 24 race: track preview
    {1, 4, 7, kTrackScene, 11, 20, 0, nullptr, false},    // 25 race: hints
    {1, 4, 8, kTrackScene, 14, 20, 0, nullptr, false},    // 26 race: start
    {1, 4, 9, kTrackScene, 14, 21, 0, nullptr, false},    // 27 race: countdown
    {2, 4, 10, kTrackScene, 11, 22, 0, nullptr, false},   // 28 race: driving
    {4, 4, 11, kTrackScene, 11, 23, 0, nullptr, false},   // 29 race: player crash
    {4, 4, 12, kTrackScene, 11, 24, 0, nullptr, false},   // 30 race: AI crash
    {2, 4, 13, kTrackScene, 11, 22, 0, nullptr, false},   // 31 race: scripted event
    {2, 4, 14, kTrackScene, 12, 22, 0, nullptr, false},   // 32 race: jump
    {3, 4, 15, kTrackScene, 13, 19, 0, nullptr, false},   // 33 race: won
    {1, 4, 16, kTrackScene, 13, 25, 0, nullptr, false},   // 34 race: lost
    {0, 1, 17, kNoLoadedScene, 0, 26, 0, nullptr, false}, // 35 race result
    {0, 1, 18, kNoLoadedScene, 0, 27, 0, nullptr, false}, // 36 multiplayer race result
    {0, 1, 19, kNoLoadedScene, 0, 28, 0, nullptr, false}, // 37 unlocks
    {0, 1, 26, kNoLoadedScene, 0, 29, 0, nullptr, false}, // 38 next event
    {0, 1, 27, kNoLoadedScene, 0, 30, 0, nullptr, false}, // 39 retry event
    {0, 2, 0, kNoLoadedScene, 0, 0, 0, nullptr, false},   // 40 initialisation again
    {0, 3, 1, kGarage, 0, 0, 0, nullptr, false},          // 41 bare menu
};

const sMenuData& GetMenuData(int menu) { return aMenuData[menu >= 0 && menu < MENU_COUNT ? menu : 0]; }

BaseState* GetStateInfoState(int slot) {
  return slot >= 0 && slot < STATE_SLOT_COUNT ? sMenuData::aStateInfoData[slot].state : nullptr;
}

bool GetStateInfoPush(int slot) { return slot >= 0 && slot < STATE_SLOT_COUNT && sMenuData::aStateInfoData[slot].push; }

GP_Base* GetGameplayInfo(int slot) {
  return slot >= 0 && slot < PAGE_SLOT_COUNT ? sMenuData::aGameplayInfoData[slot] : nullptr;
}

bool Game::IsInRaceMode() {
  const StateStack* stack = GetStateStack();
  return stack && GetMenuData(stack->m_currentMenu).racePhase == 2;
}

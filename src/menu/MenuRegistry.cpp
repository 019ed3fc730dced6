// The registry of the states and pages that the menu table names by slot.
#include "game/race/GP_Hints.h"
#include "game/race/GP_Jump.h"
#include "game/race/GP_RaceCountDown.h"
#include "game/race/GP_RaceCrash.h"
#include "game/race/GP_RaceNormal.h"
#include "game/race/GP_RaceStart.h"
#include "game/race/GP_RaceTrackPreview.h"
#include "game/race/GP_RaceWin.h"
#include "game/race/GP_ScriptedEvent.h"
#include "game/race/GS_Race.h"
#include "menu/MenuData.h"
#include "menu/pages/GP_Vehicle.h"
#include "menu/state/GS_MenuMain.h"
#include "platform/state/BaseState.h"
#include "platform/state/GP_Base.h"
#include "platform/state/GS_Init.h"
#include "platform/state/GS_Video.h"

sStateInfo sMenuData::aStateInfoData[STATE_SLOT_COUNT] = {};
GP_Base* sMenuData::aGameplayInfoData[PAGE_SLOT_COUNT] = {};

namespace {

BaseState* NewPlainState() { return new BaseState(); }
BaseState* NewInitState() { return new GS_Init(); }
BaseState* NewVideoState() { return new GS_Video(); }
BaseState* NewRaceState() { return new GS_Race(); }
BaseState* NewMenuMainState() { return new GS_MenuMain(); }

// The state class of each slot, in slot order.
BaseState* (*const kStateMakers[STATE_SLOT_COUNT])() = {
    nullptr, NewPlainState, NewInitState, NewMenuMainState, NewRaceState, NewVideoState,
};

GP_Base* NewVehiclePage() { return new GP_Vehicle(); }
GP_Base* NewVehicleTransPage() { return new GP_Vehicle_Trans(); }
GP_Base* NewTrackPreviewPage() { return new GP_RaceTrackPreview(); }
GP_Base* NewHintsPage() { return new GP_Hints(); }
GP_Base* NewRaceStartPage() { return new GP_RaceStart(); }
GP_Base* NewCountDownPage() { return new GP_RaceCountDown(); }
GP_Base* NewRaceNormalPage() { return new GP_RaceNormal(); }
GP_Base* NewCrashPage() { return new GP_RaceCrash(); }
GP_Base* NewCrashAIPage() { return new GP_RaceCrashAI(); }
GP_Base* NewScriptedEventPage() { return new GP_ScriptedEvent(); }
GP_Base* NewJumpPage() { return new GP_Jump(); }
GP_Base* NewRaceWinPage() { return new GP_RaceWin(); }
GP_Base* NewRaceLosePage() { return new GP_RaceLose(); }

// The page class of each slot; the slots of pages not in the library stay empty.
GP_Base* (*const kPageMakers[PAGE_SLOT_COUNT])() = {
    nullptr,           nullptr,        nullptr,         nullptr,          NewVehiclePage,
    NewVehicleTransPage, NewTrackPreviewPage, NewHintsPage, NewRaceStartPage, NewCountDownPage,
    NewRaceNormalPage, NewCrashPage,   NewCrashAIPage,  NewScriptedEventPage, NewJumpPage,
    NewRaceWinPage,    NewRaceLosePage,
};

}  // namespace

void sMenuData::MenuDataInit() {
  for (int slot = 0; slot < STATE_SLOT_COUNT; ++slot) {
    aStateInfoData[slot].state = kStateMakers[slot] ? kStateMakers[slot]() : nullptr;
    aStateInfoData[slot].push = false;
  }
  for (int slot = 0; slot < PAGE_SLOT_COUNT; ++slot) aGameplayInfoData[slot] = kPageMakers[slot] ? kPageMakers[slot]() : nullptr;
}

void sMenuData::MenuDataRelease() {
  for (sStateInfo& entry : aStateInfoData) {
    delete entry.state;
    entry.state = nullptr;
  }
  for (GP_Base*& page : aGameplayInfoData) {
    delete page;
    page = nullptr;
  }
}

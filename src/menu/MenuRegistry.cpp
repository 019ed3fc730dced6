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
#include "menu/garage/GP_Garage.h"
#include "menu/pages/GP_CarCustom.h"
#include "menu/pages/GP_FrontEnd.h"
#include "menu/pages/GP_MPresult.h"
#include "menu/pages/GP_Multiplayer.h"
#include "menu/pages/GP_Option.h"
#include "menu/pages/GP_Result.h"
#include "menu/pages/GP_Unlock.h"
#include "menu/pages/GP_Vehicle.h"
#include "menu/state/GS_MenuMain.h"
#include "platform/state/BaseState.h"
#include "platform/state/GP_Base.h"
#include "platform/state/GS_Init.h"
#include "platform/state/GS_Video.h"

// Both registries start out empty, so until MenuDataInit runs the lookups by slot answer null, and
// GetStateInfoPush answers false.
sStateInfo sMenuData::aStateInfoData[STATE_SLOT_COUNT] = {};
GP_Base* sMenuData::aGameplayInfoData[PAGE_SLOT_COUNT] = {};

namespace {

// A constructor's address cannot be taken, so each class gets a small function. All of them return
// the base pointer and so share one signature, which lets a table indexed by slot hold them. Menu
// 5, for example, has state 3, and slot 3 holds NewMenuMainState, so that menu runs the
// GS_MenuMain object.
BaseState* NewPlainState() { return new BaseState(); }
BaseState* NewInitState() { return new GS_Init(); }
BaseState* NewVideoState() { return new GS_Video(); }
BaseState* NewRaceState() { return new GS_Race(); }
BaseState* NewMenuMainState() { return new GS_MenuMain(); }

// The state class of each slot, in slot order.
BaseState* (*const kStateMakers[STATE_SLOT_COUNT])() = {
    nullptr, NewPlainState, NewInitState, NewMenuMainState, NewRaceState, NewVideoState,
};

GP_Base* NewMainPage() { return new GP_Main(); }
GP_Base* NewHintsPage() { return new GP_Hints(); }
GP_Base* NewResultPage() { return new GP_Result(); }
GP_Base* NewMultiplayerResultPage() { return new GP_MPresult(); }
GP_Base* NewUnlockPage() { return new GP_Unlock(); }
GP_Base* NewCareerPage() { return new GP_Career(); }
GP_Base* NewMultiplayerPage() { return new GP_Multiplayer(); }
// Slots 22 and 23 are two separate objects of one class, told apart only by this constructor
// argument.
GP_Base* NewCareerToCareerPage() { return new GP_CareerTrans(false); }
GP_Base* NewCareerToMainPage() { return new GP_CareerTrans(true); }
GP_Base* NewNextEventPage() { return new GP_NextEvent(); }
GP_Base* NewRetryEventPage() { return new GP_RetryEvent(); }
GP_Base* NewInitLanguagePage() { return new GP_InitLanguage(); }
GP_Base* NewInfoPage() { return new GP_Info(); }
GP_Base* NewGaragePage() { return new GP_Garage(); }
GP_Base* NewGarageCarViewPage() { return new GP_GarageCarView(); }
GP_Base* NewVehiclePage() { return new GP_Vehicle(); }
GP_Base* NewVehicleTransPage() { return new GP_Vehicle_Trans(); }
GP_Base* NewOptionPage() { return new GP_Option(); }
GP_Base* NewCarCustomPage() { return new GP_CarCustom(); }
GP_Base* NewTrackPreviewPage() { return new GP_RaceTrackPreview(); }
GP_Base* NewRaceStartPage() { return new GP_RaceStart(); }
GP_Base* NewCountDownPage() { return new GP_RaceCountDown(); }
GP_Base* NewRaceNormalPage() { return new GP_RaceNormal(); }
GP_Base* NewCrashPage() { return new GP_RaceCrash(); }
GP_Base* NewCrashAIPage() { return new GP_RaceCrashAI(); }
GP_Base* NewScriptedEventPage() { return new GP_ScriptedEvent(); }
GP_Base* NewJumpPage() { return new GP_Jump(); }
GP_Base* NewRaceWinPage() { return new GP_RaceWin(); }
GP_Base* NewRaceLosePage() { return new GP_RaceLose(); }

// The page class of each slot up to the race pages; the rows below fill the others. Slot 0
// (no page) stays empty.
GP_Base* (*const kPageMakers[PAGE_SLOT_COUNT])() = {
    nullptr,           nullptr,        nullptr,         nullptr,          NewVehiclePage,
    NewVehicleTransPage, NewTrackPreviewPage, NewHintsPage, NewRaceStartPage, NewCountDownPage,
    NewRaceNormalPage, NewCrashPage,   NewCrashAIPage,  NewScriptedEventPage, NewJumpPage,
    NewRaceWinPage,    NewRaceLosePage,
};

// Further pages by slot, one row each; a slot that the array above fills keeps its page.
struct PageRow {
  int slot;
  GP_Base* (*make)();
};
// The order of these rows is free because PageMaker searches them by number. If a slot were listed
// twice, the first row would win.
const PageRow kPageRows[] = {
    {1, NewMainPage},
    {2, NewGaragePage},
    {3, NewGarageCarViewPage},
    {17, NewResultPage},
    {18, NewMultiplayerResultPage},
    {19, NewUnlockPage},
    {20, NewCareerPage},
    {21, NewMultiplayerPage},
    {22, NewCareerToCareerPage},
    {23, NewCareerToMainPage},
    {24, NewOptionPage},
    {25, NewCarCustomPage},
    {26, NewNextEventPage},
    {27, NewRetryEventPage},
    {28, NewInitLanguagePage},
    {29, NewInfoPage},
};

// Returns a pointer to a maker function, or null for a slot without a page. The slot indexes the
// array unchecked, so it must be 0-29. Slot 5 is answered by the array. Slot 24 lies past the
// array's written entries, which the language fills with null, so the rows answer with
// NewOptionPage. Slot 0 is in neither and gives null.
GP_Base* (*PageMaker(int slot))() {
  if (kPageMakers[slot]) return kPageMakers[slot];
  for (const PageRow& row : kPageRows)
    if (row.slot == slot) return row.make;
  return nullptr;
}

}  // namespace

// Creates one object per slot and overwrites the old pointers without deleting them, so a second
// call needs MenuDataRelease in between. The registry owns what is made here.
void sMenuData::MenuDataInit() {
  for (int slot = 0; slot < STATE_SLOT_COUNT; ++slot) {
    aStateInfoData[slot].state = kStateMakers[slot] ? kStateMakers[slot]() : nullptr;
    aStateInfoData[slot].push = false;
  }
  for (int slot = 0; slot < PAGE_SLOT_COUNT; ++slot) {
    GP_Base* (*make)() = PageMaker(slot);
    aGameplayInfoData[slot] = make ? make() : nullptr;
  }
}

// Deletes through base pointers although the objects are of derived classes, so BaseState and
// GP_Base need virtual destructors. Setting each slot to null makes a repeated release do nothing
// and lets MenuDataInit run again.
void sMenuData::MenuDataRelease() {
  for (sStateInfo& entry : aStateInfoData) {
    delete entry.state;
    entry.state = nullptr;
  }
  // The loop variable is a reference to the pointer, so the null lands in the array and not in a
  // copy.
  for (GP_Base*& page : aGameplayInfoData) {
    delete page;
    page = nullptr;
  }
}

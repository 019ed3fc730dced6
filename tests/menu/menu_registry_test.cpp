// The states and pages that the menu table names by slot.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "game/race/GP_Hints.h"
#include "game/race/GP_Jump.h"
#include "game/race/GP_RaceCountDown.h"
#include "game/race/GP_RaceCrash.h"
#include "game/race/GP_RaceNormal.h"
#include "game/race/GP_RaceStart.h"
#include "game/race/GP_RaceTrackPreview.h"
#include "game/race/GP_RaceWin.h"
#include "game/race/GP_ScriptedEvent.h"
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
#include "platform/state/BaseState.h"
#include "platform/state/StateStack.h"

namespace {

// Checks the menu registry: the table that gives each menu a state slot and a page slot, and the
// two static arrays those slots index. The fixture fills both arrays before a test and releases
// them after it, so a test starts from a fresh fill whatever the one before it did. The tests go
// from the slots' contents, through the menu rows that point at them, to the lookup by menu number
// in the state stack. The last one empties and refills the arrays itself, then tries the accessors
// at and beyond their limits.
class MenuRegistryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sMenuData::MenuDataInit();
  }
  void TearDown() override { sMenuData::MenuDataRelease(); }
};

TEST_F(MenuRegistryTest, TheStateSlotsHoldTheirStatesWithoutPushFlags) {
  struct Case {
    int slot;
    const char* name;  // null: not built into the library
  } cases[] = {{0, nullptr}, {1, "BaseState"}, {2, "GS_Init"}, {3, "GS_MenuMain"}, {4, "GS_Race"}, {5, "GS_Video"}};
  for (const Case& c : cases) {
    BaseState* state = sMenuData::aStateInfoData[c.slot].state;
    EXPECT_FALSE(sMenuData::aStateInfoData[c.slot].push) << c.slot;
    if (!c.name) {
      EXPECT_EQ(state, nullptr) << c.slot;
      continue;
    }
    // An assertion that ends the test, because the next line calls through the pointer.
    ASSERT_NE(state, nullptr) << c.slot;
    EXPECT_STREQ(state->GetName(), c.name);
  }
  EXPECT_NE(sMenuData::aStateInfoData[1].state, sMenuData::aStateInfoData[2].state);
  EXPECT_EQ(sMenuData::aGameplayInfoData[0], nullptr);
  // dynamic_cast gives null for an empty slot as well as for an unrelated class, so one check
  // covers both.
  EXPECT_NE(dynamic_cast<GP_Garage*>(sMenuData::aGameplayInfoData[2]), nullptr);
  EXPECT_NE(dynamic_cast<GP_GarageCarView*>(sMenuData::aGameplayInfoData[3]), nullptr);
  EXPECT_NE(dynamic_cast<GP_Vehicle*>(sMenuData::aGameplayInfoData[4]), nullptr);
  EXPECT_NE(dynamic_cast<GP_Vehicle_Trans*>(sMenuData::aGameplayInfoData[5]), nullptr);
  EXPECT_NE(dynamic_cast<GP_RaceWin*>(sMenuData::aGameplayInfoData[15]), nullptr);
  EXPECT_NE(dynamic_cast<GP_RaceLose*>(sMenuData::aGameplayInfoData[16]), nullptr);
}

TEST_F(MenuRegistryTest, EveryMenuNamesAStateSlotAndAPageSlotOfTheRegistry) {
  for (int menu = 0; menu < MENU_COUNT; ++menu) {
    const sMenuData& row = aMenuData[menu];
    // Menu 0 is the "no menu" row: it must name state slot 0, which stays empty. The other rows
    // must start at 1, or their state lookup would give null.
    if (menu == 0) {
      EXPECT_EQ(row.state, 0);
    } else {
      EXPECT_GE(row.state, 1) << menu;
      EXPECT_LT(row.state, STATE_SLOT_COUNT) << menu;
    }
    // Page slot 0 is allowed on every row and stands for a menu without a page.
    EXPECT_GE(row.page, 0) << menu;
    EXPECT_LT(row.page, PAGE_SLOT_COUNT) << menu;
  }
}

// Gives every page class a test of the same signature, so the tests can sit in one array indexed
// by slot. A null page answers false.
template <class Page>
bool Is(GP_Base* page) {
  return dynamic_cast<Page*>(page) != nullptr;
}

TEST_F(MenuRegistryTest, EveryMenusStateAndPageSlotIsFilledAndEachPageIsItsOwnObject) {
  for (int menu = 1; menu < MENU_COUNT; ++menu) {
    const sMenuData& row = aMenuData[menu];
    EXPECT_NE(sMenuData::aStateInfoData[row.state].state, nullptr) << "menu " << menu << " state " << row.state;
    if (row.page == 0) continue;
    EXPECT_NE(sMenuData::aGameplayInfoData[row.page], nullptr) << "menu " << menu << " page " << row.page;
  }
  for (int a = 1; a < PAGE_SLOT_COUNT; ++a) {
    ASSERT_NE(sMenuData::aGameplayInfoData[a], nullptr) << "page slot " << a;
    for (int b = a + 1; b < PAGE_SLOT_COUNT; ++b) EXPECT_NE(sMenuData::aGameplayInfoData[a], sMenuData::aGameplayInfoData[b]);
  }
  // Slots 22 and 23 hold the same class, so the kinds table below can't notice them swapped; only
  // the flag tells them apart.
  auto* toCareer = dynamic_cast<GP_CareerTrans*>(sMenuData::aGameplayInfoData[22]);
  auto* toMain = dynamic_cast<GP_CareerTrans*>(sMenuData::aGameplayInfoData[23]);
  ASSERT_NE(toCareer, nullptr);
  ASSERT_NE(toMain, nullptr);
  EXPECT_FALSE(toCareer->m_toMainMenu);
  EXPECT_TRUE(toMain->m_toMainMenu);
  // Indexed by page slot, so the order matters. Entry 0 is null and the loop below starts at 1. A
  // slot added at the end needs an entry here too: a missing one would be a null pointer that the
  // loop calls.
  bool (*const kinds[PAGE_SLOT_COUNT])(GP_Base*) = {
      nullptr,
      Is<GP_Main>,
      Is<GP_Garage>,
      Is<GP_GarageCarView>,
      Is<GP_Vehicle>,
      Is<GP_Vehicle_Trans>,
      Is<GP_RaceTrackPreview>,
      Is<GP_Hints>,
      Is<GP_RaceStart>,
      Is<GP_RaceCountDown>,
      Is<GP_RaceNormal>,
      Is<GP_RaceCrash>,
      Is<GP_RaceCrashAI>,
      Is<GP_ScriptedEvent>,
      Is<GP_Jump>,
      Is<GP_RaceWin>,
      Is<GP_RaceLose>,
      Is<GP_Result>,
      Is<GP_MPresult>,
      Is<GP_Unlock>,
      Is<GP_Career>,
      Is<GP_Multiplayer>,
      Is<GP_CareerTrans>,
      Is<GP_CareerTrans>,
      Is<GP_Option>,
      Is<GP_CarCustom>,
      Is<GP_NextEvent>,
      Is<GP_RetryEvent>,
      Is<GP_InitLanguage>,
      Is<GP_Info>,
  };
  for (int slot = 1; slot < PAGE_SLOT_COUNT; ++slot) EXPECT_TRUE(kinds[slot](sMenuData::aGameplayInfoData[slot])) << slot;
}

TEST_F(MenuRegistryTest, TheStateStackFindsEachMenusStateThroughTheTable) {
  StateStack stack;
  // The argument is a menu number, not a state slot: menu 2 gives GS_Video, which lies in slot 5,
  // and menu 24 gives GS_Race from slot 4.
  EXPECT_STREQ(stack.GetStatePtr(eMenus(1))->GetName(), "GS_Init");
  // Compares pointers, not names: two menus must reach the same object, so a second instance with
  // an equal name would fail.
  EXPECT_EQ(stack.GetStatePtr(eMenus(40)), stack.GetStatePtr(eMenus(1))) << "the one initialisation state";
  EXPECT_STREQ(stack.GetStatePtr(eMenus(2))->GetName(), "GS_Video");
  EXPECT_STREQ(stack.GetStatePtr(eMenus(19))->GetName(), "BaseState");
  EXPECT_EQ(stack.GetStatePtr(eMenus(35)), stack.GetStatePtr(eMenus(19))) << "results and garage share the plain state";
  EXPECT_EQ(stack.GetStatePtr(eMenus(0)), nullptr);
  EXPECT_STREQ(stack.GetStatePtr(eMenus(4))->GetName(), "GS_MenuMain");
  EXPECT_EQ(stack.GetStatePtr(eMenus(11)), stack.GetStatePtr(eMenus(4))) << "the one main-menu state";
  EXPECT_FALSE(stack.GetIsPushState(eMenus(35)));
  EXPECT_STREQ(stack.GetStatePtr(eMenus(24))->GetName(), "GS_Race");
  EXPECT_EQ(stack.GetStatePtr(eMenus(34)), stack.GetStatePtr(eMenus(24))) << "the one race state";
}

TEST_F(MenuRegistryTest, ReleaseEmptiesEverySlotAndAnotherInitRefillsThem) {
  sMenuData::MenuDataRelease();
  for (const sStateInfo& entry : sMenuData::aStateInfoData) EXPECT_EQ(entry.state, nullptr);
  for (GP_Base* page : sMenuData::aGameplayInfoData) EXPECT_EQ(page, nullptr);
  sMenuData::MenuDataRelease();  // nothing left to free
  // Refills the arrays after two releases in a row, so the teardown's release again has objects to
  // free.
  sMenuData::MenuDataInit();
  ASSERT_NE(GetStateInfoState(2), nullptr);
  EXPECT_STREQ(GetStateInfoState(2)->GetName(), "GS_Init");
  // The accessors check their range: -1 and the count itself, one past the last slot, give null,
  // and a push flag asked for far outside gives false.
  EXPECT_EQ(GetStateInfoState(-1), nullptr);
  EXPECT_EQ(GetStateInfoState(STATE_SLOT_COUNT), nullptr);
  EXPECT_EQ(GetGameplayInfo(PAGE_SLOT_COUNT), nullptr);
  EXPECT_FALSE(GetStateInfoPush(99));
}

}  // namespace

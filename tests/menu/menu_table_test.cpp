// The menu table row by row, and how the shell's reads of it land on the rows.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "menu/CameraInfo.h"
#include "menu/MenuData.h"
#include "menu/SelectableObjects.h"
#include "platform/hub/Game.h"
#include "platform/state/MenuTable.h"
#include "platform/state/StateStack.h"

namespace {

// The expected menu table is written out by menu number and compared with the game's table, then
// the ways of reading it are checked: lookup by menu number, and lookup by column number through
// MenuTable. Further tests check that camera and selectable references stay inside their own
// tables, and that race mode follows the current menu. Row leaves out the locked flag and the
// param text, which the row test checks separately because they hardly vary.
struct Row {
  int racePhase, state, page;
  const char* scene;
  int camera, flash, selectable;
};

// Menus without a scene carry this text instead of a null pointer, so the scene column can be
// compared as text in every row.
const char* const N = "NO_LOADED_SCENE";
const char* const G = "Garage.bdae";
const char* const NG = "NewGarage.bdae";
const char* const T = "TRACK_SCENE";

// The position in the list is the menu number, counted from 0 along each line, so the first entry
// of the second line is menu 4.
const Row kExpected[MENU_COUNT] = {
    {0, 0, 0, N, 0, 0, 0},    {0, 2, 0, N, 0, 0, 0},    {0, 5, 0, N, 0, 0, 0},    {0, 3, 1, G, 1, 2, 0},
    {0, 3, 1, G, 1, 1, 0},    {0, 3, 1, G, 2, 2, 0},    {0, 3, 1, G, 2, 3, 0},    {0, 3, 20, G, 3, 4, 0},
    {0, 3, 21, G, 3, 5, 0},   {0, 3, 1, G, 3, 7, 0},    {0, 3, 5, G, 4, 8, 1},    {0, 3, 1, G, 4, 8, 1},
    {0, 3, 1, G, 4, 17, 1},   {0, 3, 25, G, 4, 9, 1},   {0, 3, 1, G, 4, 10, 1},   {0, 3, 1, G, 3, 11, 0},
    {0, 3, 25, G, 3, 12, 0},  {0, 3, 1, G, 3, 13, 0},   {0, 3, 24, G, 6, 14, 0},  {0, 1, 2, NG, 10, 15, 0},
    {0, 1, 3, NG, 13, 16, 0}, {0, 3, 1, G, 3, 6, 0},    {0, 3, 28, G, 2, 31, 0},  {0, 3, 29, G, 2, 32, 0},
    {1, 4, 6, T, 15, 18, 0},  {1, 4, 7, T, 11, 20, 0},  {1, 4, 8, T, 14, 20, 0},  {1, 4, 9, T, 14, 21, 0},
    {2, 4, 10, T, 11, 22, 0}, {4, 4, 11, T, 11, 23, 0}, {4, 4, 12, T, 11, 24, 0}, {2, 4, 13, T, 11, 22, 0},
    {2, 4, 14, T, 12, 22, 0}, {3, 4, 15, T, 13, 19, 0}, {1, 4, 16, T, 13, 25, 0}, {0, 1, 17, N, 0, 26, 0},
    {0, 1, 18, N, 0, 27, 0},  {0, 1, 19, N, 0, 28, 0},  {0, 1, 26, N, 0, 29, 0},  {0, 1, 27, N, 0, 30, 0},
    {0, 2, 0, N, 0, 0, 0},    {0, 3, 1, G, 0, 0, 0},
};

TEST(MenuTable, EveryRowHoldsItsMenusColumns) {
  for (int menu = 0; menu < MENU_COUNT; ++menu) {
    const sMenuData& row = aMenuData[menu];
    const Row& want = kExpected[menu];
    SCOPED_TRACE("menu " + std::to_string(menu));
    EXPECT_EQ(row.racePhase, want.racePhase);
    EXPECT_EQ(row.state, want.state);
    EXPECT_EQ(row.page, want.page);
    ASSERT_NE(row.sceneFile, nullptr);
    EXPECT_STREQ(row.sceneFile, want.scene);
    EXPECT_EQ(row.cameraRow, want.camera);
    EXPECT_EQ(row.flashConfigRow, want.flash);
    EXPECT_EQ(row.selectableConfigRow, want.selectable);
    EXPECT_FALSE(row.locked) << "no menu is locked";
    if (menu == 2) {
      EXPECT_STREQ(row.param, "LOGO_Kestrune_iPhone_480x320.m4v");
    } else {
      EXPECT_EQ(row.param, nullptr);
    }
  }
}

TEST(MenuTable, NumbersOutsideTheTableReadTheEmptyRow) {
  // MENU_COUNT is the first number past the end; together with the check of the last menu below it
  // pins the exact bound.
  for (int menu : {-1, int(MENU_COUNT), 45, 1 << 30}) {
    // The addresses are compared, so the lookup must return row 0 itself and not a copy or a
    // similar row.
    EXPECT_EQ(&GetMenuData(menu), &aMenuData[0]) << menu;
  }
  EXPECT_EQ(&GetMenuData(MENU_COUNT - 1), &aMenuData[MENU_COUNT - 1]);
}

// The shell reads the table through its column numbers; its own table answers from the
// game's rows.
TEST(MenuTable, TheShellsColumnsReadTheGamesRows) {
  MenuTable menus;
  // Columns count from 0 in the order of Row up to selectable at 6, with the param text at 7. Menu
  // 24 in column 4 therefore gives camera row 15. Reading the text column 3 as a number gives 0,
  // and menu 99 falls back to row 0, whose state is 0.
  struct Case {
    int menu, column, value;
  } cases[] = {
      {28, 0, 2}, {29, 0, 4}, {33, 0, 3}, {1, 1, 2},  {19, 1, 1}, {7, 2, 20},
      {24, 4, 15}, {22, 5, 31}, {12, 6, 1}, {5, 8, 0}, {5, 3, 0}, {99, 1, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(menus.aMenuData(c.menu, c.column), c.value) << c.menu << "/" << c.column;
  EXPECT_STREQ(menus.aMenuDataText(19, 3), "NewGarage.bdae");
  EXPECT_STREQ(menus.aMenuDataText(35, 3), "NO_LOADED_SCENE");
  EXPECT_STREQ(menus.aMenuDataText(2, 7), "LOGO_Kestrune_iPhone_480x320.m4v");
  EXPECT_EQ(menus.aMenuDataText(4, 7), nullptr);
  // A menu number outside the table yields the empty row's scene text, not null.
  EXPECT_STREQ(menus.aMenuDataText(-3, 3), "NO_LOADED_SCENE");
}

}  // namespace

namespace {

TEST(MenuTable, EveryMenuNamesCameraSelectableAndFlashRowsThatExist) {
  for (int menu = 0; menu < MENU_COUNT; ++menu) {
    const sMenuData& row = aMenuData[menu];
    EXPECT_GE(row.cameraRow, 0);
    EXPECT_LT(row.cameraRow, CAMERA_INFO_COUNT) << menu;
    if (row.cameraRow > 0) {
      // A menu must name a resting camera, since moves are looked up from a pair of such rows. The
      // highest camera row a menu uses is 15, and the moves start at 16.
      EXPECT_NE(aCamInfoData[row.cameraRow].camType, CAMERA_TYPE_TRANSITION) << menu;
    }
    EXPECT_GE(row.selectableConfigRow, 0);
    EXPECT_LT(row.selectableConfigRow, SO_CONFIG_COUNT) << menu;
    for (int slot = 0; slot < SO_CONFIG_SLOTS; ++slot) {
      const int object = aSOConfigData[row.selectableConfigRow][slot];
      // Zero is allowed here because it marks an unused slot.
      EXPECT_GE(object, 0);
      EXPECT_LT(object, SELECTABLE_OBJECT_COUNT);
    }
  }
}

TEST(MenuTable, OnlyTheRacingMenusAreInRaceMode) {
  // This must be read before GetStateStack, as that call may create the stack and hide whether it
  // was there.
  const bool existed = Singleton<StateStack>::PeekInstance() != nullptr;
  StateStack* stack = Game::GetStateStack();
  ASSERT_NE(stack, nullptr);
  const eMenus before = stack->m_currentMenu;
  for (int menu = 0; menu < MENU_COUNT; ++menu) {
    stack->m_currentMenu = static_cast<eMenus>(menu);
    // These three menus are exactly the rows whose racePhase is 2; menus with phase 1, 3 or 4,
    // such as 24, 33 and 29, are expected to answer false.
    EXPECT_EQ(Game::IsInRaceMode(), menu == 28 || menu == 31 || menu == 32) << menu;
  }
  // The stack is shared, so the menu found at the start is put back for whatever runs next.
  stack->m_currentMenu = before;
  // Only a stack that first appeared during this test gets this call; one that existed earlier is
  // left to its owner.
  if (!existed) Singleton<StateStack>::ManageInstance(true);
}

}  // namespace

// The main-menu state's calls into the sample menu movies, as the movies record them in
// _root.calls: the career text of menus 5 and 6, the focus reset, the custom menu of the
// tuning movie, and the carousel's loading symbol while no car is shown.
#include <algorithm>
#include <string>
#include <vector>

#include "../flash/flash_manager_fixture.h"
#include "menu/state/GS_MenuMain.h"
#include "platform/state/StateStack.h"
#include "task/CCpuTaskHandler.h"
#include "task/CTaskManager.h"

using flashtest::FlashManagerTest;

namespace {

class MenuMainSessionTest : public FlashManagerTest {
 protected:
  void SetUp() override {
    // The application's CPU worker: leaving the state waits for the engine's tasks.
    strova::task::CCpuTaskHandler::init(1);
    FlashManagerTest::SetUp();
    Game::GetStateStack()->m_currentMenu = eMenus(5);
    Game::GetStateStack()->PushState(&menu);
    ASSERT_EQ(Game::GetCurrentState(), &menu);
  }
  void TearDown() override {
    Game::GetStateStack()->PopAllStates();
    FlashManagerTest::TearDown();
    strova::task::CTaskManager::getInstance().reset();
  }
  static bool Has(const std::vector<std::string>& calls, const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }
  static bool HasPrefix(const std::vector<std::string>& calls, const std::string& prefix) {
    for (const std::string& c : calls)
      if (c.compare(0, prefix.size(), prefix) == 0) return true;
    return false;
  }
  GS_MenuMain menu;
};

TEST_F(MenuMainSessionTest, TheStatesCallsReachTheMenuMovies) {
  enter(5);
  ASSERT_NE(movieOf(2), nullptr);
  calls(movieOf(2));
  menu.OnMenuReset(false);
  EXPECT_TRUE(HasPrefix(calls(movieOf(2)), "apply_CarrerBtn_String(")) << "the career completion text";

  menu.UpdateKeyboardStateOnMenu();
  EXPECT_TRUE(Has(calls(movieOf(2)), "onResetFocus()"));

  enter(13);
  ASSERT_NE(movieOf(17), nullptr);
  calls(movieOf(17));
  menu.PushCustomMenu(58);  // "btn_color"
  menu.PushCustomMenu(57);
  const std::vector<std::string> tuning = calls(movieOf(17));
  EXPECT_TRUE(Has(tuning, "pushMenu(color_menu)"));
  EXPECT_TRUE(Has(tuning, "pushMenu(undefined)"));

  enter(11);
  ASSERT_NE(movieOf(6), nullptr);
  calls(movieOf(6));
  menu.StateUpdate(16);
  EXPECT_TRUE(Has(calls(movieOf(6)), "show_loading_sym(true)")) << "no car shown yet";
}

}  // namespace

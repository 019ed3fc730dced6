// The game pad in the main menu over the sample movies: up and down step round the six
// buttons of the main menu's ring and round the heads-up movie's three, left and right
// jump between the rings, the first press focuses "btnCareer", and confirm runs the
// focused button.
#include <string>

#include "../flash/flash_manager_fixture.h"
#include "menu/state/GS_MenuMain.h"
#include "platform/state/StateStack.h"
#include "task/CCpuTaskHandler.h"
#include "task/CTaskManager.h"

using flashtest::FlashManagerTest;

namespace {

enum { UP = 1, DOWN = 2, LEFT = 4, RIGHT = 8, CONFIRM = 0x8000 };

class MenuPadRingsTest : public FlashManagerTest {
 protected:
  void SetUp() override {
    // The application's CPU worker: leaving the state waits for the engine's tasks.
    strova::task::CCpuTaskHandler::init(1);
    FlashManagerTest::SetUp();
  }
  void TearDown() override {
    Game::GetStateStack()->PopAllStates();
    FlashManagerTest::TearDown();
    strova::task::CTaskManager::getInstance().reset();
  }
  void Start(int menuNumber) {
    Game::GetStateStack()->PopAllStates();
    Game::GetStateStack()->m_currentMenu = eMenus(menuNumber);
    Game::GetStateStack()->PushState(&menu);
    ASSERT_EQ(Game::GetCurrentState(), &menu);
    enter(menuNumber);
    ASSERT_NE(movieOf(2), nullptr);
    ASSERT_NE(movieOf(6), nullptr);
  }
  void Release(int mask) {
    Game* game = Game::s_pInstance;
    game->GamePadEvt(true, mask, 0);
    game->ProcessGamePads();
    game->GamePadEvt(false, mask, 0);
    game->ProcessGamePads();
  }
  std::string Focused() {
    swfcore::character* current = movieOf(2)->GetCurrentCharacter(0);
    return current ? current->get_name().c_str() : "<none>";
  }
  GS_MenuMain menu;
};

TEST_F(MenuPadRingsTest, UpAndDownGoRoundEachRingAndLeftOrRightJumpsBetweenThem) {
  const struct {
    int pad;
    const char* focused;
  } steps[] = {{UP, "btnMoreGames"}, {DOWN, "btnCareer"}, {DOWN, "btnQuickRace"}, {UP, "btnCareer"},
               {RIGHT, "btn_exit"},   {UP, "btn_VEXNA"},  {UP, "btn_i"},          {UP, "btn_exit"},
               {DOWN, "btn_i"},       {LEFT, "btnCareer"}, {LEFT, "btn_exit"},    {UP | DOWN, "btn_exit"}};
  Start(5);
  ASSERT_EQ(Focused(), "<none>");
  Release(UP);
  EXPECT_EQ(Focused(), "btnCareer") << "the first press";
  for (int menuNumber : {5, 6}) {
    if (menuNumber == 6) {
      Start(6);  // the main menu's movie is kept, with its focus on "btn_exit"
      Release(LEFT);
      ASSERT_EQ(Focused(), "btnCareer");
    }
    for (const auto& step : steps) {
      Release(step.pad);
      EXPECT_EQ(Focused(), step.focused) << "menu " << menuNumber << ", pad word " << step.pad;
    }
  }
}

TEST_F(MenuPadRingsTest, ConfirmRunsTheFocusedButton) {
  Start(5);
  Release(UP);  // btnCareer
  Release(DOWN);
  ASSERT_EQ(Focused(), "btnQuickRace");
  Release(CONFIRM);
  StateStack* stack = Game::GetStateStack();
  EXPECT_TRUE(stack->m_currentMenu == 21 || stack->m_targetMenu == 21) << stack->m_currentMenu;
}

}  // namespace

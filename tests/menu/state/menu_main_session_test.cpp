// The main-menu state's calls into the sample menu movies, as the movies record them in
// _root.calls: the career text of menus 5 and 6, the focus reset, the custom menu of the
// tuning movie, the carousel's loading symbol while no car is shown, and the back key in
// the multiplayer menus by which of their pages is visible or enabled, and the multiplayer
// page without the Bluetooth it cannot use.
#include <algorithm>
#include <string>
#include <vector>

#include "../flash/flash_manager_fixture.h"
#include "menu/natives/FrontEndNetwork.h"
#include "menu/state/GS_MenuMain.h"
#include "platform/AppCallbacks.h"
#include "platform/state/StateStack.h"
#include "swfcore/as/as_value.h"
#include "swfcore/display/character.h"
#include "task/CCpuTaskHandler.h"
#include "task/CTaskManager.h"

using flashtest::FlashManagerTest;

namespace {

uint64_t s_micros = 0;
uint64_t TestClock() { return s_micros; }

// The network calls of the back key, in order.
struct RecordingNetwork : FrontEndNetwork {
  std::vector<std::string> calls;
  void TerminateConnection() override { calls.push_back("TerminateConnection"); }
  void ClearSearchFlags() override { calls.push_back("ClearSearchFlags"); }
  void InitConnection(int provider) override { calls.push_back("InitConnection(" + std::to_string(provider) + ")"); }
  int Provider() override { return 3; }
};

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

TEST_F(MenuMainSessionTest, BackInTheMultiplayerMenusLeavesThemWhileTheirRoomPageIsVisibleOrEnabled) {
  RecordingNetwork net;
  SetFrontEndNetwork(&net);
  s_micros = 5000000;
  SetFrontEndWallClock(TestClock);
  GetCurrentTimeMiliseconds();  // the count starts here
  WaitTimeForBack = 0;
  clearKeys();
  // (room page "menu_3" visible, enabled; lobby page "menu_17" visible, enabled) -> the
  // menu after the back key, whether "popMenu" ran, the network calls.
  struct Case {
    bool roomVisible, roomEnabled, lobbyVisible, lobbyEnabled;
    int after;
    bool popped;
    std::vector<std::string> network;
  } cases[] = {
      {false, false, false, false, 8, true, {}},
      {true, false, false, false, 5, false, {"TerminateConnection"}},
      {false, true, false, false, 5, false, {"TerminateConnection"}},
      {true, true, true, true, 5, false, {"TerminateConnection"}},
      {false, false, true, false, 8, true, {"TerminateConnection", "ClearSearchFlags", "InitConnection(-1)"}},
      {false, false, false, true, 8, true, {"TerminateConnection", "ClearSearchFlags", "InitConnection(-1)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "room " << c.roomVisible << c.roomEnabled << " lobby " << c.lobbyVisible
                                    << c.lobbyEnabled);
    enter(8);
    FlashFXHandler* multi = movieOf(4);
    ASSERT_NE(multi, nullptr);
    swfcore::character* error = multi->Find("error_screen");
    swfcore::character* room = multi->Find("menu_3");
    swfcore::character* lobby = multi->Find("menu_17");
    ASSERT_TRUE(error && room && lobby);
    error->set_visible(false);
    room->set_visible(c.roomVisible);
    room->set_member(swfcore::bx_stringi("enabled"), swfcore::as_value(c.roomEnabled));
    lobby->set_visible(c.lobbyVisible);
    lobby->set_member(swfcore::bx_stringi("enabled"), swfcore::as_value(c.lobbyEnabled));
    ASSERT_EQ(room->is_enabled(), c.roomEnabled);
    Game::GetStateStack()->m_targetMenu = eMenus(8);
    calls(multi);
    net.calls.clear();
    s_micros += 1000000;
    notifyKeyPressed(4);
    menu.StateUpdate(16);
    EXPECT_EQ(Game::GetStateStack()->m_targetMenu, c.after);
    EXPECT_EQ(Has(calls(multi), "popMenu()"), c.popped);
    EXPECT_EQ(net.calls, c.network);
  }
  clearKeys();
  SetFrontEndWallClock(nullptr);
  SetFrontEndNetwork(nullptr);
}

}  // namespace

// The multiplayer page's choice of network offers only the ways the device has: Wi-Fi,
// and Bluetooth only where the device supports it (this one does not).
TEST_F(MenuMainSessionTest, TheMultiplayerPageLeavesOutBluetoothOnADeviceWithoutIt) {
  enter(8);
  FlashFXHandler* multi = movieOf(4);
  ASSERT_NE(multi, nullptr);
  swfcore::character* wifi = multi->Find("menu_3.btn_wifi");
  swfcore::character* bluetooth = multi->Find("menu_3.btn_bluetooth");
  ASSERT_TRUE(wifi && bluetooth);
  EXPECT_TRUE(wifi->get_visible());
  EXPECT_FALSE(bluetooth->get_visible());
}

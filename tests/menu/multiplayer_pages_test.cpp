// The sample multiplayer movie on the landed player: it shows one sub-page at a time, the
// one the player's taps and the game's calls (pushMenu, popMenu, loggin_success, gotoLobby,
// multi_initRoomSelection, an error notice's return, the returns from a networked race)
// lead to; the pages left are hidden and
// disabled, every back goes to the page before, and on the page shown nothing lies over a
// button.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "menu_movie_fixture.h"
#include "support/MenuLoginSamples.h"
#include "support/MenuSamples.h"

namespace {

using kestrtest::menusample::multiplayerPages;
using menutest::natives;

class MultiplayerPages : public menutest::MenuSampleMovies {
 protected:
  void SetUp() override {
    MenuSampleMovies::SetUp();
    writer = kestrtest::menuSample(4);
    load(writer->write(true));
    frames(2);
  }
  void TearDown() override {
    if (stage) stage->get_root_movie()->clear_display_objects();
    stage = nullptr;
    movie = nullptr;
    MenuSampleMovies::TearDown();
  }

  swfcore::character* clipAt(const std::string& path) {
    return swfcore::cast_to<swfcore::character>(env()->find_target(path.c_str()));
  }
  // Seen: the clip and every clip above it visible (a text field as its parent is).
  bool seen(const std::string& path) {
    for (size_t dot = 0; dot != std::string::npos;) {
      dot = path.find('.', dot + 1);
      const std::string prefix = path.substr(0, dot);
      const std::string last = prefix.substr(prefix.rfind('.') == std::string::npos ? 0 : prefix.rfind('.') + 1);
      if (last.find("txt") != std::string::npos) continue;
      swfcore::character* clip = clipAt(prefix);
      if (clip == nullptr || !clip->get_visible()) return false;
    }
    return true;
  }
  // A player's tap: only on a button that shows.
  void tap(const std::string& button) {
    ASSERT_TRUE(seen(button)) << button;
    swfcore::as_object* clip = env()->find_target(button.c_str());
    swfcore::call_method(clip->get_environment(), clip, "onRelease", nullptr, 0);
  }
  void call(const char* function, std::vector<swfcore::as_value> args = {}) {
    swfcore::call_method(env(), rootClip(), function, args.data(), static_cast<int>(args.size()));
  }
  void closeNotice() {
    swfcore::as_object* notice = env()->find_target("error_screen");
    swfcore::call_method(notice->get_environment(), notice, "onRelease", nullptr, 0);
  }

  // The page shown is that one alone: it is the one visible and enabled page, and on it no
  // text, clip or other button lies over a button that shows.
  void expectPage(const std::string& page) {
    for (const std::string& p : multiplayerPages()) {
      swfcore::character* clip = clipAt(p);
      ASSERT_NE(clip, nullptr) << p;
      EXPECT_EQ(clip->get_visible(), p == page) << p;
      EXPECT_EQ(clip->is_enabled(), p == page) << p;
    }
    const std::vector<std::string> paths = writer->instancePaths();
    for (const std::string& button : writer->buttons()) {
      if (!seen(button)) continue;
      int b[4] = {};
      ASSERT_TRUE(writer->clipRect(button, b)) << button;
      for (const std::string& other : paths) {
        if (other == button || other.rfind(button + ".", 0) == 0 || button.rfind(other + ".", 0) == 0) continue;
        if (other.rfind("error_screen", 0) == 0 || !seen(other)) continue;
        int o[4] = {};
        if (!writer->clipRect(other, o) || o[2] <= 0 || o[3] <= 0) continue;
        const bool apart = b[0] + b[2] <= o[0] || o[0] + o[2] <= b[0] || b[1] + b[3] <= o[1] || o[1] + o[3] <= b[1];
        EXPECT_TRUE(apart) << other << " over " << button;
      }
    }
  }

  std::unique_ptr<kestrtest::MenuMovieWriter> writer;
};

TEST_F(MultiplayerPages, OnePageShowsAtATimeAndEachBackGoesToThePageBefore) {
  const struct {
    const char* what;
    std::function<void()> act;
    const char* page;
  } steps[] = {
      {"the multiplayer menu entered", [] {}, "menu_3"},
      {"ONLINE: the game opens the login page", [&] { call("pushMenu", {swfcore::as_value("menu_10")}); }, "menu_10"},
      {"TEST PLAYER", [&] { tap("menu_10.btn_test_accounts"); }, "menu_accounts"},
      {"an account chosen: the game goes back",
       [&] {
         tap("menu_accounts.btn_test_player_2");
         call("popMenu");
       },
       "menu_10"},
      {"the user name's field", [&] { tap("menu_10.btn_edit_username"); }, "keyboard"},
      {"the keyboard closed: the game goes back", [&] { call("popMenu"); }, "menu_10"},
      {"signed in", [&] { call("loggin_success", {swfcore::as_value("ann"), swfcore::as_value("")}); }, "Multi_menu"},
      {"ACADEMY RANKING", [&] { tap("Multi_menu.btn_Academy_Ranking"); }, "menu_15"},
      {"the challenge's back", [&] { tap("menu_15.btn_back_academy"); }, "Multi_menu"},
      {"JOIN GAME online", [&] { tap("Multi_menu.btn_join_game"); }, "menu_17"},
      {"a room entered", [&] { call("gotoLobby"); }, "menu_9"},
      {"the room left: the game shows the rooms",
       [&] { call("multi_initRoomSelection", {swfcore::as_value(false)}); },
       "menu_17"},
      {"the online room list's back", [&] { tap("menu_17.btn_back_join"); }, "Multi_menu"},
      {"the online page's back", [&] { tap("Multi_menu.btn_back_online"); }, "menu_10"},
      {"the login page's back", [&] { tap("menu_10.btn_back_loggin"); }, "menu_3"},
      {"LOCAL: the game opens the local network's page", [&] { call("pushMenu", {swfcore::as_value("menu_2")}); },
       "menu_2"},
      {"HOST GAME", [&] { tap("menu_2.btn_host_game"); }, "menu_host"},
      {"the room created and entered",
       [&] {
         tap("menu_host.btn_create_sample_track");
         call("gotoLobby");
       },
       "menu_9"},
      {"the lobby's back: the game leaves the room",
       [&] {
         tap("menu_9.btn_back_lobby");
         call("multi_initRoomSelection", {swfcore::as_value(true)});
       },
       "menu_17"},
      {"the local room list's back", [&] { tap("menu_17.btn_back_search"); }, "menu_host"},
      {"the host page's back", [&] { tap("menu_host.btn_back_host"); }, "menu_2"},
      {"JOIN GAME on the local network", [&] { tap("menu_2.btn_join_game"); }, "menu_17"},
      {"an error naming a page not passed through keeps the page",
       [&] {
         call("showErrorMessage", {swfcore::as_value("No room"), swfcore::as_value("Multi_menu")});
         closeNotice();
       },
       "menu_17"},
      {"an error naming the choice page goes back to it",
       [&] {
         call("showErrorMessage", {swfcore::as_value("No network"), swfcore::as_value("menu_3")});
         closeNotice();
       },
       "menu_3"},
      {"the game's back past the choice page keeps it", [&] { call("popMenu"); }, "menu_3"},
      {"a page the movie lacks keeps the page", [&] { call("pushMenu", {swfcore::as_value("menu_5")}); }, "menu_3"},
      // Back from a networked race, the page the game names.
      {"the next race's lobby", [&] { call("nextRaceLobby"); }, "menu_9"},
      {"the last host's room searched", [&] { call("nextRaceNotFound"); }, "menu_17"},
      {"the login", [&] { call("gotoLoggin"); }, "menu_10"},
      {"the weekly challenge", [&] { call("go_to_academyMenu"); }, "menu_15"},
      {"its back", [&] { tap("menu_15.btn_back_academy"); }, "Multi_menu"},
      {"the choice of network", [&] { call("gotoMultiMenu"); }, "menu_3"},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    frames(1);
    expectPage(step.page);
  }
}

// The room list's back fits its network: the local one's starts the game's search over
// (btn_back_search), the online one's keeps the sign-in (btn_back_join); each button does
// only its own.
TEST_F(MultiplayerPages, TheRoomListShowsTheBackOfItsNetwork) {
  call("pushMenu", {swfcore::as_value("menu_2")});
  tap("menu_2.btn_join_game");
  frames(1);
  EXPECT_TRUE(seen("menu_17.btn_back_search"));
  EXPECT_FALSE(seen("menu_17.btn_back_join"));
  natives().clear();
  tap("menu_17.btn_back_search");
  EXPECT_EQ(natives(), std::vector<std::string>{"setGameData(buttonClick,{buttonClick=btn_back_search})"});
  call("loggin_success", {swfcore::as_value("ann"), swfcore::as_value("")});
  call("multi_initRoomSelection", {swfcore::as_value(false)});
  frames(1);
  EXPECT_TRUE(seen("menu_17.btn_back_join"));
  EXPECT_FALSE(seen("menu_17.btn_back_search"));
}

}  // namespace

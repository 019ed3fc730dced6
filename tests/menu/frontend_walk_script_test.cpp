// The launcher's front-end walk (host/scripts/frontend_walk.txt) taps the menus' buttons
// where the sample garage shows them: each button's middle is carried from its movie onto
// its screen quad (the fraction a touch measures there, ray-cast flags applied), then
// through the menu camera of the menu it is tapped in (the clip's pose and aim, the main
// menu's field of view, the 800 x 480 screen) with glm; the heads-up movie's 480 x 320 is
// stretched onto the screen.
#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/MenuSamples.h"
#include "support/game/TrackSamples.h"

namespace {

const float kW = 800, kH = 480;
const float kMenuFov = 0.76969f;

struct Tap {
  int slot, x, y;
};

// The script's touch-down points in their order.
std::vector<Tap> scriptTaps(const char* name = "frontend_walk.txt") {
  std::ifstream in(std::string(KESTR_SOURCE_DIR) + "/host/scripts/" + name);
  std::vector<Tap> taps;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    Tap t{};
    std::string verb, how;
    if (words >> t.slot >> verb >> how >> t.x >> t.y && verb == "touch" && how == "down") taps.push_back(t);
  }
  return taps;
}

const kestrtest::SGarageCameraClip& clip(const char* name) {
  for (const kestrtest::SGarageCameraClip& c : kestrtest::GarageCameraClips())
    if (std::string(c.Name) == name) return c;
  ADD_FAILURE() << name;
  return kestrtest::GarageCameraClips().front();
}

const kestrtest::SGarageScreen& screen(const char* name) {
  for (const kestrtest::SGarageScreen& s : kestrtest::GarageScreens())
    if (std::string(s.Name) == name) return s;
  ADD_FAILURE() << name;
  return kestrtest::GarageScreens().front();
}

// The middle of the movie's button in stage pixels.
glm::vec2 buttonMiddle(int movieRow, const char* button) {
  std::unique_ptr<kestrtest::MenuMovieWriter> movie = kestrtest::menuSample(movieRow);
  int r[4] = {};
  EXPECT_TRUE(movie->clipRect(button, r)) << button;
  return glm::vec2(r[0] + r[2] / 2.0f, r[1] + r[3] / 2.0f);
}

// The point of the screen quad whose touch measures the movie pixel: the fraction is affine
// across the quad, so three corners give its inverse.
glm::vec3 onScreen(const kestrtest::SGarageScreen& s, glm::vec2 pixel, int movieW, int movieH) {
  const glm::vec2 want(pixel.x / (movieW - 1), pixel.y / (movieH - 1));
  glm::vec2 at[3];
  const float corners[3][2] = {{s.X0, s.Y0}, {s.X1, s.Y0}, {s.X0, s.Y1}};
  for (int i = 0; i < 3; ++i) kestrtest::garageScreenFraction(s, corners[i][0], corners[i][1], at[i].x, at[i].y);
  const glm::mat2 m(at[1] - at[0], at[2] - at[0]);
  const glm::vec2 k = glm::inverse(m) * (want - at[0]);
  return glm::vec3(s.X0 + k.x * (s.X1 - s.X0), s.Y0 + k.y * (s.Y1 - s.Y0), s.Z);
}

// The screen point (top row 0) of a world point seen from the clip's end pose: the engine's
// view x axis is forward × up (glm's left-handed look-at has up × forward).
glm::vec2 project(const kestrtest::SGarageCameraClip& c, glm::vec3 p) {
  const glm::mat4 view = glm::scale(glm::mat4(1), glm::vec3(-1, 1, 1)) *
                         glm::lookAtLH(glm::vec3(c.To[0], c.To[1], c.To[2]),
                                       glm::vec3(c.AimTo[0], c.AimTo[1], c.AimTo[2]), glm::vec3(0, 1, 0));
  const glm::mat4 projection = glm::perspectiveLH_ZO(kMenuFov, kW / kH, 10.0f, 100000.0f);
  const glm::vec3 s = glm::projectZO(p, view, projection, glm::vec4(0, 0, kW, kH));
  return glm::vec2(s.x, kH - s.y);
}

// Where a tap on the button shows: on the monitor from the main menu's pose, on the table
// screen from the options' pose.
glm::vec2 onMonitor(const char* button) {
  return project(clip("camera02_idle02"),
                 onScreen(screen("MenuFlash_Screen_node03"), buttonMiddle(2, button), 256, 256));
}
glm::vec2 onOptionsTable(const char* button) {
  return project(clip("camera02_idle08"),
                 onScreen(screen("MenuFlashScreenTable_node"), buttonMiddle(19, button), 1024, 512));
}

struct ExpectedTap {
  const char* what;
  glm::vec2 at;
};

// The script's taps after the title's, each within a pixel of where its button shows, and
// each of those points inside the frame.
void expectTaps(const std::vector<Tap>& taps, const std::vector<ExpectedTap>& expected) {
  ASSERT_GE(taps.size(), expected.size() + 1);
  for (size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(expected[i].what);
    EXPECT_NEAR(taps[i + 1].x, expected[i].at.x, 1.0f);
    EXPECT_NEAR(taps[i + 1].y, expected[i].at.y, 1.0f);
    EXPECT_GT(expected[i].at.x, 0);
    EXPECT_LT(expected[i].at.x, kW);
    EXPECT_GT(expected[i].at.y, 0);
    EXPECT_LT(expected[i].at.y, kH);
  }
}

TEST(FrontEndWalkScriptTest, ItsTapsAreWhereTheSampleGarageShowsTheButtons) {
  const std::vector<Tap> taps = scriptTaps();
  ASSERT_EQ(taps.size(), 4u) << "the title, the monitor, the desk and the heads-up movie";
  struct Expected {
    const char* what;
    glm::vec2 at;
  } expected[] = {
      {"btnQuickRace on the monitor, main menu pose",
       project(clip("camera02_idle02"),
               onScreen(screen("MenuFlash_Screen_node03"), buttonMiddle(2, "btnQuickRace"), 256, 256))},
      {"btn_normal_race on the desk, desk pose",
       project(clip("camera02_idle03"),
               onScreen(screen("MenuOfficeDesk_Screen_node"), buttonMiddle(5, "btn_normal_race"), 1024, 512))},
      {"btn_race in the heads-up movie", buttonMiddle(6, "btn_race") * (5.0f / 3.0f)},
  };
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(expected[i].what);
    EXPECT_NEAR(taps[i + 1].x, expected[i].at.x, 1.0f);
    EXPECT_NEAR(taps[i + 1].y, expected[i].at.y, 1.0f);
  }
  // Both garage taps are on the screens' quads, inside the frame.
  for (int i = 0; i < 2; ++i) {
    EXPECT_GT(expected[i].at.x, 0);
    EXPECT_LT(expected[i].at.x, kW);
    EXPECT_GT(expected[i].at.y, 0);
    EXPECT_LT(expected[i].at.y, kH);
  }
}

// host/scripts/options_music.txt: "btnOptions" on the monitor from the main menu's pose, then
// "btn_sound_master" and "btn_sound_music" on the table screen from the options' pose.
TEST(FrontEndWalkScriptTest, TheOptionsScriptsTapsAreWhereTheSampleGarageShowsTheButtons) {
  const std::vector<Tap> taps = scriptTaps("options_music.txt");
  ASSERT_EQ(taps.size(), 4u) << "the title, the monitor and the table twice";
  expectTaps(taps, {{"btnOptions on the monitor, main menu pose", onMonitor("btnOptions")},
                    {"btn_sound_master on the table, options pose", onOptionsTable("btn_sound_master")},
                    {"btn_sound_music on the table, options pose", onOptionsTable("btn_sound_music")}});
}

}  // namespace

// host/scripts/options_walk.txt: "btnOptions" on the monitor, then "btn_sound_sfx" on the
// table screen from the options' pose and BACK in the heads-up movie; on the main menu,
// "btnQuickRace" on the monitor from the main menu's pose, "btn_normal_race" on the desk
// and RACE in the heads-up movie.
TEST(FrontEndWalkScriptTest, TheOptionsWalksTapsAreWhereTheSampleGarageShowsTheButtons) {
  const std::vector<Tap> taps = scriptTaps("options_walk.txt");
  ASSERT_GE(taps.size(), 7u);
  expectTaps(taps,
             {{"btnOptions on the monitor, main menu pose", onMonitor("btnOptions")},
              {"btn_sound_sfx on the table, options pose", onOptionsTable("btn_sound_sfx")},
              {"btn_back in the heads-up movie (480 x 320 on 800 x 480)",
               buttonMiddle(6, "btn_back") * glm::vec2(5.0f / 3.0f, 3.0f / 2.0f)},
              {"btnQuickRace on the monitor, main menu pose", onMonitor("btnQuickRace")},
              {"btn_normal_race on the desk, desk pose",
               project(clip("camera02_idle03"),
                       onScreen(screen("MenuOfficeDesk_Screen_node"), buttonMiddle(5, "btn_normal_race"), 1024, 512))},
              {"btn_race in the heads-up movie", buttonMiddle(6, "btn_race") * (5.0f / 3.0f)}});
}

// host/scripts/options_settings.txt: "btnOptions" on the monitor, then "btn_language" and
// "btn_control_type" on the table screen from the options' pose.
TEST(FrontEndWalkScriptTest, TheOptionsSettingsTapsAreWhereTheSampleGarageShowsTheButtons) {
  const std::vector<Tap> taps = scriptTaps("options_settings.txt");
  ASSERT_EQ(taps.size(), 4u) << "the title, the monitor and the table twice";
  expectTaps(taps, {{"btnOptions on the monitor, main menu pose", onMonitor("btnOptions")},
                    {"btn_language on the table, options pose", onOptionsTable("btn_language")},
                    {"btn_control_type on the table, options pose", onOptionsTable("btn_control_type")}});
}

// host/scripts/camera_walk.txt: "btnOptions" on the monitor, then the camera row's NEXT on
// the table screen from the options' pose and BACK in the heads-up movie; on the main menu,
// "btnQuickRace" on the monitor, "btn_normal_race" on the desk and RACE in the heads-up
// movie.
TEST(FrontEndWalkScriptTest, TheCameraWalksTapsAreWhereTheSampleGarageShowsTheButtons) {
  const std::vector<Tap> taps = scriptTaps("camera_walk.txt");
  ASSERT_GE(taps.size(), 7u);
  expectTaps(taps,
             {{"btnOptions on the monitor, main menu pose", onMonitor("btnOptions")},
              {"btn_camera_next on the table, options pose", onOptionsTable("btn_camera_next")},
              {"btn_back in the heads-up movie (480 x 320 on 800 x 480)",
               buttonMiddle(6, "btn_back") * glm::vec2(5.0f / 3.0f, 3.0f / 2.0f)},
              {"btnQuickRace on the monitor, main menu pose", onMonitor("btnQuickRace")},
              {"btn_normal_race on the desk, desk pose",
               project(clip("camera02_idle03"),
                       onScreen(screen("MenuOfficeDesk_Screen_node"), buttonMiddle(5, "btn_normal_race"), 1024, 512))},
              {"btn_race in the heads-up movie", buttonMiddle(6, "btn_race") * (5.0f / 3.0f)}});
}

namespace {

// Where a tap on the multiplayer movie's button shows: on the desk screen from the desk's
// pose.
glm::vec2 onDesk(const char* button) {
  return project(clip("camera02_idle03"),
                 onScreen(screen("MenuOfficeDesk_Screen_node"), buttonMiddle(4, button), 1024, 512));
}

}  // namespace

// The walks that cross the multiplayer menu tap each button on the page the walk shows by
// then: "btnMultiplayer" on the monitor, then the multiplayer movie's buttons on the desk.
TEST(FrontEndWalkScriptTest, TheMultiplayerWalksTapTheButtonsOfThePageShown) {
  const struct {
    const char* script;
    std::vector<const char*> buttons;
  } walks[] = {
      {"online_walk.txt",
       {"menu_3.btn_option_online", "menu_10.btn_test_accounts", "menu_accounts.btn_test_player",
        "menu_10.btn_remember_me", "menu_10.btn_comfirm_loggin", "Multi_menu.btn_find_friend",
        "Multi_menu.btn_invite_friend"}},
      {"academy_walk.txt",
       {"menu_3.btn_option_online", "menu_10.btn_test_accounts", "menu_accounts.btn_test_player",
        "menu_10.btn_comfirm_loggin", "Multi_menu.btn_find_friend", "Multi_menu.btn_invite_friend",
        "Multi_menu.btn_leaderboard", "Multi_menu.btn_Academy_Ranking"}},
      {"online_room.txt",
       {"menu_3.btn_option_online", "menu_10.btn_test_accounts", "menu_accounts.btn_test_player",
        "menu_10.btn_comfirm_loggin", "Multi_menu.btn_join_game", "menu_17.btn_refresh_rooms",
        "menu_17.btn_play_now", "menu_9.btn_ready", "menu_9.btn_add_friend_slot_1", "menu_9.btn_back_lobby",
        "menu_17.btn_back_join", "Multi_menu.btn_find_friend", "Multi_menu.btn_join_friend", "menu_9.btn_back_lobby",
        "menu_17.btn_back_join", "Multi_menu.btn_create_sample_track", "menu_9.btn_refresh_slots",
        "menu_9.btn_kick_slot_1", "menu_9.btn_refresh_slots"}},
      {"online_keyboard.txt",
       {"menu_3.btn_option_online", "menu_10.btn_edit_username", "keyboard.btn_key_11", "keyboard.btn_key_25",
        "keyboard.btn_key_25", "keyboard.btn_key_31", "menu_10.btn_edit_password", "keyboard.btn_key_12",
        "keyboard.btn_key_3", "keyboard.btn_key_22", "keyboard.btn_key_4", "keyboard.btn_key_3", "keyboard.btn_key_5",
        "keyboard.btn_key_31", "menu_10.btn_comfirm_loggin", "Multi_menu.btn_back_online",
        "menu_10.btn_retreivePassword", "menu_10.btn_test_accounts", "menu_accounts.btn_test_player_2",
        "menu_10.btn_test_accounts", "menu_accounts.btn_test_player_3", "menu_10.btn_test_accounts",
        "menu_accounts.btn_test_player_4"}},
      {"lan-host.txt",
       {"menu_3.btn_option_local", "menu_2.btn_host_game", "menu_host.btn_create_sample_track",
        "menu_9.btn_readyStart"}},
      {"lan-host-finish.txt",
       {"menu_3.btn_option_local", "menu_2.btn_host_game", "menu_host.btn_create_sample_track",
        "menu_9.btn_readyStart"}},
      {"lan-join.txt", {"menu_3.btn_option_local", "menu_2.btn_join_game", "menu_17.room_list.btn_room_0"}},
      {"lan-join-finish.txt", {"menu_3.btn_option_local", "menu_2.btn_join_game", "menu_17.room_list.btn_room_0"}},
  };
  for (const auto& walk : walks) {
    SCOPED_TRACE(walk.script);
    std::vector<ExpectedTap> expected = {{"btnMultiplayer on the monitor, main menu pose", onMonitor("btnMultiplayer")}};
    for (const char* button : walk.buttons) expected.push_back({button, onDesk(button)});
    expectTaps(scriptTaps(walk.script), expected);
  }
}

#include "RaceMovieSamples.h"

namespace kestrtest {
namespace menusample {

namespace {

// The race's touch controls (their hit areas at fixed places of the 480 x 320 HUD), the
// cut scenes' skip button and the tutorial panel with its title, body, pad, ten control
// fields and a button over the whole panel.
void raceTouchControls(MenuMovieWriter& m) {
  m.button("hud.btn_joystick_steering_wheel", 10, 200, 110, 110);
  m.clip("hud.stick", 55, 245, 20, 20, 0x808080);
  m.button("hud.btn_brake", 300, 250, 60, 60);
  m.clip("hud.btn_brake.mc_icon", 20, 20, 20, 20, 0xC04040);
  m.function("hud.btn_brake.halfScreenButtonGotEvent", {});
  m.button("hud.btn_nitro", 400, 170, 70, 70);
  m.clip("hud.btn_nitro.mc_icon", 25, 25, 20, 20, 0x4040C0);
  m.function("hud.btn_nitro.halfScreenButtonGotEvent", {});
  m.button("hud.btn_pedal_brake", 130, 260, 50, 50);
  m.button("hud.btn_pedal_brake_right", 240, 260, 50, 50);
  m.button("hud.btn_nitro2", 400, 100, 60, 50);
  m.button("hud.btn_pedal", 410, 250, 65, 65);
  m.clip("hud.mc_touchToSkip", 160, 120, 0, 0);
  m.button("hud.mc_touchToSkip.btn_skip", 0, 0, 160, 60);
  m.text("hud.mc_touchToSkip.txt_touchToSkip", "tf", "skip_text", "General:TOUCH_TO_SKIP");
  m.clip("menu_Tutorial", 60, 40, 360, 220, 0x202040);
  m.text("menu_Tutorial.mc_title.mc_title_text", "tf", "tutorial_title");
  m.text("menu_Tutorial.txt_tutorial_Info", "txt_label", "tutorial_body");
  m.clip("menu_Tutorial.pad", 120, 150, 120, 50, 0x606060);
  // The whole panel takes touches: a release anywhere on it turns the page.
  m.button("menu_Tutorial.btn_page", 0, 0, 360, 220);
  for (int i = 1; i <= 10; ++i) m.text("menu_Tutorial", "txt_control_btn" + std::to_string(i), "control_btn" + std::to_string(i));
  m.frameScript("menu_Tutorial", 1, "_visible = false;");
}

// The race HUD's characters, in the order the race state looks them up.
const char* const kHudPaths[] = {
    "hud.container",
    "hud.sides",
    "hud.hud_center",
    "hud.container.speed_value.txt",
    "hud.Stars_mc",
    "hud.multiplayer_stats",
    "hud.btn_igm",
    "hud.btn_info",
    "hud.mc_touchToSkip",
    "hud.mc_touchToSkip.txt_touchToSkip.tf",
    "hud.mc_touchToSkip.btn_skip",
    "countdown_mc",
    "error_bg_mc",
    "error_screen1",
    "error_screen2",
    "CountDown_msg",
    "hud.container.counter_left",
    "hud.container.counter_left.current_value",
    "hud.container.counter_left.total_value",
    "hud.container.left_txt",
    "hud.container.left_txt.t",
    "hud.container.drift_meter",
    "hud.container.drift_meter.txt_drift",
    "hud.container.timer_3",
    "hud.container.timer_3.txt_mili_sec",
    "hud.container.timer_3.txt_sec",
    "hud.container.timer_3.txt_min",
    "hud.container.timer_3.txt_separation_2",
    "hud.container.timer_3.txt_separation_1",
    "hud.container.life_meter",
    "hud.RaceType_TimeAttack.Static_Text.ThirdIGM_txt._txt",
    "hud.container.counter_right",
    "hud.container.counter_right.current_value",
    "hud.container.counter_right.total_value",
    "hud.container.right_txt",
    "hud.container.right_txt.t",
    "hud.container.timer_1",
    "hud.container.timer_1.txt_mili_sec",
    "hud.container.timer_1.txt_sec",
    "hud.container.timer_1.txt_min",
    "hud.container.timer_1.txt_separation_2",
    "hud.container.timer_1.txt_separation_1",
    "hud.container.timer_2",
    "hud.container.timer_2.txt_mili_sec",
    "hud.container.timer_2.txt_sec",
    "hud.container.timer_2.txt_separation_1",
    "hud.mc_car_ahead.tf",
    "hud.mc_car_behind.tf",
    "hud.mc_car_ahead.name_tf",
    "hud.mc_car_behind.name_tf",
    "hud.btn_joystick_steering_wheel",
    "hud.stick",
    "hud.btn_brake",
    "hud.btn_nitro",
    "hud.btn_brake.mc_icon",
    "hud.btn_nitro.mc_icon",
    "hud.btn_pedal_brake",
    "hud.btn_pedal_brake_right",
    "hud.btn_nitro2",
    "hud.btn_pedal",
};

// The HUD controller's functions the race feed calls, each writing its first argument
// into a visible text field of the root bound to the variable named after it.
const char* const kHudFeed[][2] = {
    {"applyNITRO", "hud_nitro"},
    {"GoingWrongWay", "hud_wrongway"},
    {"applyMessageIGM1", "hud_message1"},
    {"applyMessageIGM2", "hud_message2"},
    {"applyMessageIGM3", "hud_message3"},
    {"online_showErrorMessage1", "hud_multi_msg"},
    {"set_achievementState", "hud_trophy_state"},
    {"set_achievementState2", "hud_trophy_state2"},
    {"show_achievement", "hud_trophy"},
};

std::string lastName(const std::string& path) {
  size_t dot = path.rfind('.');
  return dot == std::string::npos ? path : path.substr(dot + 1);
}

}  // namespace

Movie hud() {
  Movie m(new MenuMovieWriter(480, 320, 30));
  m->controller("hud_movie_clip_controller", {0, 1, 80, 81, 82, 83});
  m->button("btn_igm", 436, 4, 40, 30);
  int i = 0;
  for (const char* path : kHudPaths) {
    int x = 4 + (i % 12) * 38, y = 40 + (i / 12) * 34;
    // The skip button and prompt and the touch controls have places of their own.
    if ((i >= 8 && i <= 10) || i >= 50) {
      ++i;
      continue;
    }
    if (std::string(path) == "hud.container.speed_value.txt") {
      // The speed readout: a text field, which the race writes the player's speed into.
      m->clip("hud.container.speed_value", x, y, 30, 12, 0x304050 + 0x10 * static_cast<uint32_t>(i));
      m->text("hud.container.speed_value", "txt", "speed_text");
    } else if (lastName(path).find("btn") != std::string::npos) {
      m->button(path, x, y, 34, 30);
    } else {
      m->clip(path, x, y, 30, 12, 0x304050 + 0x10 * static_cast<uint32_t>(i));
    }
    ++i;
  }
  for (int step = 1; step <= 4; ++step) m->frameLabel("countdown_mc", step, "step_" + std::to_string(step));
  m->frameScript("countdown_mc", 1, "stop();");
  // A frame per race type.
  for (int type = 0; type < 10; ++type) m->frameLabel("hud.container", type + 1, "race_type_" + std::to_string(type));
  m->frameScript("hud.container", 1, "stop();");
  for (const auto& feed : kHudFeed) {
    m->function(std::string("hud_movie_clip_controller.") + feed[0], {"a0", "a1"},
                std::string("_root.") + feed[1] + " = a0;");
    m->text("", std::string("txt_") + feed[1], feed[1]);
  }
  // The end screen: its object's members into text fields.
  m->function("hud.hud_movie_clip_controller.showEndScreen", {"o"},
              "_root.end_result = o.result; _root.end_rank = o.rankNum; _root.end_stars = o.totalStars; "
              "_root.end_multi = o.isMulti;");
  for (const char* field : {"end_result", "end_rank", "end_stars", "end_multi"}) m->text("", std::string("txt_") + field, field);
  raceTouchControls(*m);
  return m;
}

Movie loading(int width, int height) {
  Movie m(new MenuMovieWriter(width, height, 30));
  // A backdrop under the texts, as the loading screen fills the screen.
  m->clip("backdrop", 0, 0, width, height, 0x203048);
  m->function("initLoadingScreen", params("a", 13),
              "_root.tip_text = a2; _root.track_text = a3; _root.track_id = a4; _root.race_type_text = a6;");
  m->text("", "txt_tip", "tip_text");
  m->text("", "txt_track", "track_text");
  m->text("", "txt_race_type", "race_type_text");
  m->clip("extra_bonus", 20, 200);
  m->text("extra_bonus", "txt_bonus_title1", "bonus_title1", "General:BONUS_TITLE_1");
  m->text("extra_bonus", "txt_bonus_title2", "bonus_title2", "General:BONUS_TITLE_2");
  m->spinner("spinner", width - 40, height - 40, 40, 12);
  m->initScript("spinner", "_global.spinner_steps = 12;");
  // The screen's own page tag, a colour no controller state takes, so a frame shows that
  // the loading (or resume) screen is up.
  m->clip("page_tag", 0, 0, 16, 16, 0xA060F0);
  m->exportBitmap("Loading02", 8, 8, 0x3060A0);
  m->frameScript("", 1, "stop();");
  return m;
}

Movie igMenu() {
  Movie m(new MenuMovieWriter(480, 320, 30));
  m->controller("hud_movie_clip_controller", {0});
  buttonColumn(*m, {"resume_btn", "restart_btn", "return_btn", "btn_music", "playlist_btn", "mute_btn",
                    "custom_controls_btn", "back_custom_controls_btn", "reset_controls_pos_btn"},
               180, 20, 120, 26);
  m->text("", "txt_title", "title_text", "PauseMenu:PAUSED");
  m->function("init_options", {}, "var o = {}; getGameData('Option Menu', o); _root.options = o;");
  // The pause menu's pages and the buttons and functions the race state reaches.
  m->clip("menu_main", 20, 20, 140, 200, 0x203040);
  m->clip("menu_custom_controls", 320, 20, 140, 200, 0x402030);
  m->button("back_btn", 320, 240, 100, 26);
  m->button("btn_lostConnectionOk", 180, 270, 120, 26);
  m->function("menu_main.onFocusIn", {});
  m->function("showConnectionLost", {"t"}, "_root.connection_text = t;");
  m->text("", "txt_connection", "connection_text");
  m->function("onBack", {});
  m->function("popMenu", {});
  padFunctions(*m);
  return m;
}

Movie resultScreen() {
  Movie m(new MenuMovieWriter(480, 320, 30));
  m->controller("_root", {0});
  // A backdrop under the page, as the result screens fill the screen.
  m->clip("backdrop", 0, 0, 480, 320, 0x283850);
  m->button("result_next_btn", 360, 270, 100, 36);
  m->text("", "txt_prize", "prize_text");
  m->text("", "txt_total", "total_text");
  m->function("startCounters", {"a", "b"},
              "var r = {}; getGameData('end_race', r); _root.result = r; _root.prize_text = r.prize_cash; "
              "_root.total_text = r.totalRace_cash;");
  padFunctions(*m);
  return m;
}

Movie endRaceMulti() {
  Movie m(new MenuMovieWriter(480, 320, 30));
  m->controller("_root", {0});
  m->button("btnLobby", 60, 270, 140, 36);
  m->button("btnMainMenu", 280, 270, 140, 36);
  // The rows come from the game: traced with the table the movie was given.
  traced(*m, "SetPlayersInfos", {"b"},
         "_root.players_shown = b; var r = NativeEndRaceMultiInfos(); var i = 0; while (i < r.length) { "
         "trace('End_Race_Multi row ' + r[i][0] + ' ' + r[i][1] + ' ' + r[i][2]); i = i + 1; }");
  traced(*m, "ShowLobbyButton", {"b"}, "_root.btnLobby._visible = b;");
  m->function("onEnter", {});
  return m;
}

Movie unlocksScreen() {
  Movie m(new MenuMovieWriter(480, 320, 30));
  m->controller("_root", {0});
  m->clip("screen", 0, 0);
  m->clip("screen.RenderUnlockedCar", 140, 90, 200, 140, 0x202020);  // centred on the stage
  m->function("screen.init_unlockables_screen", {"o"},
              "var u = {}; getGameData('unlockables', u); _root.unlock = u; _root.unlock_arg = o;");
  m->button("btn_next", 360, 270, 100, 36);
  m->button("btn_buy", 240, 270, 100, 36);
  m->button("btn_back_to_main", 20, 270, 100, 36);
  m->text("screen", "txt_title", "title_text", "UNLOCKABLE:TITLE");
  return m;
}

Movie endRaceSingle() {
  Movie m(new MenuMovieWriter(480, 320, 30));
  m->controller("_root", {0});
  m->clip("backdrop", 0, 0, 480, 320, 0x283850);
  buttonColumn(*m, {"btn_next_event", "btn_retry", "btn_lost_retry", "btn_to_career_menu", "btn_to_main_menu",
                    "btn_back_to_main"},
               340, 60);
  m->function("set_next_event_grp", params("g", 7), "_root.next_track_text = g2;");
  m->text("", "txt_next_track", "next_track_text");
  padFunctions(*m);
  return m;
}

}  // namespace menusample
}  // namespace kestrtest

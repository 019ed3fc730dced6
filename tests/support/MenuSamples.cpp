#include "MenuSamples.h"

#include "ReadFileBytes.h"
#include "TempDataFolder.h"

namespace kestrtest {

namespace {

typedef std::unique_ptr<MenuMovieWriter> Movie;

// Buttons in a column from (x, y), each w x h, 4 pixels apart.
void buttonColumn(MenuMovieWriter& m, const std::vector<std::string>& paths, int x, int y, int w = 120, int h = 24) {
  for (const std::string& path : paths) {
    m.button(path, x, y, w, h);
    y += h + 4;
  }
}

void padFunctions(MenuMovieWriter& m) {
  for (const char* name : {"onUp", "onDown", "onLeft", "onRight", "onEnter"}) m.function(name, {});
}

std::vector<std::string> params(const char* prefix, int count) {
  std::vector<std::string> out;
  for (int i = 0; i < count; ++i) out.push_back(prefix + std::to_string(i));
  return out;
}

// A function that also traces its call, so a launcher's log shows what the game told the
// movie ("Multiplayer_changeSlot(0,false,Anna,...)").
void traced(MenuMovieWriter& m, const std::string& name, const std::vector<std::string>& args,
            const std::string& body = "") {
  std::string text = "'" + name + "('";
  for (size_t i = 0; i < args.size(); ++i) text += (i ? " + ',' + " : " + ") + args[i];
  m.function(name, args, "trace(" + text + " + ')'); " + body);
}

Movie splashScreen() {
  Movie m(new MenuMovieWriter(480, 320, 30));
  m->controller("_root", {0});
  m->button("btn_start", 0, 0, 480, 320, "Splash_Sreen_Release();");
  m->clip("mc_coreen_stuff", 20, 280, 60, 20, 0xC0C0C0);
  m->text("", "txt_press", "press_start_text", "MENU_TEXTS:PRESS_START");
  // A 1.5 s intro; its last frame lets the game go on once, without input.
  m->frameScript("", 45, "Splash_Sreen_Release(); stop();");
  return m;
}

Movie mainMenu() {
  Movie m(new MenuMovieWriter(256, 256, 30));
  m->controller("main_menu_movie_controller", {0, 1, 2, 3});
  buttonColumn(*m, {"btnCareer", "btnQuickRace", "btnGarage", "btnMultiplayer", "btnOptions", "btnMoreGames"}, 68, 20);
  m->text("btnCareer", "txt_label", "label_text", "MENU_TEXTS:CAREER");
  m->text("btnQuickRace", "txt_label", "label_text", "MENU_TEXTS:QUICK_RACE");
  m->text("btnGarage", "txt_label", "label_text", "MENU_TEXTS:GARAGE");
  m->text("btnMultiplayer", "txt_label", "label_text", "MENU_TEXTS:MULTIPLAYER");
  m->text("btnOptions", "txt_label", "label_text", "MENU_TEXTS:OPTIONS");
  m->text("btnMoreGames", "txt_label", "label_text", "MENU_TEXTS:MORE_GAMES");
  m->text("", "txt_completion", "career_completion");
  m->function("apply_CarrerBtn_String", {"t"}, "_root.career_completion = t;");
  m->function("onResetFocus", {});
  return m;
}

Movie careerMenu() {
  Movie m(new MenuMovieWriter(1024, 512, 30));
  m->controller("table_stack_movieClipController", {0});
  m->function("initFlippers", {}, "_root.cup_names = getArrCupName(); _root.cup_locked = getArrLockedCup();");
  m->function("set_cup_list_page", {"p"}, "_root.cup_page = p;");
  for (int cup = 0; cup < 3; ++cup)
    m->button("cup_list.btn_cup_" + std::to_string(cup), 40 + 160 * cup, 60, 140, 80,
              "setGameData('career_menu', {selectedCup: " + std::to_string(cup) +
                  "}); _root.cup_events = getArrSelectedCupEvents();");
  for (int event = 0; event < 4; ++event)
    m->button("event_list.btn_event_" + std::to_string(event), 40 + 160 * event, 200, 140, 60,
              "setGameData('career_menu', {selectedEvent: " + std::to_string(event) + "}); career_SelectCar();");
  m->button("btn_start_race", 800, 420, 180, 50, "career_StartRace();");
  m->button("btn_back", 40, 420, 120, 50);
  m->text("", "txt_title", "title_text", "CUP_NAME:CUP_TITLE");
  return m;
}

Movie multiplayerMenu() {
  Movie m(new MenuMovieWriter(1024, 512, 30));
  m->clip("menu_2", 0, 0);
  m->clip("menu_3", 0, 0);
  m->clip("menu_3.mc_label", 20, 20, 200, 20, 0x808080);
  m->clip("menu_17", 0, 0);  // the lobby's page; back from it signs in again
  m->clip("error_screen", 300, 150, 400, 200, 0x801010);
  buttonColumn(*m, {"menu_2.btn_option_online", "menu_2.btn_option_local", "menu_2.btn_wifi", "menu_2.btn_bluetooth",
                    "menu_2.btn_host_game", "menu_2.btn_join_game", "menu_2.btn_play_now", "menu_2.btn_find_friend",
                    "menu_2.btn_leaderboard", "menu_2.btn_Academy_Ranking"},
               20, 20);
  buttonColumn(*m, {"menu_3.btn_next_host", "menu_3.btn_next_join", "menu_3.btn_CarSelect", "menu_3.btn_readyStart",
                    "menu_3.btn_back_host", "menu_3.btn_back_join", "menu_3.btn_back_lobby", "menu_3.btn_kick",
                    "menu_3.btn_back_search"},
               300, 60);
  buttonColumn(*m, {"login.btn_comfirm_loggin", "login.btn_back_loggin", "login.btn_createAccount",
                    "login.btn_retreivePassword"},
               600, 60);
  m->text("login", "UserName_txt", "username_text");
  m->text("login", "Password_txt", "password_text");
  m->text("", "txt_title", "title_text", "Multiplayer:TITLE");
  m->function("pushMenu", {"menu"});
  m->function("popMenu", {});
  traced(*m, "showErrorMessage", {"t", "back"}, "_root.error_text = t;");
  m->function("update_Username_txt", {"t"}, "_root.login.username_text = t;");
  m->function("update_Password_txt", {"t"}, "_root.login.password_text = t;");
  m->function("update_KeyboardUserName_txt", {"t"});
  m->function("select_KeyboardStyle", {"s"});
  m->function("addLeaderboardEntry", params("e", 7));
  m->function("login_set_remember_me", {"b"});
  m->function("hide_start_Btn", {"b"});
  // "refreshOnlineRooms" is the game's native: the movie's rooms come in with the room
  // selection below.
  // Network play: the lobby's slots, entering the lobby, the room list shown again (it
  // asks for the rows), quick play's answer; the first room row's button, the sample
  // track's create button, ready and start.
  traced(*m, "Multiplayer_changeSlot", params("a", 11));
  traced(*m, "gotoLobby", {});
  traced(*m, "multi_initRoomSelection", {"b"}, "_root.rooms = Multi_getArrRoomList();");
  traced(*m, "play_now_success", {"b"});
  // The first room row joins its room as the join page's next button does; create opens a
  // public room without AI cars on the sample track (track index 0). Ready and start are
  // the lobby's one button, which readies a guest and starts the host's race.
  m->clip("menu_3.room_list", 820, 40);
  m->button("menu_3.room_list.btn_room_0", 0, 20, 120, 24,
            "setGameData('buttonClick', {buttonClick: 'btn_next_join'}); setGameData('Multiplayer', {multi_roomID: 0});");
  m->button("menu_3.btn_create_sample_track", 820, 88, 120, 24,
            "setGameData('Multiplayer', {multi_trackID: 0, multi_private: false, multi_addAI: false});");
  const std::string readyStart = "setGameData('buttonClick', {buttonClick: 'btn_readyStart'});";
  m->button("menu_3.btn_ready", 820, 116, 120, 24, readyStart);
  m->button("menu_3.btn_start", 820, 144, 120, 24, readyStart);
  return m;
}

Movie quickRace() {
  Movie m(new MenuMovieWriter(1024, 512, 30));
  m->controller("table_stack_movieClipController", {0});
  buttonColumn(*m, {"btn_normal_race", "btn_last_man_standing", "btn_time_attack", "btn_duel", "btn_under_pressure",
                    "btn_beat_them_all", "btn_collector", "btn_drift_challenge"},
               400, 40, 220, 48);
  m->text("btn_normal_race", "txt_label", "label_text", "MENU_TEXTS:NORMAL_RACE");
  m->text("btn_time_attack", "txt_label", "label_text", "MENU_TEXTS:TIME_ATTACK");
  m->function("quickrace_menu_back", {}, "back_from_quickrace_menu();");
  return m;
}

Movie mainMenu2dHud() {
  Movie m(new MenuMovieWriter(480, 320, 30));
  m->controller("main_menu_2d_movie_controller", {0, 1, 2, 3, 8});
  m->function("main_menu_2d_movie_controller.refresh_flash_data", {});
  m->button("btn_exit", 4, 4, 40, 30);
  m->button("btn_i", 436, 4, 40, 30);
  m->button("btn_VEXNA", 220, 4, 40, 30);
  buttonColumn(*m, {"btn_race", "btn_color", "btn_tunning", "btn_free_view", "btn_to_buy", "btn_buy", "btn_back"}, 4, 60,
               90, 30);
  m->button("btn_previous_vehicle", 120, 140, 40, 40);
  m->button("btn_next_vehicle", 320, 140, 40, 40);
  // The garage walk's joystick, in two buttons: walk ahead, and stand.
  m->button("btn_joystick_ahead", 380, 220, 44, 40, "setGameData('joystic', {joysticX: 0, joysticY: -1});");
  m->button("btn_joystick_stand", 428, 220, 44, 40, "setGameData('joystic', {joysticX: 0, joysticY: 0});");
  m->spinner("loading_sym", 240, 160, 40, 12);
  m->text("", "txt_car_name", "car_name_text");
  m->text("", "txt_cash", "cash_text");
  m->text("btn_race", "txt_label", "label_text", "MENU_TEXTS:RACE");
  m->function("set_car_stats", params("v", 23), "_root.car_name_text = v0; _root.car_stats = [" + [] {
    std::string list;
    for (int i = 0; i < 23; ++i) list += (i ? ", v" : "v") + std::to_string(i);
    return list;
  }() + "];");
  m->function("setCareerStuff", {"cash", "stars", "completion"}, "_root.cash_text = cash;");
  m->function("show_loading_sym", {"b"}, "_root.loading_sym._visible = b;");
  m->function("onBack", {});
  padFunctions(*m);
  return m;
}

Movie carSelection() {
  Movie m(new MenuMovieWriter(480, 320, 30));
  m->controller("table_stack_movieClipController", {0, 1});
  m->clip("menu_9.RenderCar", 140, 80, 200, 140, 0x202020);
  m->clip("menu_15.RenderCar", 140, 80, 200, 140, 0x202020);
  m->text("menu_9", "txt_title", "title_text", "MENU_TEXTS:SELECT_CAR");
  return m;
}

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

Movie allTuningMenu() {
  Movie m(new MenuMovieWriter(480, 320, 30));
  m->controller("_root", {0});
  m->clip("color_menu", 0, 0);
  buttonColumn(*m, {"color_menu.btn_custom_color", "color_menu.btn_custom_color_prim",
                    "color_menu.btn_custom_color_sec", "color_menu.btn_color_window", "btn_back"},
               10, 40);
  m->function("pushMenu", {"menu"});
  m->function("popMenu", {});
  m->function("customBTNs_setHighlight", {"n"});
  m->function("setSliders_customColor", {"h", "s", "v"});
  m->function("initPresetColors", {"colors", "custom"}, "_root.preset_colors = colors;");
  m->function("initDecal", {"selected", "decals"}, "_root.decal_list = decals;");
  m->text("color_menu", "txt_title", "title_text", "UPGRADES:PAINT");
  return m;
}

Movie tuningShop() {
  Movie m(new MenuMovieWriter(480, 320, 30));
  m->controller("_root", {0});
  m->clip("sponsor_page", 240, 40, 200, 200, 0x303030);
  buttonColumn(*m, {"btn_buy", "btn_next", "btn_back"}, 10, 40);
  m->function("init_tunning_shop", {}, "_root.kit_names = [GetTuningKitPrice(0)];");
  m->text("", "txt_title", "title_text", "UPGRADES:TUNING");
  return m;
}

Movie optionsMenu() {
  Movie m(new MenuMovieWriter(1024, 512, 30));
  m->controller("_root", {0});
  m->function("init_options", {}, "var o = {}; getGameData('Option Menu', o); _root.options = o;");
  m->function("option_menu_back", {}, "back_from_option_menu();");
  m->button("btn_back", 20, 440, 140, 50);
  m->button("custom_controls_btn", 200, 440, 200, 50);
  m->button("btn_sound_master", 40, 40, 300, 40,
            "setGameData('Option Menu', {sound_master_lvl: 40, units_kmh: true});");
  // The music level down to a quarter of full.
  m->button("btn_sound_music", 40, 120, 400, 80, "setGameData('Option Menu', {sound_music_lvl: 25});");
  m->text("", "txt_title", "title_text", "MENU_TEXTS:OPTIONS");
  return m;
}

Movie firstLanguage() {
  Movie m(new MenuMovieWriter(480, 320, 30));
  m->controller("_root", {0});
  static const char* const kLanguages[] = {"english", "french",   "german",  "spanish", "italian",
                                           "japanese", "brazilian", "chinese", "korean"};
  int y = 10;
  for (const char* language : kLanguages) {
    m->button(std::string("btn_") + language, 180, y, 120, 28, std::string("setLanguage('") + language + "');");
    y += 32;
  }
  return m;
}

Movie infoMenu() {
  Movie m(new MenuMovieWriter(480, 320, 30));
  m->controller("_root", {0});
  buttonColumn(*m, {"menu_Info.btn_Help", "menu_Info.btn_Controls", "menu_Info.btn_About", "menu_Info.btn_Reset",
                    "menu_Info.btn_Twitter"},
               20, 20);
  m->button("menu_Info.btn_info_back", 20, 270, 100, 36, "closeInfoMenu();");
  m->clip("menu_About", 200, 20, 260, 200, 0x202040);
  m->clip("menu_About.mc_coreen_stuff", 10, 170, 60, 20, 0xC0C0C0);
  m->clip("menu_Reset", 200, 20, 260, 200, 0x402020);
  m->frameLabel("menu_Reset", 21, "done");
  m->frameScript("menu_Reset", 1, "stop();");
  m->frameScript("menu_Reset", 21, "stop();");
  m->clip("menu_Confirm", 200, 20, 260, 200, 0x204020);
  m->button("menu_Confirm.btn_yes", 20, 150, 100, 36, "resetProfile();");
  m->text("menu_About", "txt_credits", "credits_text", "Credits:TITLE");
  return m;
}

const char* const kFileNames[] = {nullptr,
                                  "splash_screen.swf",
                                  "main_menu.swf",
                                  "career_mode_menu.swf",
                                  "menu_multiplayer.swf",
                                  "quickrace.swf",
                                  "main_menu_2d_hud.swf",
                                  "car_selection.swf",
                                  "hud.swf",
                                  "loading.swf",
                                  "loading2_IPAD.swf",
                                  "igMenu.swf",
                                  "result_screen.swf",
                                  "End_Race_Multi.swf",
                                  "unlocks_screen.swf",
                                  "End_Race_Single.swf",
                                  "End_Race_Single.swf",
                                  "all_tunning_menu.swf",
                                  "tuning_shop.swf",
                                  "main_menu_option.swf",
                                  "First_Language.swf",
                                  "info_menu.swf"};

}  // namespace

const char* menuSampleFileName(int row) { return row >= 1 && row <= 21 ? kFileNames[row] : nullptr; }

std::unique_ptr<MenuMovieWriter> menuSample(int row) {
  switch (row) {
    case 1: return splashScreen();
    case 2: return mainMenu();
    case 3: return careerMenu();
    case 4: return multiplayerMenu();
    case 5: return quickRace();
    case 6: return mainMenu2dHud();
    case 7: return carSelection();
    case 8: return hud();
    case 9: return loading(480, 320);
    case 10: return loading(1024, 768);
    case 11: return igMenu();
    case 12: return resultScreen();
    case 13: return endRaceMulti();
    case 14: return unlocksScreen();
    case 15:
    case 16: return endRaceSingle();
    case 17: return allTuningMenu();
    case 18: return tuningShop();
    case 19: return optionsMenu();
    case 20: return firstLanguage();
    case 21: return infoMenu();
    default: return nullptr;
  }
}

bool writeMenuSamples(const std::string& folder) {
  for (int row = 1; row <= 21; ++row) {
    if (row == 16) continue;  // the file of row 15
    std::unique_ptr<MenuMovieWriter> movie = menuSample(row);
    const std::vector<unsigned char> bytes = movie->write(true);
    if (bytes.empty()) return false;
    writeWholeFile(folder + kFileNames[row], bytes);
  }
  return true;
}

}  // namespace kestrtest

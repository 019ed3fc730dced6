#include "MenuSamples.h"

#include "MenuAcademySamples.h"
#include "MenuCameraSamples.h"
#include "MenuCareerSamples.h"
#include "MenuInfoSamples.h"
#include "MenuLoginSamples.h"
#include "MenuMusicSamples.h"
#include "MenuQuickRaceSamples.h"
#include "MenuSponsorSamples.h"
#include "MenuStatsSamples.h"
#include "RaceMovieSamples.h"
#include "ReadFileBytes.h"
#include "TempDataFolder.h"

namespace kestrtest {

namespace {

using namespace menusample;

// Where each row of the statistics panel starts in what the game sends: "set_car_stats"
// (after the name) and "SelectKit"'s list of six statistics.
const int kCarStatsRows[4] = {1, 5, 9, 13};
const int kKitStatsRows[4] = {4 * kStatsPanelRows[0], 4 * kStatsPanelRows[1], 4 * kStatsPanelRows[2],
                              4 * kStatsPanelRows[3]};

Movie splashScreen() {
  Movie m(new MenuMovieWriter(480, 320, 30));
  m->controller("_root", {0});
  m->button("btn_start", 0, 0, 480, 320, "Splash_Sreen_Release();");
  m->clip("mc_coreen_stuff", 20, 280, 60, 20, 0xC0C0C0);
  m->text("", "txt_press", "press_start_text", "MENU_TEXTS:PRESS_START", 140, 240, 260, 32);
  // A 1.5 s intro; its last frame lets the game go on once, without input.
  m->frameScript("", 45, "Splash_Sreen_Release(); stop();");
  return m;
}

// The main menu's buttons on the garage monitor.
const uint32_t kMonitorButton = 0x103080;

Movie mainMenu() {
  Movie m(new MenuMovieWriter(256, 256, 30));
  m->controller("main_menu_movie_controller", {0, 1, 2, 3});
  // The column wide across the monitor, its labels large enough to read there; the buttons'
  // middles stay where the scripts' taps land.
  labelledColumn(*m, {"btnCareer", "btnQuickRace", "btnGarage", "btnMultiplayer", "btnOptions", "btnMoreGames"},
                 {"MENU_TEXTS:CAREER", "MENU_TEXTS:QUICK_RACE", "MENU_TEXTS:GARAGE", "MENU_TEXTS:MULTIPLAYER",
                  "MENU_TEXTS:OPTIONS", "MENU_TEXTS:MORE_GAMES"},
                 48, 20, 160, 24, true);
  // The monitor shows the movie lit and filtered, its labels at the height the buttons
  // allow: a dark blue under them, so their white reads as strongly as a player expects.
  for (const char* button : {"btnCareer", "btnQuickRace", "btnGarage", "btnMultiplayer", "btnOptions", "btnMoreGames"})
    m->recolour(button, kMonitorButton);
  // The completion under the column.
  m->text("", "txt_completion", "career_completion", "", 68, 196, 120, 24);
  m->function("apply_CarrerBtn_String", {"t"}, "_root.career_completion = t;");
  m->function("onResetFocus", {});
  return m;
}

Movie careerMenu() {
  Movie m(new MenuMovieWriter(1024, 512, 30));
  m->controller("table_stack_movieClipController", {0});
  // The cups' tiles carry the game's cup names; the page shown selects its cup and shows its
  // events.
  std::string cupNames = "_root.cup_names = getArrCupName(); _root.cup_locked = getArrLockedCup();";
  for (int cup = 0; cup < 3; ++cup) {
    const std::string at = "_root.cup_list.btn_cup_" + std::to_string(cup) + ".";
    const std::string name = "_root.cup_names[" + std::to_string(cup) + "]";
    cupNames += " " + at + "label_text = " + name + "; " + at + "_visible = !(undefined == " + name + ");";
  }
  m->function("initFlippers", {}, cupNames + " " + careerCupMarksScript(3));
  m->function("set_cup_list_page", {"p"},
              "_root.cup_page = p; setGameData('career_menu', {selectedCup: p}); "
              "_root.cup_events = getArrSelectedCupEvents(); _root.show_events();");
  for (int cup = 0; cup < 3; ++cup) {
    const std::string path = "cup_list.btn_cup_" + std::to_string(cup);
    m->button(path, 40 + 160 * cup, 60, 140, 80,
              "setGameData('career_menu', {selectedCup: " + std::to_string(cup) +
                  "}); _root.cup_events = getArrSelectedCupEvents(); _root.show_events();");
    m->text(path, "txt_label", "label_text", "", 6, 4, 128, 24);
  }
  // Each event's tile: its race type from the game, then a star for each star earned and a
  // green mark once the event is won (a race lost or not yet run earns no star), and under
  // them the stars in words ("2 stars").
  std::string showEvents = "var e = _root.cup_events;";
  for (int event = 0; event < 4; ++event) {
    const std::string path = "event_list.btn_event_" + std::to_string(event);
    const std::string at = "_root." + path + ".";
    const std::string stars = "e[" + std::to_string(7 * event + 5) + "]";
    m->button(path, 40 + 160 * event, 200, 152, 80,
              "setGameData('career_menu', {selectedEvent: " + std::to_string(event) + "}); career_SelectCar();");
    m->text(path, "txt_label", "label_text", "", 4, 4, 144, 24);
    m->textBox(path + ".txt_label", 4, 4, 144, 24, 17);
    m->text(path, "txt_stars", "stars_text", "", 4, 54, 144, 24);
    const std::string type = "e[" + std::to_string(7 * event + 2) + "]";
    // A cup of fewer events leaves the tiles after its last one out.
    showEvents += " " + at + "label_text = " + type + "; " + at + "_visible = !(undefined == " + type + ");";
    for (int star = 0; star < 5; ++star) {
      const std::string name = path + ".star_" + std::to_string(star);
      m->clip(name, 6 + 20 * star, 34, 16, 16, 0xF0C020);
      m->frameScript(name, 1, "this._visible = false;");
      showEvents += " " + at + "star_" + std::to_string(star) + "._visible = " + stars + " > " + std::to_string(star) + ";";
    }
    m->clip(path + ".mark_done", 124, 31, 22, 22, 0x20C040);
    m->frameScript(path + ".mark_done", 1, "this._visible = false;");
    showEvents += " " + at + "mark_done._visible = " + stars + " > 0; var word = getString('General:END_STARS'); if (" +
                  stars + " == 1) word = getString('General:END_STAR'); " + at + "stars_text = ''; if (" + stars +
                  " > 0) " + at + "stars_text = " + stars + " + ' ' + word;";
  }
  // The movie's own helper, not one the game calls.
  m->frameScript("", 1, "function show_events() { " + showEvents + " " + careerTrackPanelScript() + " }");
  // Back is the heads-up movie's, drawn over the garage beside this screen.
  m->button("btn_start_race", 800, 420, 180, 50, "career_StartRace();");
  label(*m, "btn_start_race", "MENU_TEXTS:START_RACE");
  m->text("", "txt_title", "title_text", "CUP_NAME:CUP_TITLE", 40, 4, 600, 48);
  careerCupMarks(*m, 3);
  careerTrackPanel(*m);
  careerCarStrip(*m);
  return m;
}

Movie multiplayerMenu() {
  Movie m(new MenuMovieWriter(1024, 512, 30));
  // One sub-page at a time (pageStack): the game opens the login page and the local
  // network's, the sign-in the online page, the room list and the lobby come with the
  // rooms found and a room entered; each page's back goes to the page before it. Every page
  // lays its buttons and texts on one grid (multiplayerRow, kMultiplayerColumn), above the
  // error notice's band, large enough to read on the desk screen; the labels are sized to
  // their English texts, as on the monitor.
  pageStack(*m);
  const int* const col = kMultiplayerColumn;
  const int wide = kMultiplayerWide, narrow = kMultiplayerNarrow, high = kMultiplayerHigh;
  // The choice page's label bar, above its column.
  m->clip("menu_3.mc_label", col[0], 40, wide, 12, 0x808080);
  // The error notice, over the band below the pages' columns: hidden until the game shows
  // an error, when it plays in with the error's text and stops on its frame 10 counted from
  // 0 (the eleventh); a tap, or the back key, which invokes its onRelease on that frame,
  // closes it and goes back to the page the error named.
  m->clip("error_screen", 100, 330, 824, 160, 0x801010);
  m->text("error_screen", "txt_error", "error_text", "", 16, 16, 792, 56);
  m->frameScript("error_screen", 1,
                 "stop(); this.onRelease = function () { this._visible = false; this.gotoAndStop(1); "
                 "_root.backTo(_root.error_back); };");
  m->frameScript("error_screen", 11, "stop();");
  // A device without Bluetooth is not offered it (an undefined answer, before the game's
  // natives are there, keeps the button).
  m->frameScript("", 1,
                 "error_screen._visible = false; "
                 "if (doesDeviceSupportsBluetooth() == false) menu_3.btn_bluetooth._visible = false;");
  // The choice page: online play, the local network (by Wi-Fi, or Bluetooth), and back to
  // the main menu.
  labelledColumn(*m, {"menu_3.btn_option_online", "menu_3.btn_option_local", "menu_3.btn_wifi", "menu_3.btn_bluetooth",
                      "menu_3.btn_back"},
                 {"Multiplayer:ONLINE", "Multiplayer:LOCAL", "Multiplayer:WIFI", "Multiplayer:BLUETOOTH",
                  "MENU_TEXTS:BACK"},
                 col[0], multiplayerRow(0), wide, high, true);
  // The local network's page: hosting a room, the room search, and back to the choice
  // (the game starts the connection over).
  labelledColumn(*m, {"menu_2.btn_host_game", "menu_2.btn_join_game", "menu_2.btn_back_main"},
                 {"Multiplayer:HOST_GAME", "Multiplayer:JOIN_GAME", "MENU_TEXTS:BACK"}, col[0], multiplayerRow(0), wide,
                 high, true, {"_root.open_page('menu_host');", "_root.showRooms(true);", "_root.close_page();"});
  // Hosting: create opens a public room without AI cars on the sample track (track index
  // 0), from the local network's page (its first row) or the online one (its second).
  const std::string createRoom = "setGameData('Multiplayer', {multi_trackID: 0, multi_private: false, multi_addAI: false});";
  for (const char* page : {"menu_host", "Multi_menu"}) {
    const std::string button = std::string(page) + ".btn_create_sample_track";
    m->button(button, col[0], multiplayerRow(page == std::string("menu_host") ? 0 : 1), wide, high, createRoom);
    label(*m, button, "Multiplayer:CREATE_ROOM", true);
  }
  labelledColumn(*m, {"menu_host.btn_next_host", "menu_host.btn_back_host"}, {"Multiplayer:NEXT", "MENU_TEXTS:BACK"},
                 col[0], multiplayerRow(1), wide, high, true, {"", "_root.close_page();"});
  // The online page, once signed in: the room search, a room made, the friends list (its
  // first name shown beside its button; invite sends that friend a game invitation, join
  // joins that friend's room), the experience board's first page with countries (its first
  // name beside the button, its first rows right of it), the week's academy challenge on its
  // own page, and back to the login page.
  labelledColumn(*m, {"Multi_menu.btn_join_game"}, {"Multiplayer:JOIN_GAME"}, col[0], multiplayerRow(0), wide, high,
                 true, {"_root.showRooms(false);"});
  labelledColumn(*m, {"Multi_menu.btn_find_friend", "Multi_menu.btn_leaderboard", "Multi_menu.btn_Academy_Ranking",
                      "Multi_menu.btn_back_online"},
                 {"Multiplayer:FIND_FRIEND", "Multiplayer:LEADERBOARD", "Multiplayer:ACADEMY_RANKING",
                  "MENU_TEXTS:BACK"},
                 col[0], multiplayerRow(2), wide, high, true,
                 {"var f = queryFriendsList(); if (f.length > 0) _root.Multi_menu.friend_first = f[0][0];",
                  "queryLeaderboardData(2, false, 0);", "queryAcademyChallenge(); _root.open_page('menu_15');",
                  "_root.close_page();"});
  m->button("Multi_menu.btn_invite_friend", col[2], multiplayerRow(2), narrow, high,
            "Multi_Invite_Friend(_root.Multi_menu.friend_first);");
  label(*m, "Multi_menu.btn_invite_friend", "Multiplayer:INVITE", true);
  m->text("Multi_menu", "txt_friend_first", "friend_first", "", col[1], multiplayerRow(2), wide, kMultiplayerHigh);
  m->text("Multi_menu", "txt_board_first", "board_first", "", col[1], multiplayerRow(3), wide, kMultiplayerHigh);
  // The room list: the first room row joins its room as the join page's next button does;
  // quick play joins the fullest room. Back goes to the page the list was opened from: on
  // the local network the game starts its search over, online the sign-in is kept (the one
  // of the two that fits shows).
  m->clip("menu_17.room_list", col[1], multiplayerRow(1));
  m->button("menu_17.room_list.btn_room_0", 0, 0, wide, high,
            "setGameData('buttonClick', {buttonClick: 'btn_next_join'}); setGameData('Multiplayer', {multi_roomID: 0});");
  label(*m, "menu_17.room_list.btn_room_0", "Multiplayer:JOIN_ROOM", true);
  labelledColumn(*m, {"menu_17.btn_play_now"}, {"Multiplayer:PLAY_NOW"}, col[0], multiplayerRow(0), wide, high, true);
  labelledColumn(*m, {"menu_17.btn_next_join", "menu_17.btn_back_join", "menu_17.btn_back_search"},
                 {"Multiplayer:NEXT", "MENU_TEXTS:BACK", "MENU_TEXTS:BACK"}, col[0], multiplayerRow(2), wide, high, true,
                 {"", "_root.close_page();", "_root.close_page();"});
  // The login page: log in signs in with the page's texts; the test accounts' page fills
  // them with one of the data folder's test accounts. Its first column holds log in, the
  // test accounts and back, the second the fields, keep me and the account's buttons: the
  // online page's rows between (its friends, board and challenge) stay free here, so that
  // taps meant for them while the login page still shows (a sign-in refused or not yet
  // answered) fall on no button.
  m->button("menu_10.btn_back_loggin", col[0], multiplayerRow(5), wide, high, "_root.close_page();");
  label(*m, "menu_10.btn_back_loggin", "MENU_TEXTS:BACK", true);
  labelledColumn(*m, {"menu_10.btn_createAccount", "menu_10.btn_retreivePassword"},
                 {"Multiplayer:CREATE_ACCOUNT", "Multiplayer:FORGOT_PASSWORD"}, col[1], multiplayerRow(3), wide, high,
                 true, {"", "Multi_SendVexnet_Password();"});
  m->button("menu_10.btn_comfirm_loggin", col[0], multiplayerRow(0), wide, high, "Multi_Comfirm_Name_Pass();");
  label(*m, "menu_10.btn_comfirm_loggin", "Multiplayer:LOG_IN", true);
  // The sign-in texts right of the fields' buttons, the title above the pages.
  m->text("menu_10", "UserName_txt", "username_text", "", col[2], multiplayerRow(0), 420, kMultiplayerHigh);
  m->text("menu_10", "Password_txt", "password_text", "", col[2], multiplayerRow(1), 420, kMultiplayerHigh);
  m->text("", "txt_title", "title_text", "Multiplayer:TITLE", 300, 8, 400, 40);
  traced(*m, "showErrorMessage", {"t", "back"},
         "_root.error_screen.error_text = t; _root.error_back = back; _root.error_screen._visible = true; "
         "_root.error_screen.gotoAndPlay(2);");
  m->function("update_Username_txt", {"t"}, "_root.menu_10.username_text = t;");
  m->function("update_Password_txt", {"t"}, "_root.menu_10.password_text = t;");
  loginKeyboard(*m);
  // A board row: index, position, name, the player's own row, then the row's values (a
  // time; a rank and the experience; two counts and their share). The name of position 1
  // is shown beside the board's button, and the page's first rows right of it, each as
  // "position. name  value" with the board's last value given (an empty row clears its line).
  m->function("addLeaderboardEntry", params("e", 7),
              "if (e1 == 1) _root.Multi_menu.board_first = e2; var v = e4; if (!(undefined == e5)) v = e5; "
              "var line = ''; if (!(e1 == '')) line = e1 + '. ' + e2 + '  ' + v; "
              "if (e0 < 5) _root.Multi_menu['board_row_' + e0] = line;");
  for (int row = 0; row < 5; ++row)
    m->text("Multi_menu", "txt_board_row_" + std::to_string(row), "board_row_" + std::to_string(row), "", col[2],
            multiplayerRow(3) + 4 + 30 * row, 420, 28);
  // The week's challenge: best time, the player's time and position, track, car; the two
  // times are shown on the challenge's page under its week's rows, and its back goes to the
  // online page.
  traced(*m, "updateAcademyChallenge", params("a", 5), "_root.menu_15.academy_times = a0 + ' / ' + a1;");
  m->text("menu_15", "txt_academy_times", "academy_times", "", col[1], multiplayerRow(3), 700, kMultiplayerHigh);
  academyPage(*m);
  m->button("menu_15.btn_back_academy", col[0], multiplayerRow(4), wide, high, "_root.close_page();");
  label(*m, "menu_15.btn_back_academy", "MENU_TEXTS:BACK", true);
  m->function("login_set_remember_me", {"b"});
  m->function("hide_start_Btn", {"b"});
  // "refreshOnlineRooms" is the game's native: the movie's rooms come in with the room
  // selection below.
  // Network play: the lobby's slots, entering the lobby, the room list shown again (it
  // asks for the rows; leaving a room goes from the lobby to the list), quick play's
  // answer; the lobby's car selection, ready and start, its back (the game leaves the room
  // and shows the room list) and kick.
  traced(*m, "Multiplayer_changeSlot", params("a", 11), lobbySlotBody());
  lobbySlots(*m);
  lobbyControls(*m);
  traced(*m, "gotoLobby", {}, "_root.open_page('menu_9');");
  traced(*m, "multi_initRoomSelection", {"b"},
         "_root.rooms = Multi_getArrRoomList(); " + roomKindBody() +
             " if (_root.page_stack[_root.page_stack.length - 1] == 'menu_9') _root.page_stack.pop(); "
             "_root.showRooms(b);");
  traced(*m, "play_now_success", {"b"});
  // The lobby's first column: the car, ready, the host's start, back and kick; its ready
  // and start button in the middle of the second, where the same tap that starts the race
  // falls in the race on the heads-up skip button and in the pause menu on its music
  // switch (the host scripts tap it over and over while they wait for a guest).
  m->button("menu_9.btn_CarSelect", col[0], multiplayerRow(0), wide, high);
  label(*m, "menu_9.btn_CarSelect", "Multiplayer:SELECT_CAR", true);
  m->button("menu_9.btn_readyStart", col[1], multiplayerRow(2), wide, high);
  label(*m, "menu_9.btn_readyStart", "Multiplayer:READY", true);
  labelledColumn(*m, {"menu_9.btn_back_lobby", "menu_9.btn_kick"}, {"MENU_TEXTS:BACK", "Multiplayer:KICK"}, col[0],
                 multiplayerRow(3), wide, high, true);
  const std::string readyStart = "setGameData('buttonClick', {buttonClick: 'btn_readyStart'});";
  m->button("menu_9.btn_ready", col[0], multiplayerRow(1), wide, high, "Multi_Toggle_Ready_Status();");
  label(*m, "menu_9.btn_ready", "Multiplayer:READY", true);
  m->button("menu_9.btn_start", col[0], multiplayerRow(2), wide, high, readyStart);
  label(*m, "menu_9.btn_start", "Multiplayer:START", true);
  return m;
}

Movie quickRace() {
  Movie m(new MenuMovieWriter(1024, 512, 30));
  m->controller("table_stack_movieClipController", {0}, "_root.show_desk();");
  quickRaceDesk(*m);
  labelledColumn(*m, {"btn_normal_race", "btn_last_man_standing", "btn_time_attack", "btn_duel", "btn_under_pressure",
                      "btn_beat_them_all", "btn_collector", "btn_drift_challenge"},
                 {"MENU_TEXTS:NORMAL_RACE", "General:RACE_TYPE_1", "MENU_TEXTS:TIME_ATTACK", "General:RACE_TYPE_3",
                  "General:RACE_TYPE_4", "General:RACE_TYPE_5", "General:RACE_TYPE_8", "General:RACE_TYPE_9"},
                 400, 40, 220, 48);
  m->function("quickrace_menu_back", {}, "back_from_quickrace_menu();");
  return m;
}

Movie mainMenu2dHud() {
  Movie m(new MenuMovieWriter(480, 320, 30));
  // The pages' button groups, by the state each page gives the movie: the main menu's corner
  // buttons (3); RACE with the car shown (2, 3); the car's other buttons on the turntable
  // pages (2), its arrows, name and price also in the garage's close-up (8); the walk's
  // joystick (1); back wherever a page goes back through this movie (0, 1, 2, 8): the pages
  // of those states carry no back of their own, so each shows one. The camera's moves (99)
  // show none of them.
  struct Group {
    std::vector<std::string> paths;
    std::vector<int> states;
  };
  const Group groups[] = {
      {{"btn_exit", "btn_i", "btn_VEXNA"}, {3}},
      {{"btn_race"}, {2, 3}},
      {{"btn_color", "btn_tunning", "btn_free_view"}, {2}},
      {{"car_info"}, {2, 8}},
      {{"stats_panel"}, {2}},
      {{"btn_previous_vehicle", "btn_next_vehicle"}, {2, 8}},
      {{"btn_joystick_ahead", "btn_joystick_stand"}, {1}},
      {{"btn_back"}, {0, 1, 2, 8}},
      {{"cash_info"}, {2, 3}},
  };
  std::string show;
  for (const Group& group : groups) {
    std::string when;
    for (int state : group.states) when += (when.empty() ? "(s == " : " | (s == ") + std::to_string(state) + ")";
    for (const std::string& path : group.paths) show += "_root." + path + "._visible = " + when + "; ";
  }
  // BUY CAR only with a car for sale on the car selection, BUY only in its purchase question.
  show += "_root.page_state = s; _root.show_buy(); _root.car_info.txt_car_price._visible = !(s == 0);";
  // A car the game names on a page of state 0 (the career page's car strip) shows its name
  // there too, until the next page; not its price, where the career screen shows its cups.
  m->controller("main_menu_2d_movie_controller", {0, 1, 2, 3, 8}, "_root.hud_state = s; " + show);
  m->function("main_menu_2d_movie_controller.refresh_flash_data", {});
  // Exit at the top left, under the launcher's statistics line and the page tag.
  m->button("btn_exit", 4, 18, 48, 30);
  label(*m, "btn_exit", "MENU_TEXTS:EXIT");
  m->button("btn_i", 436, 4, 40, 30);
  label(*m, "btn_i", "MENU_TEXTS:INFO");
  m->button("btn_VEXNA", 200, 4, 80, 30);
  label(*m, "btn_VEXNA", "MENU_TEXTS:ONLINE");
  labelledColumn(*m, {"btn_race", "btn_color", "btn_tunning", "btn_free_view", "btn_to_buy", "btn_buy", "btn_back"},
                 {"MENU_TEXTS:RACE", "UPGRADES:PAINT", "UPGRADES:TUNING", "MENU_TEXTS:FREE_VIEW", "MENU_TEXTS:BUY_CAR",
                  "MENU_TEXTS:BUY", "MENU_TEXTS:BACK"},
                 4, 60, 90, 30, false, {"", "", "", "", "_root.open_buy();", "_root.close_buy();"});
  // The purchase question beside BUY: the game's text with the car's price. Opening and
  // closing it both tell the game (GetBuyConfirmation), which then lets the back key close it.
  m->clip("buy_popup", 100, 226, 276, 38, 0x203050);
  m->text("buy_popup", "txt_question", "question_text", "", 6, 6, 264, 26);
  // The movie's own helpers, not ones the game calls.
  m->frameScript("", 1,
                 "_root.buy_open = false; _root.car_for_sale = false; buy_popup._visible = false; "
                 "function show_buy() { var car = _root.page_state == 2; "
                 "_root.btn_to_buy._visible = car & _root.car_for_sale & !_root.buy_open; "
                 "_root.btn_buy._visible = car & _root.buy_open; _root.buy_popup._visible = car & _root.buy_open; } "
                 "function open_buy() { if (!_root.buy_open) { "
                 "_root.buy_popup.question_text = GetBuyConfirmation(); _root.buy_open = true; } _root.show_buy(); } "
                 "function close_buy() { if (_root.buy_open) { GetBuyConfirmation(); _root.buy_open = false; } "
                 "_root.show_buy(); }");
  m->button("btn_previous_vehicle", 120, 140, 40, 40);
  label(*m, "btn_previous_vehicle", "MENU_TEXTS:PREV");
  m->button("btn_next_vehicle", 320, 140, 40, 40);
  label(*m, "btn_next_vehicle", "MENU_TEXTS:NEXT");
  // The garage walk's joystick, in two buttons: walk ahead, and stand.
  m->button("btn_joystick_ahead", 380, 220, 44, 40, "setGameData('joystic', {joysticX: 0, joysticY: -1});");
  label(*m, "btn_joystick_ahead", "MENU_TEXTS:WALK");
  m->button("btn_joystick_stand", 428, 220, 44, 40, "setGameData('joystic', {joysticX: 0, joysticY: 0});");
  label(*m, "btn_joystick_stand", "MENU_TEXTS:STOP");
  // The car's loading spinner, hidden until the game shows it while it loads a car.
  m->spinner("loading_sym", 240, 160, 40, 12);
  m->frameScript("", 1, "loading_sym._visible = false;");
  // The car's name under the corner buttons' row, right of the column, and its price below
  // it; the cash at the bottom right.
  m->clip("car_info", 100, 36);
  m->text("car_info", "txt_car_name", "car_name_text", "", 0, 0, 280, 30);
  m->text("car_info", "txt_car_price", "car_price_text", "", 60, 60, 180, 24);
  m->clip("cash_info", 300, 290);
  m->text("cash_info", "txt_cash", "cash_text", "", 0, 0, 176, 26);
  // A car's description: its name (shown on a page of state 0 too), and whether it is for
  // sale (not owned, state 3, and no network game); a new description closes the purchase
  // question.
  m->function("set_car_stats", params("v", 23),
              "_root.car_info.car_name_text = v0; "
              "_root.car_info.car_price_text = getString('MENU_TEXTS:PRICE') + ' ' + v17; "
              "if (_root.hud_state == 0) { _root.car_info._visible = true; _root.car_info.txt_car_price._visible = false; } "
              "_root.car_for_sale = !(v19 == 3) & !v22; _root.close_buy(); "
              "_root.car_stats = [" + [] {
    std::string list;
    for (int i = 0; i < 23; ++i) list += (i ? ", v" : "v") + std::to_string(i);
    return list;
  }() + "]; " + statsPanelScript("stats_panel", "_root.car_stats", kCarStatsRows));
  // The car's statistics at the right, beside its name, right of the next car's button.
  statsPanel(*m, "stats_panel", 382, 36, 96, 182, 88, false);
  m->function("setCareerStuff", {"cash", "stars", "completion"},
              "_root.cash_info.cash_text = getString('MENU_TEXTS:CASH') + ' ' + cash;");
  m->function("show_loading_sym", {"b"}, "_root.loading_sym._visible = b;");
  m->function("onBack", {}, "_root.close_buy();");
  padFunctions(*m);
  return m;
}

Movie carSelection() {
  Movie m(new MenuMovieWriter(480, 320, 30));
  m->controller("table_stack_movieClipController", {0, 1});
  m->clip("menu_9.RenderCar", 140, 80, 200, 140, 0x202020);
  m->clip("menu_15.RenderCar", 140, 80, 200, 140, 0x202020);
  // The title under the car, clear of the page tag, the launcher's statistics line and the
  // car's name and statistics, which the heads-up movie shows over this one.
  m->text("menu_9", "txt_title", "title_text", "MENU_TEXTS:SELECT_CAR", 100, 256, 190, 28);
  return m;
}

Movie allTuningMenu() {
  Movie m(new MenuMovieWriter(480, 320, 30));
  m->controller("_root", {0});
  m->clip("color_menu", 0, 0);
  // Back is the heads-up movie's, under this column.
  labelledColumn(*m, {"color_menu.btn_custom_color", "color_menu.btn_custom_color_prim",
                      "color_menu.btn_custom_color_sec", "color_menu.btn_color_window"},
                 {"UPGRADES:CUSTOM_COLOR", "UPGRADES:PRIMARY", "UPGRADES:SECONDARY", "UPGRADES:WINDOWS"}, 10, 40);
  m->function("pushMenu", {"menu"});
  m->function("popMenu", {});
  m->function("customBTNs_setHighlight", {"n"});
  m->function("setSliders_customColor", {"h", "s", "v"});
  // The car's preset colours, two columns right of the channels' column: a tap paints the
  // car in that preset; a car with fewer presets hides the buttons past its last one.
  std::string shown = "_root.preset_colors = colors;";
  for (int preset = 0; preset < 6; ++preset) {
    const std::string n = std::to_string(preset), path = "color_menu.btn_paint_" + n;
    m->button(path, 160 + 110 * (preset % 2), 40 + 32 * (preset / 2), 100, 28,
              "setGameData('select_paint', {color_index: " + n + "});");
    label(*m, path, "UPGRADES:PRESET_" + std::to_string(preset + 1));
    shown += " _root." + path + "._visible = " + n + " < colors.length;";
  }
  m->function("initPresetColors", {"colors", "custom"}, shown);
  m->function("initDecal", {"selected", "decals"}, "_root.decal_list = decals;");
  // The title above the column, under the launcher's statistics line.
  m->text("color_menu", "txt_title", "title_text", "UPGRADES:PAINT", 10, 18, 140, 22);
  return m;
}

Movie tuningShop() {
  Movie m(new MenuMovieWriter(480, 320, 30));
  m->controller("_root", {0});
  // A page of four kits, one row each: the kit's name on its button (a tap selects it), the
  // price of its next level and the levels fitted; a marker left of the selected row. The
  // buttons keep clear of the heads-up movie's back button at the bottom left.
  m->clip("kit_list", 0, 0);
  m->clip("kit_list.mark_selected", 102, 40, 6, 32, 0xF0C020);
  std::string show =
      "var l = []; InitTuning(_root.kit_page, l); _root.kits = l; _root.kit_levels = [];"
      " var o = {}; GetCareerInfos(o); _root.cash_text = o.CareerCash;"
      " _root.kit_list.mark_selected._y = 40 + 36 * _root.kit_slot;";
  for (int slot = 0; slot < 4; ++slot) {
    const std::string n = std::to_string(slot), path = "kit_list.btn_kit_" + n;
    m->button(path, 110, 40 + 36 * slot, 150, 32, "_root.kit_slot = " + n + "; _root.show_kits();");
    m->text(path, "txt_label", "label_text", "", 4, 4, 142, 24);
    m->text("kit_list", "txt_price_" + n, "price_" + n, "", 270, 44 + 36 * slot, 110, 24);
    m->text("kit_list", "txt_level_" + n, "level_" + n, "", 384, 44 + 36 * slot, 40, 24);
    // The next level is the first one not fitted (state 5); a kit with all three fitted
    // shows the top level's price, which is then nothing.
    show += " var k = l[" + n + "]; _root." + path + "._visible = !(undefined == k);"
            " _root.kit_list.price_" + n + " = ''; _root.kit_list.level_" + n + " = '';"
            " if (!(undefined == k)) { var f = 0;"
            " if (k.state[0] == 5) { f = 1; } if (k.state[1] == 5) { f = 2; } if (k.state[2] == 5) { f = 3; }"
            " var next = f; if (2 < next) { next = 2; } _root.kit_levels[" + n + "] = next;"
            " _root." + path + ".label_text = k.label;"
            " _root.kit_list.price_" + n + " = SelectKit(_root.kit_page, " + n + ", next, []);"
            " _root.kit_list.level_" + n + " = f + '/3'; }";
  }
  // The car's statistics with the selected kit's next level previewed.
  show += " var sl = []; SelectKit(_root.kit_page, _root.kit_slot, _root.kit_levels[_root.kit_slot], sl);"
          " _root.kit_stats = sl; " + statsPanelScript("stats_panel", "_root.kit_stats", kKitStatsRows);
  statsPanel(*m, "stats_panel", 106, 186, 270, 126, 160, true);
  // The movie's own helpers, not ones the game calls.
  m->frameScript("", 1,
                 "_root.kit_page = 0; _root.kit_slot = 0; function show_kits() { " + show +
                     " } function buy_kit() { _root.show_kits(); var k = _root.kits[_root.kit_slot]; if (!(undefined == k)) {"
                     " var next = _root.kit_levels[_root.kit_slot];"
                     " if (!(k.state[next] == 0)) { if (!(k.state[next] == 5)) { BuyKit(_root.kit_page, _root.kit_slot, next); } } }"
                     " _root.show_kits(); }");
  // Buying fits the selected kit's next level when it is unlocked; the pages run 0, 1, 2
  // and round again.
  m->button("btn_buy_kit", 384, 200, 90, 32, "_root.buy_kit();");
  label(*m, "btn_buy_kit", "MENU_TEXTS:BUY");
  m->button("btn_next_kits", 384, 236, 90, 32,
            "_root.kit_page = _root.kit_page + 1; if (2 < _root.kit_page) { _root.kit_page = 0; }"
            " _root.kit_slot = 0; _root.show_kits();");
  label(*m, "btn_next_kits", "MENU_TEXTS:NEXT");
  m->function("init_tunning_shop", {},
              sponsorPageCloseScript() + " _root.kit_page = 0; _root.kit_slot = 0; _root.show_kits();");
  // The title above the kit list, under the launcher's statistics line.
  m->text("", "txt_title", "title_text", "UPGRADES:TUNING", 10, 18, 200, 22);
  m->text("", "txt_cash", "cash_text", "", 250, 6, 220, 28);
  sponsorPage(*m);
  return m;
}

Movie optionsMenu() {
  Movie m(new MenuMovieWriter(1024, 512, 30));
  m->controller("_root", {0});
  // Each row is a button that steps its setting, its label on it and the setting's value
  // right of it. The values are read back from the game after every change, so the page
  // shows what the game took.
  m->function("init_options", {}, "_root.show_options();");
  m->function("option_menu_back", {}, "back_from_option_menu();");
  // Back is the heads-up movie's.
  m->button("btn_sound_master", 40, 40, 300, 40,
            "setGameData('Option Menu', {sound_master_lvl: 40, units_kmh: true}); _root.show_options();");
  label(*m, "btn_sound_master", "MENU_TEXTS:MASTER_VOLUME");
  // A volume button steps full, a quarter, off and full again.
  const std::string nextLevel = "var n = 100; if (v > 50) { n = 25; } else { if (v > 0) { n = 0; } }";
  m->button("btn_sound_music", 40, 120, 400, 80,
            "var o = {}; getGameData('Option Menu', o); var v = o.sound_music_lvl; " + nextLevel +
                " setGameData('Option Menu', {sound_music_lvl: n}); _root.show_options();");
  label(*m, "btn_sound_music", "MENU_TEXTS:MUSIC_VOLUME");
  // The sound volume is every sound but the music: effects, engines and the co-driver.
  m->button("btn_sound_sfx", 40, 220, 300, 50,
            "var o = {}; getGameData('Option Menu', o); var v = o.sound_sfx_lvl; " + nextLevel +
                " setGameData('Option Menu', {sound_sfx_lvl: n, sound_engine_lvl: n, sound_co_driver_lvl: n}); "
                "_root.show_options();");
  label(*m, "btn_sound_sfx", "MENU_TEXTS:SOUND_VOLUME");
  // The language steps through the game's nine; the game empties every text field when it
  // changes, so the page writes its texts again.
  m->button("btn_language", 40, 295, 300, 50,
            "var l = _root.languages; var i = 0; var now = getLanguage(); "
            "while (i < 9 & !(l[i] == now)) { i = i + 1; } "
            "setLanguage(l[(i + 1) % 9]); _root.show_options();");
  label(*m, "btn_language", "MENU_TEXTS:LANGUAGE");
  // The control type steps through the four: tilt, tilt with a pedal, wheel, buttons.
  m->button("btn_control_type", 40, 370, 300, 50,
            "var o = {}; getGameData('Option Menu', o); "
            "setGameData('Option Menu', {control_type: (o.control_type + 1) % 4}); _root.show_options();");
  label(*m, "btn_control_type", "MENU_TEXTS:CONTROLS");
  m->text("", "txt_master_value", "master_value", "", 360, 44, 140, 32);
  m->text("", "txt_music_value", "music_value", "", 460, 140, 140, 40);
  m->text("", "txt_sfx_value", "sfx_value", "", 360, 229, 140, 32);
  m->text("", "txt_language_value", "language_value", "", 360, 304, 300, 32);
  m->text("", "txt_control_value", "control_value", "", 360, 379, 400, 32);
  m->text("", "txt_title", "title_text", "MENU_TEXTS:OPTIONS", 500, 40, 400, 48);
  optionsMusicPlayer(*m);
  optionsCameraRow(*m);
  // The labels again, in the language now set.
  std::string labels;
  for (const char* row : {"btn_sound_master", "btn_sound_music", "btn_sound_sfx", "btn_language",
                          "btn_control_type"}) {
    labels += std::string(" _root.") + row + ".label_text = getString(_root.label_keys." + row + ");";
  }
  m->frameScript("", 1,
                 "_root.languages = ['english', 'french', 'german', 'spanish', 'italian', 'japanese', 'brazilian', "
                 "'chinese', 'korean']; "
                 "_root.language_keys = ['MENU_TEXTS:ENGLISH', 'MENU_TEXTS:FRENCH', 'MENU_TEXTS:GERMAN', "
                 "'MENU_TEXTS:SPANISH', 'MENU_TEXTS:ITALIAN', 'MENU_TEXTS:JAPANESE', 'MENU_TEXTS:BRAZILIAN', "
                 "'MENU_TEXTS:CHINESE', 'MENU_TEXTS:KOREAN']; "
                 "_root.control_keys = ['MENU_TEXTS:CONTROL_TILT', 'MENU_TEXTS:CONTROL_TILT_PEDAL', "
                 "'MENU_TEXTS:CONTROL_WHEEL', 'MENU_TEXTS:CONTROL_BUTTONS']; "
                 "_root.label_keys = {btn_sound_master: 'MENU_TEXTS:MASTER_VOLUME', "
                 "btn_sound_music: 'MENU_TEXTS:MUSIC_VOLUME', btn_sound_sfx: 'MENU_TEXTS:SOUND_VOLUME', "
                 "btn_language: 'MENU_TEXTS:LANGUAGE', btn_control_type: 'MENU_TEXTS:CONTROLS'}; "
                 "function show_options() { var o = {}; getGameData('Option Menu', o); _root.options = o; "
                 "_root.master_value = o.sound_master_lvl; _root.music_value = o.sound_music_lvl; "
                 "_root.sfx_value = o.sound_sfx_lvl; "
                 "var l = _root.languages; var i = 0; var now = getLanguage(); "
                 "while (i < 9 & !(l[i] == now)) { i = i + 1; } "
                 "_root.language_value = now; if (i < 9) { _root.language_value = getString(_root.language_keys[i]); } "
                 "_root.control_value = getString(_root.control_keys[o.control_type]); _root.camera_show(o); "
                 "_root.title_text = getString('MENU_TEXTS:OPTIONS');" +
                     labels + " }");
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
    std::string key = "MENU_TEXTS:";
    for (const char* c = language; *c; ++c) key += static_cast<char>(*c - 'a' + 'A');
    label(*m, std::string("btn_") + language, key);
    y += 32;
  }
  return m;
}

Movie infoMenu() {
  Movie m(new MenuMovieWriter(480, 320, 30));
  m->controller("_root", {0});
  // The list, and beside it the credits, the profile reset and the exit question, which
  // share one place: pushMenu shows a page in place of the one shown before, popMenu goes
  // back to it; the list stays, and its BACK leaves for the main menu.
  labelledColumn(*m, {"menu_Info.btn_Help", "menu_Info.btn_Controls", "menu_Info.btn_About", "menu_Info.btn_Reset",
                      "menu_Info.btn_Twitter"},
                 {"MENU_TEXTS:HELP", "MENU_TEXTS:CONTROLS", "MENU_TEXTS:ABOUT", "MENU_TEXTS:RESET", "MENU_TEXTS:FOLLOW"},
                 20, 20, 120, 24, false,
                 {"_root.pushMenu('menu_Help');", "_root.pushMenu('menu_Controls');", "_root.pushMenu('menu_About'); _root.show_credits();",
                  "_root.pushMenu('menu_Reset');"});
  m->button("menu_Info.btn_info_back", 20, 270, 100, 36, "closeInfoMenu();");
  label(*m, "menu_Info.btn_info_back", "MENU_TEXTS:BACK");
  m->function("pushMenu", {"p"},
              "var s = _root.menu_stack; if (!s) { s = []; _root.menu_stack = s; } "
              "if (s.length > 0) _root[s[s.length - 1]]._visible = false; s.push(p); _root[p]._visible = true;");
  m->function("popMenu", {},
              "var s = _root.menu_stack; if (!s) return; if (s.length > 0) _root[s.pop()]._visible = false; "
              "if (s.length > 0) _root[s[s.length - 1]]._visible = true;");
  m->clip("menu_About", 200, 20, 260, 200, 0x202040);
  m->clip("menu_About.mc_coreen_stuff", 10, 170, 60, 20, 0xC0C0C0);
  m->clip("menu_Reset", 200, 20, 260, 200, 0x402020);
  infoResetQuestion(*m);
  // The game takes the back key on this page only once it stands on "done", its frame 21
  // counted from 0.
  m->frameLabel("menu_Reset", 22, "done");
  m->frameScript("menu_Reset", 1, "stop();");
  m->frameScript("menu_Reset", 22, "stop();");
  // The reset page's yes resets the profile and plays the page to "done".
  m->button("menu_Reset.btn_yes", 20, 204, 100, 36, "resetProfile(); _root.menu_Reset.play();");
  label(*m, "menu_Reset.btn_yes", "MENU_TEXTS:YES");
  // The exit question: yes leaves the game, no returns to the main menu.
  m->clip("menu_Confirm", 200, 20, 260, 200, 0x204020);
  m->button("menu_Confirm.btn_yes", 20, 150, 100, 36, "ExitApplication();");
  label(*m, "menu_Confirm.btn_yes", "MENU_TEXTS:YES");
  m->button("menu_Confirm.btn_no", 140, 150, 100, 36, "closeInfoMenu();");
  label(*m, "menu_Confirm.btn_no", "MENU_TEXTS:NO");
  m->text("menu_Confirm", "txt_question", "question_text", "MENU_TEXTS:EXIT", 10, 40, 240, 28);
  // The help page: how an event is won; the controls page: the control schemes by their
  // tutorials' names, each inside its page's box (the pages show one at a time).
  m->clip("menu_Help", 200, 20, 260, 200, 0x203040);
  m->text("menu_Help", "txt_help", "help_text", "Tutorials:TUTO_RACE_TEXT", 10, 70, 240, 14);
  m->clip("menu_Controls", 200, 20, 260, 200, 0x302040);
  const char* const kSchemes[] = {"Tutorials:TUTO_TILT_TITLE", "Tutorials:TUTO_WHEEL_TITLE",
                                  "Tutorials:TUTO_BUTTONS_TITLE"};
  for (int i = 0; i < 3; ++i)
    m->text("menu_Controls", "txt_scheme_" + std::to_string(i), "scheme_" + std::to_string(i), kSchemes[i], 10,
            20 + 40 * i, 240, 24);
  for (const char* page : {"menu_Help", "menu_Controls", "menu_About", "menu_Reset", "menu_Confirm"})
    m->frameScript(page, 1, "this._visible = false;");
  m->text("menu_About", "txt_credits", "credits_text", "Credits:TITLE", 10, 10, 240, 28);
  infoCredits(*m);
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

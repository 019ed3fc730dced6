#include "RaceMovieSamples.h"

#include "MenuCareerSamples.h"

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
  m.clip("hud.btn_brake.mc_icon", 20, 14, 20, 20, 0xC04040);
  m.text("hud.btn_brake", "txt_label", "label_text", "UPGRADES:UPGRADE_BRAKES", 4, 38, 52, 18);
  m.function("hud.btn_brake.halfScreenButtonGotEvent", {});
  m.button("hud.btn_nitro", 400, 170, 70, 70);
  m.clip("hud.btn_nitro.mc_icon", 25, 16, 20, 20, 0x4040C0);
  m.text("hud.btn_nitro", "txt_label", "label_text", "UPGRADES:UPGRADE_NITRO", 4, 44, 62, 20);
  m.function("hud.btn_nitro.halfScreenButtonGotEvent", {});
  m.button("hud.btn_pedal_brake", 130, 260, 50, 50);
  m.button("hud.btn_pedal_brake_right", 240, 260, 50, 50);
  m.button("hud.btn_nitro2", 400, 100, 60, 50);
  m.button("hud.btn_pedal", 410, 250, 65, 65);
  // The skip button in the middle, under the end screen's panel and over the in-game
  // messages, clear of both.
  m.clip("hud.mc_touchToSkip", 160, 120, 0, 0);
  m.button("hud.mc_touchToSkip.btn_skip", 0, 0, 160, 52);
  m.text("hud.mc_touchToSkip.txt_touchToSkip", "tf", "skip_text", "General:TOUCH_TO_SKIP");
  m.textBox("hud.mc_touchToSkip.txt_touchToSkip.tf", 8, 18, 144, 24);
  // The race hides every HUD handle at its reset, the prompt among them; the "show"
  // animation that the race plays each time the skip button comes up brings it back.
  m.frameScript("hud.mc_touchToSkip", 1, "stop();");
  m.frameLabel("hud.mc_touchToSkip", 2, "show");
  m.frameScript("hud.mc_touchToSkip", 2, "txt_touchToSkip.tf._visible = true;");
  m.frameScript("hud.mc_touchToSkip", 3, "stop();");
  // The panel: the title on a line of its own at the top, the text in lines under it, the
  // pad and the ten control fields in two rows at the bottom; all inside the panel, left
  // of the nitro buttons.
  m.clip("menu_Tutorial", 60, 40, 360, 220, 0x202040);
  m.text("menu_Tutorial.mc_title.mc_title_text", "tf", "tutorial_title");
  m.textBox("menu_Tutorial.mc_title.mc_title_text.tf", 12, 8, 324, 30);
  m.text("menu_Tutorial.txt_tutorial_Info", "txt_label", "tutorial_body");
  m.textBox("menu_Tutorial.txt_tutorial_Info.txt_label", 12, 46, 324, 100, 16);
  m.clip("menu_Tutorial.pad", 120, 150, 120, 50, 0x606060);
  // The whole panel takes touches: a release anywhere on it turns the page.
  m.button("menu_Tutorial.btn_page", 0, 0, 360, 220);
  for (int i = 1; i <= 10; ++i) {
    const std::string field = "txt_control_btn" + std::to_string(i);
    m.text("menu_Tutorial", field, "control_btn" + std::to_string(i));
    m.textBox("menu_Tutorial." + field, 12 + 66 * ((i - 1) % 5), 156 + 28 * ((i - 1) / 5), 62, 24);
  }
  m.frameScript("menu_Tutorial", 1, "_visible = false;");
}

// The HUD controller's functions the race feed calls, each keeping its first argument in
// the root's variable named after it. The in-game messages and the trophy pop-up are also
// shown, in text fields across the middle of the screen.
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
const char* const kHudShownFeed[] = {"hud_message1", "hud_message2", "hud_message3", "hud_trophy"};
// The trophy pop-up's frames on screen.
const int kTrophyFrames = 90;

// The panel colour under the HUD's texts, dark so that white text reads over any sky.
const uint32_t kPanel = 0x182030;

std::string lastName(const std::string& path) {
  size_t dot = path.rfind('.');
  return dot == std::string::npos ? path : path.substr(dot + 1);
}

// A text field at path ("parent.name") inside its parent at (x, y), w x h pixels, bound to
// the parent's variable of the field's own name.
void placedText(MenuMovieWriter& m, const std::string& path, int x, int y, int w, int h) {
  const size_t dot = path.rfind('.');
  m.text(dot == std::string::npos ? "" : path.substr(0, dot), lastName(path), lastName(path) + "_text");
  m.textBox(path, x, y, w, h);
}

// A box's separators show only beside figures: while the race leaves the figure field
// empty (before it has a time or a count to show) they are drawn clear. The race shows and
// hides the fields themselves, so the box keeps to their transparency.
void separatorsWithFigures(MenuMovieWriter& m, const std::string& path, const std::string& figure,
                           const std::vector<std::string>& separators) {
  std::string body = "var a = 100; if (this." + figure + ".text == '') a = 0;";
  for (const std::string& separator : separators) body += " this." + separator + "._alpha = a;";
  m.frameScript(path, 1, "this.onEnterFrame = function () { " + body + " };");
}

// The pause sign on a pause button: two white bars, the first at x in the button.
void pauseSign(MenuMovieWriter& m, const std::string& button, int x) {
  m.clip(button + ".mc_bar_left", x, 7, 5, 16, 0xF0F0F0);
  m.clip(button + ".mc_bar_right", x + 9, 7, 5, 16, 0xF0F0F0);
}

// A counter box of the HUD at (x, y): "current/total" in its two value fields.
void counterBox(MenuMovieWriter& m, const std::string& path, int x, int y) {
  m.clip(path, x, y, 110, 34, kPanel);
  placedText(m, path + ".current_value", 4, 2, 36, 30);
  placedText(m, path + ".txt_slash", 40, 2, 14, 30);
  m.frameScript(path, 1, "txt_slash_text = '/';");
  placedText(m, path + ".total_value", 54, 2, 54, 30);
  separatorsWithFigures(m, path, "current_value", {"txt_slash"});
}

// A timer box: minutes, ':', seconds, '.', hundredths in the fields the race fills, or
// with only seconds (no minutes) for the race time of "timer_2". The fields are wider
// than their texts (a text wider than its field would wrap) and overlap.
void timerBox(MenuMovieWriter& m, const std::string& path, int x, int y, bool minutes) {
  m.clip(path, x, y, 110, 34, kPanel);
  int at = 4;
  if (minutes) {
    placedText(m, path + ".txt_min", at, 2, 40, 30);
    placedText(m, path + ".txt_separation_1", at + 15, 2, 20, 30);
    at += 22;
  }
  placedText(m, path + ".txt_sec", at, 2, 44, 30);
  placedText(m, path + (minutes ? ".txt_separation_2" : ".txt_separation_1"), at + 29, 2, 20, 30);
  placedText(m, path + ".txt_mili_sec", at + 36, 2, 44, 30);
  if (minutes)
    separatorsWithFigures(m, path, "txt_sec", {"txt_separation_1", "txt_separation_2"});
  else
    separatorsWithFigures(m, path, "txt_sec", {"txt_separation_1"});
}

// One side of the HUD's race counters at (x, y): the label above, and below it in the
// same place the counter, the timers and the meters of the kinds the race type shows.
void counterSide(MenuMovieWriter& m, bool left, int x, int y) {
  const std::string side = left ? "left" : "right";
  m.clip("hud.container." + side + "_txt", x, y, 110, 20, kPanel);
  placedText(m, "hud.container." + side + "_txt.t", 4, 1, 104, 18);
  counterBox(m, "hud.container.counter_" + side, x, y + 22);
  if (left) {
    timerBox(m, "hud.container.timer_3", x, y + 22, true);
    m.clip("hud.container.drift_meter", x, y + 22, 110, 34, kPanel);
    placedText(m, "hud.container.drift_meter.txt_drift", 4, 2, 104, 30);
    m.clip("hud.container.life_meter", x, y + 22, 110, 34, 0x206030);
  } else {
    timerBox(m, "hud.container.timer_1", x, y + 22, true);
    timerBox(m, "hud.container.timer_2", x, y + 22, false);
  }
}

// The gap to the car ahead or behind: the gap with the car's rank, and its name (the
// race shows and hides the two texts).
void gapBox(MenuMovieWriter& m, const std::string& path, int x, int y) {
  m.clip(path, x, y);
  placedText(m, path + ".tf", 4, 0, 108, 20);
  placedText(m, path + ".name_tf", 4, 20, 108, 20);
}

}  // namespace

Movie hud() {
  Movie m(new MenuMovieWriter(480, 320, 30));
  // The HUD's states: driving (0) and the countdown (1) show the three containers, the
  // crash views (80, 81), the start and win pages (82) and the lose page (83) hide them.
  m->controller("hud_movie_clip_controller", {0, 1, 80, 81, 82, 83},
                "var shown = s < 2; _root.hud.container._visible = shown; _root.hud.sides._visible = shown; "
                "_root.hud.hud_center._visible = shown;");
  m->button("btn_igm", 436, 4, 40, 30);
  pauseSign(*m, "btn_igm", 14);
  // The three containers the race scales (from 80 to 120 %, about their own place): at the
  // top of the stage in the middle, below the launcher's statistics line, so that what
  // they hold grows outwards and stays on the screen, left of the pause button.
  for (const char* container : {"hud.container", "hud.sides", "hud.hud_center"}) m->clip(container, 240, 20);
  // The speed at the top in the middle, the race counters left and right of it.
  m->clip("hud.container.speed_value", -50, 0, 100, 34, kPanel);
  m->text("hud.container.speed_value", "txt", "speed_text");
  m->textBox("hud.container.speed_value.txt", 4, 5, 92, 24);
  counterSide(*m, true, -200, 0);
  counterSide(*m, false, 52, 0);
  // Below the counters at their largest: the time attack's line, the stars, the gaps.
  m->text("hud.RaceType_TimeAttack.Static_Text.ThirdIGM_txt", "_txt", "third_text");
  m->textBox("hud.RaceType_TimeAttack.Static_Text.ThirdIGM_txt._txt", 6, 92, 160, 20);
  m->clip("hud.Stars_mc", 6, 92);
  m->clip("hud.multiplayer_stats", 6, 92);
  m->button("hud.btn_igm", 440, 4, 34, 30);
  pauseSign(*m, "hud.btn_igm", 10);
  m->button("hud.btn_info", 440, 70, 34, 26);
  gapBox(*m, "hud.mc_car_ahead", 6, 114);
  gapBox(*m, "hud.mc_car_behind", 6, 158);
  // The network notices, in the middle over everything else.
  m->clip("error_bg_mc", 90, 90, 300, 120, 0x401010);
  m->clip("error_screen1", 100, 100, 280, 40, 0x802020);
  m->clip("error_screen2", 100, 150, 280, 40, 0x802020);
  m->clip("CountDown_msg", 190, 200, 100, 30, 0x802020);
  // The start countdown in the middle: a frame a step, "3", "2", "1" and "GO", each frame
  // with a text field of its own. Its panel stands below the counters' boxes at their
  // largest (120 % reaches down to y 88) and above the in-game messages (from y 176).
  m->clip("countdown_mc", 170, 90, 140, 86, kPanel);
  const char* const kCount[] = {"three", "two", "one", "go"};
  for (int step = 1; step <= 4; ++step) {
    m->frameLabel("countdown_mc", step, "step_" + std::to_string(step));
    const std::string field = std::string("txt_") + kCount[step - 1];
    m->text("countdown_mc", field, std::string(kCount[step - 1]) + "_text",
            step == 4 ? "General:COUNTDOWN_GO" : "");
    if (step == 4)
      m->textBox("countdown_mc." + field, 20, 6, 120, 80);
    else
      m->textBox("countdown_mc." + field, 52, 6, 80, 80);
    m->onlyOnFrame("countdown_mc." + field, step);
  }
  m->frameScript("countdown_mc", 1, "stop(); three_text = '3'; two_text = '2'; one_text = '1';");
  // A frame per race type.
  for (int type = 0; type < 10; ++type) m->frameLabel("hud.container", type + 1, "race_type_" + std::to_string(type));
  m->frameScript("hud.container", 1, "stop();");
  // A trophy won shows for three seconds: its call restarts a clip whose last frame (90 at
  // the movie's 30 a second) clears the text again.
  for (const auto& feed : kHudFeed)
    m->function(std::string("hud_movie_clip_controller.") + feed[0], {"a0", "a1"},
                std::string("_root.") + feed[1] + " = a0;" +
                    (std::string(feed[1]) == "hud_trophy" ? " _root.trophy_timer.gotoAndPlay(2);" : ""));
  m->clip("trophy_timer", 0, 0);
  m->frameScript("trophy_timer", 1, "stop();");
  m->frameScript("trophy_timer", kTrophyFrames, "_root.hud_trophy = ''; stop();");
  int line = 0;
  for (const char* shown : kHudShownFeed) {
    m->text("", std::string("txt_") + shown, shown);
    m->textBox(std::string("txt_") + shown, 120, 176 + 18 * line++, 240, 18);
  }
  // The end screen: its object's members as a player reads them, in text fields in the
  // middle of the screen: the result, the race's stars with the medal they earn ("Gold: 3
  // stars"), the event's stars with its bonus objectives and the kind of game, over a
  // panel of their own.
  m->function("hud.hud_movie_clip_controller.showEndScreen", {"o"},
              "_root.end_panel._visible = true; _root.end_result = o.result; var word = getString('General:END_STARS'); "
              "if (o.rankNum == 1) { word = getString('General:END_STAR'); } "
              "var stars = o.rankNum + ' ' + word; "
              "if (o.rank == undefined) { } else { if (o.rank == '') { } else { stars = o.rank + ': ' + stars; } } "
              "_root.end_rank = stars; _root.end_stars = getString('General:END_TOTAL_STARS') + ' ' + o.totalStars; "
              // A won race has bonus objectives and stars in a career event only: a won quick
              // race says so in place of its figures.
              "if ((o.result == getString('UNLOCKABLE:RESULT_WON')) & (o.obj1Text == false) & !o.isMulti) { "
              "_root.end_rank = getString('General:END_NO_STARS'); _root.end_stars = ''; } "
              "if (o.isMulti) { _root.end_multi = getString('General:END_NETWORK_RACE'); } "
              "else { _root.end_multi = getString('General:END_SINGLE_RACE'); }");
  // A dark panel under the four fields at the top, clear of the skip button below it, hidden
  // until the end screen is shown.
  m->clip("end_panel", 120, 18, 280, 102, kPanel);
  m->frameScript("end_panel", 1, "_visible = false;");
  line = 0;
  for (const char* field : {"end_result", "end_rank", "end_stars", "end_multi"}) {
    m->text("", std::string("txt_") + field, field);
    m->textBox(std::string("txt_") + field, 130, 20 + 24 * line++, 260, 24);
  }
  raceTouchControls(*m);
  return m;
}

Movie loading(int width, int height) {
  Movie m(new MenuMovieWriter(width, height, 30));
  // A backdrop under the texts, as the loading screen fills the screen.
  m->clip("backdrop", 0, 0, width, height, 0x203048);
  m->function("initLoadingScreen", params("a", 13),
              "_root.tip_text = a2; _root.track_text = a3; _root.track_id = a4; _root.race_type_text = a6;");
  // The race type and the track as headings, the tip under them, each on a line of its own.
  m->text("", "txt_race_type", "race_type_text", "", 20, 40, width - 40, 28);
  m->text("", "txt_track", "track_text", "", 20, 76, width - 40, 28);
  m->text("", "txt_tip", "tip_text", "", 20, 124, width - 40, 24);
  m->clip("extra_bonus", 20, 200);
  m->text("extra_bonus", "txt_bonus_title1", "bonus_title1", "General:BONUS_TITLE_1");
  m->text("extra_bonus", "txt_bonus_title2", "bonus_title2", "General:BONUS_TITLE_2");
  m->spinner("spinner", width - 40, height - 40, 40, 12);
  m->initScript("spinner", "_global.spinner_steps = 12;");
  // The screen's own page tag, a colour no controller state takes, so a frame shows that
  // the loading (or resume) screen is up.
  m->pageTag(0xA060F0);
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
  // The title right of the column, the connection notice left of it under the main page.
  m->text("", "txt_title", "title_text", "PauseMenu:PAUSED", 310, 24, 160, 28);
  m->function("init_options", {}, "var o = {}; getGameData('Option Menu', o); _root.options = o;");
  // The pause menu's pages and the buttons and functions the race state reaches.
  m->clip("menu_main", 20, 20, 140, 200, 0x203040);
  m->clip("menu_custom_controls", 320, 20, 140, 200, 0x402030);
  m->button("back_btn", 320, 240, 100, 26);
  m->button("btn_lostConnectionOk", 180, 270, 120, 26);
  m->function("menu_main.onFocusIn", {});
  m->function("showConnectionLost", {"t"}, "_root.connection_text = t;");
  m->text("", "txt_connection", "connection_text", "", 20, 240, 150, 24);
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
  m->text("", "txt_title", "title_text", "General:RACE_RESULTS");
  m->textBox("txt_title", 20, 18, 300, 32);
  // The table: a heading row, the player's row (position, track, race, prize) and the
  // race's cash below it, from the end-race data each call of startCounters reads.
  m->clip("table", 20, 56, 440, 200, 0x1c2840);
  const char* const kColumns[][2] = {{"position", "General:RESULT_POSITION"},
                                     {"track", "General:RESULT_TRACK"},
                                     {"race", "General:RESULT_RACE"},
                                     {"prize", "General:RESULT_PRIZE"}};
  // The cash column holds a counted prize of six figures ("$150,000") on one line: a text
  // wider than its field wraps.
  const int kColumnX[] = {8, 90, 200, 330}, kColumnW[] = {80, 108, 128, 106};
  for (int c = 0; c < 4; ++c) {
    const std::string heading = std::string("txt_head_") + kColumns[c][0];
    m->text("table", heading, std::string("head_") + kColumns[c][0] + "_text", kColumns[c][1]);
    m->textBox("table." + heading, kColumnX[c], 6, kColumnW[c], 22);
    const std::string cell = std::string("txt_") + kColumns[c][0];
    m->text("table", cell, std::string(kColumns[c][0]) + "_text");
    m->textBox("table." + cell, kColumnX[c], 38, kColumnW[c], 24);
  }
  m->text("table", "txt_total_label", "total_label_text", "General:RESULT_TOTAL");
  m->textBox("table.txt_total_label", 8, 100, 200, 24);
  m->text("table", "txt_career_label", "career_label_text", "General:RESULT_CAREER_CASH");
  m->textBox("table.txt_career_label", 8, 140, 200, 24);
  m->text("table", "txt_total", "total_text");
  m->textBox("table.txt_total", 330, 100, 106, 24);
  m->text("table", "txt_career", "career_text");
  m->textBox("table.txt_career", 330, 140, 106, 24);
  m->button("result_next_btn", 360, 270, 100, 36);
  m->text("result_next_btn", "txt_label", "label_text", "General:RESULT_NEXT");
  m->textBox("result_next_btn.txt_label", 8, 8, 90, 22);
  m->button("btn_back_to_main", 20, 270, 140, 36);
  m->text("btn_back_to_main", "txt_label", "label_text", "General:MAIN_MENU");
  m->textBox("btn_back_to_main.txt_label", 8, 8, 130, 22);
  m->function("startCounters", {"a", "b"},
              "var r = {}; getGameData('end_race', r); _root.result = r; _root.prize_text = r.prize_cash; "
              "_root.total_text = r.totalRace_cash; var t = _root.table; "
              "t.position_text = getString('General:RANK_' + r.player_position); t.track_text = r.my_track_name; "
              "t.race_text = r.my_race_type_string; t.prize_text = r.prize_cash; t.total_text = r.totalRace_cash; "
              "t.career_text = r.totalCareer_cash; t.goal_text = ''; "
              // The page follows a win only: a takedown event (race type 5) is won by its
              // takedowns, whatever the place the race ended in.
              "if (r.my_race_type == 5) t.goal_text = getString('General:RESULT_WON_TAKEDOWNS') + ' ' + "
              "r.takedown_total;");
  m->text("table", "txt_goal", "goal_text", "", 8, 68, 320, 24);
  padFunctions(*m);
  return m;
}

Movie endRaceMulti() {
  Movie m(new MenuMovieWriter(480, 320, 30));
  m->controller("_root", {0});
  m->button("btnLobby", 60, 270, 140, 36);
  m->button("btnMainMenu", 280, 270, 140, 36);
  // The table of the six places, each row "<place>  <name>  <time>" as the game gives it.
  m->clip("table", 20, 20, 440, 230, 0x1c2840);
  for (int row = 1; row <= 6; ++row) {
    const std::string field = "txt_row" + std::to_string(row);
    m->text("table", field, "row" + std::to_string(row) + "_text");
    m->textBox("table." + field, 16, 8 + 36 * (row - 1), 400, 30);
  }
  // The rows come from the game: traced and shown with the table the movie was given.
  traced(*m, "SetPlayersInfos", {"b"},
         "_root.players_shown = b; var r = NativeEndRaceMultiInfos(); var t = _root.table; var i = 0; "
         "while (i < r.length) { var s = r[i][0] + '  ' + r[i][1] + '  ' + r[i][2]; "
         "trace('End_Race_Multi row ' + r[i][0] + ' ' + r[i][1] + ' ' + r[i][2]); "
         "if (i == 0) t.row1_text = s; if (i == 1) t.row2_text = s; if (i == 2) t.row3_text = s; "
         "if (i == 3) t.row4_text = s; if (i == 4) t.row5_text = s; if (i == 5) t.row6_text = s; i = i + 1; }");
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
              "var u = {}; getGameData('unlockables', u); _root.unlock = u; _root.unlock_arg = o; " +
                  unlockItemScript());
  m->button("btn_next", 360, 270, 100, 36);
  m->button("btn_buy", 240, 270, 100, 36);
  m->button("btn_back_to_main", 20, 270, 100, 36);
  // The title above the item's name, clear of the page tag and the statistics line.
  m->text("screen", "txt_title", "title_text", "UNLOCKABLE:TITLE", 20, 18, 440, 24);
  unlockItemPanel(*m);
  return m;
}

Movie endRaceSingle() {
  Movie m(new MenuMovieWriter(480, 320, 30));
  m->controller("_root", {0});
  m->clip("backdrop", 0, 0, 480, 320, 0x283850);
  // One column for both pages: the next-event page (group 1) offers the next event, a retry
  // and the career menu; the retry page a retry and the career menu (groups 2 and 3) or,
  // after a quick race (group 0), the main menu in the career button's place. The lost
  // retry and the back button are in the column for the names the game knows, but neither
  // page takes them, so they stay hidden.
  const char* const kButtons[][2] = {{"btn_lost_retry", "General:RETRY"},      {"btn_next_event", "General:NEXT_EVENT"},
                                     {"btn_retry", "General:RETRY"},           {"btn_to_career_menu", "MENU_TEXTS:CAREER"},
                                     {"btn_to_main_menu", "General:MAIN_MENU"}, {"btn_back_to_main", "General:MAIN_MENU"}};
  std::vector<std::string> paths;
  for (const auto& button : kButtons) paths.push_back(button[0]);
  buttonColumn(*m, paths, 340, 60);
  for (const auto& button : kButtons) {
    m->text(button[0], "txt_label", "label_text", button[1]);
    m->textBox(std::string(button[0]) + ".txt_label", 6, 2, 110, 20);
  }
  m->function("set_next_event_grp", params("g", 7),
              "_root.next_track_text = g2; btn_lost_retry._visible = false; btn_back_to_main._visible = false;"
              " btn_next_event._visible = g0 == 1; btn_to_career_menu._visible = g0 > 0;"
              " btn_to_main_menu._visible = g0 == 0; btn_to_main_menu._y = btn_to_career_menu._y;");
  m->text("", "txt_next_track", "next_track_text");
  m->textBox("txt_next_track", 20, 60, 300, 28);
  padFunctions(*m);
  return m;
}

}  // namespace menusample
}  // namespace kestrtest

// The sample menu movies: an outside reader (python3 with zlib) lists each written movie's
// instance paths, labels and exports as the builder lists them; the landed player loads
// each movie headless, resolves every path, runs every button's handlers and every
// recording function, and the game natives the scripts call are recorded.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "layout_check.h"
#include "menu_movie_fixture.h"
#include "support/MenuLoginSamples.h"
#include "support/MenuSamples.h"
#include "support/StringPackWriter.h"
#include "support/TempDataFolder.h"
#include "swfcore/as/as_array.h"
#include "swfcore/as/as_environment.h"
#include "swfcore/as/call_method.h"
#include "swfcore/as/event_id.h"

namespace {

using kestrtest::MenuMovieWriter;
using menutest::MenuSampleMovies;
using menutest::natives;

std::vector<std::string> lines(const std::vector<unsigned char>& bytes) {
  std::vector<std::string> out;
  std::string line;
  for (unsigned char c : bytes) {
    if (c == '\n') {
      out.push_back(line);
      line.clear();
    } else {
      line += static_cast<char>(c);
    }
  }
  return out;
}

std::vector<std::string> prefixed(const std::vector<std::string>& from, const std::string& prefix) {
  std::vector<std::string> out;
  for (const std::string& line : from)
    if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line.substr(prefix.size()));
  return out;
}

TEST(MenuSamples, PythonListsEachMovieAsItsBuilderDoes) {
  kestrtest::TempDataFolder folder;
  ASSERT_TRUE(kestrtest::writeMenuSamples(folder.path()));
  for (int row = 1; row <= 21; ++row) {
    SCOPED_TRACE(kestrtest::menuSampleFileName(row));
    std::unique_ptr<MenuMovieWriter> movie = kestrtest::menuSample(row);
    ASSERT_FALSE(movie->write(true).empty()) << movie->error();
    const std::string file = folder.file(kestrtest::menuSampleFileName(row));
    ASSERT_EQ(0, kestrtest::runCommand("/usr/bin/python3 " KESTR_SOURCE_DIR "/tests/menu/swf_tags.py '" + file +
                                       "' > '" + folder.file("listing.txt") + "'"));
    const std::vector<std::string> listing = lines(folder.read("listing.txt"));
    EXPECT_EQ(prefixed(listing, "path "), movie->instancePaths());
    EXPECT_EQ(prefixed(listing, "label "), movie->labels());
    EXPECT_EQ(prefixed(listing, "text "), movie->textFields());
    EXPECT_EQ(prefixed(listing, "export "), movie->exports());
    EXPECT_EQ(prefixed(listing, "size "),
              std::vector<std::string>{std::to_string(movie->width()) + " " + std::to_string(movie->height())});
    EXPECT_EQ(prefixed(listing, "rate "), std::vector<std::string>{std::to_string(movie->frameRate())});
  }
}

TEST_F(MenuSampleMovies, EveryPathResolvesEveryButtonReportsItsClickEveryFunctionRecordsItsCall) {
  for (int row = 1; row <= 21; ++row) {
    SCOPED_TRACE(kestrtest::menuSampleFileName(row));
    std::unique_ptr<MenuMovieWriter> writer = kestrtest::menuSample(row);
    load(writer->write(true));
    ASSERT_NE(stage, nullptr);
    frames(2);
    for (const std::string& path : writer->instancePaths()) {
      if (path.find("_txt") != std::string::npos || path.find("txt_") != std::string::npos) continue;
      EXPECT_NE(env()->find_target(path.c_str()), nullptr) << path;
    }
    for (const std::string& path : writer->buttons()) {
      swfcore::as_object* button = env()->find_target(path.c_str());
      ASSERT_NE(button, nullptr) << path;
      const std::string name = path.substr(path.rfind('.') == std::string::npos ? 0 : path.rfind('.') + 1);
      natives().clear();
      swfcore::call_method(button->get_environment(), button, "onRelease", nullptr, 0);
      ASSERT_FALSE(natives().empty()) << path;
      EXPECT_EQ(natives()[0], "setGameData(buttonClick,{buttonClick=" + name + "})") << path;
      // A tap raises the clicked event after the release: the button must not report twice.
      natives().clear();
      swfcore::call_method(button->get_environment(), button, "on_clicked", nullptr, 0);
      EXPECT_TRUE(natives().empty()) << path;
    }
    for (const auto& function : writer->functions()) {
      std::vector<swfcore::as_value> args(function.second, swfcore::as_value("x"));
      swfcore::call_method(env(), rootClip(), function.first.c_str(), args.data(), function.second);
      std::string expected = function.first + "(";
      for (int i = 0; i < function.second; ++i) expected += i ? ",x" : "x";
      const std::vector<std::string> recorded = calls();
      ASSERT_FALSE(recorded.empty()) << function.first;
      EXPECT_EQ(recorded.back(), expected + ")");
    }
    stage->get_root_movie()->clear_display_objects();
    stage = nullptr;
    movie = nullptr;
  }
}

TEST_F(MenuSampleMovies, TextsComeFromGetStringAndTheSplashReleasesOnceAfterItsIntro) {
  std::unique_ptr<MenuMovieWriter> splash = kestrtest::menuSample(1);
  load(splash->write(true));
  frames(2);
  EXPECT_EQ(variable("press_start_text"), "MENU_TEXTS:PRESS_START");
  int releases = 0;
  frames(60);
  for (const std::string& call : natives()) releases += call == "Splash_Sreen_Release()";
  EXPECT_EQ(releases, 1);
  // The start button calls the release as well.
  natives().clear();
  swfcore::as_object* start = env()->find_target("btn_start");
  ASSERT_NE(start, nullptr);
  swfcore::call_method(start->get_environment(), start, "onRelease", nullptr, 0);
  EXPECT_EQ(natives(), (std::vector<std::string>{"setGameData(buttonClick,{buttonClick=btn_start})",
                                                 "Splash_Sreen_Release()"}));
}

// The front end's own movies (the race's are another builder's): every button holds its
// label's text field within its rectangle (the title's full-screen start button holds the
// press-start text), the layout reads (no text over another, across a button, off the
// stage, under the page tag or the launcher's statistics line, or under 9 pixels high on
// the screen), and every key a text asks for is a label of the sample string packs, so
// none shows its key's fallback. The one page drawn over others in their place is the
// tuning shop's sponsor page, which hides the kit rows and the shop's buttons while it
// shows (the sponsor page's test watches it do so): its texts may lie over theirs, and
// over nothing else. The multiplayer movie's sub-pages and the information menu's pages
// beside its list show one at a time (their pages' tests watch them do so): texts of two
// pages may lie in one place.
TEST(MenuSamples, EveryFrontEndButtonHoldsItsLabelAndNoTextsOverlap) {
  const std::vector<std::vector<std::string>> labels = kestrtest::sampleStringTables(0);
  auto under = [](const std::string& text, const std::string& clip) {
    return text.compare(0, clip.size() + 1, clip + ".") == 0 || text == clip;
  };
  auto takeTurns = [&](int row, const std::string& a, const std::string& b) {
    if (row == 4 || row == 21) {
      const std::vector<std::string> pages =
          row == 4 ? kestrtest::menusample::multiplayerPages()
                   : std::vector<std::string>{"menu_Help", "menu_Controls", "menu_About", "menu_Reset", "menu_Confirm"};
      auto pageOf = [&](const std::string& text) {
        for (const std::string& page : pages)
          if (under(text, page)) return page;
        return std::string();
      };
      return !pageOf(a).empty() && !pageOf(b).empty() && pageOf(a) != pageOf(b);
    }
    if (row != 18) return false;
    for (const char* hidden : {"kit_list", "btn_buy_kit", "btn_next_kits", "btn_sponsors", "stats_panel"})
      if ((under(a, "sponsor_menu") && under(b, hidden)) || (under(b, "sponsor_menu") && under(a, hidden))) return true;
    return false;
  };
  // Each movie's pixel on the screen, as the shipped run's frames show it: the garage's
  // monitor draws the 256 x 256 main menu a little larger than its pixels and the 1024 x 512
  // screens at about 0.54; the others are stretched over the whole 800 x 480 screen.
  auto display = [](int row) {
    if (row == 2) return layoutcheck::Display{1.09, false};
    if (row == 3 || row == 4 || row == 5 || row == 19) return layoutcheck::Display{0.54, false};
    return layoutcheck::Display{1.5, true};
  };
  for (int row : {1, 2, 3, 4, 5, 6, 7, 17, 18, 19, 20, 21}) {
    SCOPED_TRACE(kestrtest::menuSampleFileName(row));
    std::unique_ptr<MenuMovieWriter> movie = kestrtest::menuSample(row);
    std::vector<std::string> texts;
    for (const std::string& field : movie->textFields()) texts.push_back(field.substr(0, field.find('=')));
    auto inside = [&](const std::string& text, const int b[4]) {
      int t[4] = {};
      return movie->clipRect(text, t) && t[0] >= b[0] && t[1] >= b[1] && t[0] + t[2] <= b[0] + b[2] &&
             t[1] + t[3] <= b[1] + b[3];
    };
    for (const std::string& button : movie->buttons()) {
      int b[4] = {};
      ASSERT_TRUE(movie->clipRect(button, b)) << button;
      const bool labelled = std::find(texts.begin(), texts.end(), button + ".txt_label") != texts.end();
      EXPECT_TRUE(labelled ? inside(button + ".txt_label", b) : row == 1 && inside("txt_press", b)) << button;
    }
    // The information menu's pages hold their texts inside their boxes; only the reset
    // page's answers stand under it, on a strip of the box's colour.
    if (row == 21)
      for (const std::string& text : texts)
        for (const std::string page : {"menu_Help", "menu_Controls", "menu_About", "menu_Reset", "menu_Confirm"}) {
          int box[4] = {}, strip[4] = {};
          if (!under(text, page) || !movie->clipRect(page, box)) continue;
          const bool answer = text.size() > 10 && text.compare(text.size() - 10, 10, ".txt_label") == 0;
          const bool onStrip = answer && movie->clipRect(page + ".strip", strip) && inside(text, strip);
          EXPECT_TRUE(inside(text, box) || onStrip) << text << " outside " << page;
        }
    const std::vector<std::string> paths = movie->instancePaths();
    layoutcheck::expectReadable(layoutcheck::items(*movie), movie->width(), movie->height(), display(row),
                                std::find(paths.begin(), paths.end(), "page_tag") != paths.end(),
                                [&](const std::string& a, const std::string& b) { return takeTurns(row, a, b); });
    for (const std::string& key : movie->stringKeys()) {
      const size_t colon = key.find(':');
      int table = -1;
      for (int t = 0; t < 15; ++t)
        if (key.compare(0, colon, kestrtest::kSampleStringTables[t]) == 0) table = t;
      ASSERT_GE(table, 0) << key;
      const std::vector<std::string>& names = labels[static_cast<size_t>(table)];
      EXPECT_NE(std::find(names.begin(), names.end(), key.substr(colon + 1)), names.end()) << key;
    }
  }
}

// The heads-up movie shows the button groups of the page whose state it is given, and
// none while the camera moves (99).
TEST_F(MenuSampleMovies, TheHeadsUpMovieShowsEachPagesButtonGroupsOnly) {
  std::unique_ptr<MenuMovieWriter> hud = kestrtest::menuSample(6);
  load(hud->write(true));
  frames(2);
  const std::vector<std::string> all = {"btn_exit", "btn_i", "btn_VEXNA", "btn_race", "btn_color", "btn_tunning",
                                        "btn_free_view", "btn_to_buy", "btn_buy", "btn_back", "btn_previous_vehicle",
                                        "btn_next_vehicle", "btn_joystick_ahead", "btn_joystick_stand", "car_info",
                                        "cash_info", "stats_panel"};
  const struct {
    int state;
    std::vector<std::string> shown;
  } pages[] = {
      {3, {"btn_exit", "btn_i", "btn_VEXNA", "btn_race", "cash_info"}},  // the main menu
      {0, {"btn_back"}},                                                 // career, quick race, tuning, paint
      {2, {"btn_race", "btn_color", "btn_tunning", "btn_free_view", "btn_back", "btn_previous_vehicle",
           "btn_next_vehicle", "car_info", "cash_info", "stats_panel"}},  // the car selection, no car for sale yet
      {1, {"btn_joystick_ahead", "btn_joystick_stand", "btn_back"}},              // the garage walk
      {8, {"btn_previous_vehicle", "btn_next_vehicle", "btn_back", "car_info"}},  // the garage's close-up
      {99, {}},
  };
  for (const auto& page : pages) {
    SCOPED_TRACE(page.state);
    swfcore::as_value arg(page.state);
    swfcore::call_method(env(), rootClip(), "main_menu_2d_movie_controller.useState", &arg, 1);
    frames(1);
    for (const std::string& path : all) {
      swfcore::character* clip = swfcore::cast_to<swfcore::character>(env()->find_target(path.c_str()));
      ASSERT_NE(clip, nullptr) << path;
      const bool shown = std::find(page.shown.begin(), page.shown.end(), path) != page.shown.end();
      EXPECT_EQ(clip->get_visible(), shown) << path;
    }
  }
}

// On the car selection BUY CAR shows only while the car described is for sale (not owned,
// state 3, and no network game); it opens the purchase question with BUY, which the back
// key's onBack, BUY itself and the next car's description close; opening and closing each
// ask the game's GetBuyConfirmation, which keeps the question's state.
TEST_F(MenuSampleMovies, TheHeadsUpMovieOffersOnlyACarForSaleAndClosesItsPurchaseQuestion) {
  std::unique_ptr<MenuMovieWriter> hud = kestrtest::menuSample(6);
  load(hud->write(true));
  frames(2);
  swfcore::as_value page(2);
  swfcore::call_method(env(), rootClip(), "main_menu_2d_movie_controller.useState", &page, 1);
  frames(1);
  auto describe = [&](int carState, bool network) {
    std::vector<swfcore::as_value> args(23, swfcore::as_value(0));
    args[0] = swfcore::as_value("Car");
    args[19] = swfcore::as_value(carState);
    args[22] = swfcore::as_value(network);
    swfcore::call_method(env(), rootClip(), "set_car_stats", args.data(), 23);
  };
  auto call = [&](const char* function) { swfcore::call_method(env(), rootClip(), function, nullptr, 0); };
  auto asked = [&] {
    const long n = std::count_if(natives().begin(), natives().end(),
                                 [](const std::string& c) { return c.rfind("GetBuyConfirmation(", 0) == 0; });
    natives().clear();
    return n;
  };
  auto shown = [&](const char* path) {
    swfcore::character* clip = swfcore::cast_to<swfcore::character>(env()->find_target(path));
    return clip != nullptr && clip->get_visible();
  };
  const struct {
    const char* what;
    std::function<void()> act;
    bool toBuy, buy;
    long asks;
  } steps[] = {
      {"an owned car", [&] { describe(3, false); }, false, false, 0},
      {"a car in a network game", [&] { describe(0, true); }, false, false, 0},
      {"a car for sale", [&] { describe(0, false); }, true, false, 0},
      {"BUY CAR", [&] { call("open_buy"); }, false, true, 1},
      {"the back key", [&] { call("onBack"); }, true, false, 1},
      {"the back key again", [&] { call("onBack"); }, true, false, 0},
      {"BUY CAR again", [&] { call("open_buy"); }, false, true, 1},
      {"the car bought", [&] { describe(3, false); }, false, false, 1},
  };
  natives().clear();
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    step.act();
    frames(1);
    EXPECT_EQ(shown("btn_to_buy"), step.toBuy);
    EXPECT_EQ(shown("btn_buy"), step.buy);
    EXPECT_EQ(shown("buy_popup"), step.buy);
    EXPECT_EQ(asked(), step.asks);
  }
}

// The statistics panel fills its four rows from what the game sends, in the order of the
// game's statistics 0, 1, 4 and 3: on the car selection from "set_car_stats" (base,
// current, preview and text per row, after the name), in the tuning shop from "SelectKit"'s
// list of all six statistics. Each segment is its value's share of the full bar of 20
// points, held inside it; the acceleration's title is the game's.
class StatsPanelMovies : public MenuSampleMovies {
 protected:
  static void title(const swfcore::fn_call& fn) { *fn.result = swfcore::as_value("0 - 60 mph"); }
  // Statistic s: base 2 s, current 2 s + 1, preview 2 s + 3, text "s<s>".
  static void selectKit(const swfcore::fn_call& fn) {
    swfcore::as_array* list = swfcore::cast_to<swfcore::as_array>(fn.arg(3).to_object());
    for (int s = 0; list && s < 6; ++s) {
      for (int v : {2 * s, 2 * s + 1, 2 * s + 3}) list->push(swfcore::as_value(v));
      list->push(swfcore::as_value(("s" + std::to_string(s)).c_str()));
    }
  }
  void registerNatives() override {
    swfcore::register_as_native_function("GetAccelerationTitle", &title);
    swfcore::register_as_native_function("SelectKit", &selectKit);
  }
  double share(int row, const char* segment) {
    return std::atof(variable("stats_panel.bar_" + std::to_string(row) + "." + segment + "._xscale").c_str());
  }
};

TEST_F(StatsPanelMovies, RowsTakeTheirStatisticsSharesOfTheFullBarAndTheGamesTitle) {
  std::unique_ptr<MenuMovieWriter> hud = kestrtest::menuSample(6);
  load(hud->write(true));
  frames(2);
  std::vector<swfcore::as_value> args(23, swfcore::as_value(0));
  args[0] = swfcore::as_value("Car");
  // (base, current, preview) per row: plain, above the full bar, below nothing.
  const double values[4][3] = {{10, 12, 15}, {25, 30, 40}, {-3, 0, 4}, {6, 6, 6}};
  const double shares[4][3] = {{50, 60, 75}, {100, 100, 100}, {0, 0, 20}, {30, 30, 30}};
  for (int r = 0; r < 4; ++r) {
    for (int k = 0; k < 3; ++k) args[static_cast<size_t>(1 + 4 * r + k)] = swfcore::as_value(values[r][k]);
    args[static_cast<size_t>(4 + 4 * r)] = swfcore::as_value(("text " + std::to_string(r)).c_str());
  }
  swfcore::call_method(env(), rootClip(), "set_car_stats", args.data(), 23);
  frames(1);
  for (int r = 0; r < 4; ++r) {
    SCOPED_TRACE(r);
    EXPECT_NEAR(share(r, "base"), shares[r][0], 1e-3);
    EXPECT_NEAR(share(r, "current"), shares[r][1], 1e-3);
    EXPECT_NEAR(share(r, "preview"), shares[r][2], 1e-3);
    EXPECT_EQ(variable("stats_panel.stat_value_" + std::to_string(r)), "text " + std::to_string(r));
  }
  EXPECT_EQ(variable("stats_panel.stat_title_0"), "0 - 60 mph");
  EXPECT_EQ(variable("stats_panel.stat_title_1"), "General:UNLOCK_TOP_SPEED");
  EXPECT_EQ(variable("stats_panel.stat_title_2"), "General:UNLOCK_HANDLING");
  EXPECT_EQ(variable("stats_panel.stat_title_3"), "UPGRADES:UPGRADE_NITRO");

  std::unique_ptr<MenuMovieWriter> shop = kestrtest::menuSample(18);
  load(shop->write(true));
  frames(2);
  swfcore::call_method(env(), rootClip(), "init_tunning_shop", nullptr, 0);
  frames(1);
  const int statistics[4] = {0, 1, 4, 3};
  for (int r = 0; r < 4; ++r) {
    SCOPED_TRACE(r);
    const int s = statistics[r];
    EXPECT_NEAR(share(r, "base"), 2 * s * 5, 1e-3);
    EXPECT_NEAR(share(r, "current"), (2 * s + 1) * 5, 1e-3);
    EXPECT_NEAR(share(r, "preview"), (2 * s + 3) * 5, 1e-3);
    EXPECT_EQ(variable("stats_panel.stat_value_" + std::to_string(r)), "s" + std::to_string(s));
  }
  EXPECT_EQ(variable("stats_panel.stat_title_0"), "0 - 60 mph");
}

TEST_F(MenuSampleMovies, ControllersShowTheirStatesPageTag) {
  std::unique_ptr<MenuMovieWriter> hud = kestrtest::menuSample(6);
  load(hud->write(true));
  frames(2);
  swfcore::as_value arg(8);
  swfcore::call_method(env(), rootClip(), "main_menu_2d_movie_controller.useState", &arg, 1);
  frames(1);
  swfcore::sprite_instance* tag = swfcore::cast_to<swfcore::sprite_instance>(env()->find_target("page_tag"));
  ASSERT_NE(tag, nullptr);
  EXPECT_EQ(tag->get_current_frame(), 4);  // states 0, 1, 2, 3, 8: the fifth frame
  EXPECT_EQ(calls().back(), "main_menu_2d_movie_controller.useState(8)");
}

// The options page's rows read in the language the player set: each row's label has a
// text of its own in every language (Japanese, written in its own script, shows it).
TEST(MenuSamples, TheOptionsRowsLabelsAreTranslated) {
  std::unique_ptr<MenuMovieWriter> options = kestrtest::menuSample(19);
  const std::vector<std::vector<std::string>> labels = kestrtest::sampleStringTables(0);
  const int kJapanese = 6;
  int rows = 0;
  for (const std::string& button : options->buttons()) {
    if (button.rfind("btn_sound_", 0) != 0 && button != "btn_language" && button != "btn_control_type") continue;
    ++rows;
    const std::string key = std::string("MENU_TEXTS:") +
                            (button == "btn_sound_master"  ? "MASTER_VOLUME"
                             : button == "btn_sound_music" ? "MUSIC_VOLUME"
                             : button == "btn_sound_sfx"   ? "SOUND_VOLUME"
                             : button == "btn_language"    ? "LANGUAGE"
                                                           : "CONTROLS");
    ASSERT_NE(std::find(options->stringKeys().begin(), options->stringKeys().end(), key), options->stringKeys().end());
    const std::vector<std::string>& names = labels[2];
    const int index = static_cast<int>(std::find(names.begin(), names.end(), key.substr(11)) - names.begin());
    EXPECT_NE(kestrtest::sampleString(kJapanese, 2, index), kestrtest::sampleString(1, 2, index)) << key;
  }
  EXPECT_EQ(rows, 5);
}

// The online page's board shows its first rows as a player reads a ranking: position, name
// and the row's value (the experience on the experience board, the time on a track's),
// and the game's empty rows clear them.
TEST_F(MenuSampleMovies, TheBoardShowsEachRowsPositionNameAndValue) {
  std::unique_ptr<MenuMovieWriter> multiplayer = kestrtest::menuSample(4);
  load(multiplayer->write(true));
  frames(2);
  auto entry = [&](std::vector<swfcore::as_value> args) {
    swfcore::call_method(env(), rootClip(), "addLeaderboardEntry", args.data(), static_cast<int>(args.size()));
  };
  using swfcore::as_value;
  entry({as_value(0), as_value(1), as_value("MARTIN"), as_value(false), as_value(41), as_value("98,000")});
  entry({as_value(1), as_value(2), as_value("BORIS"), as_value(false), as_value(30), as_value("76,500")});
  entry({as_value(2), as_value(1), as_value("ann"), as_value(true), as_value("1:01.25")});
  EXPECT_EQ(variable("Multi_menu.board_row_0"), "1. MARTIN  98,000");
  EXPECT_EQ(variable("Multi_menu.board_row_1"), "2. BORIS  76,500");
  EXPECT_EQ(variable("Multi_menu.board_row_2"), "1. ann  1:01.25");
  EXPECT_EQ(variable("Multi_menu.board_first"), "ann");
  entry({as_value(1), as_value(""), as_value(""), as_value(false), as_value(""), as_value("")});
  EXPECT_EQ(variable("Multi_menu.board_row_1"), "");
}

// The career tiles say what their marks are: a locked cup the stars it needs and "Locked",
// a cup not opened yet "New", an event its stars in words.
class CareerMarkMovies : public MenuSampleMovies {
 protected:
  static void cups(const swfcore::fn_call& fn) { *fn.result = list(fn, {"Rookie Cup", "Pro Cup"}); }
  static void locked(const swfcore::fn_call& fn) { *fn.result = list(fn, {false, true}); }
  static void fresh(const swfcore::fn_call& fn) { *fn.result = list(fn, {true, false}); }
  static void need(const swfcore::fn_call& fn) { *fn.result = swfcore::as_value(fn.arg(0).to_number() == 1 ? 1 : 0); }
  // One event, two stars earned: seven values a tile, the race type third, the stars sixth.
  static void events(const swfcore::fn_call& fn) {
    *fn.result = list(fn, {0, "Riverside", "Normal race", 0, 0, 2, 0});
  }
  static swfcore::as_value list(const swfcore::fn_call& fn, std::vector<swfcore::as_value> values) {
    swfcore::as_array* a = new (swf::MEMHINT_DEFAULT) swfcore::as_array(fn.env->get_player());
    for (const swfcore::as_value& v : values) a->push(v);
    return swfcore::as_value(a);
  }
  void registerNatives() override {
    swfcore::register_as_native_function("getArrCupName", &cups);
    swfcore::register_as_native_function("getArrLockedCup", &locked);
    swfcore::register_as_native_function("getArrCupIsNew", &fresh);
    swfcore::register_as_native_function("get_star_condition_cup", &need);
    swfcore::register_as_native_function("getArrSelectedCupEvents", &events);
  }
};

TEST_F(CareerMarkMovies, TheTilesSayWhatTheirMarksAre) {
  std::unique_ptr<MenuMovieWriter> career = kestrtest::menuSample(3);
  load(career->write(true));
  frames(2);
  swfcore::call_method(env(), rootClip(), "initFlippers", nullptr, 0);
  swfcore::as_value page(0);
  swfcore::call_method(env(), rootClip(), "set_cup_list_page", &page, 1);
  frames(1);
  EXPECT_EQ(variable("cup_list.btn_cup_0.state_text"), "MENU_TEXTS:NEW");
  EXPECT_EQ(variable("cup_list.btn_cup_1.state_text"), "MENU_TEXTS:LOCKED");
  EXPECT_EQ(variable("cup_list.btn_cup_1.stars_text"), "1 General:END_STAR");
  EXPECT_EQ(variable("cup_list.btn_cup_0.stars_text"), "");
  EXPECT_EQ(variable("event_list.btn_event_0.stars_text"), "2 General:END_STARS");
}

// The car selection's two sums say what they are: the car's price and the player's cash.
TEST_F(MenuSampleMovies, TheCarPagesSumsCarryTheirWords) {
  std::unique_ptr<MenuMovieWriter> hud = kestrtest::menuSample(6);
  load(hud->write(true));
  frames(2);
  std::vector<swfcore::as_value> args(23, swfcore::as_value(0));
  args[0] = swfcore::as_value("Car");
  args[17] = swfcore::as_value("$20,000");
  swfcore::call_method(env(), rootClip(), "set_car_stats", args.data(), 23);
  swfcore::as_value career[3] = {swfcore::as_value("$0"), swfcore::as_value(0), swfcore::as_value(0)};
  swfcore::call_method(env(), rootClip(), "setCareerStuff", career, 3);
  EXPECT_EQ(variable("car_info.car_price_text"), "MENU_TEXTS:PRICE $20,000");
  EXPECT_EQ(variable("cash_info.cash_text"), "MENU_TEXTS:CASH $0");
}

}  // namespace

// The race's movies as a player reads them: the heads-up movie at every size the race
// gives its three containers (80 to 120 %, a matrix that keeps each container's
// translation) and the race's full-screen pages keep every text off other texts and
// buttons, on the screen, clear of the page tag and the launcher's statistics line, and at
// least 9 pixels high; the HUD's boxes draw separators only beside figures, and its brake,
// nitro and pause buttons carry their signs.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "layout_check.h"
#include "menu_movie_fixture.h"
#include "support/MenuSamples.h"
#include "swfcore/as/as_environment.h"

namespace {

bool under(const std::string& path, const std::string& clip) {
  return path == clip || path.compare(0, clip.size() + 1, clip + ".") == 0;
}

const char* const kContainers[] = {"hud.container", "hud.sides", "hud.hud_center"};

// The part of the race that shows what lies at path: the start's tutorial panel, the
// countdown, the race's counters, the end screen, the skip button (the start's cut scene
// and the end page), the in-game messages and trophy pop-up; "" for the touch controls and
// the pause button, shown throughout.
std::string phase(const std::string& path) {
  if (under(path, "menu_Tutorial")) return "tutorial";
  if (under(path, "countdown_mc") || under(path, "CountDown_msg")) return "countdown";
  if (path.rfind("txt_end_", 0) == 0) return "end";
  if (under(path, "hud.mc_touchToSkip")) return "skip";
  if (path.rfind("txt_hud_", 0) == 0) return "messages";
  for (const char* clip : {"hud.container", "hud.sides", "hud.hud_center", "hud.RaceType_TimeAttack",
                           "hud.mc_car_ahead", "hud.mc_car_behind"})
    if (under(path, clip)) return "race";
  for (const char* control : {"hud.btn_joystick_steering_wheel", "hud.btn_brake", "hud.btn_nitro", "hud.btn_pedal"})
    if (path.rfind(control, 0) == 0) return "controls";
  return "";
}

// The two race counters' places: each shows one of its kinds, by the race type.
int counterPlace(const std::string& path, std::string* kind) {
  const char* const kPlaces[][4] = {{"counter_left", "timer_3", "drift_meter", "life_meter"},
                                    {"counter_right", "timer_1", "timer_2", nullptr}};
  for (int place = 0; place < 2; ++place)
    for (const char* k : kPlaces[place])
      if (k && under(path, std::string("hud.container.") + k)) {
        *kind = k;
        return place;
      }
  return -1;
}

bool takeTurns(const std::string& a, const std::string& b) {
  const std::string pa = phase(a), pb = phase(b);
  if (pa.empty() || pb.empty()) return false;
  if (pa == pb) {
    std::string ka, kb;
    const int placeA = counterPlace(a, &ka), placeB = counterPlace(b, &kb);
    if (placeA >= 0 && placeA == placeB && ka != kb) return true;
    // A timer's figures and separators are fields wider than their texts, each beside the
    // one before.
    if (placeA >= 0 && ka == kb && ka.rfind("timer_", 0) == 0) return true;
    // The countdown's numerals show on frames of their own.
    return pa == "countdown";
  }
  const std::pair<const char*, const char*> together[] = {
      {"race", "countdown"},    {"race", "messages"}, {"countdown", "messages"},
      {"end", "skip"},          {"controls", "race"}, {"controls", "countdown"},
      {"controls", "messages"}, {"end", "messages"},  {"skip", "messages"}};
  for (const auto& t : together)
    if ((pa == t.first && pb == t.second) || (pa == t.second && pb == t.first)) return false;
  return true;
}

// The movie's texts and buttons with the containers scaled by s about their translations.
std::vector<layoutcheck::Item> scaled(const kestrtest::MenuMovieWriter& hud, double s) {
  std::vector<layoutcheck::Item> all = layoutcheck::items(hud);
  for (layoutcheck::Item& item : all)
    for (const char* container : kContainers) {
      int at[4] = {};
      if (!under(item.path, container) || !hud.clipRect(container, at)) continue;
      for (int i = 0; i < 2; ++i) item.r[i] = at[i] + s * (item.r[i] - at[i]);
      item.r[2] *= s;
      item.r[3] *= s;
      item.font *= s;
    }
  return all;
}

TEST(HudLayout, EveryTextReadsAndStaysClearAtEveryContainerSize) {
  std::unique_ptr<kestrtest::MenuMovieWriter> hud = kestrtest::menuSample(8);
  for (double s : {0.8, 1.0, 1.2}) {
    SCOPED_TRACE("containers at " + std::to_string(s));
    // The 480 x 320 movie is stretched over the 800 x 480 screen.
    layoutcheck::expectReadable(scaled(*hud, s), hud->width(), hud->height(), layoutcheck::Display{1.5, true}, true,
                                takeTurns);
  }
}

// The countdown's panel shows over the race's boxes (GO stays up while the race starts): it
// stands clear of each box the counters' container holds (the speed, the labels, counters,
// timers and meters) at every size, and of the in-game messages' lines under it.
TEST(HudLayout, TheCountdownsPanelStandsClearOfTheRacesBoxesAndMessages) {
  std::unique_ptr<kestrtest::MenuMovieWriter> hud = kestrtest::menuSample(8);
  int panelAt[4] = {}, containerAt[4] = {};
  ASSERT_TRUE(hud->clipRect("countdown_mc", panelAt));
  ASSERT_TRUE(hud->clipRect("hud.container", containerAt));
  const double panel[4] = {double(panelAt[0]), double(panelAt[1]), double(panelAt[2]), double(panelAt[3])};
  int boxes = 0;
  for (const std::string& path : hud->instancePaths()) {
    int r[4] = {};
    const bool box = path.rfind("hud.container.", 0) == 0 && path.find('.', 14) == std::string::npos;
    const bool message = path.rfind("txt_hud_", 0) == 0;
    if ((!box && !message) || !hud->clipRect(path, r) || r[2] <= 0 || r[3] <= 0) continue;
    boxes += box;
    for (double s : {0.8, 1.0, 1.2}) {
      double at[4] = {double(r[0]), double(r[1]), double(r[2]), double(r[3])};
      if (box) {
        for (int i = 0; i < 2; ++i) at[i] = containerAt[i] + s * (at[i] - containerAt[i]);
        at[2] *= s;
        at[3] *= s;
      }
      EXPECT_TRUE(layoutcheck::apart(panel, at))
          << path << " " << layoutcheck::rect(at) << " at " << s << " under the countdown " << layoutcheck::rect(panel);
    }
  }
  EXPECT_GE(boxes, 8);
}

// The race's own pages over the whole screen (the pause menu, the result, end and unlock
// pages) read as the heads-up movie does.
TEST(HudLayout, TheRacePagesTextsReadClearOfEachOtherTheTagAndTheStatisticsLine) {
  for (int row : {11, 12, 13, 14, 15}) {
    SCOPED_TRACE(kestrtest::menuSampleFileName(row));
    std::unique_ptr<kestrtest::MenuMovieWriter> page = kestrtest::menuSample(row);
    const std::vector<std::string> paths = page->instancePaths();
    layoutcheck::expectReadable(layoutcheck::items(*page), page->width(), page->height(),
                                layoutcheck::Display{1.5, true},
                                std::find(paths.begin(), paths.end(), "page_tag") != paths.end(),
                                [](const std::string&, const std::string&) { return false; });
  }
}

// Before the race has a time or a count for a box (the countdown's first seconds) the box
// shows no separators: " :  ." and " / " without figures read as a fault.
using menutest::MenuSampleMovies;

TEST_F(MenuSampleMovies, TheHudsBoxesDrawSeparatorsOnlyBesideFigures) {
  std::unique_ptr<kestrtest::MenuMovieWriter> hud = kestrtest::menuSample(8);
  load(hud->write(true));
  frames(2);
  auto set = [&](const std::string& path, const char* text) {
    swfcore::as_object* field = env()->find_target(path.c_str());
    ASSERT_NE(field, nullptr) << path;
    field->set_member(swfcore::bx_stringi("text"), swfcore::as_value(text));
  };
  const struct {
    const char* box;
    const char* figure;
    std::vector<const char*> separators;
  } boxes[] = {{"hud.container.timer_1", "txt_sec", {"txt_separation_1", "txt_separation_2"}},
               {"hud.container.timer_2", "txt_sec", {"txt_separation_1"}},
               {"hud.container.timer_3", "txt_sec", {"txt_separation_1", "txt_separation_2"}},
               {"hud.container.counter_left", "current_value", {"txt_slash"}},
               {"hud.container.counter_right", "current_value", {"txt_slash"}}};
  for (const auto& box : boxes) {
    SCOPED_TRACE(box.box);
    for (const char* separator : box.separators) set(std::string(box.box) + "." + separator, ":");
    for (const char* figures : {"", "07", ""}) {
      set(std::string(box.box) + "." + box.figure, figures);
      frames(1);
      for (const char* separator : box.separators)
        EXPECT_EQ(variable(std::string(box.box) + "." + separator + "._alpha"), *figures ? "100" : "0")
            << separator << " beside '" << figures << "'";
    }
  }
}

// The touch controls a player must find carry their signs: the brake and nitro buttons
// their names, both pause buttons two bars.
TEST_F(MenuSampleMovies, TheBrakeNitroAndPauseButtonsCarryTheirSigns) {
  std::unique_ptr<kestrtest::MenuMovieWriter> hud = kestrtest::menuSample(8);
  load(hud->write(true));
  frames(2);
  EXPECT_EQ(variable("hud.btn_brake.label_text"), "UPGRADES:UPGRADE_BRAKES");
  EXPECT_EQ(variable("hud.btn_nitro.label_text"), "UPGRADES:UPGRADE_NITRO");
  for (const char* pause : {"btn_igm", "hud.btn_igm"})
    for (const char* bar : {".mc_bar_left", ".mc_bar_right"}) {
      int inButton[4] = {}, button[4] = {};
      ASSERT_TRUE(hud->clipRect(std::string(pause) + bar, inButton) && hud->clipRect(pause, button)) << pause << bar;
      EXPECT_TRUE(inButton[0] >= button[0] && inButton[0] + inButton[2] <= button[0] + button[2] &&
                  inButton[1] >= button[1] && inButton[1] + inButton[3] <= button[1] + button[3])
          << pause << bar;
      EXPECT_NE(env()->find_target((std::string(pause) + bar).c_str()), nullptr) << pause << bar;
    }
}

}  // namespace

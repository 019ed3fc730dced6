// The sample menu movies: an outside reader (python3 with zlib) lists each written movie's
// instance paths, labels and exports as the builder lists them; the landed player loads
// each movie headless, resolves every path, runs every button's handlers and every
// recording function, and the game natives the scripts call are recorded.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "menu_movie_fixture.h"
#include "support/MenuSamples.h"
#include "support/TempDataFolder.h"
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
      for (const char* handler : {"onRelease", "on_clicked"}) {
        natives().clear();
        swfcore::call_method(button->get_environment(), button, handler, nullptr, 0);
        ASSERT_FALSE(natives().empty()) << path << " " << handler;
        EXPECT_EQ(natives()[0], "setGameData(buttonClick,{buttonClick=" + name + "})") << path;
      }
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

}  // namespace

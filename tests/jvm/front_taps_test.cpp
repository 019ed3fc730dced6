// Taps on the front end's buttons in the launcher (a real JVM under -Xcheck:jni, the shipped
// sample data folder): each tap is one command (host/scripts/front_taps.txt: back from the
// paint page and from the tuning shop lands on the car selection, back from there on the
// quick-race menu), the information page and its exit question go back where they came
// from (host/scripts/info_back.txt), and the exit question's yes ends the run through the
// game's own exit (host/scripts/info_exit.txt).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "LauncherRun.h"

namespace {

using namespace launcherrun;

class FrontTapsTest : public RunFolderTest {
 protected:
  void SetUp() override {
    RunFolderTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(copyData());
  }

  Outcome launch(const std::string& script, int frames) {
    return runCommand("cd '" + dir + "' && '" + source + "/scripts/launch.sh' '" + build +
                          "' --data data --out frames --frame-ms 16 --frames " + std::to_string(frames) +
                          " --save-every 0 --script '" + source + "/host/scripts/" + script + "'",
                      dir + "/stderr.txt");
  }
};

// The pages the launcher's log names as the game enters them ("frame 43: state GS_MenuMain
// page 5"), in order.
std::vector<int> pagesEntered(const std::string& log) {
  std::vector<int> pages;
  for (const std::string& line : lines(log)) {
    const size_t at = line.find(": state ");
    const size_t page = line.find(" page ", at == std::string::npos ? 0 : at);
    if (line.rfind("host: frame ", 0) != 0 || at == std::string::npos || page == std::string::npos) continue;
    pages.push_back(std::atoi(line.c_str() + page + 6));
  }
  return pages;
}

TEST_F(FrontTapsTest, EachTapOnABackButtonMovesOnePageBackAndNoFurther) {
  const Outcome r = launch("front_taps.txt", 1300);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.err.find("Exception"), std::string::npos) << r.err;

  const std::vector<std::string> out = lines(r.out);
  const char* const expected[][2] = {{"boot", "GS_Init page=1"},
                                     {"title", "GS_MenuMain page=4"},
                                     {"menu_main", "GS_MenuMain page=5"},
                                     {"quick_race", "GS_MenuMain page=21"},
                                     {"car_select", "GS_MenuMain page=11"},
                                     {"paint", "GS_MenuMain page=13"},
                                     {"paint_back", "GS_MenuMain page=11"},
                                     {"tuning", "GS_MenuMain page=14"},
                                     {"tuning_back", "GS_MenuMain page=11"},
                                     {"quick_race_again", "GS_MenuMain page=21"}};
  ASSERT_NO_FATAL_FAILURE(expectStepLines(out, expected, sizeof expected / sizeof expected[0])) << r.out << r.err;
  // Every page the game entered, in order: one page for each tap, none passed through.
  EXPECT_EQ(pagesEntered(r.err), (std::vector<int>{1, 4, 5, 21, 10, 11, 13, 11, 14, 11, 21})) << r.err;
}

TEST_F(FrontTapsTest, TheInformationPageAndItsExitQuestionGoBackToTheMainMenu) {
  const Outcome r = launch("info_back.txt", 1300);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.err.find("Exception"), std::string::npos) << r.err;

  const std::vector<std::string> out = lines(r.out);
  const char* const expected[][2] = {{"boot", "GS_Init page=1"},          {"title", "GS_MenuMain page=4"},
                                     {"menu_main", "GS_MenuMain page=5"},  {"info", "GS_MenuMain page=23"},
                                     {"info_about", "GS_MenuMain page=23"}, {"back_key", "GS_MenuMain page=5"},
                                     {"info_again", "GS_MenuMain page=23"}, {"back_button", "GS_MenuMain page=5"},
                                     {"exit_question", "GS_MenuMain page=23"},
                                     {"exit_cancelled", "GS_MenuMain page=5"}};
  ASSERT_NO_FATAL_FAILURE(expectStepLines(out, expected, sizeof expected / sizeof expected[0])) << r.out << r.err;
  EXPECT_EQ(pagesEntered(r.err), (std::vector<int>{1, 4, 5, 23, 5, 23, 5, 23, 5})) << r.err;

  // The information movie shows one page beside its list at a time: none at first, the
  // about page once asked for; the exit question alone, without the list and its back.
  Rgb info, about, question;
  ASSERT_TRUE(readRgb(dir + "/frames/info.png", &info));
  ASSERT_TRUE(readRgb(dir + "/frames/info_about.png", &about));
  ASSERT_TRUE(readRgb(dir + "/frames/exit_question.png", &question));
  const int aboutColour[3] = {0x20, 0x20, 0x40}, questionColour[3] = {0x20, 0x40, 0x20};
  const int buttonColour[3] = {0x20, 0x60, 0xC0};
  auto is = [](const Rgb& image, unsigned x, unsigned y, const int (&c)[3]) {
    return near(image.at(x, y), c[0], c[1], c[2]);
  };
  // (650, 150) lies inside the pages' panel and off their buttons and texts.
  EXPECT_FALSE(is(info, 650, 150, aboutColour));
  EXPECT_FALSE(is(info, 650, 150, questionColour));
  EXPECT_TRUE(is(about, 650, 150, aboutColour));
  EXPECT_TRUE(is(question, 650, 150, questionColour));
  EXPECT_TRUE(is(info, 150, 432, buttonColour)) << "the page's back button";
  EXPECT_FALSE(is(question, 150, 432, buttonColour)) << "the question hides the page's back button";
  EXPECT_TRUE(is(question, 390, 282, buttonColour)) << "yes";
  EXPECT_TRUE(is(question, 700, 282, buttonColour)) << "back";
}

TEST_F(FrontTapsTest, TheExitQuestionsYesEndsTheRunThroughTheGamesExit) {
  const Outcome r = launch("info_exit.txt", 1000);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.err.find("Exception"), std::string::npos) << r.err;
  // The game asked to exit from the exit question right after the tap, far from the
  // run's last frame, and the launcher ended its run there.
  EXPECT_EQ(pagesEntered(r.err), (std::vector<int>{1, 4, 5, 23})) << r.err;
  const size_t at = r.err.find("the library asked to exit after ");
  ASSERT_NE(at, std::string::npos) << r.err;
  const int frames = std::atoi(r.err.c_str() + at + 32);
  EXPECT_GE(frames, 262);
  EXPECT_LE(frames, 270);
  const std::vector<std::string> out = lines(r.out);
  ASSERT_EQ(out.size(), 1u) << r.out;
  EXPECT_EQ(out[0].rfind("frames=" + std::to_string(frames) + " ", 0), 0u) << out[0];
}

}  // namespace

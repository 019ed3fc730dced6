// The front end's pages walked in the launcher (a real JVM under -Xcheck:jni, the shipped
// sample data folder, host/scripts/pages_walk.txt), read off the step frames by OCR as a
// player reads them: one BACK on the career menu and on the options, the heads-up movie's;
// the multiplayer menu without an error notice until its ONLINE finds no network, and
// without it again once the back key closed it; the information menu with one BACK and
// its pages one at a time beside it, and its exit question alone.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "LauncherRun.h"
#include "support/StringPackWriter.h"

namespace {

using namespace launcherrun;

// A rectangle of the 800 x 480 frame.
struct Area {
  int x, y, w, h;
};

// The BACK buttons as the frames show them: the heads-up movie's (480 x 320, stretched by
// 5/3 across and 3/2 down) and the information menu's.
const Area kHudBack = {0, 390, 170, 60};
const Area kInfoBack = {25, 398, 185, 68};
const Area kInfoList = {25, 25, 215, 215};

class PagesWalkTest : public RunFolderTest {
 protected:
  void SetUp() override {
    RunFolderTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(copyData());
  }

  std::string frame(const std::string& step) const { return dir + "/frames/" + step + ".png"; }

  // What tesseract reads inside the area, and on the whole frame with the area blacked out.
  std::string textIn(const std::string& step, const Area& a) {
    const std::string png = dir + "/in.png";
    const std::string geometry = std::to_string(a.w) + "x" + std::to_string(a.h) + "+" + std::to_string(a.x) + "+" +
                                 std::to_string(a.y);
    EXPECT_EQ(runCommand("convert '" + frame(step) + "' -crop " + geometry + " +repage '" + png + "'", dir + "/im.err")
                  .status,
              0);
    return ocrText(png, dir + "/ocr.err");
  }
  std::string textOutside(const std::string& step, const Area& a) {
    const std::string png = dir + "/outside.png";
    const std::string box = std::to_string(a.x) + "," + std::to_string(a.y) + " " + std::to_string(a.x + a.w) + "," +
                            std::to_string(a.y + a.h);
    EXPECT_EQ(runCommand("convert '" + frame(step) + "' -fill black -draw 'rectangle " + box + "' '" + png + "'",
                         dir + "/im.err")
                  .status,
              0);
    return ocrText(png, dir + "/ocr.err");
  }
};

bool has(const std::string& text, const std::string& word) { return text.find(word) != std::string::npos; }

TEST_F(PagesWalkTest, EachPageShowsOneBackTheErrorNoticeOnlyAfterAnErrorAndOneInformationPageAtATime) {
  // ONLINE finds no network only where the run has none: a network namespace of its own
  // (an unprivileged user's) gives the launcher just an idle loopback, whatever the
  // machine has.
  const Outcome r = runCommand("cd '" + dir + "' && unshare -rn '" + source + "/scripts/launch.sh' '" + build +
                                   "' --data data --out frames --frame-ms 16 --frames 1600 --save-every 0 --script '" +
                                   source + "/host/scripts/pages_walk.txt'",
                               dir + "/stderr.txt");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.err.find("Exception"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("WARNING"), std::string::npos) << r.err;

  const std::vector<std::string> out = lines(r.out);
  const char* const expected[][2] = {{"boot", "GS_Init page=1"},
                                     {"title", "GS_MenuMain page=4"},
                                     {"menu_main", "GS_MenuMain page=5"},
                                     {"career", "GS_MenuMain page=7"},
                                     {"career_back", "GS_MenuMain page=5"},
                                     {"career_back_shown", "GS_MenuMain page=5"},
                                     {"options", "GS_MenuMain page=18"},
                                     {"options_back", "GS_MenuMain page=6"},
                                     {"options_back_shown", "GS_MenuMain page=6"},
                                     {"multiplayer", "GS_MenuMain page=8"},
                                     {"multiplayer_error", "GS_MenuMain page=8"},
                                     {"multiplayer_closed", "GS_MenuMain page=8"},
                                     {"multiplayer_back", "GS_MenuMain page=5"},
                                     {"multiplayer_back_shown", "GS_MenuMain page=5"},
                                     {"info", "GS_MenuMain page=23"},
                                     {"info_shown", "GS_MenuMain page=23"},
                                     {"info_about", "GS_MenuMain page=23"},
                                     {"info_back", "GS_MenuMain page=5"},
                                     {"info_back_shown", "GS_MenuMain page=5"},
                                     {"exit", "GS_MenuMain page=23"},
                                     {"exit_shown", "GS_MenuMain page=23"}};
  const size_t steps = sizeof expected / sizeof expected[0];
  ASSERT_NO_FATAL_FAILURE(expectStepLines(out, expected, steps)) << r.out << r.err;

  // The career menu on its screen and the options on the table: BACK is read where the
  // heads-up movie shows it, and nowhere else on the frame.
  for (const char* step : {"career", "options"}) {
    SCOPED_TRACE(step);
    const std::string hud = textIn(step, kHudBack), rest = textOutside(step, kHudBack);
    EXPECT_TRUE(has(hud, "back")) << hud;
    EXPECT_FALSE(has(rest, "back")) << rest;
    // The page itself is there (the options' rows read in any of their labels).
    if (step == std::string("career")) {
      EXPECT_TRUE(has(rest, "start race")) << rest;
    } else {
      EXPECT_TRUE(has(rest, "volume") || has(rest, "options") || has(rest, "language")) << rest;
    }
  }

  // The multiplayer menu: the notice's text (string 0x40052, "no network" in English) only
  // between the tap on ONLINE and the back key that closed it.
  std::string notice = kestrtest::sampleString(1, 4, 82);
  for (char& c : notice) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  ASSERT_TRUE(has(notice, "network")) << notice;
  const struct {
    const char* step;
    bool shown;
  } multiplayer[] = {{"multiplayer", false}, {"multiplayer_error", true}, {"multiplayer_closed", false}};
  for (const auto& m : multiplayer) {
    SCOPED_TRACE(m.step);
    const std::string text = ocrText(frame(m.step), dir + "/ocr.err");
    EXPECT_TRUE(has(text, "multiplayer")) << text;
    EXPECT_EQ(has(text, notice), m.shown) << text;
    EXPECT_EQ(has(text, "network"), m.shown) << text;
  }

  // The information menu: its menu with its BACK, the credits beside it with no BACK of
  // their own, and the exit question alone, without a BACK.
  const std::string credits = [] {
    std::string t = kestrtest::sampleString(1, 7, 0);
    for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return t;
  }();
  const struct {
    const char* step;
    const Area* back;
    bool menu, credits, question;
  } info[] = {{"info_shown", &kInfoBack, true, false, false},
              {"info_about", &kInfoBack, true, true, false},
              {"exit_shown", nullptr, false, false, true}};
  for (const auto& page : info) {
    SCOPED_TRACE(page.step);
    // The menu's column is also read alone: beside a page, a whole-frame reading misses
    // most of it, and a reading of the column alone misses some of its labels.
    const std::string text = ocrText(frame(page.step), dir + "/ocr.err"), list = textIn(page.step, kInfoList);
    int labels = 0;
    for (const char* word : {"help", "controls", "about", "reset", "follow"}) labels += has(text + " " + list, word);
    if (page.menu) {
      EXPECT_GE(labels, 2) << text << " / " << list;
    } else {
      EXPECT_EQ(0, labels) << text << " / " << list;
    }
    EXPECT_EQ(has(text, credits), page.credits) << text;
    EXPECT_EQ(has(text, "yes"), page.question) << text;
    if (page.back) {
      const std::string at = textIn(page.step, *page.back), rest = textOutside(page.step, *page.back);
      EXPECT_TRUE(has(at, "back")) << at;
      EXPECT_FALSE(has(rest, "back")) << rest;
    } else {
      EXPECT_FALSE(has(text, "back")) << text;
    }
  }
}

}  // namespace

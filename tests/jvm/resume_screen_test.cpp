// A pause and resume over the main menu in the launcher (a real JVM under -Xcheck:jni, the
// shipped sample data folder, host/scripts/resume_screen.txt): every frame is saved, and
// each is told apart by the page tag in its top left corner: the heads-up movie's tag of
// the main menu's controller state before the pause and again at the end, the loading
// movie's own tag on the resume screen's frames in between; the garage monitor shows the
// main menu's movie before the pause and again after it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "LauncherRun.h"

namespace {

using namespace launcherrun;

class ResumeScreenTest : public RunFolderTest {
 protected:
  void SetUp() override {
    RunFolderTest::SetUp();
    ASSERT_NO_FATAL_FAILURE(copyData());
  }
};

// The tag of the loading movie, and the heads-up movie's tag in the main menu's state.
bool loadingTag(const unsigned char* p) { return near(p, 160, 96, 240); }
bool mainMenuTag(const unsigned char* p) { return near(p, 192, 192, 48); }

// The garage monitor's part of the frame at the main menu's camera pose, square on to its
// front, where its quad shows the main menu's movie: the pixels of the movie's buttons (their
// dark blue) there.
int monitorButtonPixels(const Rgb& image) {
  int count = 0;
  for (unsigned y = 134; y < 290; ++y)
    for (unsigned x = 335; x < 465; ++x) count += near(image.at(x, y), 16, 48, 128);
  return count;
}

int frameOf(const std::string& line) {
  const size_t at = line.rfind(" frame=");
  return at == std::string::npos ? -1 : std::atoi(line.c_str() + at + 7);
}

TEST_F(ResumeScreenTest, TheResumeScreensMovieShowsBetweenThePauseAndTheMainMenuAgain) {
  const Outcome r = runCommand("cd '" + dir + "' && '" + source + "/scripts/launch.sh' '" + build +
                                   "' --data data --out frames --frame-ms 16 --frames 600 --save-every 1 --script '" +
                                   source + "/host/scripts/resume_screen.txt'",
                               dir + "/stderr.txt");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.err.find("Exception"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("WARNING"), std::string::npos) << r.err;
  // Every service the front end's movies and loading screen call is in place.
  EXPECT_EQ(unwiredLines(r.err), std::vector<std::string>()) << r.err;

  const std::vector<std::string> out = lines(r.out);
  const char* const expected[][2] = {{"boot", "GS_Init page=1"},
                                     {"title", "GS_MenuMain page=4"},
                                     {"menu_main", "GS_MenuMain page=5"},
                                     {"before_pause", "GS_MenuMain page=5"},
                                     {"menu_again", "GS_MenuMain page=5"}};
  const size_t steps = sizeof expected / sizeof expected[0];
  ASSERT_NO_FATAL_FAILURE(expectStepLines(out, expected, steps)) << r.out << r.err;
  const int mainMenu = frameOf(out[2]), beforePause = frameOf(out[3]), again = frameOf(out[4]);

  // The monitor shows the main menu's buttons before the pause and again once the screens'
  // render targets are rebuilt after the context loss.
  for (const char* step : {"before_pause", "menu_again"}) {
    Rgb image;
    ASSERT_TRUE(readRgb(dir + "/frames/" + step + ".png", &image)) << step;
    EXPECT_GT(monitorButtonPixels(image), 1500) << step;
  }

  // Frame by frame from the main menu to the last step: the main menu's tag up to the
  // pause; the frame that resumes, which does not update the game; a run of resume-screen
  // frames with the loading movie's tag; then the main menu's tag once more.
  std::string seen;  // 'm' main menu, 'r' resume screen, '?' neither
  for (int frame = mainMenu; frame <= again; ++frame) {
    char name[64];
    std::snprintf(name, sizeof(name), "/frames/frame_%05d.png", frame);
    Rgb image;
    ASSERT_TRUE(readRgb(dir + name, &image)) << name;
    ASSERT_EQ(image.width, 800u);
    ASSERT_EQ(image.height, 480u);
    const unsigned char* p = image.at(5, 5);
    seen += mainMenuTag(p) ? 'm' : loadingTag(p) ? 'r' : '?';
  }
  const size_t resumed = seen.find_first_not_of('m');
  ASSERT_NE(resumed, std::string::npos) << seen;
  EXPECT_GT(static_cast<int>(resumed) + mainMenu, beforePause) << "only after the pause: " << seen;
  EXPECT_EQ(seen[resumed], '?') << seen;
  const size_t back = seen.find_first_not_of('r', resumed + 1);
  ASSERT_NE(back, std::string::npos) << "the main menu comes back: " << seen;
  EXPECT_GT(back, resumed + 1) << "the resume screen shows: " << seen;
  EXPECT_EQ(seen.find_first_not_of('m', back), std::string::npos) << seen;
}

}  // namespace

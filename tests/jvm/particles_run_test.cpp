// The sample particle effects in the launcher (a real JVM under -Xcheck:jni, the shipped
// sample data folder, host/scripts/particles.txt): over the main menu's garage, the
// script's "scene" line builds "sample_fx.bdae" in front of the camera, and the frame some
// 90 frames later shows the white smoke left of the screen's middle and the white sparks
// right of it where the garage frame before had none; a scene line naming a path is
// refused when the script is read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "LauncherRun.h"

namespace {

using namespace launcherrun;

class ParticlesRunTest : public RunFolderTest {
 protected:
  Outcome launch(const std::string& script) {
    return runCommand("cd '" + dir + "' && '" + source + "/scripts/launch.sh' '" + build +
                          "' --data data --out frames --frame-ms 16 --frames 400 --save-every 0 --script '" + script +
                          "'",
                      dir + "/stderr.txt");
  }
};

bool white(const unsigned char* p) { return p[0] > 230 && p[1] > 230 && p[2] > 230; }

// Pixels white in `after` and not in `before`, over the columns [from, to) of the top
// two thirds (the garage floor below shows neither emitter).
unsigned newWhite(const Rgb& before, const Rgb& after, unsigned from, unsigned to) {
  unsigned n = 0;
  for (unsigned y = 0; y < after.height * 2 / 3; ++y)
    for (unsigned x = from; x < to; ++x) n += white(after.at(x, y)) && !white(before.at(x, y)) ? 1 : 0;
  return n;
}

}  // namespace

TEST_F(ParticlesRunTest, TheSampleEffectsShowTheirSmokeAndSparksOverTheGarage) {
  ASSERT_NO_FATAL_FAILURE(copyData());
  const Outcome r = launch(source + "/host/scripts/particles.txt");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.err.find("Exception"), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("was not shown"), std::string::npos) << r.err;
  const std::vector<std::string> out = lines(r.out);
  ASSERT_EQ(out.size(), 5u) << r.out;
  EXPECT_EQ(out[2].rfind("step menu_main state=GS_MenuMain page=5 ", 0), 0u) << out[2];
  EXPECT_EQ(out[3].rfind("step effects state=GS_MenuMain page=5 ", 0), 0u) << out[3];

  Rgb garage, effects;
  ASSERT_TRUE(readRgb(dir + "/frames/menu_main.png", &garage));
  ASSERT_TRUE(readRgb(dir + "/frames/effects.png", &effects));
  ASSERT_EQ(effects.width, 800u);
  ASSERT_EQ(garage.width, 800u);
  // The smoke stands 150 units left of the camera's line, the sparks 150 right of it, 450
  // ahead: each side of the middle gains white particles.
  EXPECT_GT(newWhite(garage, effects, 0, 400), 2000u) << "smoke";
  EXPECT_GT(newWhite(garage, effects, 400, 800), 500u) << "sparks";
}

TEST_F(ParticlesRunTest, ASceneLineNamingAPathIsRefused) {
  write("script.txt", "0 step boot GS_Init - 60\n5 scene ../outside.bdae 0 0 100\n");
  const Outcome r = launch(dir + "/script.txt");
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("line 2: a scene is a plain file name of the data folder"), std::string::npos) << r.err;
  EXPECT_TRUE(r.out.empty());
}

// What a player sees of the car in the launcher's race (a real JVM under -Xcheck:jni, the
// shipped sample data folder, the shipped script up to a step a little into the drive):
// the player's car throws its shadow on the road under and behind it, darker than the
// road beside it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "LauncherRun.h"

namespace {

using namespace launcherrun;

class EffectsRunTest : public RunFolderTest {
 protected:
  // The shipped script up to its drive step, then steps of its own inside the drive.
  std::string script(const std::string& extraSteps) {
    std::ifstream in(source + "/host/scripts/shipped_run.txt");
    std::ostringstream out;
    for (std::string line; std::getline(in, line);) {
      out << line << "\n";
      if (line.find(" step race_drive ") != std::string::npos) break;
    }
    out << extraSteps;
    return out.str();
  }
  // The camera walk up to its return from the options, where the far camera it picked is
  // saved.
  std::string farCamera() {
    std::ifstream in(source + "/host/scripts/camera_walk.txt");
    std::ostringstream out;
    for (std::string line; std::getline(in, line);) {
      out << line << "\n";
      if (line.find(" step menu_back ") != std::string::npos) break;
    }
    return out.str();
  }
  Outcome launch(int frames, const std::string& script = "script.txt", const std::string& out = "frames") {
    return runCommand("cd '" + dir + "' && '" + source + "/scripts/launch.sh' '" + build +
                          "' --data data --out " + out + " --frame-ms 16 --frames " + std::to_string(frames) +
                          " --save-every 0 --script " + script,
                      dir + "/stderr.txt");
  }
};

// The sample car's body in the far chase view: the upper half of its paint texture, whose right
// half the paint mask gives to the third paint channel (the Tesla's dark teal) and whose
// left half keeps the texture's greys.
bool bodyTeal(const unsigned char* p) {
  return p[1] > 70 && p[1] - p[0] >= 35 && p[1] - p[0] <= 65 && std::abs(p[1] - p[2]) <= 3;
}
int luminance(const unsigned char* p) { return (p[0] * 3 + p[1] * 6 + p[2]) / 10; }

int median(std::vector<int> v) {
  if (v.empty()) return -1;
  std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
  return v[v.size() / 2];
}

}  // namespace

TEST_F(EffectsRunTest, TheCarsShadowLiesOnTheRoadBehindIt) {
  ASSERT_NO_FATAL_FAILURE(copyData());
  // From the near camera the body hides the road under and just behind it; the far camera,
  // picked on the options page in a first launch, looks down past the car's rear.
  write("camera.txt", farCamera());
  const Outcome picked = launch(400, "camera.txt", "camera_frames");
  ASSERT_EQ(picked.status, 0) << picked.out << picked.err;
  // The step comes a few seconds into the drive, once the car has pulled clear of its
  // neighbours on the grid.
  write("script.txt", script("1550 step fx_shadow GS_Race 28 200\n"));
  const Outcome r = launch(1770);
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_EQ(r.err.find("was not shown"), std::string::npos) << r.err;
  Rgb frame;
  ASSERT_TRUE(readRgb(dir + "/frames/fx_shadow.png", &frame));
  ASSERT_EQ(frame.width, 800u);
  // The chase camera holds the car's body in the frame's lower middle: its teal half, and
  // the grey half of the same width left of it. The teal is the texture's upper half: the
  // body's lower half, as tall, stands below it on the road.
  unsigned left = frame.width, right = 0, top = frame.height, bottom = 0;
  for (unsigned y = frame.height / 3; y < frame.height; ++y)
    for (unsigned x = 0; x < frame.width; ++x)
      if (bodyTeal(frame.at(x, y))) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  ASSERT_LT(left, right) << "the car's body";
  left -= std::min(left, right - left);
  ASSERT_GT(left, 130u);
  bottom += bottom - top;
  ASSERT_LT(bottom + 60, frame.height);
  // Below the body, across its middle third: the shadow; to the left of the body, the
  // same rows of bare road. Medians, so that a passing drop or a HUD icon does not count.
  std::vector<int> under, beside;
  const unsigned third = (right - left) / 3;
  for (unsigned y = bottom + 10; y < bottom + 50; ++y) {
    for (unsigned x = left + third; x < right - third; ++x) under.push_back(luminance(frame.at(x, y)));
    for (unsigned x = left - 120; x < left - 40; ++x) beside.push_back(luminance(frame.at(x, y)));
  }
  const int shade = median(under), road = median(beside);
  std::printf("body %u..%u to row %u; under it %d, the road beside %d\n", left, right, bottom, shade, road);
  EXPECT_GT(road, 60) << "grey road beside the car";
  EXPECT_LT(shade, road * 3 / 4) << "the shadow darkens the road under and behind the car";
}

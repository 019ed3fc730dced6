// The shipped run's win page as a player sees it (host/scripts/shipped_run.txt on the
// shipped sample data, in a real JVM): the end cut-scene shows the car on a drawn stretch
// of road, measured by ImageMagick over the lower half of the page's step frame, and once
// the race's last smoke has faded none of the page's frames shows new smoke behind the
// car: the wheels' particles are off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "LauncherRun.h"

namespace {

using namespace launcherrun;

class WinPageRunTest : public RunFolderTest {};

// ImageMagick's grey mean and standard deviation (0 to 1) of a part ("WxH+X+Y") of a frame.
bool greyStats(const std::string& png, const std::string& crop, double* mean, double* deviation,
               const std::string& errFile) {
  const Outcome r = runCommand("convert '" + png + "' -crop " + crop +
                                   " +repage -colorspace Gray -format '%[fx:mean] %[fx:standard_deviation]' info:",
                               errFile);
  return r.status == 0 && std::sscanf(r.out.c_str(), "%lf %lf", mean, deviation) == 2;
}

// Pixels in the rows from y0 down whose whole 5 x 5 square is of the smoke's pale grey
// (every channel above 200, within 16 of each other): the puffs' soft blobs, without the
// thin rain streaks, road lines and text strokes.
unsigned smokePixels(const Rgb& image, unsigned y0) {
  std::vector<char> pale(image.width * image.height);
  for (unsigned y = 0; y < image.height; ++y)
    for (unsigned x = 0; x < image.width; ++x) {
      const unsigned char* p = image.at(x, y);
      const int hi = std::max(p[0], std::max(p[1], p[2])), lo = std::min(p[0], std::min(p[1], p[2]));
      pale[y * image.width + x] = lo > 200 && hi - lo < 16;
    }
  unsigned n = 0;
  for (unsigned y = std::max(y0, 2u); y + 2 < image.height; ++y)
    for (unsigned x = 2; x + 2 < image.width; ++x) {
      bool all = true;
      for (int dy = -2; dy <= 2 && all; ++dy)
        for (int dx = -2; dx <= 2 && all; ++dx) all = pale[(y + dy) * image.width + x + dx] != 0;
      n += all ? 1 : 0;
    }
  return n;
}

}  // namespace

TEST_F(WinPageRunTest, TheWinPageShowsTheCarOnTheDrawnRoadAndNoNewSmoke) {
  ASSERT_NO_FATAL_FAILURE(copyData());
  const Outcome r = runCommand("cd '" + dir + "' && '" + source + "/scripts/launch.sh' '" + build +
                                   "' --data data --out frames --frame-ms 16 --frames 5000 --script '" + source +
                                   "/host/scripts/shipped_run.txt'",
                               dir + "/stderr.txt");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const std::vector<std::string> out = lines(r.out);
  const int end = stepFrame(out, "race_end"), result = stepFrame(out, "race_result");
  ASSERT_NE(r.out.find("step race_end state=GS_Race page=33 "), std::string::npos) << r.out;
  ASSERT_GT(result, end) << r.out;

  // The lower half of the page's first frame: the road under the cut-scene's camera, lit
  // and varied (its slabs, lines, kerbs and the car), where the level alone hidden left
  // one flat colour.
  const std::string first = dir + "/frames/race_end.png";
  Rgb frame;
  ASSERT_TRUE(readRgb(first, &frame));
  const std::string lower = std::to_string(frame.width) + "x" + std::to_string(frame.height / 2) + "+0+" +
                            std::to_string(frame.height / 2);
  double mean = 0, deviation = 0;
  ASSERT_TRUE(greyStats(first, lower, &mean, &deviation, dir + "/convert.txt"));
  EXPECT_GT(mean, 0.25) << "a lit ground, not a black one";
  EXPECT_GT(deviation, 0.03) << "not one flat colour";
  unsigned road = 0, half = 0;
  for (unsigned y = frame.height / 2; y < frame.height; ++y)
    for (unsigned x = 0; x < frame.width; ++x, ++half) {
      const unsigned char* p = frame.at(x, y);
      const int hi = std::max(p[0], std::max(p[1], p[2])), lo = std::min(p[0], std::min(p[1], p[2]));
      road += lo >= 80 && hi <= 170 && hi - lo <= 12 ? 1 : 0;
    }
  EXPECT_GT(road, half / 3) << "the road's grey under the car";

  // The page's frames (saved every 30 frames) from a second in, when the smoke the race
  // left behind has faded: without smoke a few hundred pixels of pale blobs show (the
  // car's light marker), a car still emitting its wheels' smoke shows many thousand.
  int checked = 0;
  for (int n = (end + 60 + 29) / 30 * 30; n < result; n += 30) {
    char name[32];
    std::snprintf(name, sizeof name, "frame_%05d.png", n);
    Rgb page;
    ASSERT_TRUE(readRgb(dir + "/frames/" + name, &page)) << name;
    EXPECT_LT(smokePixels(page, page.height * 13 / 24), 2000u) << name;
    ++checked;
  }
  EXPECT_GE(checked, 3) << "the page lasts some seconds";
}

// The race camera as a player picks it, in the launcher (a real JVM under -Xcheck:jni, the
// shipped sample data folder, host/scripts/camera_walk.txt): OPTIONS on the garage monitor,
// the camera row's NEXT on the table (the near camera to the far one), back, and a quick
// race. The same walk without the tap is the run to compare with. Tesseract reads the row
// before and after the tap, python3 reads the camera the save holds, and the race's first
// frame shows the car as far off as the far camera's preset puts it, against the near
// camera's: glm carries the car's point through both presets' views.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "LauncherRun.h"
#include "support/CarSceneWriter.h"

namespace {

using namespace launcherrun;

// The slots of NEXT's tap in the walk.
const char* const kNextTap[] = {"300 ", "302 "};

// A race camera preset as the chase camera starts from it: its vertical field of view
// (degrees), the camera's place and the point it looks at, both in the car's frame (x
// sideways, y up, z ahead of the car's point).
struct Preset {
  float fov;
  glm::vec3 position, target;
};
// The presets of the profile's cameras 1 (near) and 2 (far) for a car whose catalogue
// leaves the cameras' second column unset, as every sample car does: 3 and 4.
const Preset kNearPreset = {60, glm::vec3(0, 200, -480), glm::vec3(0, 130, 305)};
const Preset kFarPreset = {60, glm::vec3(0, 200, -600), glm::vec3(0, 130, 305)};

// Where the preset's view shows a point of the car's frame on the 800 x 480 screen, top
// row 0.
glm::vec2 shown(const Preset& p, glm::vec3 point) {
  const glm::mat4 view = glm::lookAtLH(p.position, p.target, glm::vec3(0, 1, 0));
  const glm::mat4 projection = glm::perspectiveLH_ZO(glm::radians(p.fov), 800.0f / 480.0f, 10.0f, 100000.0f);
  const glm::vec3 s = glm::projectZO(point, view, projection, glm::vec4(0, 0, 800, 480));
  return glm::vec2(s.x, 480 - s.y);
}

// The sample car's red paint, light on the body's left half, dark on its right: a grey
// lifted in red only.
bool bodyRed(const unsigned char* p) { return p[0] - p[1] >= 80 && std::abs(p[1] - p[2]) <= 3; }

// The red band of the player's car, which the chase view shows from behind in the frame's
// middle: the rows in which it crosses the middle column, and its widest run in them (a
// gap of a few pixels, a rain streak, bridged). The heads-up movie's red icons stand apart
// from the middle.
struct Band {
  int top = -1, bottom = -1, width = 0;
};
Band redBand(const Rgb& frame) {
  Band band;
  const int w = static_cast<int>(frame.width), mid = w / 2;
  for (int y = 0; y < static_cast<int>(frame.height); ++y) {
    int seed = -1;
    for (int x = mid - 4; x <= mid + 4 && seed < 0; ++x)
      if (bodyRed(frame.at(x, y))) seed = x;
    if (seed < 0) continue;
    auto reach = [&](int step) {
      int last = seed;
      for (int x = seed + step, gap = 0; x >= 0 && x < w && gap <= 4; x += step) {
        if (bodyRed(frame.at(x, y))) last = x, gap = 0;
        else ++gap;
      }
      return last;
    };
    if (band.top < 0) band.top = y;
    band.bottom = y;
    band.width = std::max(band.width, reach(1) - reach(-1) + 1);
  }
  return band;
}

class CameraWalkTest : public RunFolderTest {
 protected:
  Outcome launch(const std::string& data, const std::string& tag, const std::string& script) {
    return runCommand("cd '" + dir + "' && '" + source + "/scripts/launch.sh' '" + build + "' --data " + data +
                          " --out " + tag + "_frames --frame-ms 16 --frames 2100 --save-every 0 --script '" + script +
                          "'",
                      dir + "/" + tag + "_err.txt");
  }
  // The walk without NEXT's tap.
  std::string untouchedWalk() {
    std::string kept;
    for (const std::string& line : lines(readFile(source + "/host/scripts/camera_walk.txt"))) {
      if (line.rfind(kNextTap[0], 0) == 0 || line.rfind(kNextTap[1], 0) == 0) continue;
      kept += line + "\n";
    }
    write("untouched.txt", kept);
    return dir + "/untouched.txt";
  }
  // The race camera the data folder's save holds, as python3 reads the profile file; -1
  // when it reads none.
  int savedCamera(const std::string& data) {
    const Outcome r = runCommand("python3 '" + source + "/tests/game/profile/profile_reader.py' '" + dir + "/" + data +
                                     "/profile1.sav'",
                                 dir + "/reader.err");
    for (const std::string& line : lines(r.out)) {
      if (line.rfind("options ", 0) != 0) continue;
      // The options' whole numbers: the career completion shown, the language, the speed
      // unit, the race camera, the control type.
      std::istringstream in(line.substr(8));
      int completion = 0, language = 0, unit = 0, camera = -1;
      if (in >> completion >> language >> unit >> camera) return camera;
    }
    return -1;
  }
};

TEST_F(CameraWalkTest, TheCameraPickedOnTheOptionsPageIsSavedAndStartsTheNextRace) {
  copyData("near_data");
  copyData("far_data");
  const struct Launch {
    const char* tag;
    const char* data;
    std::string script;
    const char* before;
    const char* after;
    int camera;
  } launches[] = {{"near", "near_data", untouchedWalk(), "near camera", "near camera", 1},
                  {"far", "far_data", source + "/host/scripts/camera_walk.txt", "near camera", "far camera", 2}};
  Band band[2];
  for (int n = 0; n < 2; ++n) {
    const Launch& l = launches[n];
    SCOPED_TRACE(l.tag);
    const Outcome r = launch(l.data, l.tag, l.script);
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    expectNoMissingTexture(dir + "/" + l.tag + "_frames");
    EXPECT_EQ(r.err.find("Exception"), std::string::npos) << r.err;
    const char* const expected[][2] = {{"boot", "GS_Init page=1"},
                                       {"title", "GS_MenuMain page=4"},
                                       {"menu_main", "GS_MenuMain page=5"},
                                       {"options", "GS_MenuMain page=18"},
                                       {"options_table", "GS_MenuMain page=18"},
                                       {"options_set", "GS_MenuMain page=18"},
                                       {"menu_back", "GS_MenuMain page=6"},
                                       {"quick_race", "GS_MenuMain page=21"},
                                       {"car_select", "GS_MenuMain page=11"},
                                       {"race_start", "GS_Race page=24"},
                                       {"race_drive", "GS_Race page=28"},
                                       {"race_on", "GS_Race page=28"}};
    ASSERT_NO_FATAL_FAILURE(expectStepLines(lines(r.out), expected, sizeof expected / sizeof expected[0]))
        << r.out << r.err;
    // The row names the camera the profile holds, before NEXT and after it.
    const std::string before = ocrText(dir + "/" + l.tag + "_frames/options_table.png", dir + "/ocr.err");
    const std::string after = ocrText(dir + "/" + l.tag + "_frames/options_set.png", dir + "/ocr.err");
    EXPECT_NE(before.find(l.before), std::string::npos) << before;
    EXPECT_NE(after.find(l.after), std::string::npos) << after;
    for (const char* other : {"near camera", "far camera", "bumper camera"}) {
      if (std::string(other) == l.after) continue;
      EXPECT_EQ(after.find(other), std::string::npos) << other << " in: " << after;
    }
    EXPECT_EQ(savedCamera(l.data), l.camera);
    Rgb frame;
    ASSERT_TRUE(readRgb(dir + "/" + l.tag + "_frames/race_drive.png", &frame));
    ASSERT_EQ(frame.width, 800u);
    band[n] = redBand(frame);
    ASSERT_GT(band[n].width, 40) << "the car's red band at GO";
    std::printf("%s: the car's red band rows %d to %d, %d wide\n", l.tag, band[n].top, band[n].bottom, band[n].width);
  }
  // From 600 behind the car rather than 480, the car shows smaller by the ratio the two
  // presets' views give the hull's rear, where the band is widest, and its lower edge
  // higher on the screen by the rows they put between its two places. The margins allow
  // for the car's pitch and the band's bridged gaps.
  const float scale = kestrtest::kSampleCarScale;
  const glm::vec3 edge(0, kestrtest::kSampleBodyBottom * scale, kestrtest::kSampleBodyRear * scale);
  const glm::vec3 side(kestrtest::kSampleWheelSide * scale, 0, 0);
  const float narrower = (shown(kFarPreset, edge + side).x - shown(kFarPreset, edge - side).x) /
                         (shown(kNearPreset, edge + side).x - shown(kNearPreset, edge - side).x);
  const float rise = shown(kNearPreset, edge).y - shown(kFarPreset, edge).y;
  EXPECT_NEAR(static_cast<float>(band[1].width) / band[0].width, narrower, 0.04f);
  std::printf("expected: %.3f as wide, %.1f rows higher\n", narrower, rise);
  EXPECT_NEAR(static_cast<float>(band[0].bottom - band[1].bottom), rise, 6.0f);
}

}  // namespace

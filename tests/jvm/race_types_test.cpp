// A quick race of each race type without a career event of its own in the sample (time
// attack, duel, the crash race under pressure, collector) from the front end to the page
// after its end, in the launcher (a real JVM, the shipped sample data folder, the script
// host/scripts/race_<type>.txt): the loading screen names the race type chosen on the
// desk, the race is driven to a win, its win page follows and then the result page, whose
// row names the race type; every race car stays finite throughout. The crash race leaning
// harder (host/scripts/race_crash_offroad.txt) leaves the road, is wrecked on the kill floor
// below the track and is put back on the road, and still reaches its end.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "LauncherRun.h"

namespace {

using namespace launcherrun;

struct RaceTypeRun {
  const char* script;
  const char* typeText;  // the loading screen's race-type text (RACE_TYPE_<type> of the English pack)
  int frames;            // the run's frame limit
};

std::string stepPage(const std::vector<std::string>& out, const std::string& name) {
  for (const std::string& line : out) {
    if (line.rfind("step " + name + " ", 0) != 0) continue;
    const size_t at = line.find(" page=");
    return at == std::string::npos ? "" : line.substr(at + 6, line.find(' ', at + 1) - at - 6);
  }
  return "";
}

class RaceTypesTest : public RunFolderTest, public ::testing::WithParamInterface<RaceTypeRun> {};

}  // namespace

TEST_P(RaceTypesTest, TheQuickRaceIsWonFromTheDeskAndGoesOnToItsResultPage) {
  const RaceTypeRun& run = GetParam();
  ASSERT_NO_FATAL_FAILURE(copyData());
  const Outcome r = runCommand("cd '" + dir + "' && '" + source + "/scripts/launch.sh' '" + build +
                                   "' --data data --out frames --frame-ms 16 --save-every 0 --frames " +
                                   std::to_string(run.frames) + " --script '" + source + "/host/scripts/" +
                                   run.script + "'",
                               dir + "/stderr.txt");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.err.find("every step of the script was reached"), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(std::string("loading text txt_race_type at frame ")), std::string::npos) << r.err;
  EXPECT_NE(r.err.find(std::string(": \"") + run.typeText + "\""), std::string::npos) << r.err;
  const std::vector<std::string> out = lines(r.out);
  EXPECT_EQ(stepPage(out, "race_drive"), "28");
  // The win page, then the result page (a loss would show page 34, then the next-event
  // page of a loss, 39).
  EXPECT_EQ(stepPage(out, "race_end"), "33") << r.out;
  EXPECT_EQ(stepPage(out, "race_result"), "35") << r.out;
  // A quick race has no stars to win: its win page says so rather than show none.
  const std::string win = ocrText(dir + "/frames/race_end.png", dir + "/ocr.err");
  EXPECT_NE(win.find("no stars in a quick race"), std::string::npos) << win;
  EXPECT_FALSE(std::regex_search(win, std::regex("(^|\\s)0 stars"))) << win;
  // The result page as a player reads it: its heading, the player's position and the race
  // type of the race just won in its row.
  const std::string text = ocrText(dir + "/frames/race_result.png", dir + "/ocr.err");
  EXPECT_NE(text.find("race results"), std::string::npos) << text;
  EXPECT_TRUE(std::regex_search(text, std::regex("(^|\\s)([1l]st|2nd|3rd|[4-6]th)(\\s|$)"))) << text;
  std::istringstream words(run.typeText);
  for (std::string word; words >> word;) {
    for (char& c : word) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_NE(text.find(word), std::string::npos) << word << " in " << text;
  }
  // Every race car's once-a-second line holds finite numbers.
  int cars = 0;
  for (const std::string& line : lines(r.err)) {
    double x = 0, y = 0, z = 0;
    int frame = 0, car = 0, model = 0;
    char sx[32] = {}, sy[32] = {}, sz[32] = {};
    if (std::sscanf(line.c_str(), "host: frame %d: car %d model %d pos %31s %31s %31s", &frame, &car, &model, sx, sy,
                    sz) != 6)
      continue;
    x = std::strtod(sx, nullptr);
    y = std::strtod(sy, nullptr);
    z = std::strtod(sz, nullptr);
    EXPECT_TRUE(std::isfinite(x) && std::isfinite(y) && std::isfinite(z)) << line;
    ++cars;
  }
  EXPECT_GT(cars, 0) << r.err;
}

INSTANTIATE_TEST_SUITE_P(SampleTrack, RaceTypesTest,
                         ::testing::Values(RaceTypeRun{"race_time_attack.txt", "Time attack", 9000},
                                           RaceTypeRun{"race_duel.txt", "Duel", 9000},
                                           RaceTypeRun{"race_crash.txt", "Under pressure", 9000},
                                           // The three-lap races end some 5700 to 5900 frames in on the
                                           // sample track; the collector race ends on its 210 s clock.
                                           RaceTypeRun{"race_collector.txt", "Collector", 16000}),
                         [](const ::testing::TestParamInfo<RaceTypeRun>& info) {
                           std::string name = info.param.script;
                           return name.substr(5, name.find('.') - 5);
                         });

namespace {

struct CarLine {
  int frame = 0, car = 0;
  double y = 0;
};

std::vector<CarLine> carLines(const std::string& err) {
  std::vector<CarLine> out;
  for (const std::string& line : lines(err)) {
    CarLine c;
    int model = 0;
    double x = 0, z = 0;
    if (std::sscanf(line.c_str(), "host: frame %d: car %d model %d pos %lf %lf %lf", &c.frame, &c.car, &model, &x,
                    &c.y, &z) == 6)
      out.push_back(c);
  }
  return out;
}

// The frames at which the game entered GS_Race page 29, the player's crash view.
std::vector<int> crashViews(const std::string& err) {
  std::vector<int> out;
  for (const std::string& line : lines(err)) {
    int frame = 0, end = 0;
    if (std::sscanf(line.c_str(), "host: frame %d: state GS_Race page 29%n", &frame, &end) == 1 &&
        end == static_cast<int>(line.size()))
      out.push_back(frame);
  }
  return out;
}

}  // namespace

// The sample track's floor lies between its kill floor, 300 units below the road, and the
// hill's top (150) with the ramp (120 over the road); a car above 400 has been thrown off
// the track, one below the kill floor has fallen through it.
TEST_F(RunFolderTest, TheCrashRaceWreckedOffTheRoadGoesBackOnTheRoadAndReachesItsEnd) {
  ASSERT_NO_FATAL_FAILURE(copyData());
  const Outcome r = runCommand("cd '" + dir + "' && '" + source + "/scripts/launch.sh' '" + build +
                                   "' --data data --out frames --frame-ms 16 --save-every 0 --frames 8400 --script '" +
                                   source + "/host/scripts/race_crash_offroad.txt'",
                               dir + "/stderr.txt");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  EXPECT_NE(r.err.find("every step of the script was reached"), std::string::npos) << r.err;
  const std::vector<std::string> out = lines(r.out);
  EXPECT_EQ(stepPage(out, "race_end"), "33") << r.out;
  EXPECT_EQ(stepPage(out, "race_result"), "35") << r.out;
  const std::vector<CarLine> cars = carLines(r.err);
  ASSERT_FALSE(cars.empty()) << r.err;
  for (const CarLine& c : cars) {
    EXPECT_GE(c.y, -300.0) << "frame " << c.frame << " car " << c.car;
    EXPECT_LE(c.y, 400.0) << "frame " << c.frame << " car " << c.car;
  }
  // The wreck: a crash view while the player's car is below the road, on its way to the
  // kill floor; the first line of that car after the view ends finds it on the road again.
  const std::vector<int> views = crashViews(r.err);
  ASSERT_FALSE(views.empty()) << "the player's car was never wrecked: " << r.err;
  bool belowTheRoad = false, backOnTheRoad = false;
  for (size_t i = 0; i < cars.size(); ++i) {
    if (cars[i].car != 0 || cars[i].frame < views.front()) continue;
    if (cars[i].y < -20) {
      belowTheRoad = true;
    } else if (belowTheRoad) {
      backOnTheRoad = true;
      break;
    }
  }
  EXPECT_TRUE(belowTheRoad) << r.err;
  EXPECT_TRUE(backOnTheRoad) << r.err;
  // One wreck, not one for each life: the car back on the road is not wrecked again there.
  EXPECT_EQ(views.size(), 1u) << r.err;
}

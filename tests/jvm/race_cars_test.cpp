// Every raced car of the shipped run (host/scripts/shipped_run.txt on the shipped sample
// data, in a real JVM) as the launcher logs it once a second of the frame clock: each
// car's position and speed are finite numbers, each car keeps moving while the race is
// driven, every opponent drives the laps the race needs, and the player's takedowns win
// the takedown event.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "LauncherRun.h"

namespace {

using namespace launcherrun;

// A line "host: frame <n>: car <i> model <m> pos <x> <y> <z> speed <s> lap <l> of <laps>
// rank <r> takedowns <t> <active|disabled>".
struct CarState {
  int frame = -1, car = -1, model = -1, lap = 0, laps = 0, rank = 0, takedowns = 0;
  double x = 0, y = 0, z = 0, speed = 0;
  bool active = false;
};

std::vector<CarState> carStates(const std::string& err) {
  std::vector<CarState> out;
  for (const std::string& line : lines(err)) {
    CarState s;
    char x[32] = {}, y[32] = {}, z[32] = {}, speed[32] = {}, state[16] = {};
    if (std::sscanf(line.c_str(),
                    "host: frame %d: car %d model %d pos %31s %31s %31s speed %31s lap %d of %d rank %d takedowns %d %15s",
                    &s.frame, &s.car, &s.model, x, y, z, speed, &s.lap, &s.laps, &s.rank, &s.takedowns, state) != 12)
      continue;
    // strtod reads "nan" and "inf" as such, so a car that is not finite shows.
    s.x = std::strtod(x, nullptr);
    s.y = std::strtod(y, nullptr);
    s.z = std::strtod(z, nullptr);
    s.speed = std::strtod(speed, nullptr);
    s.active = std::string(state) == "active";
    out.push_back(s);
  }
  return out;
}

class RaceCarsTest : public RunFolderTest {};

}  // namespace

TEST_F(RaceCarsTest, EveryCarOfTheShippedRaceIsFiniteKeepsMovingAndDrivesItsLaps) {
  ASSERT_NO_FATAL_FAILURE(copyData());
  const Outcome r = runCommand("cd '" + dir + "' && '" + source + "/scripts/launch.sh' '" + build +
                                   "' --data data --out frames --frame-ms 16 --frames 5000 --save-every 0 --script '" +
                                   source + "/host/scripts/shipped_run.txt'",
                               dir + "/stderr.txt");
  ASSERT_EQ(r.status, 0) << r.out << r.err;
  const std::vector<std::string> out = lines(r.out);
  const int drive = stepFrame(out, "race_drive"), end = stepFrame(out, "race_end");
  ASSERT_GT(drive, 0) << r.out;
  ASSERT_GT(end, drive) << r.out;
  const std::vector<CarState> states = carStates(r.err);
  ASSERT_FALSE(states.empty()) << r.err;

  // Each car's states from the first once-a-second line of the drive to the race's end.
  std::map<int, std::vector<CarState>> byCar;
  for (const CarState& s : states) {
    EXPECT_TRUE(std::isfinite(s.x) && std::isfinite(s.y) && std::isfinite(s.z) && std::isfinite(s.speed))
        << "car " << s.car << " at frame " << s.frame;
    if (s.frame >= drive && s.frame <= end) byCar[s.car].push_back(s);
  }
  // The player and five opponents, of at least two models besides the player's.
  ASSERT_EQ(byCar.size(), 6u) << r.err;
  std::map<int, int> opponentModels;
  for (const auto& car : byCar)
    if (car.first != 0) ++opponentModels[car.second.front().model];
  EXPECT_GE(opponentModels.size(), 2u);

  // Moving: over every five seconds of the drive (a wreck and its respawn take less), a
  // car covers at least a car's length (some 400 units).
  const size_t window = 5;
  for (const auto& car : byCar) {
    const std::vector<CarState>& s = car.second;
    for (size_t i = 0; i + window < s.size(); ++i) {
      double moved = 0;
      for (size_t k = i; k < i + window; ++k)
        moved += std::hypot(s[k + 1].x - s[k].x, s[k + 1].z - s[k].z);
      if (moved >= 400.0) continue;
      ADD_FAILURE() << "car " << car.first << " (model " << s[i].model << ") stands from frame " << s[i].frame
                    << " to " << s[i + window].frame << " at " << s[i].x << " " << s[i].z;
      break;  // the first stop of each car is enough
    }
  }

  // Laps: the takedown race ends on its clock, while the player's car drives several laps
  // of the sample track; every opponent drives at least one in that time.
  for (const auto& car : byCar) {
    if (car.first == 0) continue;
    EXPECT_GE(car.second.back().lap, 1) << "opponent " << car.first << " (model " << car.second.back().model << ")";
  }

  // The player's takedowns reach the event's target of one: the win page.
  EXPECT_GE(byCar[0].back().takedowns, 1);
  EXPECT_NE(r.out.find("step race_end state=GS_Race page=33 "), std::string::npos) << r.out;
}

// The start of a race of the whole game on the shipped sample data, on Mesa: at GO every car
// stands on its own grid place (the end of the sample track's start line of its place, as
// its writer lays them out, facing along it), no two cars' bodies overlap, and the first
// second of racing scores no takedown and no crash.
#include <gtest/gtest.h>

#include <GLES2/gl2.h>

#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "game/car/RaceCar.h"
#include "game/scene/BaseScene.h"
#include "kestrbase/file/DataFolder.h"
#include "platform/hub/Game.h"
#include "platform/state/BaseState.h"
#include "platform/state/StateStack.h"
#include "support/TempDataFolder.h"
#include "support/game/RaceStart.h"
#include "support/game/SampleTrackGeometry.h"
#include "support/game/SampleTrackScene.h"
#include "support/video/CHeadlessGLContext.h"

using strova::core::vector3df;

namespace {

const int kFrameMs = 16;

// A car's body seen from above: centre, unit forward and right, and its extents.
struct Footprint {
  float x, z, fx, fz, front, back, half;
};

Footprint footprint(RaceCar& car) {
  vector3df f = car.GetLocalToWorldVec(vector3df(0, 0, 1));
  f.Y = 0;
  f.normalize();
  return {car.m_position.X, car.m_position.Z, f.X, f.Z, car.m_lengthFront, car.m_lengthBack, car.m_halfWidth};
}

// The interval a footprint covers on the axis (ax, az).
void project(const Footprint& p, float ax, float az, float& lo, float& hi) {
  const float centre = p.x * ax + p.z * az;
  const float along = p.fx * ax + p.fz * az, across = p.fz * ax - p.fx * az;
  const float mid = centre + along * (p.front - p.back) / 2;
  const float reach = std::fabs(along) * (p.front + p.back) / 2 + std::fabs(across) * p.half;
  lo = mid - reach;
  hi = mid + reach;
}

// Two rectangles overlap unless one of their four edge directions separates them.
bool overlap(const Footprint& a, const Footprint& b) {
  const float axes[4][2] = {{a.fx, a.fz}, {a.fz, -a.fx}, {b.fx, b.fz}, {b.fz, -b.fx}};
  for (const auto& axis : axes) {
    float alo, ahi, blo, bhi;
    project(a, axis[0], axis[1], alo, ahi);
    project(b, axis[0], axis[1], blo, bhi);
    if (ahi <= blo || bhi <= alo) return false;
  }
  return true;
}

TEST(RaceGridTest, AtGoEveryCarStandsOnItsOwnGridPlaceClearOfTheOthersAndTheFirstSecondScoresNothing) {
  kestrtest::CHeadlessGLContext context(800, 480);
  if (!context.ok()) GTEST_SKIP() << context.error();
  kestrtest::TempDataFolder folder;
  const std::string data = folder.path() + "/data/";
  SetDataFolderOverride(data.c_str());  // over whatever folder an earlier test named
  kestrtest::CRaceStart race(data, 800, 480, kFrameMs, [] {
    appRender();
    glFinish();
  });
  ASSERT_TRUE(race.Racing) << "after " << race.Frames << " frames";
  BaseScene* scene = Game::GetScene();
  ASSERT_NE(scene, nullptr);
  const int count = scene->GetCarCount();
  ASSERT_EQ(count, 6) << "the player and five opponents";
  RaceCar* player = scene->GetCar(0);
  ASSERT_NE(player, nullptr);
  // The racing page has just begun: the race clocks started at GO, a frame or two ago.
  EXPECT_LE(player->m_chrono.GetElapsedRaceTime(), 2 * kFrameMs);

  // The grid as the sample track's writer lays it out: place p is the end of the start line
  // "start<p>_customspline", the car facing along its last segment.
  std::map<std::string, std::vector<vector3df>> lines;
  for (const kestrtest::SSplineLine& line : kestrtest::sampleNavigationLines(kestrtest::SampleTrackGeometry()))
    lines[line.Name] = line.Points;
  std::vector<Footprint> bodies;
  for (int i = 0; i < count; ++i) {
    RaceCar* car = scene->GetCar(i);
    ASSERT_NE(car, nullptr) << i;
    // The player starts last; the opponents fill the places in front.
    const int place = count - 1 - i;
    const std::vector<vector3df>& points = lines["start" + std::to_string(place) + "_customspline"];
    ASSERT_GE(points.size(), 2u) << place;
    const vector3df end = points.back(), along = (points.back() - points[points.size() - 2]).normalize();
    EXPECT_NEAR(car->m_position.X, end.X, 5.0f) << "car " << i << " on place " << place;
    EXPECT_NEAR(car->m_position.Z, end.Z, 5.0f) << "car " << i << " on place " << place;
    const Footprint body = footprint(*car);
    EXPECT_GT(body.fx * along.X + body.fz * along.Z, 0.999f) << "car " << i << " faces along its start line";
    EXPECT_GT(body.front + body.back, 300.0f) << "car " << i << " has its body's length";
    EXPECT_EQ(car->m_takedowns, 0) << "car " << i;
    EXPECT_EQ(car->m_crashCount, 0) << "car " << i;
    bodies.push_back(body);
  }
  for (int a = 0; a < count; ++a)
    for (int b = a + 1; b < count; ++b)
      EXPECT_FALSE(overlap(bodies[a], bodies[b])) << "cars " << a << " and " << b << " overlap at GO";

  // The first second of the race (by the frame clock): the racing page stays on, with no
  // crash or takedown view, and no car scores a takedown or a crash.
  const int racing = kestrtest::CRaceStart::RacingPage;
  for (int frame = 0; frame * kFrameMs < 1000; ++frame) {
    race.Frame();
    ASSERT_EQ(Game::GetStateStack()->m_currentMenu, racing) << "frame " << frame << " after GO";
  }
  for (int i = 0; i < count; ++i) {
    EXPECT_EQ(scene->GetCar(i)->m_takedowns, 0) << "car " << i;
    EXPECT_EQ(scene->GetCar(i)->m_crashCount, 0) << "car " << i;
  }
  EXPECT_GT(player->m_chrono.GetElapsedRaceTime(), 900) << "the race ran that second";
  SetDataFolderOverride(nullptr);
}

}  // namespace

// Line changes: the wheel vote, the spline change's ratio rule, and the AI taking the
// shortcuts the script manager has opened.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "CarTestFixture.h"
#include "game/objects/ScriptManager.h"
#include "support/game/TrackSceneOfCars.h"

namespace {

using cartest::CarTest;
using strova::core::vector3df;

constexpr int SHORTCUT_SLOT = 9;

struct CarLinesTest : CarTest {
  static constexpr int SHORTCUT = SHORTCUT_SLOT;
  NavLine* shortcut = nullptr;

  void SetUp() override {
    CarTest::SetUp();
    loadCentreRoute();
    // A shortcut from point 3 into the infield, rejoining at point 8.
    const auto& c = track.centre();
    std::vector<vector3df> points = {c[3], c[3] * 0.8f, c[5] * 0.6f, c[7] * 0.8f, c[8]};
    shortcut = navtest::addLine(*Game::GetNavLineMgr(), SHORTCUT, NAVLINE_CUSTOM_SPLINE, points);
    completeLines();
    shortcut->m_entryPoint = 3;
    shortcut->m_exitPoint = 8;
  }
  // An AI car on the centre route heading for the point after the branch, on the
  // shortcut's side.
  void place(LogicCar& car) {
    car.m_navLineIndex = 0;
    car.m_targetNavPoint = 4;
    car.m_splineChangeTimer = 0;
    car.m_position = track.centre()[4] * 0.98f + track.centre()[3] * 0.02f;
    const float side = Game::GetNavLineMgr()->GetDistanceToNavLine(0, 4, shortcut->m_points[2]);
    car.m_lineSide = side >= 0 ? 1 : -1;
  }
  int takes(LogicCar& car, int chance, int tries) {
    shortcut->m_shortcutChance = chance;
    int taken = 0;
    for (int i = 0; i < tries; ++i) {
      place(car);
      car.DecideIfTakeShortcut();
      if (car.m_navLineIndex == SHORTCUT) {
        ++taken;
        EXPECT_EQ(car.m_splineChangeTimer, 3500);
      }
    }
    return taken;
  }
};

// The script manager opens a shortcut: one naming an event is passed until that event has
// run, then taken; one naming none is open. A take-chance below 100 is cut to a third
// until the player has driven the shortcut (a draw of 0 to 99 at most the chance).
TEST_F(CarLinesTest, TheAITakesAShortcutOnlyOnceItsEventHasRun) {
  RaceCar* car = race(1, CONTROL_AI);
  LogicCar::SetRandomSeed(12345);
  ScriptManager* scripts = Game::GetScriptMgr();
  scripts->m_launchedCutscenes.clear();
  shortcut->m_requiredEvent = "shortcut";
  EXPECT_EQ(takes(*car, 100, 200), 0);
  // Discovered by the player and sure to be chosen, on the car's side and next ahead: still
  // closed.
  RaceCar* player = race(0, CONTROL_PLAYER);
  player->m_visitedLines[SHORTCUT] = 1;
  kestrtest::TrackSceneOfCars scene({player, car});
  Game::SetScene(&scene);
  EXPECT_EQ(takes(*car, 100, 200), 0);
  EXPECT_EQ(car->m_navLineIndex, 0);
  scripts->m_launchedCutscenes.push_back("shortcut");
  EXPECT_EQ(takes(*car, 100, 200), 200);
  // Chance 50, discovered: about half the passes.
  const int discovered = takes(*car, 50, 400);
  EXPECT_GT(discovered, 160);
  EXPECT_LT(discovered, 240);
  Game::SetScene(nullptr);
  // Undiscovered: 16, so about one pass in six.
  const int undiscovered = takes(*car, 50, 400);
  EXPECT_GT(undiscovered, 40);
  EXPECT_LT(undiscovered, 110);
  scripts->m_launchedCutscenes.clear();
  shortcut->m_requiredEvent.clear();
  EXPECT_EQ(takes(*car, 100, 50), 50) << "no event to wait for";
}

TEST_F(CarLinesTest, ThreeWheelsOnAnotherLineChangeItTwoDoNot) {
  RaceCar* car = race(0, CONTROL_PLAYER);
  struct Row {
    int wheels[4];
    int timer;
    bool changes;
  } rows[] = {{{SHORTCUT, SHORTCUT, SHORTCUT, 0}, 0, true},
              {{SHORTCUT, 0, SHORTCUT, SHORTCUT}, 0, true},
              {{SHORTCUT, SHORTCUT, 0, -1}, 0, false},
              {{SHORTCUT, SHORTCUT, SHORTCUT, SHORTCUT}, 200, false}};
  for (const Row& row : rows) {
    car->m_navLineIndex = 0;
    car->m_position = shortcut->m_points[1];
    car->m_targetNavPoint = Game::GetNavLineMgr()->GetClosestSegmentToPos(0, car->m_position).first;
    car->m_splineChangeTimer = row.timer;
    for (int w = 0; w < 4; ++w) car->m_collidable.m_floorNavLines[w] = static_cast<int8_t>(row.wheels[w]);
    car->PostUpdate(16);
    EXPECT_EQ(car->m_navLineIndex == SHORTCUT, row.changes) << row.wheels[2] << " " << row.timer;
  }
}

TEST_F(CarLinesTest, ChangingSplineTargetsTheClosestSegmentOrTheNextPointNearItsEnd) {
  RaceCar* car = race(1, CONTROL_AI);
  const vector3df a = shortcut->m_points[1], b = shortcut->m_points[2];
  struct Row {
    float ratio;
    int target;
  } rows[] = {{0.5f, 2}, {0.95f, 3}};
  for (const Row& row : rows) {
    car->m_navLineIndex = 0;
    car->m_targetNavPoint = 5;
    car->m_position = a + (b - a) * row.ratio;
    car->ChangeSpline(SHORTCUT);
    EXPECT_EQ(car->m_navLineIndex, SHORTCUT_SLOT);
    EXPECT_EQ(car->m_targetNavPoint, row.target) << row.ratio;
  }
  // Between two lines of the centre kind nothing changes; -1 means line 0.
  car->ChangeSpline(-1);
  EXPECT_EQ(car->m_navLineIndex, 0);
  car->ChangeSpline(0);
  EXPECT_EQ(car->m_navLineIndex, 0);
}

TEST_F(CarLinesTest, RepositioningStepsTheTargetAndPutsTheCarOnTheLine) {
  RaceCar* car = race(1, CONTROL_AI);
  car->m_position = track.centre()[2] * 0.5f + track.centre()[3] * 0.5f;
  car->SetNavLineIndex(0, true);
  EXPECT_EQ(car->m_targetNavPoint, 3);
  car->SetCrashMode(true);
  const float step = Game::GetNavLineMgr()->GetSegmentDistance(0, 3, 6);
  car->RepositionCarOnTrack(step, true);
  EXPECT_EQ(car->m_collisionFlags & PhysicCar::COLLISION_CRASH_MODE, 0u);
  EXPECT_EQ(car->m_targetNavPoint, 6);  // half way along segment 5 to 6
  // Lane 6 (the line itself) is valid over the flat floor: the car sits on the line.
  EXPECT_NEAR(Game::GetNavLineMgr()->GetDistanceToNavLine(0, car->m_targetNavPoint, car->m_position), 0.0f, 1.0f);
  const vector3df dir = Game::GetNavLineMgr()->GetProjectedTrackOrientation(0, car->m_targetNavPoint, false);
  const vector3df forward = car->GetLocalToWorldVec(vector3df(0, 0, 1));
  EXPECT_GT(forward.X * dir.X + forward.Z * dir.Z, 0.99f * std::sqrt(dir.X * dir.X + dir.Z * dir.Z));
  // Backward: the target steps back one point at a time, and the lap follows.
  car->SetCurrentLap(1);
  car->RepositionCarOnTrack(-Game::GetNavLineMgr()->GetSegmentDistance(0, 0, 7) - 10.0f, false);
  EXPECT_EQ(car->m_currentLap, 0);
}

TEST_F(CarLinesTest, TheAimAngleLooksAheadOrAtTheEndOfAStartLine) {
  RaceCar* car = race(1, CONTROL_AI);
  car->m_position = track.centre()[2] * 0.5f + track.centre()[3] * 0.5f;
  car->SetNavLineIndex(0, true);
  const vector3df along = track.centre()[3] - track.centre()[2];
  vector3df angles(0, std::atan2(along.X, along.Z), 0);
  car->SetPhysicRotation(angles, true);
  const float straight = car->ComputeAimAngle(true);
  EXPECT_LT(std::fabs(straight), 0.3f);
  vector3df turned(0, angles.Y + 0.5f, 0);
  car->SetPhysicRotation(turned, true);
  EXPECT_NEAR(car->ComputeAimAngle(true) - straight, -0.5f, 1e-3f);
  // On a start line the aim is its last point.
  const std::vector<vector3df> grid = {vector3df(0, 0, 0), vector3df(0, 0, 500), vector3df(500, 0, 500)};
  navtest::addLine(*Game::GetNavLineMgr(), 2, NAVLINE_START, grid);
  Game::GetNavLineMgr()->NavLineInitPostCollInit();
  car->m_position = vector3df(0, 0, 100);
  car->m_navLineIndex = 2;
  car->m_targetNavPoint = 1;
  vector3df north(0, 0, 0);
  car->SetPhysicRotation(north, true);
  EXPECT_NEAR(std::fabs(car->ComputeAimAngle(false)), std::atan2(500.0f, 400.0f), 1e-4f);
}

}  // namespace

// Two cars without AI race three laps of the sample track in the shipped library: the
// track's collision and level scenes are built from the sample files, the navigation
// lines from the level, and each car's control is fed scripted button input toward its
// aim point, frame by frame through the race-frame driver. A host's AI car and its copy on
// another device follow each other over the network car state on the same track.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

#include "SampleTrackRaceFixture.h"
#include "game/car/CarControl.h"
#include "net/game/NetCarStruct.h"
#include "support/game/RaceFrameDriver.h"

namespace {

using strova::core::vector3df;

struct CarRaceTest : cartest::SampleTrackRaceTest {
  // A car whose control runs without AI on button steering and the automatic throttle.
  RaceCar* scripted(int raceIndex, const vector3df& at, float yaw) {
    RaceCar* car = race(raceIndex, CONTROL_AI);
    car->SetCarControlType(CONTROL_KEEP);
    CarControlSettings s;
    s.m_steeringType = 0;
    s.m_throttleType = 2;
    s.m_sensitivity = 100;
    s.m_tractionControl = true;
    car->GetCarControl()->SetCarControlSettings(s);
    setOnFloor(car, at, yaw);
    return car;
  }
};

TEST_F(CarRaceTest, TwoScriptedCarsCompleteThreeLaps) {
  Game::s_pInstance->m_laps = 3;
  const auto& c = track.centre();
  const size_t n = c.size();
  const vector3df dir = c[0] - c[n - 2];
  const float yaw = std::atan2(dir.X, dir.Z);
  const vector3df side = vector3df(dir.Z, 0, -dir.X) * (1.0f / std::sqrt(dir.X * dir.X + dir.Z * dir.Z));
  RaceCar* a = scripted(0, c[n - 2] + side * 60.0f, yaw);
  RaceCar* b = scripted(1, c[n - 2] - side * 60.0f - dir * 0.6f, yaw);
  kestrtest::RaceFrameDriver frame({a, b});
  int ms = 0;
  int order = -1;  // the first car past lap 3
  while (ms < 240000 && (a->m_currentLap <= 3 || b->m_currentLap <= 3)) {
    for (RaceCar* car : {a, b}) {
      car->m_navLineOffset = 0;  // aim along the line itself
      const float aim = car->ComputeAimAngle(true);
      int flags = CarControl::INPUT_ACCELERATE;
      if (aim > 0.02f) flags |= CarControl::INPUT_LEFT;
      if (aim < -0.02f) flags |= CarControl::INPUT_RIGHT;
      if (car->GetCurrentSpeed(false) > (car == a ? 120 : 105)) flags = (flags & ~CarControl::INPUT_ACCELERATE);
      car->GetCarControl()->SetInputFlags(flags);
    }
    frame.run(33);
    ms += 33;
    if (order < 0 && a->m_currentLap > 3) order = 0;
    if (order < 0 && b->m_currentLap > 3) order = 1;
    if (ms % 3300 == 0)
      std::printf("t %6d ms  car 0 lap %d left %8.1f  car 1 lap %d left %8.1f  gap %8.1f\n", ms, a->m_currentLap,
                  a->m_distanceLeft, b->m_currentLap, b->m_distanceLeft, a->GetDistanceWithCar(b, true));
  }
  for (RaceCar* car : {a, b})
    std::printf("car %d crash %d flags %x speed %.1f gear %d pos %.0f %.0f %.0f throttle %.1f brake %.1f\n", car->m_raceIndex,
                car->m_crashType, car->m_collisionFlags, car->GetCurrentSpeed(false), car->m_gear, car->m_position.X,
                car->m_position.Y, car->m_position.Z, car->m_throttle, car->m_brake);
  std::printf("finished after %d ms: first car %d; laps %d and %d\n", ms, order, a->m_currentLap, b->m_currentLap);
  EXPECT_EQ(a->m_crashType, 0);
  EXPECT_EQ(b->m_crashType, 0);
  EXPECT_GT(a->m_currentLap, 3);
  EXPECT_GT(b->m_currentLap, 3);
  ASSERT_GE(order, 0);
  RaceCar* first = order == 0 ? a : b;
  RaceCar* second = order == 0 ? b : a;
  EXPECT_GE(first->GetDistanceWithCar(second, true), 0.0f);
}

}  // namespace

// A host's AI car and its copy on another device, in one process: the copy (a remote AI
// car) is fed the host car's input every frame and its state every 300 ms, as the network
// manager sends them.
namespace {

struct NetLink {
  RaceCar* sender;
  RaceCar* receiver;
  kestrtest::RaceFrameDriver senderFrame;
  kestrtest::RaceFrameDriver receiverFrame;
  NetCarStruct net;
  int sinceState = 0;

  NetLink(RaceCar* s, RaceCar* r) : sender(s), receiver(r), senderFrame({s}), receiverFrame({r}) {}
  // One frame of both devices; true when a state went over at its end. The host's wishes,
  // when given, replace its AI driver's after the pre-update (the frame of the race-frame
  // driver for one car).
  bool frame(int dt, const std::function<void()>& wishes = nullptr) {
    if (wishes) {
      sender->PreUpdateCar(dt);
      wishes();
      sender->m_previousPosition = sender->m_position;
      sender->UpdateCar(dt);
      sender->PostUpdate(dt);
      sender->GraphicUpdate(dt);
      sender->ManageCollisions(dt);
    } else {
      senderFrame.run(dt);
    }
    sender->GetCarControl()->BuildCarInput(net);
    receiver->GetCarControl()->HandleCarInput(net);
    receiverFrame.run(dt);
    sinceState += dt;
    if (sinceState < 300) return false;
    sinceState -= 300;
    sendState();
    return true;
  }
  void sendState() {
    sender->BuildCarState(net);
    receiver->HandleCarState(net);
  }
  float gap() const { return (sender->m_position - receiver->m_position).getLength(); }
  // Same gear, and a gear change running on both sides or on neither.
  bool drivetrainsAgree() const {
    return sender->m_gear == receiver->m_gear && (sender->m_shiftTimer != 0) == (receiver->m_shiftTimer != 0);
  }
};

struct CarNetFollowTest : CarRaceTest {
  RaceCar* sender = nullptr;
  RaceCar* receiver = nullptr;
  vector3df start, dir;

  void SetUp() override {
    CarRaceTest::SetUp();
    CarControl::SetRandomSeed(12345);
    PhysicCar::SetRandomSeed(678);
    const auto& c = track.centre();
    start = c[c.size() - 2];
    dir = c[0] - start;
    const float yaw = std::atan2(dir.X, dir.Z);
    sender = scripted(0, start, yaw);
    sender->SetCarControlType(CONTROL_AI);
    receiver = scripted(1, start - dir * (240.0f / dir.getLength()), yaw);
    receiver->SetCarControlType(CONTROL_REMOTE_AI);
    CarControlSettings s;
    s.m_steeringType = 0;
    s.m_throttleType = 2;
    s.m_sensitivity = 100;
    s.m_tractionControl = true;
    for (RaceCar* car : {sender, receiver}) car->GetCarControl()->SetCarControlSettings(s);
  }
  // The host's AI wishes: along the line, the accelerator off above 120 km/h.
  void drive() {
    sender->m_navLineOffset = 0;
    sender->m_aiSteeringAngle = -sender->ComputeAimAngle(true);
    sender->GetCarControl()->SetInputFlags(sender->GetCurrentSpeed(false) > 120 ? 0 : CarControl::INPUT_ACCELERATE);
  }
};

// The copy starts 240 units behind. A state restarts a 500-ms blend over the whole gap and
// the next one comes 300 ms later, so in a period where both drivetrains ran alike the gap
// left shrinks to 0.4 of the one before, plus what the two bodies' own steps drift apart.
// Once the starting gap is taken up (by two and a half seconds), four such periods in a row leave less
// than 1 unit. Where one side changes gear apart from the other (each draws its own shift
// points), the gap grows for a while (to some 25 units while the car cruises at its 120 km/h
// on the long sample track) but stays bounded and the following states take it up.
TEST_F(CarNetFollowTest, ARemoteCarFollowsTheSendersPath) {
  NetLink link(sender, receiver);
  bool agreed = true;
  int states = 0, alikeRun = 0, shrinking = 0, settled = 0;
  float lastLag = 0, worst = 0;
  for (int ms = 0; ms < 12000; ms += 33) {
    const bool sent = link.frame(33, [this] { drive(); });
    agreed = agreed && link.drivetrainsAgree();
    if (!sent) continue;
    const float lag = link.gap();  // what the state just received has to close
    if (++states == 1) {
      EXPECT_GT(lag, 200.0f);
    } else if (agreed) {
      EXPECT_LE(lag, 0.45f * lastLag + 0.5f) << "state at " << ms << " ms";
      ++shrinking;
    }
    alikeRun = agreed ? alikeRun + 1 : 0;
    if (alikeRun >= 4 && ms > 2500) {
      EXPECT_LT(lag, 1.0f) << "state at " << ms << " ms";
      ++settled;
    }
    if (ms > 2000) worst = std::max(worst, lag);
    lastLag = lag;
    agreed = true;
  }
  std::printf("%d states, %d in alike periods, %d settled; worst gap %.1f; host lap %d, copy lap %d\n", states, shrinking,
              settled, worst, sender->m_currentLap, receiver->m_currentLap);
  EXPECT_GE(shrinking, 6);
  EXPECT_GE(settled, 3);
  EXPECT_LT(worst, 400.0f);
  EXPECT_EQ(receiver->m_currentLap, sender->m_currentLap);
}

// A car at rest that was pushed away (by a local collision, say) is pulled back by the same
// state received again once the last blend has run out. The host's car stands still at a
// place where the road climbs, so the copy does not roll either.
TEST_F(CarNetFollowTest, AStoppedRemoteCarReturnsToARepeatedState) {
  const auto& c = track.centre();
  const vector3df d = c[3] - c[2];
  const float yaw = std::atan2(d.X, d.Z);
  for (RaceCar* car : {sender, receiver}) {
    car->PhysicSetup(c[2], vector3df(0, yaw, 0), false, true);
    car->UpdateGroundPosition(true, false);
    car->SetPhysicPosition(vector3df(c[2].X, car->m_groundHeight, c[2].Z));
  }
  NetLink link(sender, receiver);
  for (int push = 0; push < 2; ++push) {
    receiver->SetPhysicPosition(sender->m_position + vector3df(30, 0, 0));
    if (push == 0)
      link.sendState();
    else
      receiver->HandleCarState(link.net);  // the same state once more
    EXPECT_EQ(receiver->m_netCorrectionMs, 500) << push;
    for (int ms = 0; ms < 500; ms += 33) link.receiverFrame.run(33);
    EXPECT_LT(link.gap(), 1.0f) << push;
    EXPECT_LE(receiver->m_netCorrectionMs, 0) << push;
  }
}

}  // namespace

// A hub on the null driver with the sample race and traffic packs as car 0 of each
// catalogue, for building the car classes; the sample track's centre route and lines can
// be put into the hub's navigation-line manager.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "../career/CareerHubFixture.h"
#include "../world/NavLineTestLines.h"
#include "game/car/RaceCar.h"
#include "game/car/TrafficCar.h"
#include "game/career/BaseCarManager.h"
#include "game/career/CarManager.h"
#include "game/world/NavLineManager.h"
#include "game/world/TrafficManager.h"
#include "platform/hub/Game.h"
#include "support/CareerSample.h"
#include "support/game/CarPhysicsWriter.h"
#include "support/game/SampleTrackGeometry.h"

namespace cartest {

class CarTest : public kestrtest::CareerHubTest {
 public:
  void SetUp() override {
    CareerHubTest::SetUp();
    folder.write(CarFileNames[0], kestrtest::carPackBytes(kestrtest::carInfo(1, 0, 1, 3, 0), kestrtest::sampleRaceCar(),
                                                          {}, 5));
    folder.write(TrafficCarFileNames[0], kestrtest::trafficPackBytes(kestrtest::sampleTrafficCar(), 3));
    Game::GetCarMgr()->InitCarMng(nullptr, ".car");
    traffic = Game::GetTrafficMgr();
    traffic->InitCarMng();
  }
  void TearDown() override {
    cars.clear();
    Game::GetNavLineMgr()->Uninit();
    CareerHubTest::TearDown();
  }
  RaceCar* race(int raceIndex, eControlType type) {
    cars.emplace_back(
        new RaceCar(0, nullptr, raceIndex, raceIndex == 0, type, raceIndex != 0, false, nullptr, -1, nullptr, nullptr));
    return static_cast<RaceCar*>(cars.back().get());
  }
  TrafficCar* trafficCar(int pool) {
    cars.emplace_back(new TrafficCar(0, nullptr, pool));
    return static_cast<TrafficCar*>(cars.back().get());
  }
  // The sample track's centre route in slot 0 (closed, completed over a flat floor), and
  // further lines given by the test in the slots after it.
  void loadCentreRoute() {
    NavLineManager& lines = *Game::GetNavLineMgr();
    lines.SetCollision(&collision);
    navtest::addLine(lines, 0, NAVLINE_CENTER_ROUTE, track.centre());
  }
  void completeLines() { Game::GetNavLineMgr()->NavLineInitPostCollInit(); }

  TrafficManager* traffic = nullptr;  // the hub's traffic catalogue
  kestrtest::SampleTrackGeometry track;
  navtest::RecordingCollision collision;
  std::vector<std::unique_ptr<LogicCar>> cars;
};

}  // namespace cartest

// One race frame over a list of cars, in the race scene's order, for tests until the
// track scene runs it: pre-updates, updates (each body's previous position kept first),
// the car pairs, the traffic and weather hook, post-updates, the ranks hook, graphic
// updates, the body collision step (or only the flags cleared on preview and start
// pages), the network hook and the multi-hit crashes.
//
//   kestrtest::RaceFrameDriver frame(cars);
//   frame.run(33);
//
// Header only: the test programs link the game after the support library.
#pragma once

#include <functional>
#include <vector>

#include "game/car/CarPairs.h"
#include "game/car/LogicCar.h"

namespace kestrtest {

class RaceFrameDriver {
 public:
  explicit RaceFrameDriver(std::vector<LogicCar*> cars) : m_cars(std::move(cars)) {}
  void run(int dt);

  // The menu's race kind 1 (preview and start pages) only clears the collision flags.
  bool m_previewPage = false;
  std::function<void(int)> m_trafficAndWeather;
  std::function<void()> m_ranks;
  std::function<void(int)> m_network;

 private:
  std::vector<LogicCar*> m_cars;
};

inline void RaceFrameDriver::run(int dt) {
  for (LogicCar* car : m_cars) car->PreUpdateCar(dt);
  for (LogicCar* car : m_cars) {
    car->m_previousPosition = car->m_position;
    car->UpdateCar(dt);
  }
  CollideCarPairs(m_cars);
  if (m_trafficAndWeather) m_trafficAndWeather(dt);
  for (LogicCar* car : m_cars) car->PostUpdate(dt);
  if (m_ranks) m_ranks();
  for (LogicCar* car : m_cars) car->GraphicUpdate(dt);
  for (LogicCar* car : m_cars) {
    if (m_previewPage)
      car->ClearCollisionFlags();
    else
      car->ManageCollisions(dt);
  }
  if (m_network) m_network(dt);
  CrashMultiHitCars(m_cars);
}

}  // namespace kestrtest

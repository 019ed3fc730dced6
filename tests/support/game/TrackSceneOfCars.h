// A track scene (of catalogue track 0, nothing loaded) racing cars the test owns, car 0 the
// player's: the scene does not delete them. Made while the hub is up; like every track
// scene, its end lets the level's managers go (the level objects, the collision, the lines
// and the traffic).
//
//   kestrtest::TrackSceneOfCars scene({player, opponent});
//   Game::SetScene(&scene);
#pragma once

#include <vector>

#include "game/scene/TrackScene.h"

namespace kestrtest {

class TrackSceneOfCars : public TrackScene {
 public:
  explicit TrackSceneOfCars(const std::vector<RaceCar*>& cars = {}) : TrackScene(0) { m_raceCars = cars; }
  ~TrackSceneOfCars() override { m_raceCars.clear(); }
};

}  // namespace kestrtest

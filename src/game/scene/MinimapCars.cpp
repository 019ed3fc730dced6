// The minimap's players are the current scene's race cars.
#include "game/car/RaceCar.h"
#include "game/scene/BaseScene.h"
#include "game/world/CMinimapManager.h"
#include "platform/hub/Game.h"

namespace {

// Maps minimap player numbers to the current scene's cars, looked up afresh on each call. With
// four cars, 0 to 3 are valid; -1, 4 or no scene give null, which the queries turn into neutral
// answers such as zero or false.
RaceCar* Car(int player) {
  BaseScene* scene = Game::GetScene();
  return scene && player >= 0 && player < scene->GetCarCount() ? scene->GetCar(player) : nullptr;
}

}  // namespace

bool MinimapCars::Exists(int player) { return Car(player) != nullptr; }

int MinimapCars::PlayerCount() {
  BaseScene* scene = Game::GetScene();
  return scene ? scene->GetCarCount() : 0;
}

strova::core::vector3df MinimapCars::Position(int player) {
  RaceCar* car = Car(player);
  return car ? car->m_position : strova::core::vector3df();
}

float MinimapCars::Heading(int player) {
  RaceCar* car = Car(player);
  return car ? car->m_rotation.Y : 0.0f;
}

bool MinimapCars::IsOutOfLives(int player) {
  RaceCar* car = Car(player);
  return car && car->IsOutOfLives();
}

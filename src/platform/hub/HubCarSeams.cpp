// The main menu's car entries, answered by the race car itself.
#include "game/car/RaceCar.h"
#include "platform/hub/HubSeams.h"

namespace seam {

void MenuMain::RegenerateTexture(RaceCar* car) {
  if (car) car->RegenerateTexture();
}

void* MenuMain::SceneNode(RaceCar* car) { return car ? car->m_node : nullptr; }

}  // namespace seam

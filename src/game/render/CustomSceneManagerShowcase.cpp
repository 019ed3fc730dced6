// The multiplayer menu's showcase car: the front end's car drawn by itself over the menu,
// in front of the camera, wherever the menu movie shows its placeholder.
#include "game/car/RaceCar.h"
#include "game/career/CarManager.h"
#include "game/render/CustomSceneManager.h"
#include "menu/flash/FlashFXHandler.h"
#include "menu/flash/T_SWFManager.h"
#include "menu/flash/VivozuVE.h"
#include "platform/hub/Game.h"
#include "platform/state/BaseState.h"
#include "platform/state/StateStack.h"
#include "scene/ICameraSceneNode.h"
#include "scene/ISceneNode.h"
#include "video/driver/IVideoDriver.h"

using namespace strova;

namespace {

::VivozuVE* movieOf(void* movie) { return static_cast<::VivozuVE*>(movie); }
swfcore::character* characterOf(void* character) { return static_cast<swfcore::character*>(character); }

}  // namespace

// The movie leaves here as an untyped pointer, which movieOf later casts back to the same type.
// The pointer must therefore come from a VivozuVE, as static_cast checks nothing. Null means no
// movie manager or no such movie.
void* Showcase::LoadedMovie(int flashFile) {
  T_SWFManager* manager = Game::GetSWFMgr();
  ::VivozuVE* movie = manager ? manager->GetFxByByFlashFile(flashFile) : nullptr;
  return movie;
}

// A null start looks the path up through the movie alone, and a given character makes the search
// start there. chooseSlot uses both forms: first the placeholder, then "RenderCar" from it.
void* Showcase::Find(void* movie, void* from, const char* path) {
  if (!movie) return nullptr;
  return from ? movieOf(movie)->Find(path, characterOf(from)) : movieOf(movie)->Find(path);
}

bool Showcase::IsVisible(void*, void* character) { return character && characterOf(character)->get_visible(); }

float Showcase::GetAlpha(void* movie, void* character) {
  return movie ? movieOf(movie)->GetAlpha(characterOf(character)) : 0.0f;
}

// Slots count from 1, matching chooseSlot; 1 is the state's current car, 2 its academy car, and a
// different number gives null.
RaceCar* Showcase::Car(BaseState* state, int slot) {
  if (!state) return nullptr;
  return slot == 1 ? state->m_pCurrentCar : slot == 2 ? state->m_pAcademyCar : nullptr;
}

void* Showcase::CarSceneNode(RaceCar* car) { return car ? car->m_node : nullptr; }

int Showcase::CarIndex(RaceCar* car) { return car ? car->BaseCar::m_carIndex : -1; }

namespace {

const int ShowcaseMenu = 8;
const int MenuFlashFile = 4;
const int DepthBufferBit = 2;

struct SShowcaseSlot {
  const char* character;
  float dx, dy;  // added to car information fields 20 and 21
  core::vector3df euler;
};
// Indexed by slot minus 1, so the order here must match the slot numbers that Showcase::Car
// understands.
const SShowcaseSlot aShowcaseSlots[2] = {
    {"menu_9", 470.0f, 150.0f, core::vector3df(0.4487990f, -2.0f, -0.3141593f)},
    {"menu_15", -450.0f, 100.0f, core::vector3df(0.2617994f, -2.617994f, -0.1256637f)},
};

bool shown(Showcase& showcase, void* movie, void* character) {
  return character && showcase.IsVisible(movie, character);
}

// 1 or 2 by the first opaque, visible placeholder; 0 when none, or when that one has no
// visible "RenderCar".
int chooseSlot(Showcase& showcase, void* movie) {
  // The order decides when both placeholders show: "menu_9" wins over "menu_15". With "menu_9" at
  // alpha 0.5 the loop moves on, so a half-faded placeholder draws no car.
  for (int slot = 1; slot <= 2; ++slot) {
    void* character = showcase.Find(movie, nullptr, aShowcaseSlots[slot - 1].character);
    if (!shown(showcase, movie, character) || showcase.GetAlpha(movie, character) < 1.0f) continue;
    return shown(showcase, movie, showcase.Find(movie, character, "RenderCar")) ? slot : 0;
  }
  return 0;
}

}  // namespace

void CustomSceneManager::drawShowcaseCar() {
  StateStack* stack = Game::GetStateStack();
  if (!stack || static_cast<int>(stack->m_currentMenu) != ShowcaseMenu) return;
  // Used unless m_showcase supplies a replacement, which lets the movie and car lookups be swapped
  // without touching the drawing below.
  static Showcase s_frontEnd;
  Showcase& showcase = m_showcase ? *m_showcase : s_frontEnd;
  void* movie = showcase.LoadedMovie(MenuFlashFile);
  if (!movie) return;
  const int slot = chooseSlot(showcase, movie);
  if (slot == 0) return;

  // Without this, depth left by the scene already drawn could hide parts of the car. It happens as
  // soon as a slot is chosen, even if no car node or camera is found afterwards.
  Driver->clearBuffers(DepthBufferBit);
  RaceCar* car = showcase.Car(Game::GetCurrentState(), slot);
  ISceneNode* node = car ? static_cast<ISceneNode*>(showcase.CarSceneNode(car)) : nullptr;
  if (!node || !ActiveCamera) return;
  RegisterFrame = 1;

  const SShowcaseSlot& place = aShowcaseSlots[slot - 1];
  const int index = showcase.CarIndex(car);
  const CarManager* cars = Game::GetCarMgr();
  const float f19 = static_cast<float>(cars ? cars->GetCarInfo(index, 19) : 0);
  const float f20 = static_cast<float>(cars ? cars->GetCarInfo(index, 20) : 0);
  const float f21 = static_cast<float>(cars ? cars->GetCarInfo(index, 21) : 0);
  // With fields 19, 20 and 21 at 100, 10 and 20, slot 1 gives (480, 170, 600) and slot 2 gives
  // (-440, 120, 600). A larger field 19 lowers the third component.
  const core::vector3df offset(f20 + place.dx, f21 + place.dy, 700.0f - f19);

  // The camera position enters twice: once through its transformation, once added.
  core::vector3df position;
  ActiveCamera->getAbsoluteTransformation().transformVect(position, offset);
  position += ActiveCamera->getAbsolutePosition();
  // The node is shown just for this draw and hidden again at the end.
  node->setVisible(true);
  node->setPosition(position);
  node->setRotation(core::quaternion(place.euler));
  // Registration and drawing rely on the absolute transformation, so it must be recomputed after
  // the new position and rotation are set.
  node->updateAbsolutePosition(true);

  // Both lists are emptied first so that they hold the car's entries alone when they are drawn.
  // Solid parts go before transparent ones, which blend over what is already in the frame.
  SolidList.clear();
  TransparentList.clear();
  registerSceneNodes(node);
  sortNodeEntries(SolidList);
  sortNodeEntries(TransparentList);
  renderListAutoBatching(scene::ERP_SOLID, SolidList, true);
  renderListAutoBatching(scene::ERP_TRANSPARENT, TransparentList, true);
  node->setVisible(false);
}

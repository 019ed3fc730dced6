// The car carousel of the main-menu state: order of the cars, selection through the
// loader, the turntable and camera, touch gestures and the car drawn inside movies.
#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "IDevice.h"
#include "game/car/RaceCar.h"
#include "game/career/CarManager.h"
#include "game/career/EventManager.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileManager.h"
#include "game/render/CustomSceneManager.h"
#include "menu/FlashDataBase.h"
#include "menu/flash/FlashFXHandler.h"
#include "menu/flash/T_SWFManager.h"
#include "menu/natives/CarNatives.h"
#include "menu/state/GS_MenuMain.h"
#include "menu/state/MenuMainAccess.h"
#include "menu/state/RaceCarLoadingThread.h"
#include "platform/hub/Game.h"
#include "platform/state/StateStack.h"
#include "scene/ICameraSceneNode.h"
#include "scene/ISceneNode.h"
#include "swfcore/display/root.h"
#include "video/driver/IVideoDriver.h"

namespace {

const float kPi = 3.14159265358979f;

using menumain::CurrentMenu;
using menumain::Root;
using menumain::ActiveCamera;

PlayerProfile* Profile() {
  ProfileManager* profiles = Game::GetProfileManager();
  return profiles ? profiles->GetCurrentProfile() : nullptr;
}

// Hamilton product a * b, with the constructor taking X, Y, Z, W. The order matters: swapping the
// arguments gives another rotation unless both turn about the same axis.
strova::core::quaternion Multiply(const strova::core::quaternion& a, const strova::core::quaternion& b) {
  return strova::core::quaternion(a.W * b.X + a.X * b.W + a.Y * b.Z - a.Z * b.Y,
                                  a.W * b.Y - a.X * b.Z + a.Y * b.W + a.Z * b.X,
                                  a.W * b.Z + a.X * b.Y - a.Y * b.X + a.Z * b.W,
                                  a.W * b.W - a.X * b.X - a.Y * b.Y - a.Z * b.Z);
}

}  // namespace

// Fills m_sortedCars with each catalogue index once, unlocked order first, and then finds the
// profile's car in it. The array must already hold m_carCount entries. With five cars and unlock
// ids that map to 3, 1, 3, the result is 3, 1, 0, 2, 4.
void GS_MenuMain::SortCars() {
  CarManager* cars = Game::GetCarMgr();
  EventManager* events = Game::GetEventMgr();
  if (!m_sortedCars || !cars) return;
  std::vector<int> unlock;
  if (events) events->GetUnlockList(unlock);
  // At most one entry per catalogue car; unknown and repeated ids are skipped, and the
  // positions the list leaves take the remaining cars in catalogue order.
  std::vector<bool> used(static_cast<size_t>(m_carCount), false);
  int filled = 0;
  for (int id : unlock) {
    if (filled >= m_carCount) break;
    const int index = cars->GetCarIdxFromId(id);
    if (index < 0 || index >= m_carCount || used[static_cast<size_t>(index)]) continue;
    used[static_cast<size_t>(index)] = true;
    m_sortedCars[filled++] = index;
  }
  for (int index = 0; index < m_carCount && filled < m_carCount; ++index)
    if (!used[static_cast<size_t>(index)]) m_sortedCars[filled++] = index;

  PlayerProfile* profile = Profile();
  if (!profile || m_carCount == 0) return;
  // The profile stores a car id, which is catalogue field 0, and not an index; -1 stands for no
  // choice yet and is replaced by the first sorted car.
  if (profile->m_selectedCar == -1) {
    m_selectedPos = 0;
    profile->m_selectedCar = cars->GetCarInfo(m_sortedCars[0], 0);
    return;
  }
  // When no position holds this index, m_selectedPos keeps its former value.
  const int index = cars->GetCarIdxFromId(profile->m_selectedCar);
  for (int pos = 0; pos < m_carCount; ++pos) {
    if (m_sortedCars[pos] != index) continue;
    m_selectedPos = pos;
    return;
  }
}

void GS_MenuMain::SetSelectedCar() {
  const int index = GetCarIndex();
  CarManager* cars = Game::GetCarMgr();
  if (index < 0 || !cars) return;
  if (PlayerProfile* profile = Profile()) profile->m_selectedCar = cars->GetCarInfo(index, 0);
  // The profile takes the car whether owned or not, but this position moves only for an owned one,
  // so SetLastValidCar(-1) can go back to it after browsing cars that are not owned.
  if (cars->GetCarState(index) == CAR_OWNED) m_lastValidPos = m_selectedPos;
}

void GS_MenuMain::TurnCarToSpinner(RaceCar* car) {
  if (!car || !car->m_node) return;
  // A quaternion holds half the angle: a turn by a about the Y axis is (0, sin(a/2), 0, cos(a/2)).
  const float half = m_spinner.m_value / 2;
  strova::core::quaternion turn(0, std::sin(half), 0, std::cos(half));
  const float length = std::sqrt(turn.dotProduct(turn));
  if (length != 1.0f) turn.normalize();
  // The turn is multiplied onto the node's present rotation, so calls add up: two calls with
  // m_value at 0.1 turn the car by 0.2.
  car->m_node->setRotation(Multiply(car->m_node->getRotation(), turn));
}

// Makes the car at m_selectedPos the shown one. The profile, the Flash database and the movie are
// brought up to date first, then the car is fetched if needed, placed and described to the movie.
// NextCar, PreviousCar and SetLastValidCar only choose the position and leave the rest to this
// method.
void GS_MenuMain::SelectCar() {
  SetSelectedCar();
  T_SWFManager* swf = Game::GetSWFMgr();
  if (swf) swf->SWFInvokeASCallback(18, "_root", "init_tunning_shop", nullptr, 0);
  const int index = GetCarIndex();
  CarManager* cars = Game::GetCarMgr();
  if (FlashDataBase* db = Game::GetFlashDB()) {
    if (cars && index >= 0) {
      db->WriteToDB<const char*>(39, cars->GetCarString(index, 1, 0));
      db->WriteToDB<const char*>(40, cars->GetCarString(index, 1, 1));
    }
  }
  if (swf) swf->SWFRefreshFlashData(6, 2);
  strova::scene::ISceneNode* marker = Root() ? SceneHelper::FindNodeByName(Root(), CAR_POSITION_SELECTED) : nullptr;

  // A car that already shows this index is kept and merely placed again.
  if (!m_pCurrentCar || m_pCurrentCar->BaseCar::m_carIndex != index) {
    // The old car goes to the loader before the pointer is dropped, otherwise nothing would hold
    // it any more. The loader is cleared before reset gives it the new position, and each reset
    // gets a new request number.
    raceCarLoadingFunctor.manage(m_pCurrentCar);
    m_pCurrentCar = nullptr;
    raceCarLoadingFunctor.clear();
    raceCarLoadingFunctor.reset(marker, m_sortedCars, m_carCount, m_selectedPos, nullptr, 0, CONTROL_DISPLAY, false,
                                ++m_requestId);
    m_pCurrentCar = raceCarLoadingFunctor.getRaceCar();
    if (m_pCurrentCar && m_pCurrentCar->m_node && Root()) Root()->addChild(m_pCurrentCar->m_node);
    // Called after the shown car has been fetched and attached to the scene, so that car does not
    // depend on this call.
    raceCarLoadingFunctor();
  }
  // Tested again because the loader may have given no car; placing is then skipped, while the
  // flags and the car information below are still updated.
  if (m_pCurrentCar && m_pCurrentCar->BaseCar::m_carIndex == index) {
    DisplayCarDriver(m_pCurrentCar, false);
    if (m_pCurrentCar->m_node) m_pCurrentCar->m_node->setName("SelectableMenuCar");
    // The move comes before the turn, so the spinner's angle is added to the rotation the move
    // leaves.
    MoveCarToNode(m_pCurrentCar, marker);
    TurnCarToSpinner(m_pCurrentCar);
    m_pCurrentCar->GraphicUpdate(0);
    if (m_pCurrentCar->m_node) m_pCurrentCar->m_node->setVisible(true);
  }
  m_carReloaded = true;
  m_carChangeBusy = false;
  SendCarInfo(m_pCurrentCar ? m_pCurrentCar->BaseCar::m_carIndex : index);
  // Zoom starts over for the new car; UpdateCarSelectionCamera then brings it within that car's
  // own limits.
  m_zoom = 0;
}

void GS_MenuMain::NextCar() {
  if (m_carCount <= 0) return;
  // Wraps at the end: with 10 cars, position 9 is followed by 0. PreviousCar does the reverse.
  if (++m_selectedPos >= m_carCount) m_selectedPos = 0;
  SelectCar();
}

void GS_MenuMain::PreviousCar() {
  if (m_carCount <= 0) return;
  if (--m_selectedPos < 0) m_selectedPos = m_carCount - 1;
  SelectCar();
}

// Steps in catalogue order from the profile's car and does not read m_sortedCars. With 10 cars,
// index 9 and offset 1 give 0, and index 0 and offset -1 give 9. An overshoot lands on the end
// entry and is not carried on: 8 with offset 5 gives 0, not 3.
int GS_MenuMain::GetSortedCarIndexWithOffset(int offset) const {
  CarManager* cars = Game::GetCarMgr();
  PlayerProfile* profile = Profile();
  const int count = cars ? cars->GetCarCount() : 0;
  if (!profile || count == 0) return 0;
  const int index = cars->GetCarIdxFromId(profile->m_selectedCar) + offset;
  if (index >= count) return 0;
  if (index < 0) return count - 1;
  return index;
}

// -1 returns to the last valid position. Any other value becomes that position without an
// ownership test here, so the caller must pass a position that suits.
void GS_MenuMain::SetLastValidCar(int position) {
  if (position == -1)
    position = m_lastValidPos;
  else
    m_lastValidPos = position;
  m_selectedPos = position;
  SelectCar();
  m_placeCarPending = true;
}

namespace {

// The garage as a profile reset sees it: the car the main menu shows, while the main menu
// is the current state.
class ResetGarage : public ProfileResetFrontEnd {
 public:
  // -1 covers both another current state and a main menu with no car.
  int ShownCarIndex() override {
    RaceCar* car = ShownCar();
    return car ? car->BaseCar::m_carIndex : -1;
  }
  void RepaintShownCar() override {
    if (RaceCar* car = ShownCar()) {
      car->SetCarColor(0, true);
      car->SetCarDecal(-1, 0, true);
    }
  }
  void SetLastValidCar(int position) override {
    if (GS_MenuMain* menu = GS_MenuMain::FromState(Game::GetCurrentState())) menu->SetLastValidCar(position);
  }

 private:
  // Looks the state up at each call, because the registered garage outlives any single menu state
  // and must not keep a pointer to one.
  static RaceCar* ShownCar() {
    GS_MenuMain* menu = GS_MenuMain::FromState(Game::GetCurrentState());
    return menu ? menu->m_pCurrentCar : nullptr;
  }
};

}  // namespace

void GS_MenuMain::RegisterProfileResetGarage() {
  // Static, so the address handed to ProfileManager stays valid after this call; a later menu
  // state registers the same object again.
  static ResetGarage garage;
  ProfileManager::SetResetFrontEnd(&garage);
}

void GS_MenuMain::ReturnCar() {
  if (!m_pCurrentCar) return;
  // RenderCarWithOffset leaves the car hidden after drawing it, so it has to be shown again for
  // the garage.
  if (m_pCurrentCar->m_node) m_pCurrentCar->m_node->setVisible(true);
  MoveCarToNode(m_pCurrentCar, Root() ? SceneHelper::FindNodeByName(Root(), CAR_POSITION_GARAGE01) : nullptr);
}

void GS_MenuMain::SetAcademyCar(int index) {
  // The old car goes before the -1 test, so passing -1 simply removes it.
  delete m_pAcademyCar;
  m_pAcademyCar = nullptr;
  if (index == -1) return;
  m_pAcademyCar = new RaceCar(index, nullptr, 0, false, CONTROL_DISPLAY, false, false, nullptr, -1, nullptr, nullptr);
  if (m_pAcademyCar->m_node && Root()) Root()->addChild(m_pAcademyCar->m_node);
  m_pAcademyCar->UpdateMeshes(0);
}

// One frame of the carousel: turns the car, swings the camera about the marker by the pending
// pitch, then eases it towards the zoomed offset. Menus 15 and 16 get the turntable step alone. It
// consumes what HandleMenuVehicle left in m_pitchSpeed, m_spinner and m_pincher.
void GS_MenuMain::UpdateCarSelectionCamera(int dt) {
  if (dt == 0) return;
  TurnCarToSpinner(m_pCurrentCar);
  m_spinner.Update(dt);
  const int menu = CurrentMenu();
  if (menu == 15 || menu == 16) return;
  strova::scene::ICameraSceneNode* camera = ActiveCamera();
  if (Game::s_pInstance) {
    const unsigned held = static_cast<unsigned>(Game::s_pInstance->GetGamePadAction(GAMEPAD_ACTION_HELD, 0));
    if (held & 0x400) m_pitchSpeed += 1;
    if (held & 0x800) m_pitchSpeed -= 1;
  }
  // The pitch speed is in degrees for this call and is not scaled by dt. The step is cut so that
  // the pitch stays between -5 and 75: at pitch 73 with speed 4, the step becomes 2.
  float step = m_pitchSpeed;
  const float next = m_cameraPitch + m_pitchSpeed;
  if (next > 75) step = 75 - m_cameraPitch;
  if (next < -5) step = -5 - m_cameraPitch;
  m_cameraPitch += step;
  if (!camera) {
    m_pitchSpeed = 0;
    return;
  }
  // Dividing by 360 converts degrees to radians and halves the angle in one go: a step of 10
  // degrees gives about 0.0873.
  const float half = step * kPi / 360;
  camera->setRotation(Multiply(camera->getRotation(), strova::core::quaternion(std::sin(half), 0, 0, std::cos(half))));
  strova::scene::ISceneNode* marker = Root() ? SceneHelper::FindNodeByName(Root(), CAR_POSITION_SELECTED) : nullptr;
  // Without a parent node or a marker the distance stays 0, and the camera pitches on the spot.
  float distance = 0;
  if (camera->getParent() && marker)
    distance = (camera->getParent()->getAbsolutePosition() - marker->getAbsolutePosition()).getLength();
  const float p = m_cameraPitch * kPi / 180;
  // A point on a circle around the marker's distance, relative to the parent: pitch 0 gives the
  // origin, and pitch 30 at distance 100 gives y 50 and z about -13.4. Computing it afresh each
  // frame also drops the offset added last time.
  camera->setPosition(0, distance * std::sin(p), distance * std::cos(p) - distance);
  // Used up here, so one drag step or pad reading pitches the camera once and does not keep it
  // moving.
  m_pitchSpeed = 0;

  CarManager* cars = Game::GetCarMgr();
  const int index = GetSortedCarIndexWithOffset(0);
  if (m_pincher.TouchCount() == 2) m_zoom += 4 * m_pincher.GetDistanceDiff();
  // Fields 23 and 24 of the selected car are the upper and lower zoom limits; without a car
  // manager both are 0 and so is the zoom.
  const int most = cars ? cars->GetCarInfo(index, 23) : 0;
  const int least = cars ? cars->GetCarInfo(index, 24) : 0;
  if (m_zoom > most)
    m_zoom = most;
  else if (m_zoom < least)
    m_zoom = least;
  // Each offset component covers dt/300 of its remaining way: a 30 ms frame covers a tenth, so a
  // gap of 100 shrinks to 90.
  const float k = static_cast<float>(dt) / 300;
  const float field22 = cars ? static_cast<float>(cars->GetCarInfo(index, 22)) : 0;
  const float field25 = cars ? static_cast<float>(cars->GetCarInfo(index, 25)) : 0;
  m_cameraOffset.Z += (static_cast<float>(m_zoom) - field22 - m_cameraOffset.Z) * k;
  m_cameraOffset.X += (0 - m_cameraOffset.X) * k;
  m_cameraOffset.Y += (field25 - m_cameraOffset.Y) * k;
  strova::core::vector3df placed;
  // The offset is in the camera's own space, so it goes through the transformation made from the
  // rotation and position set above; moving this earlier would use the previous frame's view.
  camera->getRelativeTransformation().transformVect(placed, m_cameraOffset);
  camera->setPosition(placed);
}

// Turns touches into values that UpdateCarSelectionCamera uses on its next call: horizontal drags
// drive the spinner, vertical drags the pitch, two fingers the pincher. It does not move the car
// or the camera itself.
void GS_MenuMain::HandleMenuVehicle(eTouchEvents event, int x, int y, int id) {
  strova::IDevice* device = GetGameDevice();
  strova::video::IVideoDriver* driver = device ? device->getVideoDriver() : nullptr;
  const int height = Game::NATIVE_SCREEN_HEIGHT;
  if (driver) driver->device2ScreenPos(x, y);
  // Outside menu 12 only a band of the screen takes presses and moves: with a height of 320, y
  // from about 125 to 256.
  const bool outside = CurrentMenu() != 12 && (y < 0.39f * height || y > 0.8f * height);
  if (event == TOUCH_EVENT_PRESS) {
    if (outside) return;
    m_lastDragX = x;
    m_lastDragY = y;
    m_spinner.m_minSpeed = 0;
    m_dragY = 0;
    // The maximum is positive, so this is 0 and a press stops the turntable.
    m_spinner.m_speed = std::min(0.0f, m_spinner.m_maxSpeed);
    m_spinner.m_held = true;
    m_pincher.PushTouch(id, x, y);
    m_pitchSpeed = 0;
    m_pinching = m_pincher.TouchCount() == 2;
  } else if (event == TOUCH_EVENT_MOVE) {
    if (outside) return;
    m_dragY += y - m_lastDragY;
    const int dx = x - m_lastDragX;
    m_lastDragX = x;
    m_lastDragY = y;
    m_pincher.SetTouch(id, x, y);
    // m_pinching is set anew only by a press, so after a pinch the finger that stays down neither
    // turns nor pitches the view until another press.
    const bool single = m_pincher.TouchCount() <= 1 && !m_pinching;
    // Vertical travel is gathered until it reaches 6, so small jitters do not tilt the camera.
    // Three moves of 2 give nothing twice and then a pitch of 6 / 5 = 1.2.
    if (std::abs(m_dragY) >= 6 && single) {
      m_pitchSpeed = static_cast<float>(m_dragY) / 5;
      m_dragY = 0;
    } else {
      m_pitchSpeed = 0;
    }
    if (std::abs(dx) > 5 && single) {
      const int direction = dx > 0 ? 1 : 0;
      // With the divisor at 4, a move of 20 gives speed 5, capped by the spinner's maximum.
      float speed = std::min(static_cast<float>(std::abs(dx)) / m_dragDivisor, m_spinner.m_maxSpeed);
      // The first move the other way only stops the spin and records the new direction; the next
      // move that way drives it.
      if (direction != m_spinner.m_direction) speed = std::min(0.0f, m_spinner.m_maxSpeed);
      m_spinner.m_speed = speed;
      m_spinner.m_direction = direction;
      m_spinner.m_dragged = true;
    }
  } else if (event == TOUCH_EVENT_RELEASE) {
    // Releases are not held to the screen band, so a finger that slid out of it is still removed
    // from the pincher.
    m_pincher.PopTouch(id);
    if (m_pincher.TouchCount() == 0) m_spinner.m_minSpeed = kPi / 16;
    m_spinner.m_held = false;
    m_pitchSpeed = 0;
    m_lastDragX = m_lastDragY = 0;
    m_dragY = 0;
  }
}

void GS_MenuMain::RenderCar(swfcore::render_state& state, void* user) { RenderCarWithOffset(state, user, 0, 0, 0); }

// Draws the 3D car in the middle of a movie's display. The movie's own display is ended first and
// begun again last, and no path returns in between, so the pair stays matched even when there is
// no car to draw.
void GS_MenuMain::RenderCarWithOffset(swfcore::render_state&, void* user, float x, float y, float z) {
  GS_MenuMain* self = static_cast<GS_MenuMain*>(user);
  T_SWFManager* swf = Game::GetSWFMgr();
  FlashFXHandler* movie = swf ? swf->GetFxByByFlashFile(7) : nullptr;
  swfcore::root* root = movie ? movie->GetRoot() : nullptr;
  strova::IDevice* device = GetGameDevice();
  strova::video::IVideoDriver* driver = device ? device->getVideoDriver() : nullptr;
  if (root) root->end_display();
  if (driver) driver->clearBuffers(2);
  strova::scene::ICameraSceneNode* camera = ActiveCamera();
  RaceCar* car = self ? self->m_pCurrentCar : nullptr;
  // True while no car exists, which turns the loading sign on; the next call with a car turns it
  // off.
  swfcore::as_value shown(car == nullptr);
  if (swf) swf->SWFInvokeASCallback(6, "_root", "show_loading_sym", &shown, 1);
  CarManager* cars = Game::GetCarMgr();
  if (car && car->m_node && camera && cars) {
    const int menu = CurrentMenu();
    if (menu >= 15 && menu <= 17) {
      y += 40;
      z += 400;
    }
    const int index = car->BaseCar::m_carIndex;
    strova::core::vector3df v(static_cast<float>(cars->GetCarInfo(index, 20)) + x,
                              static_cast<float>(cars->GetCarInfo(index, 21)) + y,
                              z - static_cast<float>(cars->GetCarInfo(index, 19)));
    // The vector is in camera space. Rotating it and adding the camera's position keeps the car at
    // the same place in view however the camera is pitched.
    camera->getAbsoluteTransformation().rotateVect(v);
    car->m_node->setVisible(true);
    car->m_node->setPosition(camera->getAbsolutePosition() + v);
    // Brings the absolute transformation up to date now, so that Render uses the position just
    // set.
    car->m_node->updateAbsolutePosition(true);
    car->Render();
    // Hidden again so that the ordinary scene drawing leaves the car out; SelectCar and ReturnCar
    // make it visible.
    car->m_node->setVisible(false);
  }
  if (root) root->begin_display();
}

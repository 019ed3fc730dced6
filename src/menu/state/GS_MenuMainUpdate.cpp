// The main-menu state's frame.
#include <algorithm>
#include <cmath>

#include "IDevice.h"
#include "game/car/RaceCar.h"
#include "game/career/CarManager.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileManager.h"
#include "game/render/CustomSceneManager.h"
#include "game/sound/SoundManager.h"
#include "menu/flash/T_SWFManager.h"
#include "menu/state/GS_MenuMain.h"
#include "menu/state/MenuMainAccess.h"
#include "menu/state/RaceCarLoadingThread.h"
#include "platform/AppCallbacks.h"
#include "platform/hub/Game.h"
#include "platform/state/StateStack.h"
#include "scene/ICameraSceneNode.h"
#include "scene/ISceneNode.h"
#include "video/driver/IVideoDriver.h"

namespace {

const float kPi = 3.14159265358979f;
const float kSpinnerStart = -4.71238898f;
const float kMenuFov = 0.76969f;

using menumain::CurrentMenu;
using menumain::Root;
using menumain::ActiveCamera;

// A quaternion holds half the angle, hence 360 and not 180: 90 degrees gives a half angle of a
// quarter pi and the value (0.707, 0, 0, 0.707).
strova::core::quaternion AboutX(float degrees) {
  const float half = degrees * kPi / 360;
  return strova::core::quaternion(std::sin(half), 0, 0, std::cos(half));
}

// The quaternion product a times b, with the components passed in X, Y, Z, W order. Swapping the
// operands gives a different rotation.
strova::core::quaternion Multiply(const strova::core::quaternion& a, const strova::core::quaternion& b) {
  return strova::core::quaternion(a.W * b.X + a.X * b.W + a.Y * b.Z - a.Z * b.Y,
                                  a.W * b.Y - a.X * b.Z + a.Y * b.W + a.Z * b.X,
                                  a.W * b.Z + a.X * b.Y - a.Y * b.X + a.Z * b.W,
                                  a.W * b.W - a.X * b.X - a.Y * b.Y - a.Z * b.Z);
}

}  // namespace

bool GS_MenuMain::StateUpdate(int dt) {
  if (SoundManager* sound = Game::GetSoundManager())
    if (!sound->IsSoundPlaying(602, -1)) sound->Play2D(602, false, 0, false);
  if (isBackKeyPressed()) {
    // A press that is taken goes to BackAction(); when that returns false the frame ends here and
    // none of the later steps run.
    if (TakeRepeatedPress(WaitTimeForBack, GetCurrentTimeMiliseconds()))
      if (!BackAction()) return false;
  }
  RetryLogin();
  AutoStartGame();
  if (strova::scene::ICameraSceneNode* camera = ActiveCamera()) camera->setFOV(kMenuFov);
  const bool result = BaseState::StateUpdate(dt);
  // Read after the base update, which may have changed the menu. The local value is not refreshed
  // after the switch from 3 to 5, so the steps for menu 5 start on the next frame.
  int menu = CurrentMenu();
  if (menu == 3) Game::SetCurrentMenu(eMenus(5), false);
  UpdateTextEntry();
  UpdateLeaderboard();

  if (menu == 5 || menu == 6) PlaceCarPending();
  if (menu == 7) m_fromCareer = true;
  if (menu == 21) m_fromCareer = false;
  if (IsCarouselMenu(menu)) {
    if (m_carReloaded) {
      m_spinner.m_value = kSpinnerStart;
      m_spinner.m_speed = m_spinner.m_minSpeed;
      m_carReloaded = false;
    }
    // The loading symbol is shown for as long as there is no current car.
    swfcore::as_value loading(m_pCurrentCar == nullptr);
    if (T_SWFManager* swf = Game::GetSWFMgr()) swf->SWFInvokeASCallback(6, "_root", "show_loading_sym", &loading, 1);
    UpdateCarSelectionCamera(dt);
  }
  // Runs after the carousel step, so a car that arrives now resets the spinner and hides the
  // loading symbol on the next frame.
  CarArrival();
  if (!IsCarouselMenu(menu)) LevelCamera(dt);
  return result;
}

void GS_MenuMain::PlaceCarPending() {
  CarManager* cars = Game::GetCarMgr();
  ProfileManager* profiles = Game::GetProfileManager();
  PlayerProfile* profile = profiles ? profiles->GetCurrentProfile() : nullptr;
  if (cars && profile) {
    const int index = cars->GetCarIdxFromId(profile->m_selectedCar);
    // A selected car that is in the catalogue but not owned resets the last valid car.
    if (index != -1 && cars->GetCarState(index) != CAR_OWNED) SetLastValidCar(-1);
  }
  // The request stays pending until there is a car to place.
  if (!m_pCurrentCar || !m_placeCarPending) return;
  if (m_pCurrentCar->m_node && Root()) Root()->addChild(m_pCurrentCar->m_node);
  m_pCurrentCar->m_flags &= ~7u;
  DisplayCarDriver(m_pCurrentCar, false);
  MoveCarToNode(m_pCurrentCar, Root() ? SceneHelper::FindNodeByName(Root(), CAR_POSITION_GARAGE01) : nullptr);
  m_carReloaded = true;
  m_placeCarPending = false;
}

// With a car present this only refreshes its graphics. Otherwise it polls the loader and takes
// over the car once the loader reports done.
void GS_MenuMain::CarArrival() {
  if (m_pCurrentCar) {
    m_pCurrentCar->GraphicUpdate(0);
    return;
  }
  if (!raceCarLoadingFunctor.isDone()) return;
  m_pCurrentCar = raceCarLoadingFunctor.getRaceCar();
  m_carReloaded = true;
  if (!m_pCurrentCar) return;
  TurnCarToSpinner(m_pCurrentCar);
  m_pCurrentCar->GraphicUpdate(0);
  if (strova::IDevice* device = GetGameDevice())
    if (strova::video::IVideoDriver* driver = device->getVideoDriver()) driver->removeUnused();
  if (m_pCurrentCar->m_node) {
    if (Root()) Root()->addChild(m_pCurrentCar->m_node);
    // The loader hides the cars it builds, so the one taken over is shown explicitly.
    m_pCurrentCar->m_node->setVisible(true);
  }
}

void GS_MenuMain::LevelCamera(int dt) {
  if (m_cameraPitch == 0) return;
  const float sign = m_cameraPitch > 0 ? 1.0f : -1.0f;
  // The step is capped at the remaining pitch, so the pitch lands exactly on 0 and the test at the
  // top ends the motion. With a pitch of 10 and a dt of 16 the step is 2.88, leaving 7.12.
  const float step = sign * std::min(static_cast<float>(dt) * 0.18f, std::fabs(m_cameraPitch));
  m_cameraPitch -= step;
  strova::scene::ICameraSceneNode* camera = ActiveCamera();
  if (!camera) return;
  camera->setRotation(Multiply(camera->getRotation(), AboutX(-step)));
  const float p = m_cameraPitch * kPi / 180;
  // Moves the camera on a circle of radius 622 that passes through the origin at pitch 0. At 30
  // degrees y is 311 and z is about -83.
  camera->setPosition(0, 622 * std::sin(p), 622 * std::cos(p) - 622);
}


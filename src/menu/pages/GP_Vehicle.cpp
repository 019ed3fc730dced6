/*
 * Turns touches and pad words into camera input for the car-selection pages, and ends the camera
 * flight by clearing the menu's camera offset and switching to another menu. A touch drag is only
 * measured here and left in s_dragOffset, while a pad word acts at once on the camera's move
 * factor, cursor, position and field of view. The press point, the offset and the previous pad
 * factors are static, so they outlive a page object.
 */
#include "menu/pages/GP_Vehicle.h"

#include "IDevice.h"
#include "game/camera/Camera.h"
#include "menu/state/GS_MenuMain.h"
#include "platform/hub/Game.h"
#include "platform/state/StateStack.h"
#include "scene/ICameraSceneNode.h"
#include "video/driver/IVideoDriver.h"

int GP_Vehicle::oldX = 0;
int GP_Vehicle::oldY = 0;
float GP_Vehicle::s_dragOffset[2] = {0, 0};
float GP_Vehicle::previousX = 0;
float GP_Vehicle::previousY = 0;

void GP_Vehicle_Trans::ExecuteOnCamAnimEnd() {
  if (GS_MenuMain* menu = GS_MenuMain::FromState(Game::GetCurrentState()))
    menu->m_cameraOffset = strova::core::vector3df(0, 0, 0);
  Game::SetCurrentMenu(eMenus(11), false);
}

void GP_Vehicle::ExecuteTouch(eTouchEvents event, int x, int y, int) {
  // The conversion comes before the event is looked at, so the press point and later moves are in
  // the same space. A press at x 100 and a move to 130 give an offset of 30.
  if (strova::IDevice* device = GetGameDevice())
    if (strova::video::IVideoDriver* driver = device->getVideoDriver()) driver->device2ScreenPos(x, y);
  if (event == TOUCH_EVENT_PRESS) {
    oldX = x;
    oldY = y;
  } else if (event == TOUCH_EVENT_MOVE) {
    s_dragOffset[0] = static_cast<float>(x - oldX);
    s_dragOffset[1] = static_cast<float>(y - oldY);
  } else if (event == TOUCH_EVENT_RELEASE) {
    s_dragOffset[0] = s_dragOffset[1] = 0;
  }
}

void GP_Vehicle::ExecuteGamePad(eGamePadActions kind, int) {
  Camera* camera = Game::GetCamera();
  if (kind == GAMEPAD_ACTION_RELEASED) {
    if (camera) camera->SetMoveFactor(0, 0);
    return;
  }
  if (kind != GAMEPAD_ACTION_PRESSED || !Game::s_pInstance) return;
  const unsigned w = static_cast<unsigned>(Game::s_pInstance->GetGamePadAction(GAMEPAD_ACTION_PRESSED, 0));
  const int current = Game::GetStateStack() ? Game::GetStateStack()->m_currentMenu : 0;
  float x = 0, y = 0, h = 0, l = 0;
  int target = current;
  strova::scene::ICameraSceneNode* node = camera ? camera->GetCameraNode() : nullptr;
  // The word is compared whole and not bit by bit: 1 and 4 together arrive as 5, match no case and
  // leave every factor at 0.
  switch (w) {
    case 1: y = -1; break;
    case 2: y = 1; break;
    case 4: x = -1; break;
    case 8: x = 1; break;
    case 64: h = 1; break;
    case 128: h = -1; break;
    case 512: target = 24; break;
    case 1024: l = 1; break;
    case 2048: l = -1; break;
    case 4096: if (node) node->setFOV(0.5f); break;
    case 8192: if (node) node->setFOV(1.25f); break;
    case 16384: if (node) node->setFOV(70.0f); break;
    case 1048576: target = 41; break;
    default: break;
  }
  if (target != current) Game::SetCurrentMenu(eMenus(target), false);
  // The previous factors count too, so the first pressed call after a movement still runs and
  // sends zeros to the camera.
  if (x != 0 || y != 0 || previousX != 0 || previousY != 0 || l != 0 || h != 0) {
    if (camera) {
      camera->SetMoveFactor(x, y);
      camera->SetCursorMove(static_cast<int>(l * 50), 0);
    }
    if (node) node->setPosition(node->getPosition() + strova::core::vector3df(10 * x, 10 * h, 10 * y));
  }
  previousX = x;
  previousY = y;
}

// The car-selection pages: GP_Vehicle_Trans runs while the camera flies to the car
// selection and hands over to menu 11 when the flight ends; GP_Vehicle is the free-camera
// page, the camera dragged by touch and driven by pad words.
//
//   page->ExecuteTouch(TOUCH_EVENT_MOVE, x, y, 0);            // drag offset from the press
//   page->ExecuteGamePad(GAMEPAD_ACTION_PRESSED, 0);            // one pad word's effect
#pragma once

#include "platform/state/GP_Base.h"

class GP_Vehicle_Trans : public GP_Base {
 public:
  void ExecuteOnCamAnimEnd() override;
};

class GP_Vehicle : public GP_Base {
 public:
  void ExecuteTouch(eTouchEvents event, int x, int y, int id) override;
  void ExecuteGamePad(eGamePadActions kind, int pad) override;
  void ExecuteSetGameData(const char*, swfcore::FlashFXData&) override {}

  // The press point, the camera drag offset it measures, and the last pad move factors.
  static int oldX, oldY;
  static float s_dragOffset[2];
  static float previousX, previousY;
};

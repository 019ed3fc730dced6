// The garage's two pages: GP_Garage (menu 19) walks the room and picks places,
// GP_GarageCarView (menu 20) shows one car close up and swaps it for another owned car.
// Both keep their state in GarageManager.
//
//   page->ExecuteGPOn3DLoad();   // first load of a visit: cars parked, cubes made
//   page->ExecuteGPInit();       // eye pose, collision animators, walls' octree, music
//   page->ExecuteTouch(TOUCH_EVENT_RELEASE, x, y, 0);   // a tap on a place
#pragma once

#include <vector>

#include "platform/state/GP_Base.h"

class GP_Garage : public GP_Base {
 public:
  void ExecuteGPOn3DLoad() override;
  void ExecuteGPInit() override;
  void ExecuteGPUpdate(int dt) override;
  void ExecuteSetGameData(const char* title, swfcore::FlashFXData& data) override;
  void ExecuteTouch(eTouchEvents event, int x, int y, int id) override;
  void ExecuteGamePad(eGamePadActions kind, int pad) override;
  void ExecuteGPClose() override {}
  // Every place 1-9 without a car, ascending.
  void GetListOfAvailableSlots(std::vector<int>& slots);

  static float previousX, previousY;
};

class GP_GarageCarView : public GP_Base {
 public:
  enum { SWAP_DELAY_MS = 1000 };
  void ExecuteGPUpdate(int dt) override;
  void ExecuteSetGameData(const char* title, swfcore::FlashFXData& data) override;
  void ExecuteFlashEvent(VivozuVEEvent& event) override;
  void ExecuteGamePad(eGamePadActions kind, int pad) override;
};

// A page: one screen or phase inside a game state (a menu screen, a race phase). Every
// operation does nothing by default; the state calls them as its menu changes and as its
// frames run (see BaseState). Pages belong to the menu registry, not to the state.
#pragma once

#include "platform/hub/GameTypes.h"
#include "platform/input/GamePadManager.h"
#include "platform/input/TouchScreen.h"

class GP_Base {
 public:
  virtual ~GP_Base() {}
  // The menu changed but the page stays: true asks for the page to be restarted.
  virtual bool ExecuteGPAllwaysReset() { return false; }
  virtual void ExecuteGPOn3DLoad() {}
  virtual void ExecuteGPInit() {}
  virtual void ExecuteGPUpdate(int) {}
  virtual void ExecuteGPPostUpdateScene(int) {}
  virtual void ExecuteGPPostRender() {}
  virtual void ExecuteSetGameData(const char*, swfcore::FlashFXData&) {}
  virtual void ExecuteFlashEvent(VivozuVEEvent&) {}
  virtual void ExecuteFlashEventRace(VivozuVEEvent&, GS_Race*) {}
  virtual void ExecuteTouch(eTouchEvents, int, int, int) {}
  virtual void ExecuteTouchRace(eTouchEvents, int, int, GS_Race*) {}
  virtual void ExecuteGamePad(eGamePadActions, int) {}
  virtual void ExecuteOnCamAnimEnd() {}
  virtual void ExecuteGPClose() {}
};

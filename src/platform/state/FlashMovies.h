// What the shell asks of the Flash manager: the states load and unload a menu's movies,
// hand them the frame, the touches and the keys and draw them; the hub starts and ends
// the manager and draws the render-target movies; the application calls the menu
// movie's functions. The default is the game's own manager (Game::GetSWFMgr); a test
// installs its own to see these calls in order with the states' own:
//
//   FlashMovies::Install(&recording);    // tests: every call is seen
//   FlashMovies::Current().SWFLoad();
//   FlashMovies::Install(nullptr);       // back to the game's own manager
//
// Render thread only.
#pragma once

#include "platform/input/TouchScreen.h"

class FlashMovies {
 public:
  virtual ~FlashMovies() {}

  // The installed implementation, or the game's own manager when none is.
  static FlashMovies& Current();
  static void Install(FlashMovies* movies);

  virtual void SWFInit();
  virtual void SWFUninit();
  virtual void SWFLoad();
  virtual void SWFUnLoad(bool all);
  virtual bool SWFUpdate(int ms);
  virtual void SWFRender(bool targets);
  virtual void SWFDispatchTouchEvent(eTouchEvents type, int x, int y, int pointer);
  virtual void SWFDispatchKeyEvent(bool pressed, int pad);
  virtual void SWFManageFlashState(bool afterCameraMove, bool all);
  virtual void SWFRelease3DRenderTargets(bool all);
  virtual void On3DLoad();
  virtual void OnTransitionCamAnimEnd();
  // An ActionScript function with string arguments (a null one is ""), on a path of a
  // Flash file's movie.
  virtual void SWFInvokeASCallback(int flashFile, const char* path, const char* function, const char* const* args,
                                   int count);
};

// What the state stack and the race state ask of the loading screen: it starts at a menu
// change or a race load, draws a frame from inside long loads, and stops. The default is
// the game's own loading screen (menu/flash/Loading.h); a test installs its own to see
// these calls in order with the states' own:
//
//   LoadingScreen::Install(&recording);   // tests: every call is seen
//   LoadingScreen::Current().Start(false);
//   LoadingScreen::Install(nullptr);      // back to the game's own screen
//
// Render thread only.
#pragma once

class LoadingScreen {
 public:
  virtual ~LoadingScreen() {}

  // The installed implementation, or the game's own screen when none is.
  static LoadingScreen& Current();
  static void Install(LoadingScreen* screen);

  virtual void Start(bool race);
  virtual void Stop();
  virtual void DisplayFrame();
  // One frame of a race's loading screen, drawn inside the race state's own frame.
  virtual void DisplayLoadingFrame();
};

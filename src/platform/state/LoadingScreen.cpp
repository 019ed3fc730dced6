/*
 * Forwards each loading screen call to the static Loading functions, unless Install has put
 * another object in s_installed, which Current then returns in place of its function-local
 * default.
 */
#include "platform/state/LoadingScreen.h"

#include "menu/flash/Loading.h"

namespace {

LoadingScreen* s_installed = nullptr;

}  // namespace

LoadingScreen& LoadingScreen::Current() {
  static LoadingScreen game;
  return s_installed ? *s_installed : game;
}

void LoadingScreen::Install(LoadingScreen* screen) { s_installed = screen; }

void LoadingScreen::Start(bool race) { Loading::Start(race); }
void LoadingScreen::Stop() { Loading::Stop(); }
void LoadingScreen::DisplayFrame() { Loading::DisplayFrame(); }
void LoadingScreen::DisplayLoadingFrame() { Loading::DisplayLoadingFrame(); }

/*
 * Passes each call on to the Flash manager through virtual methods, so that an installed object
 * can take the manager's place. The manager is fetched from Game at each call and used without a
 * null check, so it must exist before any forwarding method runs.
 */
#include "platform/state/FlashMovies.h"

#include <vector>

#include "menu/flash/T_SWFManager.h"
#include "platform/hub/Game.h"

namespace {

FlashMovies* s_installed = nullptr;

T_SWFManager* Manager() { return Game::GetSWFMgr(); }

}  // namespace

FlashMovies& FlashMovies::Current() {
  static FlashMovies game;
  return s_installed ? *s_installed : game;
}

// The pointer is stored without taking ownership: the object must outlive its installation, and
// null restores the default.
void FlashMovies::Install(FlashMovies* movies) { s_installed = movies; }

void FlashMovies::SWFInit() { Manager()->SWFInit(); }
void FlashMovies::SWFUninit() { Manager()->SWFUninit(); }
void FlashMovies::SWFLoad() { Manager()->SWFLoad(); }
void FlashMovies::SWFUnLoad(bool all) { Manager()->SWFUnLoad(all); }
bool FlashMovies::SWFUpdate(int ms) { return Manager()->SWFUpdate(ms); }
void FlashMovies::SWFRender(bool targets) { Manager()->SWFRender(targets); }
void FlashMovies::SWFDispatchTouchEvent(eTouchEvents type, int x, int y, int pointer) {
  Manager()->SWFDispatchTouchEvent(type, x, y, pointer);
}
void FlashMovies::SWFDispatchKeyEvent(bool pressed, int pad) { Manager()->SWFDispatchKeyEvent(pressed, pad); }
void FlashMovies::SWFManageFlashState(bool afterCameraMove, bool all) {
  Manager()->SWFManageFlashState(afterCameraMove, all);
}
void FlashMovies::SWFRelease3DRenderTargets(bool all) { Manager()->SWFRelease3DRenderTargets(all); }
void FlashMovies::On3DLoad() { Manager()->On3DLoad(); }
void FlashMovies::OnTransitionCamAnimEnd() { Manager()->OnTransitionCamAnimEnd(); }

void FlashMovies::SWFInvokeASCallback(int flashFile, const char* path, const char* function, const char* const* args,
                                      int count) {
  std::vector<swfcore::as_value> values;
  // Null args give an empty list whatever the count, and the number passed on is the list's size:
  // {"a", null} with count 2 sends "a" and "".
  for (int i = 0; args && i < count; ++i) values.push_back(swfcore::as_value(args[i] ? args[i] : ""));
  Manager()->SWFInvokeASCallback(flashFile, path, function, values.data(), static_cast<int>(values.size()));
}

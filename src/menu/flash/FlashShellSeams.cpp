// The shell's and the renderer's calls into the Flash manager, the resume
// screen's movie object and the loading screen (the calls on movies themselves are the
// wrapper's, VivozuVESeams.cpp).
#include <vector>

#include "menu/flash/FlashFXHandler.h"
#include "menu/flash/Loading.h"
#include "menu/flash/T_SWFManager.h"
#include "platform/hub/Game.h"
#include "platform/hub/HubSeams.h"

namespace {

// Asked anew on each call and used unchecked by the forwards below: the manager must exist before
// the shell calls them.
T_SWFManager* Manager() { return Game::GetSWFMgr(); }

// A null array gives no values whatever the count. A null entry becomes an empty string, so later
// arguments keep their places: "a", null, "b" still gives three values.
std::vector<swfcore::as_value> StringArgs(const char* const* args, int count) {
  std::vector<swfcore::as_value> values;
  for (int i = 0; args && i < count; ++i) values.push_back(swfcore::as_value(args[i] ? args[i] : ""));
  return values;
}

}  // namespace

namespace seam {

void SWFManager::SWFInit() { Manager()->SWFInit(); }
void SWFManager::SWFUninit() { Manager()->SWFUninit(); }
void SWFManager::SWFLoad() { Manager()->SWFLoad(); }
void SWFManager::SWFUnLoad(bool all) { Manager()->SWFUnLoad(all); }
bool SWFManager::SWFUpdate(int ms) { return Manager()->SWFUpdate(ms); }
void SWFManager::SWFRender(bool targets) { Manager()->SWFRender(targets); }
void SWFManager::SWFDispatchTouchEvent(eTouchEvents type, int x, int y, int pointer) {
  Manager()->SWFDispatchTouchEvent(type, x, y, pointer);
}
void SWFManager::SWFDispatchKeyEvent(bool pressed, int pad) { Manager()->SWFDispatchKeyEvent(pressed, pad); }
void SWFManager::SWFManageFlashState(bool afterCameraMove, bool all) {
  Manager()->SWFManageFlashState(afterCameraMove, all);
}
void SWFManager::SWFRelease3DRenderTargets(bool all) { Manager()->SWFRelease3DRenderTargets(all); }
void SWFManager::On3DLoad() { Manager()->On3DLoad(); }
void SWFManager::OnTransitionCamAnimEnd() { Manager()->OnTransitionCamAnimEnd(); }

void* SWFManager::GetFxByByFlashFile(int flashFile) {
  ::VivozuVE* movie = Manager()->GetFxByByFlashFile(flashFile);
  // The typed local makes this a VivozuVE pointer before it loses its type, so a caller must cast
  // the void pointer back to exactly that class.
  return movie;
}

void SWFManager::SWFInvokeASCallback(int flashFile, const char* path, const char* function, const char* const* args,
                                     int count) {
  // The vector holds the values until the call returns. Its own size is passed on, so null args
  // with a count of 3 send 0 values.
  std::vector<swfcore::as_value> values = StringArgs(args, count);
  Manager()->SWFInvokeASCallback(flashFile, path, function, values.data(), static_cast<int>(values.size()));
}

void* VivozuVE::ResumeMovie() {
  static swfcore::FlashFX resume;
  ::VivozuVE* movie = &resume;
  // As in GetFxByByFlashFile, the address handed out is that of the VivozuVE base.
  return movie;
}

// The leading :: picks the global Loading namespace; without it the name would mean this class and
// the function would call itself.
void Loading::Start(bool race) { ::Loading::Start(race); }
void Loading::Stop() { ::Loading::Stop(); }
void Loading::DisplayFrame() { ::Loading::DisplayFrame(); }
void Loading::DisplayLoadingFrame() { ::Loading::DisplayLoadingFrame(); }

}  // namespace seam

// One menu frame of the Flash manager on Mesa against an empty frame in the same run:
// configuration 3 (the main menu on its screen node's render target, the 2D HUD on the
// screen, three hidden movies) updated and drawn with both SWFRender passes, against a
// frame that only clears and ends. A second case measures the loading screen's share of a
// two-second load whose loader calls DisplayFrame every 2 ms of its (test) clock.
#include <benchmark/benchmark.h>
#include <sys/time.h>

#include <chrono>
#include <cstdio>
#include <memory>

#include "BenchRatio.h"
#include "IDevice.h"
#include "SCreationParameters.h"
#include "collada/file/CResFileManager.h"
#include "io/IFileSystem.h"
#include "menu/flash/Loading.h"
#include "menu/flash/T_SWFManager.h"
#include "os/Timer.h"
#include "platform/hub/Game.h"
#include "platform/state/StateStack.h"
#include "scene/CSceneManager.h"
#include "scene/ISceneNode.h"
#include "support/MenuSamples.h"
#include "support/SwfcoreEffectsWriter.h"
#include "support/TempDataFolder.h"
#include "support/video/CHeadlessGLContext.h"
#include "video/driver/IVideoDriver.h"

namespace {

const int W = 480, H = 320;

struct FlashStage {
  FlashStage() : context(W, H) {
    if (!context.ok()) return;
    kestrtest::writeMenuSamples(data.path());
    kestrtest::writeSwfcoreEffects(data.path());
    Game::SetDeviceParametersHook([](strova::SCreationParameters& p) {
      p.driverType = strova::video::EDT_OGLES2;
      p.windowSize = strova::core::dimension2d<int>(W, H);
    });
    Game::CreateGame();
    if (!GetGameDevice()) return;
    GetGameDevice()->getFileSystem()->changeWorkingDirectoryTo(data.path().c_str());
    files = strova::collada::createResFileManager(GetGameDevice());
    strova::scene::CSceneManager* smgr = Game::s_pInstance->m_pSceneManager;
    for (const char* name : {"MenuFlash_Screen_node03", "MenuFlashScreenTable_node"})
      smgr->addSceneNode("empty", smgr->getRootSceneNode())->setName(name);
    Game::GetSWFMgr()->SWFInit();
    Game::GetStateStack()->m_currentMenu = eMenus(6);
    Game::GetSWFMgr()->SWFUnLoad(false);
    Game::GetSWFMgr()->SWFLoad();
    Game::GetSWFMgr()->On3DLoad();
    Game::GetSWFMgr()->SWFManageFlashState(false, false);
    ready = true;
  }
  kestrtest::CHeadlessGLContext context;
  kestrtest::TempDataFolder data;
  strova::collada::CResFileManager* files = nullptr;
  bool ready = false;
};

FlashStage& Stage() {
  static FlashStage stage;
  return stage;
}

void Frame(bool flash) {
  strova::video::IVideoDriver* driver = GetGameDriver();
  T_SWFManager* swf = Game::GetSWFMgr();
  if (flash) {
    swf->SWFUpdate(16);
    swf->SWFRender(true);
  }
  driver->beginScene();
  driver->clearBuffers(1);
  if (flash) swf->SWFRender(false);
  driver->endScene();
}

void BM_EmptyFrame(benchmark::State& state) {
  if (!Stage().ready) return state.SkipWithError("no Mesa context");
  for (auto _ : state) Frame(false);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

void BM_FlashFrame(benchmark::State& state) {
  if (!Stage().ready) return state.SkipWithError("no Mesa context");
  for (auto _ : state) Frame(true);
}
BENCHMARK(BM_FlashFrame)->Unit(benchmark::kMicrosecond);

long long s_loadMs = 0;
void LoadClock(struct timeval* now) {
  now->tv_sec = static_cast<long>(s_loadMs / 1000);
  now->tv_usec = static_cast<long>(s_loadMs % 1000) * 1000;
}

// A load of 2000 ms on the test clock: DisplayFrame every 2 ms of it; the counter is the
// real time spent drawing as a share of those 2 s.
void BM_LoadingDisplayFrame(benchmark::State& state) {
  if (!Stage().ready) return state.SkipWithError("no Mesa context");
  strova::os::Timer::setWallClock(&LoadClock);
  double drawn = 0;
  for (auto _ : state) {
    s_loadMs = 1000000;
    Loading::Start(false);
    const auto begin = std::chrono::steady_clock::now();
    for (int step = 0; step < 1000; ++step) {
      s_loadMs += 2;
      Loading::DisplayFrame();
    }
    drawn += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    Loading::Stop();
  }
  strova::os::Timer::setWallClock(nullptr);
  state.counters["share_of_2s_load"] = drawn / static_cast<double>(state.iterations()) / 2000.0;
}
BENCHMARK(BM_LoadingDisplayFrame)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return kestrbench::runWithMedianRatios(argc, argv, {{"BM_FlashFrame", "BM_EmptyFrame", 0}});
}

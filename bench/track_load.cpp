// The sample track's level: loading it and sorting it into its batched grids
// (TrackScene::LoadLevelGeometry and CreateLevelGeometry, with the extra scene, the sun and
// the fog) against building the same two scene files (level and extra) with constructScene
// alone. The
// collision step between them and the teardown are outside the timing. Prints the median
// ratio (goal at most 3).
#include <benchmark/benchmark.h>

#include "BenchRatio.h"
#include "SCreationParameters.h"
#include "collada/database/CColladaDatabase.h"
#include "collada/file/CResFileManager.h"
#include "game/career/TrackManager.h"
#include "game/scene/BaseScene.h"
#include "game/scene/TrackScene.h"
#include "kestrbase/file/DataFolder.h"
#include "platform/hub/AppStatics.h"
#include "platform/hub/DeviceConfig.h"
#include "platform/hub/Game.h"
#include "scene/CSceneManager.h"
#include "scene/ISceneNode.h"
#include "support/DefaultEffectsWriter.h"
#include "support/TempDataFolder.h"
#include "support/game/TrackSamples.h"

namespace {

// The steps run in order: the sample files are written and the data folder pointed at them, and
// the null driver is chosen in the hook, before CreateGame runs.
struct Fixture {
  Fixture() {
    // The && stops at the first failure, so the effects are not written when the track could not
    // be; the later steps still run.
    ready = kestrtest::writeSampleTrack(folder.path(), "Alps", 1) && kestrtest::writeDefaultEffects(folder.path());
    SetDataFolderOverride(folder.path().c_str());
    DeviceConfig::ResetForTests();
    Game::SetDeviceParametersHook([](strova::SCreationParameters& p) { p.driverType = strova::video::EDT_NULL; });
    Game::CreateGame();
    AppStatics::ResetForTests();
    ResetBaseSceneStatics();
    TrackManager::GetInstance()->Init();
    // Benchmarks test this flag before they touch Game::s_pInstance, so a true value must also
    // mean that the game and its scene manager exist.
    ready = ready && Game::s_pInstance && Game::s_pInstance->m_pSceneManager;
  }
  kestrtest::TempDataFolder folder;
  bool ready = false;
};

// Both benchmarks share one fixture. Whichever runs first builds it before its timed loop, so the
// setup is never measured. It lives until the process ends.
Fixture& fixture() {
  static Fixture* f = new Fixture();
  return *f;
}

// Called with the timer paused at the end of each iteration of either benchmark, so that files
// held by one pass are not left for the next. Inst may be null, and then there is nothing to
// unload.
void unloadFiles() {
  if (strova::collada::CResFileManager::Inst) strova::collada::CResFileManager::Inst->unloadAll();
}

void BM_TrackLevelGeometry(benchmark::State& state) {
  if (!fixture().ready) {
    state.SkipWithError("the sample track did not load");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    TrackScene* scene = new TrackScene(0);
    state.ResumeTiming();
    scene->LoadLevelGeometry();
    state.PauseTiming();
    scene->LoadLevelCollision();
    state.ResumeTiming();
    scene->CreateLevelGeometry();
    state.PauseTiming();
    if (!scene->HasLevel()) state.SkipWithError("the level was not built");
    delete scene;
    unloadFiles();
    // The loop must come round with the timer running, because the next pass begins by pausing it.
    // The time counted is the sum of the two resumed stretches.
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TrackLevelGeometry)->Unit(benchmark::kMillisecond);

void BM_ConstructSceneAlone(benchmark::State& state) {
  if (!fixture().ready) {
    state.SkipWithError("the sample track did not load");
    return;
  }
  strova::scene::CSceneManager* smgr = Game::s_pInstance->m_pSceneManager;
  for (auto _ : state) {
    strova::scene::ISceneNode* level =
        strova::collada::CColladaDatabase::constructScene(smgr->getVideoDriver(), "Alps.bdae", false, nullptr);
    strova::scene::ISceneNode* extra =
        strova::collada::CColladaDatabase::constructScene(smgr->getVideoDriver(), "AlpsExtra.bdae", false, nullptr);
    state.PauseTiming();
    if (!level || !extra) state.SkipWithError("the level scenes did not build");
    // Either scene may have been built without the other, so each is released on its own test.
    if (level) level->drop();
    if (extra) extra->drop();
    unloadFiles();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ConstructSceneAlone)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The names must match the functions registered above. The first is divided by the second:
  // medians of 90 ms and 30 ms give 3.0, just within the goal.
  return kestrbench::runWithMedianRatios(argc, argv, {{"BM_TrackLevelGeometry", "BM_ConstructSceneAlone", 3.0}});
}

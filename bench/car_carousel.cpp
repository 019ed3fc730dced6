// One carousel selection (the selected car and its two neighbours built by the car loader,
// the previous three deleted, placed on the carousel marker) against building and
// deleting the same three race cars directly, on the null driver over three sample cars.
// The loader's bookkeeping should cost little: goal ratio at most 1.2.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "SCreationParameters.h"
#include "game/car/RaceCar.h"
#include "game/career/CarManager.h"
#include "kestrbase/file/DataFolder.h"
#include "menu/state/GS_MenuMain.h"
#include "menu/state/RaceCarLoadingThread.h"
#include "platform/hub/DeviceConfig.h"
#include "platform/hub/Game.h"
#include "scene/CSceneManager.h"
#include "scene/ISceneNode.h"
#include "support/CarSceneWriter.h"
#include "support/PackFileWriter.h"
#include "support/TempDataFolder.h"
#include "support/game/CarPhysicsWriter.h"

namespace {

const int kCars = 3;

struct Fixture {
  Fixture() {
    SetDataFolderOverride(folder.path().c_str());
    DeviceConfig::ResetForTests();
    Game::SetDeviceParametersHook([](strova::SCreationParameters& p) { p.driverType = strova::video::EDT_NULL; });
    Game::CreateGame();
    for (int car = 0; car < kCars; ++car) {
      const std::string file = CarFileNames[car];
      folder.write(file, kestrtest::carPackBytes(kestrtest::carInfo(car + 1, 0, 1, 3, 0), kestrtest::sampleRaceCar(),
                                                 {"", "", "Make", "Model"}));
      kestrtest::writeSampleCarFiles(folder.path(), file.substr(0, file.size() - 4));
    }
    Game::GetCarMgr()->InitCarMng(nullptr, ".car");
    strova::scene::CSceneManager* smgr = Game::s_pInstance->m_pSceneManager;
    smgr->addSceneNode("empty", smgr->getRootSceneNode())->setName(CAR_POSITION_SELECTED);
    menu.reset(new GS_MenuMain());
    menu->m_carCount = Game::GetCarMgr()->GetCarCount();
    menu->m_sortedCars = new int[menu->m_carCount]();
    for (int i = 0; i < menu->m_carCount; ++i) menu->m_sortedCars[i] = i;
    menu->m_selectedPos = 1;
  }
  kestrtest::TempDataFolder folder;
  std::unique_ptr<GS_MenuMain> menu;
};

Fixture& fixture() {
  static Fixture* f = new Fixture();
  return *f;
}

void BM_SelectCar(benchmark::State& state) {
  Fixture& f = fixture();
  if (f.menu->m_carCount < kCars) {
    state.SkipWithError("the sample catalogue has fewer than three cars");
    return;
  }
  for (auto _ : state) {
    f.menu->SelectCar();  // no car shown yet: the cache is emptied and all three are built
    benchmark::DoNotOptimize(raceCarLoadingFunctor.getRaceCar());
  }
  raceCarLoadingFunctor.clear();
}

void BM_ThreeRaceCars(benchmark::State& state) {
  Fixture& f = fixture();
  std::vector<std::unique_ptr<RaceCar>> cars(kCars);
  bool abort = false;
  for (auto _ : state) {
    // As a selection does: the three cars of the last one go before the new three are built.
    for (std::unique_ptr<RaceCar>& car : cars) car.reset();
    for (int i = 0; i < kCars; ++i) {
      cars[static_cast<size_t>(i)].reset(new RaceCar(f.menu->m_sortedCars[i], nullptr, 0, true, CONTROL_DISPLAY, false,
                                                     true, nullptr, -1, nullptr, &abort));
    }
    benchmark::DoNotOptimize(cars.data());
  }
}

BENCHMARK(BM_SelectCar)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThreeRaceCars)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return kestrbench::runWithMedianRatios(argc, argv, {{"BM_SelectCar", "BM_ThreeRaceCars", 1.2}});
}

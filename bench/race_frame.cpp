// The track scene's race frame (SceneUpdateNormal) over 6 race and 7 traffic car doubles
// against the same calls made in a flat loop by hand: what the scene's frame costs beyond
// the work of the cars, the traffic, the weather, the ranks and the sounds it calls.
// Prints the ratio (goal: at most 1.5).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "BenchRatio.h"
#include "SCreationParameters.h"
#include "game/car/CarPairs.h"
#include "game/car/RaceCar.h"
#include "game/car/TrafficCar.h"
#include "game/career/CarManager.h"
#include "game/career/TrophyManager.h"
#include "game/physics/CarBodyNeighbours.h"
#include "game/scene/TrackScene.h"
#include "game/world/CWeatherManager.h"
#include "game/world/TrafficManager.h"
#include "kestrbase/file/DataFolder.h"
#include "platform/hub/DeviceConfig.h"
#include "platform/hub/Game.h"
#include "platform/state/StateStack.h"
#include "support/PackFileWriter.h"
#include "support/TempDataFolder.h"
#include "support/game/CarPhysicsWriter.h"

namespace {

// Both benchmarks run on one Fixture, which brings up the game on a null video driver and fills a
// scene with doubles whose per-frame steps cost one square root each. An iteration is 200 frames
// of 33 ms, made either by the scene itself or by the hand-written loop, which has to keep the
// scene's calls and their order for the ratio to mean anything. The cars keep their state from one
// benchmark to the next.
const int RaceCars = 6, TrafficCars = 7, Frames = 200;

// A little arithmetic per step, the same in both loops.
inline void work(float& x, int dt) { x = std::sqrt(x * x + static_cast<float>(dt)); }

struct RaceDouble : RaceCar {
  // Slot 0 becomes the player's car and the other slots AI cars; the flat loop relies on that when
  // it takes m_raceCars[0] as the player.
  RaceDouble(TrackScene* scene, int slot)
      : RaceCar(0, scene, slot, slot == 0, slot == 0 ? CONTROL_PLAYER : CONTROL_AI, slot != 0, false, nullptr, -1,
                nullptr, nullptr) {}
  void PreUpdateCar(int dt) override { work(value, dt); }
  void UpdateCar(int dt) override { work(value, dt); }
  void PostUpdate(int dt) override { work(value, dt); }
  void GraphicUpdate(int dt) override { work(value, dt); }
  void ManageCollisions(int ms) override { work(value, ms); }
  // Each step feeds on the last result, giving sqrt(1 + 33n) after n steps of 33, so the calls
  // can't be folded away.
  float value = 1;
};

struct TrafficDouble : TrafficCar {
  TrafficDouble(TrackScene* scene, int pool) : TrafficCar(0, scene, pool) {}
  void PreUpdateCar(int dt) override { work(value, dt); }
  void UpdateCar(int dt) override { work(value, dt); }
  void PostUpdate(int dt) override { work(value, dt); }
  void GraphicUpdate(int dt) override { work(value, dt); }
  void ManageCollisions(int ms) override { work(value, ms); }
  float value = 1;
};

struct Fixture {
  Fixture() {
    // The folder override and the driver hook come before CreateGame, so that the game starts on
    // the temporary folder and without a real video driver.
    SetDataFolderOverride(folder.path().c_str());
    DeviceConfig::ResetForTests();
    Game::SetDeviceParametersHook([](strova::SCreationParameters& p) { p.driverType = strova::video::EDT_NULL; });
    Game::CreateGame();
    // The car packs have to be on disk before the two InitCarMng calls below, which set up the
    // managers that use them.
    folder.write(CarFileNames[0], kestrtest::carPackBytes(kestrtest::carInfo(1, 0, 1, 3, 0), kestrtest::sampleRaceCar(),
                                                          {}, 5));
    folder.write(TrafficCarFileNames[0], kestrtest::trafficPackBytes(kestrtest::sampleTrafficCar(), 3));
    Game::GetCarMgr()->InitCarMng(nullptr, ".car");
    Game::GetTrafficMgr()->InitCarMng();
    Game::GetStateStack()->m_currentMenu = eMenus(28);
    scene = new TrackScene(0);
    Game::SetScene(scene);
    for (int i = 0; i < RaceCars; ++i) {
      RaceDouble* car = new RaceDouble(scene, i);
      // Race cars stand 1000 apart along X and traffic cars 1000 apart along Z. The i + 1 below
      // keeps the first traffic car off race car 0 at the origin, so no two cars start in the same
      // place.
      car->m_position = strova::core::vector3df(1000.0f * static_cast<float>(i), 0, 0);
      car->m_currentLap = 1;
      // Distinct distances, 0 to 500 on the same lap, leave no ties for the ranking.
      car->m_distanceLeft = 100.0f * static_cast<float>(i);
      scene->m_raceCars.push_back(car);
      // The same pointer goes into both lists; the flat loop steps cars through m_allCars and
      // finds the player through m_raceCars.
      scene->m_allCars.push_back(car);
    }
    for (int i = 0; i < TrafficCars; ++i) {
      TrafficDouble* car = new TrafficDouble(scene, i);
      car->m_position = strova::core::vector3df(0, 0, 1000.0f * static_cast<float>(i + 1));
      scene->m_allCars.push_back(car);
      trafficCars.push_back(car);
    }
  }
  kestrtest::TempDataFolder folder;
  TrackScene* scene = nullptr;
  std::vector<TrafficCar*> trafficCars;
};

// Built on the first call, before that benchmark's timed loop starts, and kept until the process
// ends.
Fixture& fixture() {
  static Fixture* f = new Fixture();
  return *f;
}

void BM_SceneUpdateNormal(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    for (int s = 0; s < Frames; ++s) f.scene->SceneUpdateNormal(33, 33);
    // The cast holds because the fixture puts nothing but RaceDouble objects into m_raceCars.
    benchmark::DoNotOptimize(static_cast<RaceDouble*>(f.scene->m_raceCars[1])->value);
  }
}

// The frame's calls written out over the same cars.
void BM_FlatLoop(benchmark::State& state) {
  Fixture& f = fixture();
  TrackScene* scene = f.scene;
  std::vector<LogicCar*>& cars = scene->m_allCars;
  for (auto _ : state) {
    for (int s = 0; s < Frames; ++s) {
      const int dt = 33;
      // Each phase is a pass of its own, so every car has finished its pre-update before the first
      // one updates. Merging the loops would change what the cars see of each other.
      for (LogicCar* car : cars) car->PreUpdateCar(dt);
      for (LogicCar* car : cars) {
        // Saved before UpdateCar, which is where a car may move; afterwards the old position would
        // be lost.
        car->m_previousPosition = car->m_position;
        car->UpdateCar(dt);
      }
      // Pairs are tested once all cars have updated, so both cars of a pair are at this frame's
      // positions.
      CollideCarPairs(cars);
      Game::GetTrafficMgr()->UpdateTraffic(dt);
      RaceCar* player = scene->m_raceCars[0];
      Game::GetWeatherManager()->UpdateWeather(dt, player->GetCurrentSpeed(false));
      for (LogicCar* car : cars) car->PostUpdate(dt);
      scene->UpdateRanks();
      for (LogicCar* car : cars) car->GraphicUpdate(dt);
      scene->UpdateImpactSounds(dt);
      Game::GetTrophyMgr()->GenerateTrophies();
      for (LogicCar* car : cars) car->ManageCollisions(dt);
      // Runs after the loop above has called ManageCollisions on every car.
      CrashMultiHitCars(cars);
    }
    benchmark::DoNotOptimize(static_cast<RaceDouble*>(scene->m_raceCars[1])->value);
  }
}

BENCHMARK(BM_SceneUpdateNormal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FlatLoop)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The measured case comes first and the reference second, spelled exactly as the functions
  // registered above.
  return kestrbench::runWithMedianRatios(argc, argv, {{"BM_SceneUpdateNormal", "BM_FlatLoop", 1.5}});
}

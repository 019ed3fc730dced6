// 20 cars x 1000 steps of the car's dynamics step on the sample track (floor and wall tests,
// ground contact, suspension) against the same cars stepped as rigid bodies: standing on
// the floor (the integration step and the body's own wheel-point floor test), and the bare
// integration step. Prints the time per car-step of each and the ratios.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "BenchRatio.h"
#include "SCreationParameters.h"
#include "game/career/CarManager.h"
#include "game/collision/CCollisionManager.h"
#include "game/physics/PhysicCar.h"
#include "kestrbase/file/DataFolder.h"
#include "platform/hub/DeviceConfig.h"
#include "platform/hub/Game.h"
#include "support/PackFileWriter.h"
#include "support/TempDataFolder.h"
#include "support/game/CarPhysicsWriter.h"
#include "support/game/SampleTrackGeometry.h"

using strova::core::vector3df;

namespace {

// One iteration is therefore 20,000 car-steps, the figure the counters divide by.
const int Cars = 20, Steps = 1000;

struct Fixture {
  Fixture() {
    SetDataFolderOverride(folder.path().c_str());
    DeviceConfig::ResetForTests();
    Game::SetDeviceParametersHook([](strova::SCreationParameters& p) { p.driverType = strova::video::EDT_NULL; });
    Game::CreateGame();
    folder.write(CarFileNames[0], kestrtest::carPackBytes(kestrtest::carInfo(1, 0, 1, 3, 0), kestrtest::sampleRaceCar(),
                                                          {}, 5));
    Game::GetCarMgr()->InitCarMng(nullptr, ".car");
    level = track.buildLevelScene(materials);
    // The collision manager is installed as the global instance before any car is placed. It takes
    // its collision scene and level from the same track and materials, which the fixture keeps as
    // members.
    CCollisionManager::s_pInstance = new CCollisionManager(track.buildCollisionScene(materials), level);
  }
  // Cars spread along the loop, each heading to the next centre point.
  std::vector<std::unique_ptr<PhysicCar>> place() {
    std::vector<std::unique_ptr<PhysicCar>> cars;
    const auto& c = track.centre();
    for (int i = 0; i < Cars; ++i) {
      PhysicCar* car = PhysicCar::Create(0, CONTROL_AI, CARTYPE_RACE, nullptr, -1);
      // Multiplying before dividing spreads the cars evenly: with 100 centre points, car 3 starts
      // at point 15. The modulo on the next line lets a car at the last point head for the first.
      const size_t at = static_cast<size_t>(i) * c.size() / Cars;
      const vector3df d = c[(at + 1) % c.size()] - c[at];
      // The car starts 20 units above the centre point. The yaw is measured from +Z towards +X, so
      // a direction along +X gives a quarter turn.
      car->PhysicSetup(c[at] + vector3df(0, 20, 0), vector3df(0, std::atan2(d.X, d.Z), 0), false, true);
      // Steering runs from -0.1 to 0.1 in five steps, so the cars do not all follow the same line.
      car->SetSteeringAngle(0.05f * static_cast<float>(i % 5 - 2));
      car->SetCurrentThrottle(100);
      car->m_inputFlags = PhysicCar::INPUT_ACCELERATE;
      // The vector takes ownership here, so the cars are deleted when the iteration's list goes
      // out of scope.
      cars.emplace_back(car);
    }
    return cars;
  }
  kestrtest::TempDataFolder folder;
  kestrtest::CCollisionMaterials materials;
  kestrtest::SampleTrackGeometry track;
  strova::scene::ISceneNode* level = nullptr;
};

Fixture& fixture() {
  static Fixture* f = new Fixture();
  return *f;
}

void BM_CarStepOnTrack(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    // Placing the cars is kept out of the timing, and fresh cars make each iteration start from
    // the same state.
    state.PauseTiming();
    auto cars = f.place();
    state.ResumeTiming();
    for (int s = 0; s < Steps; ++s)
      for (auto& car : cars) {
        // Saved before UpdatePhysics, so that when ManageCollisions runs the two positions span
        // this step's movement.
        car->m_previousPosition = car->m_position;
        car->UpdatePhysics(33, false);
        car->ManageCollisions(33);
      }
    benchmark::DoNotOptimize(cars[0]->m_position);
  }
  // The rate is car-steps per second over all iterations, and kInvert turns it into seconds per
  // car-step. An iteration of 40 ms gives 0.000002, shown as 2u.
  state.counters["us_per_car_step"] =
      benchmark::Counter(static_cast<double>(Cars) * Steps, benchmark::Counter::kIsIterationInvariantRate |
                                                                 benchmark::Counter::kInvert);
}

void BM_RigidBodyStep(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    state.PauseTiming();
    auto cars = f.place();
    // Every body gets the same starting velocity along Z, whatever its heading.
    for (auto& car : cars) car->m_velocity.set(0, 0, 2000);
    state.ResumeTiming();
    for (int s = 0; s < Steps; ++s)
      for (auto& car : cars) {
        // The qualified names call PhysicObject's own versions, leaving out the car's own step.
        // The time factor is set before the integration, with the same 33 as in the full step.
        car->PhysicObject::SetPhysicsTimeFactor(33);
        // A small torque on each step gives the integration some rotation to work on.
        car->AddTorque(0, 0.1f, 0, false);
        car->PhysicObject::UpdatePhysics();
      }
    benchmark::DoNotOptimize(cars[0]->m_position);
  }
  state.counters["us_per_car_step"] =
      benchmark::Counter(static_cast<double>(Cars) * Steps, benchmark::Counter::kIsIterationInvariantRate |
                                                                 benchmark::Counter::kInvert);
}

void BM_RigidBodyStepOnFloor(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    state.PauseTiming();
    auto cars = f.place();
    for (auto& car : cars) car->m_velocity.set(0, 0, 2000);
    state.ResumeTiming();
    for (int s = 0; s < Steps; ++s)
      for (auto& car : cars) {
        car->PhysicObject::SetPhysicsTimeFactor(33);
        car->AddTorque(0, 0.1f, 0, false);
        car->PhysicObject::UpdatePhysics();
        // This call is the one difference from BM_RigidBodyStep, so the gap between the two times
        // is the cost of the floor test.
        car->PhysicObject::UpdateGroundPosition(false, false);
      }
    benchmark::DoNotOptimize(cars[0]->m_position);
  }
  state.counters["us_per_car_step"] =
      benchmark::Counter(static_cast<double>(Cars) * Steps, benchmark::Counter::kIsIterationInvariantRate |
                                                                 benchmark::Counter::kInvert);
}

BENCHMARK(BM_CarStepOnTrack)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RigidBodyStepOnFloor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RigidBodyStep)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // The full step may take up to 8 times as long as the body step with its floor test.
  return kestrbench::runWithMedianRatios(argc, argv,
                                         {{"BM_CarStepOnTrack", "BM_RigidBodyStepOnFloor", 8.0},
                                          {"BM_CarStepOnTrack", "BM_RigidBodyStep", 0}});
}

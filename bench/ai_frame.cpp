// The AI step of five AI cars among seven traffic cars on the sample track (behaviour
// machine, lanes, target speed, obstacle scan with its wall rays, nitro and flags) against
// the car physics step of the same five cars. Prints the time per car of each and the
// ratio (goal: the AI under half the physics step).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "BenchRatio.h"
#include "SCreationParameters.h"
#include "game/ai/AICar.h"
#include "game/car/RaceCar.h"
#include "game/car/RecordingRaceWorld.h"
#include "game/car/TrafficCar.h"
#include "game/career/BaseCarManager.h"
#include "game/career/CarManager.h"
#include "game/collision/CCollisionManager.h"
#include "game/collision/NavLineTrackCollision.h"
#include "game/physics/CarBodyNeighbours.h"
#include "game/world/NavLineManager.h"
#include "kestrbase/file/DataFolder.h"
#include "platform/hub/DeviceConfig.h"
#include "game/world/TrafficManager.h"
#include "platform/hub/Game.h"
#include "platform/state/StateStack.h"
#include "support/PackFileWriter.h"
#include "support/TempDataFolder.h"
#include "support/game/CarPhysicsWriter.h"
#include "support/game/SampleTrackGeometry.h"

using strova::core::vector3df;

namespace {

// One benchmark iteration makes 200 steps for each of the five AI cars, 1000 car steps, in both
// cases.
const int AICars = 5, TrafficCars = 7, Frames = 200;

// The members declared below the constructor exist before its body runs, so the body can use the
// folder, the track and the world at once.
struct Fixture {
  Fixture() {
    SetDataFolderOverride(folder.path().c_str());
    DeviceConfig::ResetForTests();
    // Set before CreateGame so that the game is made with the null video driver and needs no
    // window or graphics context.
    Game::SetDeviceParametersHook([](strova::SCreationParameters& p) { p.driverType = strova::video::EDT_NULL; });
    Game::CreateGame();
    // Both packs are in the data folder before the managers are initialised and the first car is
    // made.
    folder.write(CarFileNames[0], kestrtest::carPackBytes(kestrtest::carInfo(1, 0, 1, 3, 0), kestrtest::sampleRaceCar(),
                                                          {}, 5));
    folder.write(TrafficCarFileNames[0], kestrtest::trafficPackBytes(kestrtest::sampleTrafficCar(), 3));
    Game::GetCarMgr()->InitCarMng(nullptr, ".car");
    Game::GetTrafficMgr()->InitCarMng();
    // The level comes first because the collision manager is constructed with it, and the
    // navigation lines are then given their collision before the post-collision initialisation.
    level = track.buildLevelScene(materials);
    CCollisionManager::s_pInstance = new CCollisionManager(track.buildCollisionScene(materials), level);
    NavLineManager& lines = *Game::GetNavLineMgr();
    lines.SetCollision(&TrackCollisionForNavLines());
    lines.AdoptNavLine(new NavLine(0, lines.m_typeCounts[NAVLINE_CENTER_ROUTE]++, "centre", NAVLINE_CENTER_ROUTE,
                                   track.centre()));
    lines.NavLineInitPostCollInit();
    Game::GetStateStack()->m_currentMenu = eMenus(28);
    InstallRaceWorld(&world);
    const auto& c = track.centre();
    // Puts a car on a centre line point, turned towards the next one: a step along +Z gives yaw 0,
    // along +X a quarter turn. The index wraps, so the last point looks at point 0; the line must
    // not be empty.
    auto place = [&](LogicCar* car, size_t at) {
      const vector3df d = c[(at + 1) % c.size()] - c[at % c.size()];
      car->PhysicSetup(c[at % c.size()], vector3df(0, std::atan2(d.X, d.Z), 0), false, true);
      car->UpdateGroundPosition(true, false);
      car->SetNavLineIndex(0, true);
    };
    // Makes six cars: index 0 is the player's, 1 to 5 are the AI's. They take even points 0 to 10
    // and the traffic odd points 3 to 15, so no two cars share a point on a line of at least 16
    // points.
    for (int i = 0; i <= AICars; ++i) {
      RaceCar* car = new RaceCar(0, nullptr, i, i == 0, i == 0 ? CONTROL_PLAYER : CONTROL_AI, i != 0, false, nullptr, -1,
                                 nullptr, nullptr);
      place(car, 2 * i);
      car->InputAllow();
      car->m_currentLap = 0;
      car->m_racingTime = 40000;  // past the start behaviour: the decision graph runs
      car->SetRank(i + 1);
      world.cars.push_back(car);
    }
    for (int i = 0; i < TrafficCars; ++i) {
      TrafficCar* car = new TrafficCar(0, nullptr, i);
      place(car, 3 + 2 * i);
      car->SetActive(true);
      world.traffic.push_back(car);
    }
  }
  kestrtest::TempDataFolder folder;
  kestrtest::CCollisionMaterials materials;
  kestrtest::SampleTrackGeometry track;
  cartest::RecordingRaceWorld world;
  strova::scene::ISceneNode* level = nullptr;
};

// Built on the first call and kept until the process ends. Both cases work on the same cars, so
// each starts from the state the other left.
Fixture& fixture() {
  static Fixture* f = new Fixture();
  return *f;
}

void BM_AIStep(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    // Starts at 1 to leave out the player's car. This loop calls no physics step, so only the AI's
    // own work is timed.
    for (int s = 0; s < Frames; ++s)
      for (int i = 1; i <= AICars; ++i) f.world.cars[i]->GetAI()->AIUpdate(33);
    benchmark::DoNotOptimize(f.world.cars[1]->m_aiSteeringAngle);
  }
  // Car steps per iteration, turned by the two flags into time per car step: an iteration of 2 ms
  // over 1000 steps gives 2 microseconds.
  state.counters["us_per_car"] = benchmark::Counter(static_cast<double>(AICars) * Frames,
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

void BM_CarPhysicsStep(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    for (int s = 0; s < Frames; ++s)
      for (int i = 1; i <= AICars; ++i) {
        RaceCar* car = f.world.cars[i];
        // Driving at full throttle, as car_step measures it.
        car->SetCurrentThrottle(100);
        // Assigned, not or-ed, on every step, so flags left by the AI case or an earlier step do
        // not change the load.
        car->m_inputFlags = PhysicCar::INPUT_ACCELERATE;
        // Taken before UpdatePhysics, so each step begins with the previous position equal to the
        // current one.
        car->m_previousPosition = car->m_position;
        car->UpdatePhysics(33, false);
        // The qualified name runs PhysicCar's own version even where a derived class has another.
        car->PhysicCar::ManageCollisions(33);
      }
    benchmark::DoNotOptimize(f.world.cars[1]->m_position);
  }
  state.counters["us_per_car"] = benchmark::Counter(static_cast<double>(AICars) * Frames,
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}

BENCHMARK(BM_AIStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CarPhysicsStep)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  // Both cases do the same number of car steps, so the ratio of iteration times is also the ratio
  // per car: 1 ms against 4 ms prints 0.250. The goal is only printed; exceeding it does not
  // change the exit code.
  return kestrbench::runWithMedianRatios(argc, argv, {{"BM_AIStep", "BM_CarPhysicsStep", 0.5}});
}

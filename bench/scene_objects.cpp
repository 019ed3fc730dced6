// The scene object manager's racing frame against a plain reference in the same run:
// SceneObjects_Update over 500 sound switches (each an available item whose pick-up is a
// squared-distance sphere test, the car outside every sphere) against a flat loop of the
// same 500 squared-distance tests. Goal: within 3 times the loop.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "BenchRatio.h"
#include "game/objects/ObjectWorld.h"
#include "game/objects/SceneObjectManager.h"
#include "io/CMemoryReadFile.h"
#include "support/LevelObjectWriter.h"
#include "support/game/NeutralObjectCars.h"

using strova::core::vector3df;

namespace {

// One scene, built on first use, serves both benchmarks. Its constructor installs the world and
// car doubles, writes the switches as a level in memory, loads that through the manager, then runs
// one reset and one update, so timing starts from a settled state. The manager benchmark keeps
// updating this same scene, while the flat loop reads the positions and squared radii recorded
// beside each switch.
const int ITEMS = 500;

// Serves as an identity only: no RaceCar lives at this address, so the doubles may compare the
// pointer but nothing may read through it.
RaceCar* const PLAYER = reinterpret_cast<RaceCar*>(0x100);

struct SWorld : ObjectWorld {
  int PlayerCount() override { return 1; }
  RaceCar* Player(int) override { return PLAYER; }
  int RacePhase() override { return 2; }
  bool IsMultiplayer() override { return false; }
  bool IsAcademy() override { return false; }
  void SetAnimatedUV(bool) override {}
  CustomSceneManager* SceneManager() override { return nullptr; }
  Camera* GetCamera() override { return nullptr; }
};

struct SCars : kestrtest::NeutralObjectCars {
  bool IsPlayerCar(RaceCar* car) override { return car == PLAYER; }
};

struct SScene {
  SWorld World;
  SCars Cars;
  SceneObjectManager* Manager = nullptr;
  std::vector<vector3df> Positions;
  std::vector<float> Radii2;

  SScene() {
    // Both doubles go in before the manager is created and loaded. They are members of the static
    // scene, so the installed pointers stay valid while the benchmarks run.
    ObjectWorld::Install(&World);
    ObjectCars::Install(&Cars);
    // The fixed seed gives the same layout on each run, which keeps ratios comparable.
    std::mt19937 rng(500);
    std::uniform_real_distribution<float> at(100, 20000);
    kestrtest::LevelObjectWriter level;
    for (int i = 0; i < ITEMS; ++i) {
      const vector3df p(at(rng), 0, at(rng));
      Positions.push_back(p);
      // Kept squared to match getDistanceFromSQ: 100 * 4 = 400, a radius of 20 units.
      Radii2.push_back(100.0f * 4.0f);
      level.record(22, "switch", {p.X, p.Y, p.Z}, {0, 0, 0}, {2, 2, 2}).text(0, "s.bdae").text(1, "amb").integer(2, 0)
          .integer(3, 0).integer(4, 0).boolean(5, true);
    }
    const std::vector<uint8_t> bytes = level.bytes();
    // The reader is handed the vector's own storage, so bytes must outlive it; the drop follows
    // directly after loading.
    strova::io::IReadFile* file = strova::io::createMemoryReadFile(bytes.data(), static_cast<long>(bytes.size()), "l", false);
    Manager = new SceneObjectManager();
    Manager->LoadLevel(file);
    file->drop();
    Manager->SceneObjects_Reset();
    Manager->SceneObjects_Update(16);  // every item appears
  }
};

SScene& scene() {
  static SScene s;
  return s;
}

void BM_SceneObjectsUpdate(benchmark::State& state) {
  SScene& s = scene();
  for (auto _ : state) s.Manager->SceneObjects_Update(16);
}

void BM_FlatDistanceLoop(benchmark::State& state) {
  SScene& s = scene();
  for (auto _ : state) {
    int inside = 0;
    const vector3df car = s.Cars.Position(PLAYER);
    // Each comparison adds 0 or 1, so the loop has no early exit and tests all 500 positions.
    for (size_t i = 0; i < s.Positions.size(); ++i) inside += car.getDistanceFromSQ(s.Positions[i]) < s.Radii2[i];
    benchmark::DoNotOptimize(inside);
  }
}

BENCHMARK(BM_SceneObjectsUpdate);
BENCHMARK(BM_FlatDistanceLoop);

}  // namespace

int main(int argc, char** argv) {
  return kestrbench::runWithMedianRatios(argc, argv, {{"BM_SceneObjectsUpdate", "BM_FlatDistanceLoop", 3.0}});
}

// The garage's visibility pass: UpdateVisibility of nine parked cars (their 36 corner rays
// against the walls' octree of at most 128 triangles a node, each slot stopping at its
// first clear ray) against the same 36 rays tested brute force against every wall
// triangle. Goal: the octree pass is never slower (ratio <= 1).
#include <benchmark/benchmark.h>

#include <random>
#include <string>
#include <vector>

#include "BenchRatio.h"
#include "SCreationParameters.h"
#include "core/triangle3d.h"
#include "game/camera/Camera.h"
#include "game/car/RaceCar.h"
#include "game/career/CarManager.h"
#include "game/profile/ProfileManager.h"
#include "kestrbase/file/DataFolder.h"
#include "menu/garage/GP_Garage.h"
#include "menu/garage/GarageManager.h"
#include "platform/hub/Game.h"
#include "support/game/CameraScene.h"
#include "scene/CCameraSceneNode.h"
#include "scene/CSceneManager.h"
#include "scene/nodes/CEmptySceneNode.h"
#include "support/PackFileWriter.h"
#include "support/TempDataFolder.h"
#include "support/game/CollisionMeshes.h"

using strova::core::line3df;
using strova::core::triangle3df;
using strova::core::vector3df;

namespace {

// Times the visibility pass in a garage set up on the null driver, next to a plain loop over the
// same walls. SGarage writes small car files, starts the game, places nine markers, the walls and
// an eye, then has the garage page run its load and init steps. The builder here gives a car an
// empty node when it has none, so code that follows m_node finds one. Both benchmarks share that
// one garage, which main builds before either runs.
RaceCar* CarWithoutModel(int carIndex) {
  RaceCar* car = new RaceCar(carIndex, nullptr, 0, true, CONTROL_DISPLAY, false, false, nullptr, -1, nullptr, nullptr);
  if (!car->m_node) car->m_node = new strova::scene::CEmptySceneNode(-1);
  return car;
}

// The constructor's order matters: car files come before the game starts, scene nodes before the
// page's load step, and load and init before the rays are read. Walls holds nine floats a
// triangle, x, y, z for three corners, and Rays holds the slots' rays in slot order, 1 to 9.
struct SGarage {
  kestrtest::TempDataFolder Folder;
  kestrtest::CCollisionMaterials Materials;
  kestrtest::CameraScene Scene;
  Camera* Eye = nullptr;
  std::vector<float> Walls;
  std::vector<line3df> Rays;

  SGarage() {
    for (int car = 0; car < BaseCarManager::CAR_COUNT; ++car) {
      std::vector<int32_t> info(92, 0);
      info[0] = car + 1;
      info[14] = 3;
      kestrtest::PackFileWriter pack;
      pack.add(kestrtest::packInfo(info));
      pack.add({1});
      pack.add({2});
      pack.add({3});
      pack.add(kestrtest::packTexts(std::vector<std::string>(20, "t")));
      Folder.write(CarFileNames[car], pack.bytes());
    }
    // The folder and the driver hook are both set ahead of CreateGame, so that they are in place
    // when the game is made.
    SetDataFolderOverride(Folder.path().c_str());
    Game::SetDeviceParametersHook([](strova::SCreationParameters& p) { p.driverType = strova::video::EDT_NULL; });
    Game::CreateGame();
    Game::GetCarMgr()->InitCarMng(nullptr, ".car");
    Game::GetProfileManager()->m_currentSlot = ProfileManager::PROFILE_MAIN;
    Game::SetScene(&Scene);
    strova::scene::CSceneManager* smgr = Game::s_pInstance->m_pSceneManager;
    strova::scene::ISceneNode* root = smgr->getRootSceneNode();
    for (int slot = 1; slot <= 9; ++slot) {
      strova::scene::ISceneNode* marker = kestrtest::groupNode(("car" + std::to_string(slot) + "_node").c_str());
      // Three columns and three rows, 800 apart: slot 1 stands at (-800, 0, 0), slot 5 at (0, 0,
      // 800) and slot 9 at (800, 0, 1600).
      marker->setPosition(vector3df(-800.0f + 800.0f * ((slot - 1) % 3), 0, 800.0f * ((slot - 1) / 3)));
      kestrtest::attach(root, marker);
    }
    // 2,000 small upright panels scattered behind the eye's side of the room, and one
    // long wall that hides the far row.
    std::mt19937 rng(9);
    std::uniform_real_distribution<float> x(-3000, 3000), z(-3000, -2000);
    for (int i = 0; i < 1000; ++i) {
      const float px = x(rng), pz = z(rng);
      // Two triangles, 18 floats, make one panel 40 wide and 300 high, so the 1,000 passes give
      // 2,000 triangles.
      Walls.insert(Walls.end(), {px, 0, pz, px, 300, pz, px + 40, 300, pz, px, 0, pz, px + 40, 300, pz, px + 40, 0, pz});
    }
    // The wall is the last two triangles of the array. It stands at z = 1200, between the rows at
    // 800 and 1600: the line from the eye to slot 9's marker crosses it at x = 700, y = 21, well
    // inside its face.
    Walls.insert(Walls.end(), {-1500, 0, 1200, -1500, 500, 1200, 1500, 500, 1200, -1500, 0, 1200, 1500, 500, 1200,
                               1500, 0, 1200});
    strova::scene::ISceneNode* walls = kestrtest::groupNode("collisionwalls_node");
    kestrtest::attach(walls, kestrtest::collisionMeshNode("walls_mesh", Materials.mesh({kestrtest::soupBuffer(Walls)})));
    kestrtest::attach(root, walls);
    root->updateAbsolutePosition(true);
    auto* node = new strova::scene::CCameraSceneNode(-1, vector3df(0, 170, -1600), vector3df(0, 170, 0), false);
    root->addChild(node);
    // The pointer is still used for Eye after this drop, which relies on the root keeping the node
    // alive.
    node->drop();
    Eye = new Camera(nullptr);
    Eye->m_node = node;
    Scene.m_camera = Eye;
    // Set before the page's load and init, so that the builder is in place for cars made there.
    GarageManager::SetCarBuilder(CarWithoutModel);
    GarageManager* garage = GarageManager::ManageInstance(false);
    for (int i = 0; i < 9; ++i) garage->m_ownedCars.push_back(i);
    garage->m_placeCars = true;
    GP_Garage page;
    page.ExecuteGPOn3DLoad();
    // The same point as the camera node's position, so the garage and the camera look from one
    // place.
    garage->m_eyePosition = vector3df(0, 170, -1600);
    page.ExecuteGPInit();
    for (int slot = 1; slot <= 9; ++slot) {
      std::vector<line3df> rays;
      garage->GetRays(slot, rays);
      Rays.insert(Rays.end(), rays.begin(), rays.end());
    }
  }
};

SGarage& Garage() {
  static SGarage garage;
  return garage;
}

void BM_UpdateVisibility(benchmark::State& state) {
  GarageManager* garage = GarageManager::ManageInstance(false);
  Garage();
  for (auto _ : state) {
    garage->UpdateVisibility();
    benchmark::DoNotOptimize(garage->GetSlot(9)->car);
  }
}
BENCHMARK(BM_UpdateVisibility);

void BM_BruteForceRays(benchmark::State& state) {
  SGarage& g = Garage();
  for (auto _ : state) {
    // Counts blocked rays, not hits, as a ray stops at its first triangle. A clear ray tests all
    // 2,002 triangles, and one stopped by the long wall alone tests at least 2,001.
    int blocked = 0;
    for (const line3df& ray : g.Rays)
      for (size_t i = 0; i + 9 <= g.Walls.size(); i += 9) {
        const triangle3df t(vector3df(g.Walls[i], g.Walls[i + 1], g.Walls[i + 2]),
                            vector3df(g.Walls[i + 3], g.Walls[i + 4], g.Walls[i + 5]),
                            vector3df(g.Walls[i + 6], g.Walls[i + 7], g.Walls[i + 8]));
        vector3df at;
        if (t.getIntersectionWithLimitedLine(ray, at)) {
          ++blocked;
          break;
        }
      }
    benchmark::DoNotOptimize(blocked);
  }
}
BENCHMARK(BM_BruteForceRays);

}  // namespace

int main(int argc, char** argv) {
  // Built ahead of the run, because BM_UpdateVisibility fetches the manager before its own call to
  // Garage().
  Garage();
  return kestrbench::runWithMedianRatios(argc, argv, {{"BM_UpdateVisibility", "BM_BruteForceRays", 1.0}});
}

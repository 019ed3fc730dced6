// A car body on a test track: the hub over a data folder holding the sample race car's
// pack, a collision store with a flat floor and one wall, and doubles for the car layer
// above the body (control scheme, steering limit, the logic cars and the player) and the
// chase camera's shakes.
//
//   struct MyTest : kestrtest::CarPhysicsTest {};
//   PhysicCar* car = make(CONTROL_PLAYER);          // owned by the fixture
//   place(car, vector3df(0, 0, 0), 0);              // on the floor, heading +z
//   drive(car, 33, 30);                             // thirty steps of 33 ms
#pragma once

#include <map>
#include <memory>
#include <set>
#include <vector>

#include "../career/CareerHubFixture.h"
#include "game/career/CarManager.h"
#include "game/collision/CCollisionManager.h"
#include "game/physics/CarBodyNeighbours.h"
#include "game/physics/PhysicCar.h"
#include "support/CareerSample.h"
#include "support/game/CarPhysicsWriter.h"
#include "support/game/CollisionMeshes.h"

namespace kestrtest {

// The car layer as the physics sees it: a fixed control, bodies that stand for their own
// logic cars, the player's car and the race car's rules.
struct CarLayerDouble : CarLayer {
  int scheme = 1;
  uint32_t buttons = 0;
  float maxSteer = 0.5f;
  bool autoReverse = false;
  PhysicCar* player = nullptr;
  std::set<const PhysicCar*> invincible;
  int SteeringScheme(CarControl*) override { return scheme; }
  uint32_t ButtonBits(CarControl*) override { return buttons; }
  float MaxSteeringAngle(CarControl*) override { return maxSteer; }
  bool AutomaticReverse(CarControl*) override { return autoReverse; }
  PhysicCar* BodyOf(LogicCar* car) override { return reinterpret_cast<PhysicCar*>(car); }
  LogicCar* LogicOf(PhysicCar* car) override { return reinterpret_cast<LogicCar*>(car); }
  PhysicCar* PlayerCar() override { return player; }
  bool IsInvincibleVSOtherCar(PhysicCar* car, PhysicCar*) override { return invincible.count(car) != 0; }
  bool RivalHitFlagged(PhysicCar*) override { return false; }
};

struct CameraDouble : CarCameraShakes {
  float vertical = 0, side = 0, landing = 0;
  int landings = 0;
  void AddVerticalShake(Camera*, float v) override { vertical += v; }
  void AddSideShake(Camera*, float v) override { side += v; }
  float SideShakeFactor(Camera*) override { return 1; }
  float KickFactor(Camera*, int) override { return 1; }
  float LandingFactor(Camera*) override { return 1; }
  void SetLandingShake(Camera*, float v) override {
    landing = v;
    ++landings;
  }
};

// A flat square floor at height y over x, z in [lo, hi].
inline SCollisionBuffer floorSquare(float lo, float hi, float y, const char* material = "velmora") {
  SCollisionBuffer b;
  b.Positions = {lo, y, lo, hi, y, lo, hi, y, hi, lo, y, hi};
  b.Indices = {0, 1, 2, 0, 2, 3};
  b.Material = material;
  return b;
}

// A wall in the plane x = x0 facing -x (towards the origin), z in [-span, span].
inline SCollisionBuffer wallFacingOrigin(float x0, float span, float height) {
  SCollisionBuffer b;
  b.Positions = {x0, 0, -span, x0, 0, span, x0, height, span, x0, height, -span};
  b.Indices = {0, 1, 2, 0, 2, 3};
  return b;
}

class CarPhysicsTest : public CareerHubTest {
 protected:
  void SetUp() override {
    CareerHubTest::SetUp();
    writeCar(sampleRaceCar());
    SetCarLayer(&cars);
    SetCarCameraShakes(&camera);
    PhysicCar::SetRandomSeed(12345);
    buildTrack({floorSquare(-60000, 60000, 0)}, {wallFacingOrigin(40000, 60000, 300)});
  }
  void TearDown() override {
    m_cars.clear();
    delete CCollisionManager::s_pInstance;
    CCollisionManager::s_pInstance = nullptr;
    if (m_level) m_level->drop();
    SetCarLayer(nullptr);
    SetCarCameraShakes(nullptr);
    CareerHubTest::TearDown();
  }
  void writeCar(const SCarPhysics& car) {
    folder.write(CarFileNames[0], carPackBytes(carInfo(1, 0, 1, 3, 0), car, {}, 5));
    Game::GetCarMgr()->InitCarMng(nullptr, ".car");
  }
  void buildTrack(const std::vector<SCollisionBuffer>& floor, const std::vector<SCollisionBuffer>& walls) {
    delete CCollisionManager::s_pInstance;
    if (m_level) m_level->drop();
    strova::scene::ISceneNode* root = groupNode("collision");
    m_level = groupNode("level");
    add(root, "Collision_Floor", floor);
    add(root, "Collision_Wall", walls);
    CCollisionManager::s_pInstance = new CCollisionManager(root, m_level);
  }
  PhysicCar* make(eControlType control, bool player = false) {
    PhysicCar* car = PhysicCar::Create(0, control, CARTYPE_RACE, nullptr, -1);
    if (!car) return nullptr;
    m_cars.emplace_back(car);
    car->m_isPlayer = player;
    if (player) {
      car->m_carControl = reinterpret_cast<CarControl*>(&cars);
      cars.player = car;
    }
    return car;
  }
  // On the floor at p, heading yaw (0: +z).
  void place(PhysicCar* car, const strova::core::vector3df& p, float yaw) {
    car->PhysicSetup(p, strova::core::vector3df(0, yaw, 0), false, true);
    car->SetSteeringAngle(0);  // the car control sets it every frame
    car->UpdateGroundPosition(true, false);
    car->SetPhysicPosition(strova::core::vector3df(p.X, car->m_groundHeight, p.Z));
  }
  // Full throttle (accelerator held) or brake.
  static void pedals(PhysicCar* car, float throttle, float brake) {
    car->SetCurrentThrottle(throttle);
    car->SetCurrentBrake(brake);
    car->m_inputFlags = (throttle > 0 ? PhysicCar::INPUT_ACCELERATE : 0u) | (brake > 0 ? PhysicCar::INPUT_BRAKE : 0u);
  }
  static void drive(PhysicCar* car, int ms, int steps) {
    for (int i = 0; i < steps; ++i) {
      car->m_previousPosition = car->m_position;
      car->UpdatePhysics(ms, car->m_isPlayer);
    }
  }

  CarLayerDouble cars;
  CameraDouble camera;
  CCollisionMaterials materials;

 private:
  void add(strova::scene::ISceneNode* parent, const char* name, const std::vector<SCollisionBuffer>& buffers) {
    strova::scene::ISceneNode* group = groupNode(name);
    attach(group, collisionMeshNode("mesh", materials.mesh(buffers)));
    attach(parent, group);
  }
  std::vector<std::unique_ptr<PhysicCar>> m_cars;
  strova::scene::ISceneNode* m_level = nullptr;
};

}  // namespace kestrtest

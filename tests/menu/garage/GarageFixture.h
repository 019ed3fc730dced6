// A hub on the null driver with a car catalogue whose cars are all owned, an event table
// that unlocks them, the main profile current, a game camera, and the garage room built
// in memory: nine place markers, their close-up nodes, the eye level, the floor and walls
// meshes that the test chooses.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../game/career/CareerHubFixture.h"
#include "core/triangle3d.h"
#include "game/camera/Camera.h"
#include "game/car/RaceCar.h"
#include "game/career/CarManager.h"
#include "game/career/EventManager.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileManager.h"
#include "menu/garage/GP_Garage.h"
#include "menu/garage/GarageManager.h"
#include "support/game/CameraScene.h"
#include "scene/CCameraSceneNode.h"
#include "scene/CSceneManager.h"
#include "scene/nodes/CEmptySceneNode.h"
#include "support/CareerTablesWriter.h"
#include "support/game/CollisionMeshes.h"

namespace garagetest {

using strova::core::vector3df;

// The places: a 3 x 3 grid, 800 apart, row z = 0 nearest the eye.
inline vector3df PlacePosition(int slot) {
  const int i = slot - 1;
  return vector3df(-800.0f + 800.0f * (i % 3), 0.0f, 800.0f * (i / 3));
}

// The garage's own car, built as the garage builds it; the sample packs carry no 3D
// model, so the car gets an empty scene node in its place.
inline RaceCar* CarWithoutModel(int carIndex) {
  RaceCar* car = new RaceCar(carIndex, nullptr, 0, true, CONTROL_DISPLAY, false, false, nullptr, -1, nullptr, nullptr);
  if (!car->m_node) car->m_node = new strova::scene::CEmptySceneNode(-1);
  return car;
}

class GarageTest : public kestrtest::CareerHubTest {
 protected:
  void SetUp() override {
    CareerHubTest::SetUp();
    GarageManager::ManageInstance(true);
    GarageManager::SetCarBuilder(CarWithoutModel);
    Game::SetScene(&scene);
  }
  void TearDown() override {
    GarageManager::ManageInstance(true);
    GarageManager::SetCarBuilder(nullptr);
    Game::SetScene(nullptr);
    if (camera) {
      camera->m_node = nullptr;
      delete camera;
    }
    CareerHubTest::TearDown();
  }
  strova::scene::CSceneManager* smgr() { return Game::s_pInstance->m_pSceneManager; }

  // carCount catalogue cars with ids 1.., all owned (state 3) unless listed in notOwned,
  // and one event whose car list is unlock.
  void LoadCatalogue(int carCount, const std::vector<int>& unlock, const std::vector<int>& notOwned = {}) {
    for (int car = 0; car < BaseCarManager::CAR_COUNT; ++car) {
      std::vector<int32_t> info(92, 0);
      info[0] = car + 1;
      info[5] = 1000 * (car + 1);
      info[1] = 10 + car;
      info[57] = car % 4;
      bool owned = car < carCount;
      for (int id : notOwned) owned &= id != car + 1;
      info[14] = owned ? 3 : 0;
      std::vector<std::string> texts(20, "t");
      texts[2] = "Make" + std::to_string(car + 1);
      texts[3] = "Model";
      writeCarPack(CarFileNames[car], info, texts);
    }
    Game::GetCarMgr()->InitCarMng(nullptr, ".car");
    for (int car = 0; car < Game::GetCarMgr()->GetCarCount(); ++car)
      Game::GetCarMgr()->ResetCarToDefaultState(car);
    kestrtest::SampleEvent event;
    event.cars = unlock;
    folder.write("file01e.bin", kestrtest::writeEventTable({event}));
    Game::GetEventMgr()->Init();
    ProfileManager* profiles = Game::GetProfileManager();
    profiles->m_currentSlot = ProfileManager::PROFILE_MAIN;
    profile = profiles->GetCurrentProfile();
    for (PlayerProfile::GarageSlot& entry : profile->m_garage) entry = {0, 0};
  }

  // The room: markers at PlacePosition with their "_cam" nodes, the eye level, the floor,
  // and the walls (a mesh of the given triangles, nine floats each) when any.
  void BuildRoom(const std::vector<float>& wallTriangles, bool withWalls = true) {
    strova::scene::ISceneNode* root = smgr()->getRootSceneNode();
    for (int slot = 1; slot <= 9; ++slot) {
      const std::string name = "car" + std::to_string(slot) + "_node";
      strova::scene::ISceneNode* marker = kestrtest::groupNode(name.c_str());
      marker->setPosition(PlacePosition(slot));
      kestrtest::attach(root, marker);
      strova::scene::ISceneNode* cam = kestrtest::groupNode((name + "_cam").c_str());
      cam->setPosition(PlacePosition(slot) + vector3df(0, 150, -400));
      kestrtest::attach(root, cam);
    }
    strova::scene::ISceneNode* eye = kestrtest::groupNode("eyelevel_node");
    eye->setPosition(vector3df(0, 170, -1500));
    kestrtest::attach(root, eye);
    strova::scene::ISceneNode* floor = kestrtest::groupNode("collisionfloor_node");
    kestrtest::attach(floor, kestrtest::collisionMeshNode(
                                 "floor_mesh", materials.mesh({kestrtest::soupBuffer({-3000, 0, -3000, -3000, 0, 3000,
                                                                                      3000, 0, 3000, -3000, 0, -3000,
                                                                                      3000, 0, 3000, 3000, 0, -3000})})));
    kestrtest::attach(root, floor);
    if (withWalls) {
      strova::scene::ISceneNode* walls = kestrtest::groupNode("collisionwalls_node");
      kestrtest::attach(walls, kestrtest::collisionMeshNode("walls_mesh", materials.mesh({kestrtest::soupBuffer(wallTriangles)})));
      kestrtest::attach(root, walls);
    }
    root->updateAbsolutePosition(true);
    PlaceCamera();
  }
  void PlaceCamera() {
    strova::scene::CCameraSceneNode* node =
        new strova::scene::CCameraSceneNode(-1, vector3df(0, 170, -1500), vector3df(0, 170, 0), false);
    smgr()->getRootSceneNode()->addChild(node);
    node->drop();
    node->setAspectRatio(1.5f);
    camera = new Camera(nullptr);
    camera->m_node = node;
    scene.m_camera = camera;
  }
  void MoveEye(const vector3df& at) {
    camera->m_node->setPosition(at);
    camera->m_node->updateAbsolutePosition(false);
  }
  int IdAt(int slot) {
    RaceCar* car = garage()->GetSlot(slot)->car;
    return car ? GarageManager::CarId(car) : 0;
  }
  GarageManager* garage() { return GarageManager::ManageInstance(false); }

  kestrtest::CameraScene scene;
  Camera* camera = nullptr;
  kestrtest::CCollisionMaterials materials;
  PlayerProfile* profile = nullptr;
  GP_Garage page;
  GP_GarageCarView view;
};

}  // namespace garagetest

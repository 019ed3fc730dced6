// A saved garage placement and an owned-car list from outside: the garage page's first
// 3D load of a visit restores the placement, fills the free places and makes the pick
// cubes over a hub with 42 catalogue cars (ids 1 to 42) and the nine place markers, then
// the garage is cleared for the next input.
//
// Input: a count byte and that many owned catalogue indexes (a byte each, -2 to 45), then
// nine profile entries of two bytes: the car id (0 to 49) and the place number (signed,
// -128 to 127). Missing bytes read 0.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzInputReader.h"
#include "SCreationParameters.h"
#include "game/car/RaceCar.h"
#include "game/career/CarManager.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileManager.h"
#include "kestrbase/file/DataFolder.h"
#include "menu/garage/GP_Garage.h"
#include "menu/garage/GarageManager.h"
#include "platform/hub/Game.h"
#include "scene/CSceneManager.h"
#include "scene/nodes/CEmptySceneNode.h"
#include "support/PackFileWriter.h"
#include "support/TempDataFolder.h"

namespace {

kestrtest::TempDataFolder& Folder() {
  static kestrtest::TempDataFolder folder;
  return folder;
}

// The sample packs carry no 3D model: the car stands as an empty node.
RaceCar* CarWithoutModel(int carIndex) {
  RaceCar* car = new RaceCar(carIndex, nullptr, 0, true, CONTROL_DISPLAY, false, false, nullptr, -1, nullptr, nullptr);
  if (!car->m_node) car->m_node = new strova::scene::CEmptySceneNode(-1);
  return car;
}

PlayerProfile* SetUpOnce() {
  static PlayerProfile* profile = nullptr;
  if (profile) return profile;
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
    Folder().write(CarFileNames[car], pack.bytes());
  }
  SetDataFolderOverride(Folder().path().c_str());
  Game::SetDeviceParametersHook([](strova::SCreationParameters& p) { p.driverType = strova::video::EDT_NULL; });
  Game::CreateGame();
  Game::GetCarMgr()->InitCarMng(nullptr, ".car");
  strova::scene::CSceneManager* smgr = Game::s_pInstance->m_pSceneManager;
  for (int slot = 1; slot <= 9; ++slot) {
    strova::scene::ISceneNode* marker = smgr->addSceneNode("empty", smgr->getRootSceneNode());
    marker->setName(("car" + std::to_string(slot) + "_node").c_str());
    marker->setPosition(strova::core::vector3df(300.0f * slot, 0, 0));
  }
  ProfileManager* profiles = Game::GetProfileManager();
  profiles->m_currentSlot = ProfileManager::PROFILE_MAIN;
  profile = profiles->GetCurrentProfile();
  GarageManager::SetCarBuilder(CarWithoutModel);
  return profile;
}

// The corner nodes the page adds under the markers go with each input.
void RemoveCorners() {
  for (int slot = 1; slot <= 9; ++slot)
    if (strova::scene::ISceneNode* marker = GetMarkerNode(slot)) marker->removeAll();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PlayerProfile* profile = SetUpOnce();
  FuzzInputReader in(data, size);
  GarageManager* garage = GarageManager::ManageInstance(false);
  const int count = in.byte();
  for (int i = 0; i < count && in.more(); ++i) garage->m_ownedCars.push_back(in.byte() % 48 - 2);
  for (PlayerProfile::GarageSlot& entry : profile->m_garage) {
    entry.carId = in.byte() % 50;
    entry.slot = static_cast<int8_t>(in.byte());
  }
  garage->m_placeCars = true;
  GP_Garage page;
  page.ExecuteGPOn3DLoad();
  std::vector<int> free;
  page.GetListOfAvailableSlots(free);
  garage->ClearGarage();
  GarageManager::ManageInstance(true);
  RemoveCorners();
  return 0;
}

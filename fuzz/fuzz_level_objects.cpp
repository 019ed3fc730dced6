// The level object file from outside bytes: read and distributed by the scene object
// manager, the items created, reset, one racing frame with one car, then released.
#include <cstddef>
#include <cstdint>

#include "game/objects/ObjectWorld.h"
#include "game/objects/SceneObjectManager.h"
#include "io/CMemoryReadFile.h"
#include "support/game/NeutralObjectCars.h"

namespace {

struct OneCarWorld : ObjectWorld {
  int PlayerCount() override { return 2; }
  RaceCar* Player(int index) override { return reinterpret_cast<RaceCar*>(static_cast<intptr_t>(0x100 + index)); }
  int RacePhase() override { return 2; }
  bool IsMultiplayer() override { return false; }
  bool IsAcademy() override { return false; }
  void SetAnimatedUV(bool) override {}
  void SetCurrentMenu(int) override {}
};

struct StillCars : kestrtest::NeutralObjectCars {
  bool IsPlayerCar(RaceCar* car) override { return car == reinterpret_cast<RaceCar*>(0x100); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static OneCarWorld world;
  static StillCars cars;
  ObjectWorld::Install(&world);
  ObjectCars::Install(&cars);
  strova::io::IReadFile* file = strova::io::createMemoryReadFile(data, static_cast<long>(size), "level.bin", false);
  SceneObjectManager* manager = new SceneObjectManager();
  manager->LoadLevel(file);
  file->drop();
  manager->SceneObjects_Reset();
  manager->SceneObjects_Update(16);
  manager->IsOppositeSideDriving();
  manager->GetSkyTexture();
  manager->GetAmbiantSound();
  delete manager;
  return 0;
}

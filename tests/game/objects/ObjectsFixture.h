// Shared pieces of the level object tests: memory files, a race world and car double, and
// a handler that records its calls.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <vector>

#include "game/objects/ObjectWorld.h"
#include "game/objects/SceneObjectManager.h"
#include "io/CMemoryReadFile.h"
#include "support/game/NeutralObjectCars.h"

namespace objtest {

// A memory read file over a copy of the bytes (one reference, dropped by the caller).
inline strova::io::IReadFile* memoryFile(const std::vector<uint8_t>& bytes) {
  unsigned char* copy = new unsigned char[bytes.size() + 1];
  std::copy(bytes.begin(), bytes.end(), copy);
  return strova::io::createMemoryReadFile(copy, static_cast<long>(bytes.size()), "level.bin", true);
}

// Race cars are numbered pointers; car 0 is the player's.
inline RaceCar* car(int index) { return reinterpret_cast<RaceCar*>(static_cast<intptr_t>(0x1000 + index * 16)); }

struct WorldDouble : ObjectWorld {
  int cars = 1;
  int phase = 2;
  int raceType = 0;
  bool multiplayer = false;
  bool academy = false;
  int PlayerCount() override { return cars; }
  RaceCar* Player(int index) override { return car(index); }
  int RaceType() override { return raceType; }
  int RacePhase() override { return phase; }
  bool IsMultiplayer() override { return multiplayer; }
  bool IsAcademy() override { return academy; }
  void SetAnimatedUV(bool) override {}
  CustomSceneManager* SceneManager() override { return nullptr; }
  Camera* GetCamera() override { return nullptr; }
};

// The numbered cars are no objects: the other car values answer neutrally.
struct CarsDouble : kestrtest::NeutralObjectCars {
  std::map<RaceCar*, vec> positions;
  bool IsPlayerCar(RaceCar* c) override { return c == car(0); }
  vec Position(RaceCar* c) override { return positions[c]; }
};

class ObjectsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ObjectWorld::Install(&world);
    ObjectCars::Install(&cars);
  }
  void TearDown() override {
    delete manager;
    ObjectWorld::Install(nullptr);
    ObjectCars::Install(nullptr);
  }
  void load(const std::vector<uint8_t>& bytes) {
    strova::io::IReadFile* file = memoryFile(bytes);
    manager = new SceneObjectManager();
    manager->LoadLevel(file);
    file->drop();
  }

  WorldDouble world;
  CarsDouble cars;
  SceneObjectManager* manager = nullptr;
};

}  // namespace objtest

// The catalogue of the 42 cars the player can own and race, over the ".car" packs, with
// the engine-sound tables of the race scene and the purchase and customisation writes of
// the menus.
//
//   Game::GetCarMgr()->InitCarMng(nullptr, ".car");   // once, at Game::Init
//   int index = car->GetCarIdxFromId(42);
//   car->SetCarDecal(index, 2, 4);                      // group 2, decal 4: 15
//   int sfx = car->GetCrashCamSFX(index);               // the group's sound + 0, 1 or 2
//
// Car packs: 0 information, 1 physics attributes, 2 torque, 3 decals, 4 texts.
#pragma once

#include <cstdint>

#include "game/career/BaseCarManager.h"
#include "platform/hub/Singleton.h"

class CarManager : public BaseCarManager, public Singleton<CarManager> {
 public:
  enum { ENGINE_SOUND_TYPES = 21 };

  void InitCarMng(const char* data, const char* extension) override { BaseCarManager::InitCarMng(data, extension); }
  int GetMaxFileIds() override { return 5; }
  int GetInfoId() override { return 0; }
  int GetObjectId() override { return 0; }
  int GetTorqueId() override { return 2; }
  int GetAttributeId() override { return 1; }
  int GetDecalId() override { return 3; }
  int GetStringId() override { return 4; }

  // -1 when no car has the id.
  int GetCarIdxFromId(int carId) const;
  void ResetCarToDefaultState(int index) { SetCarState(index, GetCarInfo(index, 14)); }
  void ResetAllCarsToDefaultState();
  // Kind 0 to 9: info field 47 + kind; other kinds store nothing.
  void SetTuningLevel(int index, int kind, int level);
  void SetCarDecal(int index, int decal) { SetCarInfo(index, 43, decal); }
  // group x 6 + index in group - 1 when the group is 0 or more and the index not 0 (a
  // negative result becomes -1); -1 otherwise.
  void SetCarDecal(int index, int group, int indexInGroup);
  void UnlockAllCars();

  // Engine sound types 0 to 20; other types have no rumble and no clutch sound.
  bool HasRumble(int type) const;
  // Leaves the outputs untouched for a type without rumble parameters.
  void GetRumbleInitParams(int type, int& sound, int& speed1, int& speed2, int& speed3, float& factor1,
                           float& factor2) const;
  bool HasLimiterSFX(int type) const;
  int GetClutchSFX(int type) const;  // -1 none
  bool HasTurboByDefault(int index) const;
  // The crash-camera sound of the car's crash-sound group (info 8) plus a variant 0, 1 or
  // 2 drawn from this module's own generator.
  int GetCrashCamSFX(int index) const;

  // The module generator's seed (tests and deterministic runs set it).
  static uint32_t GetRandomSeed();
  static void SetRandomSeed(uint32_t seed);
};

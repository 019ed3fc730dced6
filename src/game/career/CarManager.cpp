/*
 * Adds the player-car rules on top of the base catalogue: sound lookups by engine type or crash
 * group, and writes of decal, tuning and unlock values. The sound tables are constant and indexed
 * directly, so range checks come before each access. Customisation goes through SetCarInfo and
 * SetCarState, which ignore a bad index, so the writers here check only their own arguments.
 */
#include "game/career/CarManager.h"

#include "platform/hub/GameHeader.h"

namespace {

// Clutch sounds by engine sound type; -1 none. Types with a clutch sound, and type 6,
// also rumble, except type 18.
const int kClutchSound[CarManager::ENGINE_SOUND_TYPES] = {
    548, -1, 546, -1, -1, -1, -1, -1, 551, -1, 550, -1, 547, -1, 547, -1, 545, -1, 545, -1, 549,
};
const bool kRumble[CarManager::ENGINE_SOUND_TYPES] = {
    true, false, true,  false, false, false, true,  false, true,  false, true,
    false, true, false, true,  false, true,  false, false, false, true,
};

struct RumbleParams {
  int type, sound, speed1, speed2, speed3;
  float factor1, factor2;
};
// Each type marked true in kRumble has one row here; keep the two tables in step, since
// GetRumbleInitParams reports nothing when a row is absent.
const RumbleParams kRumbleParams[] = {
    {0, 271, 5000, 4300, 8500, 0.2f, 0.4f},   {2, 271, 5000, 4300, 7500, 0.2f, 0.4f},
    {6, 290, 4500, 3000, 14000, 0.3f, 0.4f},  {8, 341, 4400, 3000, 8000, 0.3f, 0.4f},
    {10, 352, 7000, 3000, 9000, 0.1f, 0.5f},  {12, 302, 3700, 3000, 6900, 0.2f, 0.3f},
    {14, 314, 4300, 2750, 8000, 0.25f, 0.37f}, {16, 357, 4000, 2100, 8500, 0.25f, 0.4f},
    {20, 325, 3600, 3000, 7000, 0.2f, 0.3f},
};

// Turbo by default for car ids 16 to 39.
const bool kTurbo[24] = {
    true,  true,  false, true,  false, false, true,  false, false, false, true,  false,  // 16-27
    true,  false, false, true,  true,  false, false, false, false, true,  true,  true,   // 28-39
};

// Crash-camera sounds by crash-sound group 0 to 20; other groups use 578.
const int kCrashCamSound[21] = {557, 578, 560, 578, 563, 578, 566, 578, 578, 578, 581,
                                578, 569, 578, 572, 578, 584, 578, 587, 578, 575};

bool ValidType(int type) { return type >= 0 && type < CarManager::ENGINE_SOUND_TYPES; }

}  // namespace

int CarManager::GetCarIdxFromId(int carId) const {
  for (int i = 0; i < GetCarCount(); ++i) {
    if (GetCarInfo(i, 0) == carId) return i;
  }
  return -1;
}

void CarManager::ResetAllCarsToDefaultState() {
  for (int i = 0; i < GetCarCount(); ++i) ResetCarToDefaultState(i);
}

void CarManager::SetTuningLevel(int index, int kind, int level) {
  if (kind < 0 || kind > 9) return;
  // Kinds 0 to 9 fill info fields 47 to 56; the check on kind keeps neighbouring fields from being
  // overwritten.
  SetCarInfo(index, 47 + kind, level);
}

void CarManager::SetCarDecal(int index, int group, int indexInGroup) {
  int decal = -1;
  if (group >= 0 && indexInGroup != 0) {
    // Index in group counts from 1, so group 0, index 1 is decal 0 and group 3, index 6 is decal
    // 23. Index 0 means no decal.
    decal = group * 6 + indexInGroup - 1;
    if (decal < 0) decal = -1;
  }
  SetCarInfo(index, 43, decal);
}

void CarManager::UnlockAllCars() {
  for (int i = 0; i < GetCarCount(); ++i) {
    // Only locked cars change, so owned cars stay owned.
    if (GetCarState(i) == 0) SetCarState(i, 1);
  }
}

bool CarManager::HasRumble(int type) const { return ValidType(type) && kRumble[type]; }

void CarManager::GetRumbleInitParams(int type, int& sound, int& speed1, int& speed2, int& speed3, float& factor1,
                                     float& factor2) const {
  for (const RumbleParams& p : kRumbleParams) {
    if (p.type != type) continue;
    sound = p.sound;
    speed1 = p.speed1;
    speed2 = p.speed2;
    speed3 = p.speed3;
    factor1 = p.factor1;
    factor2 = p.factor2;
    return;
  }
}

// Even types other than 4 qualify, so type 18 has a limiter sound although it has no rumble.
bool CarManager::HasLimiterSFX(int type) const { return type != 4 && type % 2 == 0; }

int CarManager::GetClutchSFX(int type) const { return ValidType(type) ? kClutchSound[type] : -1; }

bool CarManager::HasTurboByDefault(int index) const {
  const int id = GetCarInfo(index, 0);
  // The range test must come first, as it guards the table index: id 17 reads entry 1. An index
  // outside the catalogue gives id 0 and so no turbo.
  return id >= 16 && id <= 39 && kTurbo[id - 16];
}

int CarManager::GetCrashCamSFX(int index) const {
  const int group = GetCarInfo(index, 8);
  const int sound = group >= 0 && group <= 20 ? kCrashCamSound[group] : 578;
  // Group 2 gives 560, 561 or 562, so each base number needs two further sounds after it.
  return sound + getRand(0, 2);
}

uint32_t CarManager::GetRandomSeed() { return g_nRandomSeed; }

void CarManager::SetRandomSeed(uint32_t seed) { g_nRandomSeed = seed; }

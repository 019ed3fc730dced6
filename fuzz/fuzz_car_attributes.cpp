// The car body built from its two pack entries from outside bytes: the input's first two
// bytes give the attribute block's length, the block follows, the torque curve is the rest.
// Both catalogues and tuning and sponsor upgrades are exercised.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/physics/CarPhysicsSeams.h"
#include "game/physics/PhysicCar.h"
#include "io/CMemoryReadFile.h"

namespace {

struct FuzzPacks : seam::BaseCarManager {
  const uint8_t* entries[2] = {nullptr, nullptr};
  size_t sizes[2] = {0, 0};
  strova::io::IReadFile* GetPackFile(CARTYPE, int, int entryId) override {
    if (entryId < 0 || entryId > 1) return nullptr;
    return strova::io::createMemoryReadFile(entries[entryId], static_cast<long>(sizes[entryId]), "entry", false);
  }
  int GetAttributeId(CARTYPE) override { return 0; }
  int GetTorqueId(CARTYPE) override { return 1; }
};

struct FuzzTuning : seam::TuningManager {
  void GetTuningValues(float values[6], int[10]) override {
    for (int i = 0; i < 6; ++i) values[i] += 0.05f * static_cast<float>(i);
  }
};

struct FuzzSponsor : seam::SponsorMng {
  int GetSponsor() override { return 1; }
  float GetBonus(int kind) override { return 0.1f * static_cast<float>(kind); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  static FuzzPacks packs;
  static FuzzTuning tuning;
  static FuzzSponsor sponsor;
  seam::SetCarPacks(&packs);
  seam::SetTuning(&tuning);
  seam::SetSponsors(&sponsor);
  const size_t length = std::min<size_t>(static_cast<size_t>(data[0] | data[1] << 8), size - 2);
  packs.entries[0] = data + 2;
  packs.sizes[0] = length;
  packs.entries[1] = data + 2 + length;
  packs.sizes[1] = size - 2 - length;
  int levels[10] = {0, 1, 2, 3, 4, 0, 1, 2, 3, 4};
  for (CARTYPE kind : {CARTYPE_RACE, CARTYPE_TRAFFIC}) {
    PhysicCar* car = PhysicCar::Create(0, CONTROL_AI, kind, kind == CARTYPE_RACE ? levels : nullptr, -1);
    if (!car) continue;
    car->ResetPhysicValues();
    car->m_collidable.ComputeCollisionBody();
    delete car;
  }
  return 0;
}

// The car body's construction from its pack, its random source and its life.
#include "game/physics/PhysicCar.h"

#include <android/log.h>

#include <cstring>

#include "game/career/CarManager.h"
#include "game/physics/CarBodyNeighbours.h"
#include "game/world/TrafficManager.h"
#include "io/IReadFile.h"
#include "kestrbase/memory/CustomAlloc.h"
#include "platform/hub/Game.h"
#include "platform/hub/GameHeader.h"

namespace {

const char* const kTag = "PhysicCar";
// The padded curve never grows past this many samples (6,553,600 rpm), whatever the
// maximum engine speed claims.
const int MAX_TORQUE_SAMPLES = 65536;

// Reads up to count little-endian int32 values; returns how many whole values were read.
int readInts(strova::io::IReadFile& file, int32_t* out, int count) {
  int read = 0;
  for (; read < count; ++read) {
    // A value cut off by the end of the file is dropped whole and not counted. The bytes are
    // joined as unsigned, so the top one can be shifted by 24 without signed overflow; 0x10 0x27 0
    // 0 gives 10000.
    unsigned char b[4];
    if (file.read(b, 4) != 4) break;
    out[read] = static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                                     static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
  }
  return read;
}

}  // namespace

const char* const CRASH_ANIM_NAMES[CRASH_ANIM_COUNT] = {
    "crash_anim_frontal_a_1.bdae", "crash_anim_frontal_a_2.bdae", "crash_anim_frontal_a_3.bdae",
    "crash_anim_frontal_a_4.bdae", "crash_anim_frontal_b_1.bdae", "crash_anim_frontal_b_2.bdae",
    "crash_anim_frontal_b_3.bdae", "crash_anim_frontal_b_4.bdae", "crash_anim_wall_angle_1.bdae",
    "crash_anim_wall_angle_2.bdae", "crash_anim_wall_angle_3.bdae", "crash_anim_wall_angle_4.bdae",
    "crash_anim_wall_front_1.bdae", "crash_anim_wall_front_2.bdae", "crash_anim_wall_front_3.bdae",
    "crash_anim_wall_front_4.bdae",
};

// The seed is one global, not one per car, so a draw for one car shifts the numbers the next car
// gets.
void PhysicCar::SetRandomSeed(uint32_t seed) { g_nRandomSeed = seed; }
uint32_t PhysicCar::GetRandomSeed() { return g_nRandomSeed; }

// The upper 16 bits are scaled by about 1/65535, so both 0 and 1 can come out.
float PhysicCar::RandomFraction() {
  StepGameHeaderSeed();
  return static_cast<float>(g_nRandomSeed >> 16) * 1.5259022e-05f;
}

int PhysicCar::RandomInt(int min, int max) { return getRand(min, max); }

// A constructor has no return value, so failure travels through IsConstructed and the half-built
// car is deleted here. A returned car belongs to the caller.
PhysicCar* PhysicCar::Create(int carIndex, eControlType controlType, CARTYPE carType, int* tuningLevels, int sponsor) {
  PhysicCar* car = new PhysicCar(carIndex, controlType, carType, tuningLevels, sponsor);
  if (car->IsConstructed()) return car;
  delete car;
  return nullptr;
}

PhysicCar::PhysicCar(int carIndex, eControlType controlType, CARTYPE carType, int* tuningLevels, int /*sponsor*/)
    : PhysicObject(), m_constructed(false), m_carIndex(carIndex), m_carType(carType), m_torqueCurve(nullptr),
      m_torqueSampleCount(0), m_controlType(controlType), m_carControl(nullptr), m_ownedCarControl(nullptr) {
  std::memset(m_rawAttributes, 0, sizeof(m_rawAttributes));
  std::memset(m_attributes, 0, sizeof(m_attributes));
  for (int i = 0; i < 4; ++i) {
    m_wheels[i] = PhysicWheel();
    m_wheels[i].m_mass = 0.2f;
    m_wheels[i].m_speedLimit = 30.0f;
    m_wheels[i].m_surfaceKind = 11;
    m_predictionRays[i].setLine(strova::core::vector3df(0, 0, 0), strova::core::vector3df(1, 1, 1));
  }
  // These are cleared before anything can fail, because the destructor also runs for a car whose
  // pack could not be read.
  for (int i = 0; i < CRASH_ANIM_COUNT; ++i) {
    m_crashScenes[i] = nullptr;
    m_crashAnimators[i] = nullptr;
  }
  m_carParent = nullptr;
  m_frameCars.clear();
  m_recentCars.clear();
  Init();
  if (!ReadPackEntries(carIndex, carType)) return;
  // Ids that a short attribute block did not supply are converted from the raw 0 set at the start.
  // Conversion comes before the upgrades and the derived values, and m_constructed is set only
  // once all of them are done.
  for (int id = 0; id < CarAttributes::ATTRIB_COUNT; ++id)
    m_attributes[id] = CarAttributes::Convert(id, m_rawAttributes[id], m_attributes[id]);
  ApplyUpgrades(tuningLevels, 0);
  InitPhysics();
  ComputeDimensions();
  SetDriftConstants();
  m_constructed = true;
}

PhysicCar::~PhysicCar() {
  ReleaseCrashAnims();
  CustomFree(m_torqueCurve);
}

bool PhysicCar::ReadPackEntries(int carIndex, CARTYPE carType) {
  // A missing catalogue ends in the same early return as a missing attribute block, so packs is
  // not null when the torque entry is fetched.
  BaseCarManager* packs = carType == CARTYPE_TRAFFIC ? static_cast<BaseCarManager*>(TrafficManager::PeekInstance())
                                                    : static_cast<BaseCarManager*>(Game::GetCarMgr());
  strova::io::IReadFile* attributes = packs ? packs->GetPackFile(carIndex, packs->GetAttributeId()) : nullptr;
  if (!attributes) {
    __android_log_print(ANDROID_LOG_ERROR, kTag, "car %d has no attribute block: no car", carIndex);
    return false;
  }
  unsigned char count = 0;
  if (attributes->read(&count, 1) == 1) {
    // Ids past 133 do not exist: their values are skipped.
    const int n = count > CarAttributes::ATTRIB_COUNT ? CarAttributes::ATTRIB_COUNT : count;
    readInts(*attributes, m_rawAttributes, n);
  }
  // The file is released before any later return can be taken.
  attributes->drop();

  strova::io::IReadFile* torque = packs->GetPackFile(carIndex, packs->GetTorqueId());
  if (!torque) {
    __android_log_print(ANDROID_LOG_ERROR, kTag, "car %d has no torque curve: no car", carIndex);
    return false;
  }
  unsigned char samples = 0;
  // The sample count is a single byte, so 255 entries hold the longest curve a pack can announce.
  int32_t read[255];
  int got = 0;
  if (torque->read(&samples, 1) == 1) got = readInts(*torque, read, samples);
  torque->drop();
  // Padding copies read[got - 1], so at least one sample must exist.
  if (got == 0) {
    __android_log_print(ANDROID_LOG_ERROR, kTag, "car %d has an empty torque curve: no car", carIndex);
    return false;
  }
  // The throttle reads the sample after the one of the current engine speed, up to the
  // maximum: a shorter curve is padded with its last sample.
  const int32_t maxRpm = m_rawAttributes[CarAttributes::MAX_RPM];
  // At 7000 rpm this asks for 72 samples: a pack curve of 60 gets 12 copies of its last sample,
  // while one of 80 keeps its full length. A maximum of zero or less asks for no padding.
  int needed = maxRpm > 0 ? maxRpm / 100 + 2 : 0;
  if (needed > MAX_TORQUE_SAMPLES) needed = MAX_TORQUE_SAMPLES;
  const int total = got > needed ? got : needed;
  m_torqueCurve = static_cast<int32_t*>(CustomAlloc(static_cast<unsigned>(total * sizeof(int32_t))));
  // Returning false leaves the car unconstructed, so Create deletes it and answers null.
  if (!m_torqueCurve) return false;
  for (int i = 0; i < total; ++i) m_torqueCurve[i] = i < got ? read[i] : read[got - 1];
  m_torqueSampleCount = total;
  return true;
}

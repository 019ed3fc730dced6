// The car body built from its pack: attribute conversion, upgrades, derived members
// against a transcription of the set-up table, dimensions, reset values, the random
// source, and the packs that cannot make a car. The packs are written into a data folder
// and read by the car catalogue (and by the traffic layout over the same base); the
// upgrades come from the tuning and sponsor managers' tables.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <vector>

#include "../career/CareerHubFixture.h"
#include "game/career/CarManager.h"
#include "game/career/SponsorMng.h"
#include "game/career/TuningManager.h"
#include "game/physics/CarAttributes.h"
#include "game/physics/CarBodyNeighbours.h"
#include "game/physics/PhysicCar.h"
#include "game/world/TrafficManager.h"
#include "support/CareerSample.h"
#include "support/TempDataFolder.h"
#include "support/game/CarPhysicsWriter.h"
#include "support/game/TrafficPackLayout.h"
#include "support/net/OnlineGameScope.h"

using kestrtest::SCarPhysics;

namespace {

// Builds cars from packs that each test writes itself, so a test changes a few raw values and
// checks what they become in the finished car. SetUp writes good packs for both kinds and fills
// the managers. A test then overwrites a pack through set and builds from it through make. The
// levels array holds one entry for each of ten kit kinds, with -1 for a kind that is not fitted.
struct CarSetupTest : kestrtest::CareerHubTest {
  // Kinds 1 to 4 at level 2 (the others off): T0 = 0.03 + 0.04 + 0.03 = 0.1,
  // T1 = 0.04, T4 = 0.03.
  int levels[10] = {-1, 2, 2, 2, 2, -1, -1, -1, -1, -1};

  // The packs are on disk before the two catalogues are initialised. Later calls of set are not
  // followed by another InitCarMng, yet the tests expect the new values, so they rely on Create
  // reading the pack file anew for each car.
  void SetUp() override {
    CareerHubTest::SetUp();
    set(CARTYPE_RACE, kestrtest::sampleRaceCar());
    set(CARTYPE_TRAFFIC, kestrtest::sampleTrafficCar());
    Game::GetCarMgr()->InitCarMng(nullptr, ".car");
    Game::GetTrafficMgr()->InitCarMng();
    Game::GetTuningManager()->IUL_Init();
    Game::GetSponsorMng()->IUL_Init();
  }
  // Writes the pack of car 0 of the catalogue, cut after that many sub-files.
  void set(CARTYPE kind, const SCarPhysics& car, int entries = 5) {
    // The two kinds live in different files with different layouts: a race pack also carries the
    // car info record, a traffic pack does not. That is why the same cut in entries removes
    // different parts, and 1 already costs a traffic pack its curve.
    if (kind == CARTYPE_RACE)
      folder.write(CarFileNames[0], kestrtest::carPackBytes(kestrtest::carInfo(1, 0, 1, 3, 0), car, {}, entries));
    else
      folder.write(TrafficCarFileNames[0], kestrtest::trafficPackBytes(car, entries));
  }
  // The caller owns the returned car and deletes it. Null is an expected result for packs that
  // cannot make a car. Null tuning levels mean an untuned car, not one with kits at level 0.
  PhysicCar* make(CARTYPE kind = CARTYPE_RACE, int* tuningLevels = nullptr, int carIndex = 0) {
    return PhysicCar::Create(carIndex, CONTROL_AI, kind, tuningLevels, -1);
  }
};

// Nine significant digits are enough for a float32 to survive the trip through text, so the script
// compares the very values the car holds.
std::string list(const float* v, int n) {
  std::ostringstream out;
  out.precision(9);
  out << "[";
  for (int i = 0; i < n; ++i) out << (i ? "," : "") << v[i];
  return out.str() + "]";
}

}  // namespace

// Type 0 ids are plain integers, type 1 ids are fixed point with 4096 as one, and type 3 is id 20
// alone. The conversion test below shows the effect of each.
TEST(CarAttributeTypes, TableFollowsTheTypeRule) {
  const int integers[] = {8, 12, 15, 16, 17, 18, 43, 66, 67, 68, 83, 84, 85, 86, 87, 89, 104, 109};
  int counted = 0;
  for (int id = 0; id < 134; ++id) {
    const bool integer = std::find(std::begin(integers), std::end(integers), id) != std::end(integers);
    const uint8_t expected = id == 20 ? 3 : integer ? 0 : 1;
    EXPECT_EQ(CarAttributes::ATTRIB_TYPES[id], expected) << id;
    counted += 1;
  }
  EXPECT_EQ(counted, 134);
  // The entry after the last id is an end mark, so the table holds one element more than there are
  // attributes.
  EXPECT_EQ(CarAttributes::ATTRIB_TYPES[134], 255);
}

// Fixed-point ids are divided by 4096: 6144 gives 1.5, -6144 keeps its sign, and 4097 shows that
// the smallest step is not lost. Id 8 is an integer, so 1200 stays 1200. Id 20 converts to 0 while
// its raw value is kept.
TEST_F(CarSetupTest, AttributeConversionTable) {
  SCarPhysics car = kestrtest::sampleRaceCar();
  car.Raw[0] = 6144;
  car.Raw[1] = -6144;
  car.Raw[8] = 1200;
  car.Raw[20] = 123;
  car.Raw[133] = 4097;
  set(CARTYPE_RACE, car);
  PhysicCar* c = make();
  ASSERT_NE(c, nullptr);
  EXPECT_FLOAT_EQ(c->m_attributes[0], 1.5f);
  EXPECT_FLOAT_EQ(c->m_attributes[1], -1.5f);
  EXPECT_FLOAT_EQ(c->m_attributes[8], 1200.0f);
  EXPECT_FLOAT_EQ(c->m_attributes[20], 0.0f);
  EXPECT_EQ(c->m_rawAttributes[20], 123);
  EXPECT_FLOAT_EQ(c->m_attributes[133], 4097.0f / 4096.0f);
  delete c;
  // A short block leaves the missing ids at 0.
  car.Count = 10;
  set(CARTYPE_RACE, car);
  // A count of 10 covers ids 0 to 9, so 9 is the last id read and 10 the first left at 0.
  c = make();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->m_rawAttributes[9], car.Raw[9]);
  EXPECT_EQ(c->m_rawAttributes[10], 0);
  delete c;
}

// The count is one byte and can exceed the 134 slots of the attribute arrays. Ids 84 and 133 must
// still land in their own places when the count is cut down to fit.
TEST_F(CarSetupTest, CountByteAbove134ReadsOnly134) {
  SCarPhysics car = kestrtest::sampleRaceCar();
  car.Count = 200;
  car.Raw[133] = 77;
  set(CARTYPE_RACE, car);
  PhysicCar* c = make();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->m_rawAttributes[133], 77);
  EXPECT_EQ(c->m_rawAttributes[84], car.Raw[84]);
  delete c;
}

TEST_F(CarSetupTest, PacksThatCannotMakeACar) {
  // A race pack cut before the attribute block or before the torque curve, a traffic pack
  // without its curve, and no pack at all.
  for (int entries : {1, 2}) {
    set(CARTYPE_RACE, kestrtest::sampleRaceCar(), entries);
    EXPECT_EQ(make(), nullptr) << entries;
  }
  set(CARTYPE_TRAFFIC, kestrtest::sampleTrafficCar(), 1);
  EXPECT_EQ(make(CARTYPE_TRAFFIC), nullptr);
  EXPECT_EQ(make(CARTYPE_RACE, nullptr, 5), nullptr) << "no pack written";
  EXPECT_EQ(make(CARTYPE_RACE, nullptr, 42), nullptr) << "outside the catalogue";
  SCarPhysics car = kestrtest::sampleRaceCar();
  car.Torque.clear();
  set(CARTYPE_RACE, car);
  EXPECT_EQ(make(), nullptr);
  // Without a traffic catalogue: no traffic car.
  set(CARTYPE_TRAFFIC, kestrtest::sampleTrafficCar());
  // The car is built once with the catalogue present, which proves the pack itself good. The null
  // after ManageInstance can then only come from the catalogue.
  PhysicCar* built = make(CARTYPE_TRAFFIC);
  ASSERT_NE(built, nullptr);
  delete built;
  TrafficManager::ManageInstance(true);
  EXPECT_EQ(make(CARTYPE_TRAFFIC), nullptr);
  // A car catalogue that has not read its packs has no cars.
  set(CARTYPE_RACE, kestrtest::sampleRaceCar());
  // The pack just written is a good one, but InitCarMng is not called again after this, so the
  // file on disk alone does not make a car.
  CarManager::ManageInstance(true);
  EXPECT_EQ(make(), nullptr);
}

TEST_F(CarSetupTest, ShippedSamplePacksHoldBothCarsPhysics) {
  ASSERT_TRUE(kestrtest::writeCareerSample(folder.path()));
  CarManager* cars = Game::GetCarMgr();
  cars->InitCarMng(nullptr, ".car");
  Game::GetTrafficMgr()->InitCarMng();
  const SCarPhysics race = kestrtest::sampleRaceCar(), trafficCar = kestrtest::sampleTrafficCar();
  const struct {
    CARTYPE kind;
    int index;
    const SCarPhysics& expected;
  } shipped[] = {{CARTYPE_RACE, cars->GetCarIdxFromId(42), race},
                 {CARTYPE_RACE, cars->GetCarIdxFromId(1), race},
                 {CARTYPE_TRAFFIC, 1, trafficCar}};
  for (const auto& s : shipped) {
    PhysicCar* c = make(s.kind, nullptr, s.index);
    ASSERT_NE(c, nullptr) << s.index;
    for (int id = 0; id < 134; ++id) ASSERT_EQ(c->m_rawAttributes[id], s.expected.Raw[id]) << s.index << " " << id;
    // The car's curve may be longer than the one in the pack, since a short one is padded, so only
    // the samples the pack holds are compared.
    ASSERT_GE(c->m_torqueSampleCount, static_cast<int>(s.expected.Torque.size()));
    for (size_t i = 0; i < s.expected.Torque.size(); ++i) ASSERT_EQ(c->m_torqueCurve[i], s.expected.Torque[i]) << i;
    EXPECT_GT(c->m_topSpeed, 100);
    delete c;
  }
}

// The sample count follows from raw id 84, not from the pack: a value of 900 would give 900 / 100
// + 2 = 11 samples. The three written here fill indices 0 to 2, and 300 is repeated up to the end.
TEST_F(CarSetupTest, ShortCurveIsPaddedWithItsLastSample) {
  SCarPhysics car = kestrtest::sampleRaceCar();
  car.Torque = {100, 200, 300};
  set(CARTYPE_RACE, car);
  PhysicCar* c = make();
  ASSERT_NE(c, nullptr);
  ASSERT_EQ(c->m_torqueSampleCount, car.Raw[84] / 100 + 2);
  EXPECT_EQ(c->m_torqueCurve[2], 300);
  EXPECT_EQ(c->m_torqueCurve[c->m_torqueSampleCount - 1], 300);
  delete c;
}

// Torque and gear-change time are integers cut after scaling: 355 * 1.1 = 390.5 becomes 390, and
// 500 * 0.9 gives 450. The speed factor and the steering limits stay floats.
TEST_F(CarSetupTest, UpgradesInTheirOrder) {
  SCarPhysics car = kestrtest::sampleRaceCar();
  car.Torque[0] = 355;
  car.Raw[104] = 500;
  set(CARTYPE_RACE, car);
  PhysicCar* tuned = make(CARTYPE_RACE, levels);
  ASSERT_NE(tuned, nullptr);
  EXPECT_EQ(tuned->m_torqueCurve[0], 390);
  EXPECT_EQ(tuned->m_rawAttributes[104], 450);
  EXPECT_FLOAT_EQ(tuned->m_speedFactor, 1.04f);
  EXPECT_FLOAT_EQ(tuned->m_nitroSpeedFactor, 1.0f);
  EXPECT_FLOAT_EQ(tuned->m_attributes[24], 7.5f * 1.03f);
  EXPECT_FLOAT_EQ(tuned->m_attributes[28], 11.0f * 1.03f);
  delete tuned;
  // Without tuning levels nothing is tuned; kits of the other kinds touch the rest.
  PhysicCar* plain = make();
  EXPECT_EQ(plain->m_torqueCurve[0], 355);
  EXPECT_FLOAT_EQ(plain->m_speedFactor, 1.0f);
  delete plain;
  // Kinds 6 and 8 raise attributes 19 and 69 between them, and kind 9 at level 2 gives the nitro
  // factor its 0.09.
  int others[10] = {-1, -1, -1, -1, -1, -1, 1, -1, 0, 2};
  PhysicCar* kits = make(CARTYPE_RACE, others);
  EXPECT_FLOAT_EQ(kits->m_attributes[19], 1.1f);
  EXPECT_FLOAT_EQ(kits->m_attributes[69], 1.05f);
  EXPECT_FLOAT_EQ(kits->m_nitroSpeedFactor, 1.09f);
  delete kits;

  // The chosen sponsor's bonus applies offline on top of the tuning; in a network race
  // only the tuning does.
  const struct {
    int sponsor;
    float speed, nitro, wallCrash, steer;
    int torque0, gearChange;
  } offline[] = {
      {3, 1.04f + 0.05f, 1.0f, 1.0f, 7.5f * 1.03f, 390, 450},
      {4, 1.04f, 1.05f, 1.0f, 7.5f * 1.03f, 390, 450},
      {1, 1.04f, 1.0f, 1.05f, 7.5f * 1.03f, 390, 450},
      {6, 1.09f, 1.0f, 1.0f, 7.5f * 1.03f * 1.05f, 390, 450},
      {2, 1.04f, 1.0f, 1.0f, 7.5f * 1.03f, 409, 427},
  };
  // The bonus is added to the speed factor (1.04 + 0.05 = 1.09, not 1.092) but multiplies the
  // steering limit. Sponsor 2 shows that torque is cut to an integer after each stage: 390 * 1.05
  // = 409.5 gives 409, while 355 * 1.1 * 1.05 in one go would give 410. Its gear-change time goes
  // from 450 * 0.95 = 427.5 to 427.
  for (const auto& row : offline) {
    Game::GetSponsorMng()->SetSponsor(row.sponsor);
    PhysicCar* c = make(CARTYPE_RACE, levels);
    EXPECT_FLOAT_EQ(c->m_speedFactor, row.speed) << row.sponsor;
    EXPECT_FLOAT_EQ(c->m_nitroSpeedFactor, row.nitro) << row.sponsor;
    EXPECT_FLOAT_EQ(c->m_attributes[19], row.wallCrash) << row.sponsor;
    EXPECT_FLOAT_EQ(c->m_attributes[24], row.steer) << row.sponsor;
    EXPECT_EQ(c->m_torqueCurve[0], row.torque0) << row.sponsor;
    EXPECT_EQ(c->m_rawAttributes[104], row.gearChange) << row.sponsor;
    delete c;
  }
  // The scope lasts to the end of the test, so it has to come after the offline rows. Sponsor 3
  // would raise the speed factor to 1.09 offline; here it stays at the tuned 1.04.
  kestrtest::OnlineGameScope network;
  Game::GetSponsorMng()->SetSponsor(3);
  PhysicCar* online = make(CARTYPE_RACE, levels);
  EXPECT_FLOAT_EQ(online->m_speedFactor, 1.04f);
  EXPECT_EQ(online->m_torqueCurve[0], 390);
  delete online;
}

// An estimate that cannot be made is -1 for power and top speed, but 0 for torque. The car is
// still built in each of these cases, so code that reads these members has to expect the marks.
TEST_F(CarSetupTest, TopSpeedEstimateEdgeCases) {
  SCarPhysics car = kestrtest::sampleRaceCar();
  car.Raw[84] = 900;
  set(CARTYPE_RACE, car);
  PhysicCar* c = make();
  EXPECT_EQ(c->m_maxPower, -1);
  EXPECT_EQ(c->m_topSpeed, -1);
  EXPECT_EQ(c->m_maxTorque, 0);
  delete c;
  // Drag beats the drive from the first sample: no estimate, but torque and power count.
  car = kestrtest::sampleRaceCar();
  // Id 9 is fixed point, so 1e5 is stored as 409,600,000, which still fits a 32-bit integer.
  car.Raw[9] = kestrtest::fixedPoint(1e5);
  set(CARTYPE_RACE, car);
  c = make();
  EXPECT_EQ(c->m_topSpeed, -1);
  EXPECT_GT(c->m_maxPower, 0);
  delete c;
  // A top gear index outside 0..7 is the nearest gear there is, never a read past the
  // gear ratios.
  car = kestrtest::sampleRaceCar();
  // Index 7 is the last of the eight gears. Its top speed is kept as the yardstick, so the check
  // on index 40 depends on no fixed speed from the sample.
  car.Raw[89] = 7;
  set(CARTYPE_RACE, car);
  c = make();
  const int topGear7 = c->m_topSpeed;
  delete c;
  car.Raw[89] = 40;
  set(CARTYPE_RACE, car);
  c = make();
  EXPECT_EQ(c->m_topSpeed, topGear7);
  delete c;
}

// The car's values go out as JSON and a script works out the derived ones again from the raw
// block; exit status 0 means they agree. The torque curve is taken from the car, after padding, so
// this test does not check the padding. The top speed is checked first, so that two failed
// estimates of -1 cannot pass as agreement.
TEST_F(CarSetupTest, DerivedMembersMatchTheTranscription) {
  for (CARTYPE kind : {CARTYPE_RACE, CARTYPE_TRAFFIC}) {
    const SCarPhysics car = kind == CARTYPE_RACE ? kestrtest::sampleRaceCar() : kestrtest::sampleTrafficCar();
    PhysicCar* c = make(kind);
    ASSERT_NE(c, nullptr);
    EXPECT_GT(c->m_topSpeed, 100);
    std::ostringstream out;
    out.precision(9);
    out << "{\"raw\":[";
    for (int i = 0; i < 134; ++i) out << (i ? "," : "") << car.Raw[i];
    out << "],\"torque\":[";
    for (int i = 0; i < c->m_torqueSampleCount; ++i) out << (i ? "," : "") << c->m_torqueCurve[i];
    out << "],\"derived\":{\"gearTorque\":" << list(c->m_gearTorque, 8)
        << ",\"gearRpmFactor\":" << list(c->m_gearRpmFactor, 8) << ",\"wheelLoads\":" << list(c->m_wheelLoads, 4);
    const struct {
      const char* name;
      float value;
    } floats[] = {{"yawInertia", c->m_yawInertia},           {"wheelInertia", c->m_wheelInertia},
                  {"cgToFrontAxle", c->m_cgToFrontAxle},     {"cgToRearAxle", c->m_cgToRearAxle},
                  {"halfTrackFront", c->m_halfTrackFront},   {"halfTrackRear", c->m_halfTrackRear},
                  {"trackOffset", c->m_trackOffset},         {"rearAxleMoment", c->m_rearAxleMoment},
                  {"frontAxleMoment", c->m_frontAxleMoment}, {"rollMoment", c->m_rollMoment},
                  {"invWheelbase", c->m_invWheelbase},       {"frontAxleMass", c->m_frontAxleMass},
                  {"rearAxleMass", c->m_rearAxleMass},       {"finalDrive", c->m_finalDrive},
                  {"lengthFront", c->m_lengthFront},         {"lengthBack", c->m_lengthBack},
                  {"halfWidth", c->m_halfWidth},             {"frontCornerAngle", c->m_frontCornerAngle},
                  {"backCornerAngle", c->m_backCornerAngle}};
    for (const auto& f : floats) out << ",\"" << f.name << "\":" << f.value;
    // The two closing braces end the derived object and then the whole document, so a new derived
    // value has to be written before them.
    out << ",\"maxPower\":" << c->m_maxPower << ",\"maxTorque\":" << c->m_maxTorque << ",\"topSpeed\":" << c->m_topSpeed
        << "}}";
    const std::string path = folder.file("car.json");
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the script opens it.
    std::ofstream(path) << out.str();
    EXPECT_EQ(kestrtest::runCommand("/usr/bin/python3 " KESTR_SOURCE_DIR
                                    "/tests/game/physics/oracles/car_setup_oracle.py '" +
                                    path + "'"),
              0)
        << kind;
    delete c;
  }
}

TEST_F(CarSetupTest, DimensionsAndStartValues) {
  PhysicCar* c = make();
  ASSERT_NE(c, nullptr);
  const CCollidable& shape = c->m_collidable;
  EXPECT_FLOAT_EQ(shape.m_extentFront, 215);
  EXPECT_FLOAT_EQ(shape.m_extentBack, 205);
  EXPECT_FLOAT_EQ(shape.m_extentSidePos, 88);
  EXPECT_FLOAT_EQ(shape.m_wheelSideNeg, 88);
  EXPECT_FLOAT_EQ(shape.m_extentUp, 128);
  EXPECT_FLOAT_EQ(shape.m_wheelFront, 0.5f * c->m_attributes[3] * 92);
  EXPECT_TRUE(shape.m_dirtyFlags & (CCollidable::DIRTY_SIZE | CCollidable::DIRTY_WHEELS));
  // Start values, and again after a reset of a car that moved.
  for (int pass = 0; pass < 2; ++pass) {
    // The first pass checks what Create leaves behind. The lines below then change some members
    // and reset the car, so the second pass checks ResetPhysicValues against the same numbers. A
    // member that is not changed there is tested for its start value only.
    EXPECT_EQ(c->m_gear, 1);
    EXPECT_EQ(c->m_rpm, 2000);
    EXPECT_EQ(c->m_maxThrottle, 100);
    EXPECT_EQ(c->m_nitroLevel, -1);
    EXPECT_EQ(c->m_tiltTimerMs, 750);
    EXPECT_EQ(c->m_wallRecoverMs, 2000);
    EXPECT_EQ(c->m_wallScrapeMs, 600);
    EXPECT_EQ(c->m_msSinceCarImpact, 9999);
    EXPECT_EQ(c->m_flags, 0u);
    EXPECT_EQ(c->m_crashAnim, -1);
    EXPECT_FLOAT_EQ(c->m_pitchCos, 1);
    EXPECT_TRUE(c->m_wheels[3].m_suspensionActive);
    EXPECT_FLOAT_EQ(c->m_wheels[0].m_mass, 0.2f);
    EXPECT_FLOAT_EQ(c->m_wheels[0].m_speedLimit, 30);
    EXPECT_EQ(c->m_velocity, strova::core::vector3df(0, 0, 0));
    c->m_gear = 4;
    c->m_rpm = 6000;
    c->m_flags = PhysicCar::FLAG_DRIFT;
    c->m_tiltTimerMs = 5;
    c->m_damage[0] = 0.7f;
    c->m_velocity.set(5, 0, 0);
    c->ResetPhysicValues();
    EXPECT_FLOAT_EQ(c->m_damage[0], 0);
  }
  EXPECT_FLOAT_EQ(c->m_driftMinSpeed, 40);
  EXPECT_EQ(c->m_driftCounterSteerMs, 266);
  delete c;
}

// A speed of 70 leaves the crash type at 0 and 85 sets it, so the limit lies between them. The
// network call is made at 85 with type 1 still set, and has to clear it rather than leave it as it
// was.
TEST_F(CarSetupTest, CrashTypeNeedsSpeedAndIsOffInNetworkRaces) {
  PhysicCar* c = make();
  c->m_speed = 70;
  c->SetCrashType(CRASH_WALL_HIT, true);
  EXPECT_EQ(c->m_crashType, 0);
  c->m_speed = 85;
  c->SetCrashType(CRASH_WALL_HIT, true);
  EXPECT_EQ(c->m_crashType, 1);
  kestrtest::OnlineGameScope network;
  c->SetCrashType(CRASH_WALL_SCRAPE, false);
  EXPECT_EQ(c->m_crashType, 0);
  delete c;
}

// The state advances by unsigned arithmetic that wraps at 32 bits, and the upper 16 bits are the
// draw. Seed 1 steps to 1015568748, whose upper half is 15496; divided by 65535 that is about
// 0.236. A draw of 65535 gives 1, so the upper end is included.
TEST(CarRandom, SeededStepsOfTheGenerator) {
  PhysicCar::SetRandomSeed(1);
  const uint32_t next = 1u * 1664525u + 1013904223u;
  EXPECT_FLOAT_EQ(PhysicCar::RandomFraction(), static_cast<float>(next >> 16) * 1.5259022e-05f);
  EXPECT_EQ(PhysicCar::GetRandomSeed(), next);
  PhysicCar::SetRandomSeed(7);
  uint32_t s = 7;
  // RandomInt takes two steps for each draw and uses the second. Both bounds are included, hence
  // the remainder by 15 - 12 + 1 = 4. From seed 7 the upper half is 59866, the remainder 2 and the
  // result 14.
  s = s * 1664525u + 1013904223u;
  s = s * 1664525u + 1013904223u;
  EXPECT_EQ(PhysicCar::RandomInt(12, 15), static_cast<int>(12 + (s >> 16) % 4));
}

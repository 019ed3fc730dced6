// A tuning kit fitted in the shop, in the race: the player's race car of the shipped sample
// catalogue, built by the track scene from the car's installed kit levels, carries the
// summed kit fractions in its physics values (torque curve, gear-change time, speed and
// nitro factors, steering limits), while an opponent of the same model races untouched;
// and on a flat floor at full throttle the tuned car covers more ground than the untuned
// one by at least its speed factor.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "../car/CarTestFixture.h"
#include "CarPhysicsFixture.h"
#include "game/career/SponsorMng.h"
#include "game/career/TuningManager.h"
#include "game/scene/TrackRace.h"
#include "game/scene/TrackScene.h"
#include "platform/hub/DeviceConfig.h"
#include "support/CarSceneWriter.h"

namespace {

// The kits the shop fits (kind, level) and what they add up to, by the tuning table:
// engine (kind 0) level 2: 0.02 acceleration, 0.04 top speed; tyres (3) level 1: 0.02,
// 0.02; suspension (4) level 0: 0.01 handling; nitro tank (9) level 2: 0.09 nitro.
const int kKits[][2] = {{0, 2}, {3, 1}, {4, 0}, {9, 2}};
const float kT0 = 0.04f, kT1 = 0.06f, kT3 = 0.09f, kT4 = 0.01f;

int TeslaIndex() { return Game::GetCarMgr()->GetCarIdxFromId(kestrtest::sampleCars().front().id); }

void FitKits(int car) {
  for (int k = 0; k < 10; ++k) Game::GetCarMgr()->SetTuningLevel(car, k, -1);
  for (const auto& kit : kKits) Game::GetCarMgr()->SetTuningLevel(car, kit[0], kit[1]);
}

class KitInRaceTest : public cartest::CarTest {
 protected:
  void SetUp() override {
    CarTest::SetUp();
    ASSERT_TRUE(kestrtest::writeCareerSample(folder.path()));
    for (const kestrtest::SampleCar& car : kestrtest::sampleCars()) kestrtest::writeSampleCarFiles(folder.path(), car.stem);
    Game::GetCarMgr()->InitCarMng(nullptr, ".car");
    Game::GetTrafficMgr()->InitCarMng();
    Game::GetTuningManager()->IUL_Init();
    Game::GetSponsorMng()->IUL_Init();
    TrackScene::SetRace(&race);
    scene = new TrackScene(0);
    Game::SetScene(scene);
  }
  void TearDown() override {
    Game::SetScene(nullptr);
    delete scene;
    TrackScene::SetRace(nullptr);
    DeviceConfig::s_useOneCarModel = false;
    CarTest::TearDown();
  }
  TrackRace race;
  TrackScene* scene = nullptr;
};

}  // namespace

TEST_F(KitInRaceTest, ThePlayersRaceCarCarriesItsFittedKitsAndAnOpponentOfTheSameModelNone) {
  const int tesla = TeslaIndex();
  ASSERT_GE(tesla, 0);
  FitKits(tesla);
  // Every opponent takes the player's model, so the two differ only by the kits.
  DeviceConfig::s_useOneCarModel = true;
  Game::s_pInstance->m_raceCarIndex[0] = tesla;
  scene->InitLoadCars(2);
  while (!scene->LoadCars()) {}
  ASSERT_EQ(scene->GetCarCount(), 2);
  RaceCar* player = scene->GetCar(0);
  RaceCar* opponent = scene->GetCar(1);
  ASSERT_EQ(opponent->BaseCar::m_carIndex, tesla);

  const kestrtest::SCarPhysics shipped = kestrtest::sampleRaceCar();
  for (size_t i = 0; i < shipped.Torque.size(); ++i) {
    EXPECT_EQ(player->m_torqueCurve[i], static_cast<int>(static_cast<float>(shipped.Torque[i]) * (1 + kT0))) << i;
    EXPECT_EQ(opponent->m_torqueCurve[i], shipped.Torque[i]) << i;
  }
  EXPECT_EQ(player->m_rawAttributes[104], static_cast<int>(static_cast<float>(shipped.Raw[104]) * (1 - kT0)));
  EXPECT_EQ(opponent->m_rawAttributes[104], shipped.Raw[104]);
  EXPECT_FLOAT_EQ(player->m_speedFactor, 1 + kT1);
  EXPECT_FLOAT_EQ(player->m_nitroSpeedFactor, 1 + kT3);
  EXPECT_FLOAT_EQ(opponent->m_speedFactor, 1.0f);
  EXPECT_FLOAT_EQ(opponent->m_nitroSpeedFactor, 1.0f);
  for (int id : {24, 28}) {
    EXPECT_FLOAT_EQ(player->m_attributes[id], opponent->m_attributes[id] * (1 + kT4)) << id;
    EXPECT_GT(opponent->m_attributes[id], 0.0f) << id;
  }
  // More torque at every engine speed: the estimated top speed does not drop.
  EXPECT_GE(player->m_topSpeed, opponent->m_topSpeed);
}

namespace {

class KitOnTheFloorTest : public kestrtest::CarPhysicsTest {
 protected:
  void SetUp() override {
    CarPhysicsTest::SetUp();
    ASSERT_TRUE(kestrtest::writeCareerSample(folder.path()));
    Game::GetCarMgr()->InitCarMng(nullptr, ".car");
    Game::GetTuningManager()->IUL_Init();
    Game::GetSponsorMng()->IUL_Init();
  }
  // The sample's car with the catalogue's installed kit levels, as the race builds the
  // player's car, on the floor heading +z at x.
  std::unique_ptr<PhysicCar> build(float x) {
    const int tesla = TeslaIndex();
    int levels[10];
    for (int k = 0; k < 10; ++k) levels[k] = Game::GetCarMgr()->GetCarInfo(tesla, 47 + k);
    std::unique_ptr<PhysicCar> car(PhysicCar::Create(tesla, CONTROL_AI, CARTYPE_RACE, levels, -1));
    if (car) place(car.get(), strova::core::vector3df(x, 0, 0), 0);
    return car;
  }
};

}  // namespace

TEST_F(KitOnTheFloorTest, AtFullThrottleTheTunedCarCoversMoreGroundByAtLeastItsSpeedFactor) {
  const int tesla = TeslaIndex();
  ASSERT_GE(tesla, 0);
  for (int k = 0; k < 10; ++k) Game::GetCarMgr()->SetTuningLevel(tesla, k, -1);
  std::unique_ptr<PhysicCar> plain = build(-2000);
  FitKits(tesla);
  std::unique_ptr<PhysicCar> tuned = build(2000);
  ASSERT_TRUE(plain && tuned);
  ASSERT_FLOAT_EQ(tuned->m_speedFactor, 1 + kT1);
  const strova::core::vector3df plainStart = plain->m_position, tunedStart = tuned->m_position;
  // Two seconds of full throttle from a standstill in 33 ms steps, side by side.
  for (int step = 0; step < 60; ++step) {
    for (PhysicCar* car : {plain.get(), tuned.get()}) {
      pedals(car, 100, 0);
      drive(car, 33, 1);
    }
  }
  const float plainRun = plain->m_position.Z - plainStart.Z, tunedRun = tuned->m_position.Z - tunedStart.Z;
  ASSERT_GT(plainRun, 300.0f) << "the untuned car drove off";
  // The ground covered is the raw speed times the speed factor; the raw speed itself, on
  // a curve with more torque, is not lower (from a standstill the first gear's grip and
  // engine limit hold both cars alike).
  EXPECT_GE(tunedRun, plainRun * (1 + kT1) * (1 - 1e-6f)) << plainRun << " then " << tunedRun;
  EXPECT_GE(tuned->m_speed, plain->m_speed);
  // The speed shown (and used by the race's cameras, sounds and rules) carries the factor.
  EXPECT_FLOAT_EQ(tuned->GetCurrentSpeed(false), tuned->m_speed * (1 + kT1));
  EXPECT_FLOAT_EQ(plain->GetCurrentSpeed(false), plain->m_speed);
}

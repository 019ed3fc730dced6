// The race car's effects: particle volumes from the slides and surfaces (with the debris
// amount never below 0), the particle switch, sparks, the nitro stages shown by level and
// the nitro trail's intensity and colour on the car's own trail emitters.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "../ai/AIRaceFixture.h"
#include "RecordingRaceWorld.h"
#include "game/car/CarEffectColors.h"
#include "game/car/RaceCarEffectNodes.h"
#include "game/render/TrailSceneNode.h"
#include "game/scene/TrackScene.h"
#include "IDevice.h"
#include "collada/animation/CColladaTimelineController.h"
#include "collada/database/CColladaDatabase.h"
#include "collada/nodes/CRootSceneNode.h"
#include "collada/nodes/IParticleSystemSceneNode.h"
#include "platform/hub/DeviceConfig.h"
#include "scene/nodes/CEmptySceneNode.h"
#include "game/render/CustomAnimator.h"
#include "support/AnimatedAssetWriter.h"
#include "support/game/CarEffectScenes.h"

namespace {

using strova::core::vector3df;

struct CarEffectsTest : aitest::AIRaceTest {
  cartest::RecordingRaceWorld world;
  RaceCar* car = nullptr;

  void SetUp() override {
    AIRaceTest::SetUp();
    InstallRaceWorld(&world);
    car = place(0, CONTROL_PLAYER, 2);
    world.cars.push_back(car);
    racingMenu();
    car->m_particlesEnabled = true;
    car->m_lod = 2;
  }
  void TearDown() override {
    InstallRaceWorld(nullptr);
    for (auto* node : nodes) node->drop();
    AIRaceTest::TearDown();
  }
  strova::scene::ISceneNode* node() {
    nodes.push_back(new strova::scene::CEmptySceneNode(-1));
    return nodes.back();
  }
  std::vector<strova::scene::ISceneNode*> nodes;
};

TEST_F(CarEffectsTest, SmokeFromTheSlides) {
  struct Row {
    float front, rear;
    float v0, v2;
  } rows[] = {{0.25f, 0.25f, 28.125f, 56.25f}, {0.24f, 0.24f, 0, 0}, {1.0f, 0.5f, 112.5f, 112.5f}};
  for (const Row& r : rows) {
    car->m_slideValues[0] = r.front;
    car->m_slideValues[1] = r.rear;
    car->m_riderState = -1;
    car->UpdateCarParticleVolumes(33);
    EXPECT_FLOAT_EQ(car->m_particleVolumes[0], r.v0) << r.front;
    EXPECT_FLOAT_EQ(car->m_particleVolumes[1], r.v0);
    EXPECT_FLOAT_EQ(car->m_particleVolumes[2], r.v2) << r.rear;
  }
  // The front smoke needs the rider state -1 (every four-wheeled car).
  car->m_slideValues[0] = 0.5f;
  car->m_riderState = 0;
  car->UpdateCarParticleVolumes(33);
  EXPECT_FLOAT_EQ(car->m_particleVolumes[0], 0);
  // Particles switched off: every volume 0 while sliding.
  car->m_particlesEnabled = false;
  car->m_riderState = -1;
  car->UpdateCarParticleVolumes(33);
  for (int i = 0; i < 8; ++i) EXPECT_FLOAT_EQ(car->m_particleVolumes[i], 0) << i;
}

TEST_F(CarEffectsTest, DebrisOnSurfacesNeverGoesBelowZero) {
  car->m_speedFactor = 1;
  struct Row {
    uint32_t surface;
    float speed, volume;
  } rows[] = {{0x40, 5, 0}, {0x200, 10, 0}, {0x20, 55, 50}, {0x10, 200, 100}, {0, 200, 0}};
  for (const Row& r : rows) {
    car->m_flags = (car->m_flags & ~0x270u) | r.surface;
    car->m_speed = r.speed;
    car->UpdateCarParticleVolumes(33);
    for (int i = 4; i < 8; ++i) EXPECT_FLOAT_EQ(car->m_particleVolumes[i], r.volume) << r.surface << " " << r.speed;
  }
}

TEST_F(CarEffectsTest, SparksByContactSide) {
  car->m_speedFactor = 1;
  car->m_speed = car->m_topSpeed / 2.0f;
  struct Row {
    uint32_t flags;
    int slot;
  } rows[] = {{0x2, 8}, {0x10 | 0x40, 8}, {0x1, 9}, {0x10 | 0x80, 9}, {0x4, 10}, {0x20 | 0x40, 10}, {0x8, 11}, {0x20 | 0x80, 11}};
  for (const Row& r : rows) {
    car->m_collisionFlags = r.flags;
    car->UpdateCarSparks(33);
    for (int slot = 8; slot < 12; ++slot)
      EXPECT_NEAR(car->m_particleVolumes[slot], slot == r.slot ? 50.0f : 0.0f, 0.5f) << r.flags << " " << slot;
  }
  car->SetCarSparkParticle(150, 9);
  EXPECT_FLOAT_EQ(car->m_particleVolumes[9], 100);
  car->SetCarSparkParticle(-3, 9);
  EXPECT_FLOAT_EQ(car->m_particleVolumes[9], 0);
}

TEST_F(CarEffectsTest, NitroStageSwitchesFromPurpleToGreen) {
  struct Car : CarEffectsTest {};
  car->m_scene = reinterpret_cast<TrackScene*>(1);  // a race car of a track scene
  for (int i = 0; i < RaceCar::NITRO_NODES; ++i) car->m_nitroEffectNodes[i] = node();
  car->m_inputFlags = PhysicCar::INPUT_ACCELERATE;
  car->SetNitroLevel(NITRO_LEVEL_0);
  car->UpdateNitro(33);
  auto visible = [&](int i) { return car->m_nitroEffectNodes[i]->isVisible(); };
  EXPECT_TRUE(visible(2) && visible(3));
  EXPECT_FALSE(visible(4) || visible(5) || visible(6) || visible(7));
  car->SetNitroLevel(NITRO_LEVEL_1);
  car->UpdateNitro(33);
  EXPECT_FALSE(visible(2) || visible(3));
  EXPECT_TRUE(visible(4) && visible(5));
  EXPECT_GT(car->m_nitroTime, 0);
  car->m_scene = nullptr;
  for (auto& n : car->m_nitroEffectNodes) n = nullptr;
}

TEST_F(CarEffectsTest, NitroTrailRisesTowardItsLevelsColour) {
  car->m_scene = reinterpret_cast<TrackScene*>(1);
  TrailSceneNode* trails[RaceCar::TRAIL_COUNT];
  for (int i = 0; i < RaceCar::TRAIL_COUNT; ++i) car->m_trailNodes[i] = trails[i] = new TrailSceneNode();
  const TrailSceneNode& left = *trails[4];
  car->m_inputFlags = PhysicCar::INPUT_ACCELERATE;
  car->m_speedFactor = 1;
  car->m_speed = 100;
  car->SetNitroLevel(NITRO_LEVEL_0);
  car->UpdateNitroTrails(100, false);
  EXPECT_NEAR(car->m_trailIntensity[4], 0.3f, 1e-5);
  EXPECT_EQ(static_cast<int>(left.m_color.getAlpha()), static_cast<int>(0.3f * 255));
  EXPECT_EQ(left.m_color.getRed(), aNitroTrailColors[0][0]);
  EXPECT_EQ(left.m_color.getGreen(), aNitroTrailColors[0][1]);
  EXPECT_EQ(left.m_color.getBlue(), aNitroTrailColors[0][2]);
  EXPECT_FLOAT_EQ(left.m_uFirstEdge, aNitroBoostOffsets[0]);
  EXPECT_FLOAT_EQ(left.m_uSecondEdge, aNitroBoostOffsets[1]);
  for (int i = 0; i < 5; ++i) car->UpdateNitroTrails(100, false);
  EXPECT_FLOAT_EQ(car->m_trailIntensity[4], 1.0f);
  // Idle: it falls at a third of the rate and is hidden at 0.
  car->SetNitroLevel(NITRO_NONE);
  car->UpdateNitroTrails(100, false);
  EXPECT_NEAR(car->m_trailIntensity[4], 0.9f, 1e-5);
  for (int i = 0; i < 10; ++i) car->UpdateNitroTrails(100, false);
  EXPECT_FLOAT_EQ(car->m_trailIntensity[4], 0);
  EXPECT_FALSE(left.isVisible());
  car->m_scene = nullptr;
  for (auto& t : car->m_trailNodes) t = nullptr;
  for (TrailSceneNode* t : trails) t->drop();
}

}  // namespace

namespace {

// The sample effect scenes built under the wheels: each slot finds its particle system and
// reads its birth rate, and a volume writes the birth rate.
TEST_F(CarEffectsTest, SampleWheelScenesLoadUnderTheWheels) {
  for (const auto& scene : kestrtest::carEffectScenes()) folder.write(scene.first.c_str(), scene.second);
  strova::scene::ISceneNode* root = node();
  const char* wheels[4] = {"ParticleWheelFL", "ParticleWheelFR", "ParticleWheelBL", "ParticleWheelBR"};
  for (const char* name : wheels) {
    strova::scene::ISceneNode* wheel = new strova::scene::CEmptySceneNode(-1);
    wheel->setName(name);
    root->addChild(wheel);
    wheel->drop();
  }
  struct NodeSwap {
    RaceCar* car;
    strova::scene::ISceneNode* saved;
    ~NodeSwap() {
      car->ReleaseEffects();
      car->m_node = saved;
    }
  } swap{car, car->m_node};
  car->m_node = root;
  DeviceConfig::s_usePlayerParticules = true;
  EXPECT_EQ(car->InitParticles(), 1);
  for (int slot = 0; slot < 12; ++slot) {
    ASSERT_NE(car->m_particleSystems[slot], nullptr) << slot;
    EXPECT_GT(car->m_particleBaseRates[slot], 0) << slot;
  }
  // The left wheels' direction is mirrored: x negated (the scene's direction is normalised).
  auto direction = [&](int slot) {
    return static_cast<float*>(car->m_particleSystems[slot]->getParticleSystemParameter("Direction"));
  };
  ASSERT_NE(direction(0), nullptr);
  EXPECT_NE(direction(0)[0], 0);
  EXPECT_NEAR(direction(0)[0], -direction(1)[0] / vector3df(direction(1)[0], direction(1)[1], direction(1)[2]).getLength(),
              1e-4);
  car->SetParticleVolume(0, 50);
  const float rate = *static_cast<float*>(car->m_particleSystems[0]->getParticleSystemParameter("BirthRate"));
  EXPECT_FLOAT_EQ(rate, car->m_particleBaseRates[0] * 50 * DeviceConfig::s_carParticleMultiplier * 0.01f);
  // The birth rate is written into the system the slot holds now, not the one it held.
  auto rateOf = [&](int slot) {
    return *static_cast<float*>(car->m_particleSystems[slot]->getParticleSystemParameter("BirthRate"));
  };
  std::swap(car->m_particleSystems[0], car->m_particleSystems[1]);
  car->SetParticleVolume(0, 20);
  EXPECT_FLOAT_EQ(rateOf(0), car->m_particleBaseRates[0] * 20 * DeviceConfig::s_carParticleMultiplier * 0.01f);
  EXPECT_FLOAT_EQ(rateOf(1), rate);
  std::swap(car->m_particleSystems[0], car->m_particleSystems[1]);
  strova::collada::IParticleSystemSceneNode* kept = car->m_particleSystems[0];
  car->m_particleSystems[0] = nullptr;
  car->SetParticleVolume(0, 70);
  car->m_particleSystems[0] = kept;
  EXPECT_FLOAT_EQ(rateOf(0), rate) << "a slot without a system writes nothing";
}

// The two fire scenes under the right fire node: each keeps its scene's birth rate as its
// base and, from its set-up on, burns at the rate the game gives it, none until a volume
// is set.
TEST_F(CarEffectsTest, TheFireScenesBurnOnlyAtTheGamesRate) {
  for (const auto& scene : kestrtest::carEffectScenes()) folder.write(scene.first.c_str(), scene.second);
  strova::scene::ISceneNode* root = node();
  for (const char* name : {"ParticleFireL", "ParticleFireR", "BrakeL", "BrakeR"}) {
    strova::scene::ISceneNode* holder = new strova::scene::CEmptySceneNode(-1);
    holder->setName(name);
    root->addChild(holder);
    holder->drop();
  }
  struct NodeSwap {
    RaceCar* car;
    strova::scene::ISceneNode* saved;
    TrackScene* scene;
    ~NodeSwap() {
      car->ReleaseEffects();
      car->m_node = saved;
      car->m_scene = scene;
    }
  } swap{car, car->m_node, car->m_scene};
  TrackScene track(0);
  car->m_node = root;
  car->m_scene = &track;
  EXPECT_EQ(car->InitNitroEffects(), 1);
  auto rateOf = [&](int i) {
    return *static_cast<float*>(car->m_fireSystems[i]->getParticleSystemParameter("BirthRate"));
  };
  for (int i = 0; i < 2; ++i) {
    ASSERT_NE(car->m_fireSystems[i], nullptr) << i;
    EXPECT_FLOAT_EQ(car->m_fireBaseRates[i], 60) << "the scene's rate as the base";
    EXPECT_FLOAT_EQ(rateOf(i), 0) << "no flames before the game asks for them";
  }
  car->SetNitroParticleVolume(1, 50);
  EXPECT_FLOAT_EQ(rateOf(1), 60 * 50 * DeviceConfig::s_carParticleMultiplier * 0.01f);
  EXPECT_FLOAT_EQ(rateOf(0), 0);
}

// Off nitro the stage animators play "end" and then "idle" each frame, or "end" alone
// while a stage loop plays and has not ended, each from the clip's start: the car's stage
// animators land where those plays by name leave twins of them, frame after frame, and an
// animator put in a slot later (one without those clips) is played by its own clips.
TEST_F(CarEffectsTest, StageClipsOffNitroLandWhereThePlaysByNameLeaveThem) {
  for (const auto& scene : kestrtest::carEffectScenes()) folder.write(scene.first.c_str(), scene.second);
  folder.write("anim.bdae", kestrtest::animatedAssetBytes());  // clips "Loop" and "all"
  std::vector<CustomAnimator*> made;
  auto animator = [&](const char* file) {
    made.push_back(RaceCarEffectNodes::CreateAnimator(node(), file));
    return made.back();
  };
  const int N = RaceCar::NITRO_NODES;
  CustomAnimator* twins[N] = {};
  for (int i = 2; i < N; ++i) {
    car->m_nitroAnimators[i] = animator("nitrostage1purple.bdae");
    twins[i] = animator("nitrostage1purple.bdae");
    ASSERT_NE(car->m_nitroAnimators[i], nullptr);
    ASSERT_NE(twins[i], nullptr);
  }
  auto timeline = [](CustomAnimator* a) {
    return static_cast<strova::collada::CTimelineController*>(a->get()->getTimelineCtrl());
  };
  auto expectTwins = [&](const char* what) {
    for (int i = 2; i < N; ++i) {
      strova::collada::CTimelineController* c = timeline(car->m_nitroAnimators[i]);
      strova::collada::CTimelineController* t = timeline(twins[i]);
      EXPECT_EQ(c->getCurrentClipIndex(), t->getCurrentClipIndex()) << what << " " << i;
      EXPECT_EQ(c->getTime(), t->getTime()) << what << " " << i;
      EXPECT_EQ(c->getCurrentSeconds(), t->getCurrentSeconds()) << what << " " << i;
      EXPECT_EQ(c->getLoop(), t->getLoop()) << what << " " << i;
      EXPECT_EQ(c->hasEnded(), t->hasEnded()) << what << " " << i;
    }
  };
  int wall = 1000;
  // The scene's animation pass moves every timeline by step, then the car's nitro frame,
  // then the twins' plays by name.
  auto frame = [&](bool animated, bool looping, int step, std::vector<const char*> clips) {
    wall += step;
    for (int i = 2; i < N; ++i) {
      timeline(car->m_nitroAnimators[i])->update(wall);
      timeline(twins[i])->update(wall);
    }
    // A stage whose clips have both ended goes back to "idle".
    if (animated && !looping && RaceCarEffectNodes::ClipEnded(twins[2]) && RaceCarEffectNodes::ClipEnded(twins[3])) clips.push_back("idle");
    car->m_carFeatures = animated ? car->m_carFeatures | 0x04u : car->m_carFeatures & ~0x04u;
    car->m_nitroLooping = looping;
    car->UpdateNitro(step);
    for (const char* clip : clips)
      for (int i = 2; i < N; ++i) RaceCarEffectNodes::PlayClip(twins[i], clip, false);
  };
  auto loopAll = [&]() {
    for (int i = 2; i < N; ++i)
      for (CustomAnimator* a : {car->m_nitroAnimators[i], twins[i]}) {
        RaceCarEffectNodes::PlayClip(a, "anim", true);
        timeline(a)->update(wall);
        timeline(a)->update(wall + 50);
      }
    wall += 50;
  };
  car->m_scene = reinterpret_cast<TrackScene*>(1);  // a race car of a track scene
  car->SetNitroLevel(NITRO_NONE);
  loopAll();
  for (int f = 0; f < 3; ++f) frame(false, false, 33, {"end", "idle"});
  expectTwins("no animated stages");
  loopAll();
  frame(true, true, 33, {"end"});
  expectTwins("the stage loop ending");
  frame(true, false, 33, {});
  expectTwins("the end playing");
  frame(true, false, 5000, {});
  expectTwins("the end reached");
  EXPECT_EQ(timeline(twins[2])->getCurrentClipIndex(), twins[2]->getClipIndex("idle"));

  CustomAnimator* plain = animator("anim.bdae");
  CustomAnimator* plainTwin = animator("anim.bdae");
  ASSERT_NE(plain, nullptr);
  car->m_nitroAnimators[3] = plain;
  twins[3] = plainTwin;
  for (CustomAnimator* a : {plain, plainTwin}) timeline(a)->jumpTo(123);
  frame(false, false, 33, {"end", "idle"});
  expectTwins("an animator put in later");
  EXPECT_NE(timeline(plain)->getTime(), 0);

  for (CustomAnimator*& a : car->m_nitroAnimators) a = nullptr;
  car->m_scene = nullptr;
  for (CustomAnimator* a : made) RaceCarEffectNodes::DropAnimator(a, nullptr);
}

}  // namespace

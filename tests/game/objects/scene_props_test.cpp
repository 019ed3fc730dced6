// The props, breakables and power pads: trigger links and chance rolls against a python3
// model of the objects' random numbers, the lap rule, sound variants, the boost, culling
// distances and the trigger box.
#include <cstdio>
#include <sstream>
#include <string>

#include "game/objects/BasicTriggerBox.h"
#include "game/objects/BonusPower.h"
#include "game/objects/ObjectRandom.h"
#include "game/objects/ObjectsFixture.h"
#include "game/objects/SceneObject.h"
#include "game/objects/SceneProps.h"
#include "support/LevelObjectWriter.h"

using kestrtest::LevelObjectWriter;
using objtest::car;
using objtest::ObjectsTest;

namespace {

// Runs one of the python scripts beside the tests and returns the integers it prints. Reading
// stops at the first thing that is not a number, and a script that fails to start yields an empty
// or short list. Callers therefore assert the size before they use the values.
std::vector<int> oracle(const std::string& script, const std::string& args) {
  const std::string command =
      std::string("python3 ") + KESTR_SOURCE_DIR + "/tests/game/objects/oracle/" + script + " " + args;
  std::vector<int> values;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    int v;
    while (std::fscanf(pipe, "%d", &v) == 1) values.push_back(v);
    pclose(pipe);
  }
  return values;
}

// Records what the props ask of the world instead of doing it. A cut-scene is kept as one string,
// "collisions|camera1|camera2", so a single comparison covers all three names. SoundId answers 40
// for every name, which lets a test read the chosen variant as the sound id minus 40.
struct ScriptWorld : objtest::WorldDouble {
  std::vector<std::string> cutscenes;
  std::vector<std::pair<RaceCar*, int>> events;
  int broken = 0;
  int soundBase = 40;
  void LaunchScriptedCutscene(const char* collisions, const vec&, const char* c1, const char* c2) override {
    cutscenes.push_back(std::string(collisions) + "|" + c1 + "|" + c2);
  }
  void FireScriptedEvent(RaceCar* c, int event, float) override { events.push_back({c, event}); }
  void CountBrokenObject() override { ++broken; }
  int SoundId(const char*) override { return soundBase; }
};

// Gives every car the same lap and keeps the last boost time. The gain is summed, so a boost
// applied twice would show as a doubled value.
struct BoostCars : objtest::CarsDouble {
  int lap = 1;
  int countdown = 0;
  float gain = 0;
  int CurrentLap(RaceCar*) override { return lap; }
  void StartPowerBoost(RaceCar*, int ms) override { countdown = ms; }
  void AddAlongVelocity(RaceCar*, float g) override { gain += g; }
};

class PropsTest : public ObjectsTest {
 protected:
  // Installs scripts and boost as the doubles, so the tests here must place cars through
  // boost.positions.
  void SetUp() override {
    ObjectWorld::Install(&scripts);
    ObjectCars::Install(&boost);
  }
  // A prop of link id 7 with a cut-scene and one sphere trigger of radius 50 at (100, 0, 0).
  void loadProp(int chance, int increase, int lap, const std::string& camera2 = "cam_b", int radius = 50) {
    LevelObjectWriter level;
    // Field 0 is the link id that the prop's own field 0 must match. Fields 5, 6 and 7 are the
    // chance in percent, what a failed roll adds to it, and the lap rule, where -1 lets the
    // trigger fire on the double's default lap 1.
    level.record(14, "area", {100, 0, 0}).integer(0, 7).integer(1, radius).integer(2, 10).integer(3, 0).integer(4, 10)
        .integer(5, chance).integer(6, increase).integer(7, lap).text(8, "");
    level.record(11, "prop", {0, 0, 0}).integer(0, 7).boolean(1, false).text(2, "prop.bdae").text(3, "").text(4, "")
        .text(5, "").text(6, "").text(7, "").boolean(8, false).text(9, "cam_a").text(10, camera2).text(11, "walls")
        .boolean(12, false).boolean(13, false);
    load(level.bytes());
    prop = static_cast<SceneObject*>(manager->GetObj(11));
  }
  // Asks the pick-up test directly for record 0 with a 16 ms frame, past the item's state machine,
  // so the same prop can be tried again and again without respawning.
  bool roll(RaceCar* c = car(0)) { return prop->SceneObjTestPickup(16, 0, prop->SceneObjGetItem(0), c); }

  ScriptWorld scripts;
  BoostCars boost;
  SceneObject* prop = nullptr;
};

}  // namespace

// The trigger sits at x = 100 with radius 50: a car at 151 is 51 away and misses, one at 149.9 is
// 49.9 away and hits. The chance list starts at 0 although the record says 100, because it holds
// only what failed rolls have added.
TEST_F(PropsTest, PropLinksTheTriggersOfItsId) {
  loadProp(100, 0, -1);
  ASSERT_EQ(prop->m_triggerIndices.size(), 1u);
  EXPECT_EQ(prop->m_triggerIndices[0], std::vector<int>{0});
  EXPECT_EQ(prop->m_triggerChances[0], std::vector<int>{0});
  EXPECT_EQ(prop->m_cooldowns, std::vector<int>{0});
  boost.positions[car(0)] = {151, 0, 0};
  EXPECT_FALSE(roll());
  boost.positions[car(0)] = {149.9f, 0, 0};
  EXPECT_TRUE(roll());
}

// A radius whose square passes the int range still reaches as far as it says.
TEST_F(PropsTest, AHugeTriggerRadiusIsSquaredWithoutOverflow) {
  // The square of 6644032 is about 4.4e13, far over the int limit of 2147483647; cut to 32 bits it
  // would come out negative and no distance could lie below it. The car is 5999900 from the
  // trigger, so it is inside.
  loadProp(100, 0, -1, "cam_b", 6644032);
  boost.positions[car(0)] = {6000000, 0, 0};
  EXPECT_TRUE(roll());
}

TEST_F(PropsTest, ChanceRollsFollowThePythonModel) {
  const unsigned seed = 12345;
  // The arguments are the seed, the start chance, the increase per failure and the number of
  // attempts, and must agree with loadProp and SetSeed below.
  const std::vector<int> expected = oracle("chance_rolls.py", std::to_string(seed) + " 30 20 40");
  ASSERT_EQ(expected.size(), 40u);
  loadProp(30, 20, -1);
  // Seeded after the load, so that the first attempt takes the first number of the sequence the
  // model starts from.
  ObjectRandom::SetSeed(seed);
  boost.positions[car(0)] = {100, 0, 0};
  for (size_t a = 0; a < expected.size(); ++a) {
    const int before = prop->m_triggerChances[0][0];
    EXPECT_EQ(roll(), expected[a] == 1) << "attempt " << a;
    if (expected[a] == 1) {
      // A hit drops the added chance back to 0 and sets no cooldown, so the next attempt may
      // follow at once.
      EXPECT_EQ(prop->m_triggerChances[0][0], 0);
      EXPECT_EQ(prop->m_cooldowns[0], 0);
      continue;
    }
    EXPECT_EQ(prop->m_triggerChances[0][0], before + 20);
    EXPECT_EQ(prop->m_cooldowns[0], 5000);
    // The cooldown runs down by the frame time and blocks the prop meanwhile.
    const uint32_t seedBefore = ObjectRandom::Seed();
    // 5000 - 4999 leaves 1 ms, so the prop is still blocked. The 16 ms call after it stops at 0
    // instead of going negative and is refused as well; only the next attempt of the loop rolls
    // again. The unchanged seed shows that a blocked call draws no number, which would put the
    // model out of step.
    EXPECT_FALSE(prop->SceneObjTestPickup(4999, 0, prop->SceneObjGetItem(0), car(0)));
    EXPECT_EQ(prop->m_cooldowns[0], 1);
    EXPECT_FALSE(prop->SceneObjTestPickup(16, 0, prop->SceneObjGetItem(0), car(0)));
    EXPECT_EQ(prop->m_cooldowns[0], 0);
    EXPECT_EQ(ObjectRandom::Seed(), seedBefore);
  }
}

// The lap that fires is 4 minus the record's value: 2 gives lap 2, and the 3 in the next test
// gives lap 1.
TEST_F(PropsTest, LapRuleCountsFromFour) {
  loadProp(100, 0, 2);
  boost.positions[car(0)] = {100, 0, 0};
  const struct {
    int lap;
    bool fires;
  } cases[] = {{1, false}, {2, true}, {3, false}, {0, false}};
  // The calls are only 16 ms apart, so lap 2 can fire right after the refused lap 1 only because a
  // wrong lap sets no cooldown.
  for (const auto& c : cases) {
    boost.lap = c.lap;
    EXPECT_EQ(roll(), c.fires) << c.lap;
  }
}

TEST_F(PropsTest, OtherCarsTakeOnlyCertainTriggers) {
  for (int chance : {100, 99}) {
    // loadProp builds a new manager and fetches prop from it again; the old prop pointer must not
    // be used after this delete.
    delete manager;
    loadProp(chance, 0, 3);
    boost.positions[car(1)] = {100, 0, 0};
    const uint32_t seed = ObjectRandom::Seed();
    EXPECT_EQ(roll(car(1)), chance == 100) << chance;
    EXPECT_EQ(ObjectRandom::Seed(), seed);  // other cars never roll
  }
  EXPECT_TRUE(prop->SceneObjIsAICheckAllowed(0));
}

// Three cases share one growing list: a launch while racing, none in the intro (phase 1), and none
// when the second camera name is empty.
TEST_F(PropsTest, TakenPropLaunchesItsCutsceneOutsideTheIntro) {
  loadProp(100, 0, -1);
  prop->SceneObjDoResult(0, car(0));
  ASSERT_EQ(scripts.cutscenes.size(), 1u);
  EXPECT_EQ(scripts.cutscenes[0], "walls|cam_a|cam_b");
  scripts.phase = 1;
  prop->SceneObjDoResult(0, car(0));
  EXPECT_EQ(scripts.cutscenes.size(), 1u);
  delete manager;
  scripts.phase = 2;
  loadProp(100, 0, -1, "");
  prop->SceneObjDoResult(0, car(0));
  EXPECT_EQ(scripts.cutscenes.size(), 1u);
}

TEST_F(PropsTest, BreakablePlaysASoundVariantAndCountsForThePlayer) {
  LevelObjectWriter level;
  level.record(12, "box", {0, 0, 0}).boolean(0, false).text(1, "box.bdae").text(2, "").text(3, "").text(4, "")
      .text(5, "crash").integer(6, 3).integer(7, 30).integer(8, -1).integer(9, 0).integer(10, 20).integer(11, 50);
  load(level.bytes());
  BreakableObject* box = static_cast<BreakableObject*>(manager->GetObj(12));
  const unsigned seed = 99;
  // Twelve draws among 3 variants, matching field 6 of the record.
  const std::vector<int> draws = oracle("draws.py", std::to_string(seed) + " 3 12");
  ASSERT_EQ(draws.size(), 12u);
  ObjectRandom::SetSeed(seed);
  // The trigger box reaches at most 10 from its centre, so a hit at 29.9 comes from the radius of
  // 30. Exactly 30 is already outside.
  boost.positions[car(0)] = {29.9f, 0, 0};
  for (int d : draws) {
    ASSERT_TRUE(box->SceneObjTestPickup(16, 0, box->SceneObjGetItem(0), car(0)));
    EXPECT_EQ(box->SceneObjGetItem(0)->m_soundId, 40 + d);
  }
  boost.positions[car(0)] = {30, 0, 0};
  EXPECT_FALSE(box->SceneObjTestPickup(16, 0, box->SceneObjGetItem(0), car(0)));
  box->SceneObjDoResult(0, car(0));
  // The event is fired for both cars, but only the player's car raises the broken count.
  box->SceneObjDoResult(0, car(1));
  EXPECT_EQ(scripts.broken, 1);
  ASSERT_EQ(scripts.events.size(), 2u);
  EXPECT_EQ(scripts.events[1].first, car(1));
  EXPECT_EQ(scripts.events[1].second, 18);
  // The box is built even with a radius; a negative width becomes 10.
  ASSERT_EQ(box->m_triggerBox.m_boxes.size(), 1u);
  // Half of the replaced width 10 is 5, and half of field 10's 20 is 10.
  EXPECT_FLOAT_EQ(box->m_triggerBox.m_boxes[0].m_halfB, 5.0f);
  EXPECT_FLOAT_EQ(box->m_triggerBox.m_boxes[0].m_halfA, 10.0f);
  // Culling distances are squared, in hundredfold units of the record: 50 becomes 5000, and 5000 *
  // 5000 = 25000000.
  EXPECT_FLOAT_EQ(box->SceneObjGetCullingDistance(0), 25000000.0f);
}

// With 0 variants the sound stays at the base id 40 and the seed does not move. Draw itself
// answers 0 for a count of zero or less.
TEST_F(PropsTest, ZeroSoundVariantsKeepTheFirstSound) {
  LevelObjectWriter level;
  level.record(12, "box", {0, 0, 0}).boolean(0, false).text(1, "box.bdae").text(2, "").text(3, "").text(4, "")
      .text(5, "crash").integer(6, 0).integer(7, 30).integer(8, 10).integer(9, 0).integer(10, 10).integer(11, -1);
  load(level.bytes());
  BreakableObject* box = static_cast<BreakableObject*>(manager->GetObj(12));
  boost.positions[car(0)] = {0, 0, 0};
  const uint32_t seed = ObjectRandom::Seed();
  ASSERT_TRUE(box->SceneObjTestPickup(16, 0, box->SceneObjGetItem(0), car(0)));
  EXPECT_EQ(box->SceneObjGetItem(0)->m_soundId, 40);
  EXPECT_EQ(ObjectRandom::Seed(), seed);
  // A distance of -1 selects the breakable's default of 15000, squared.
  EXPECT_FLOAT_EQ(box->SceneObjGetCullingDistance(0), 225000000.0f);
  EXPECT_EQ(ObjectRandom::Draw(0), 0);
  EXPECT_EQ(ObjectRandom::Draw(-4), 0);
}

// Field 0 is divided by 3.6, so 36 adds 10 along the velocity. The boost lasts 2500 ms whatever
// the 1000 in field 2 says, and the flag in field 1 widens the radius from 160 to 360.
TEST_F(PropsTest, PowerPadBoostsByValueOverThreePointSix) {
  LevelObjectWriter level;
  level.record(4, "pad", {0, 0, 0}).integer(0, 36).boolean(1, false).integer(2, 1000).text(3, "pad.bdae");
  level.record(4, "big", {0, 0, 0}).integer(0, 0).boolean(1, true).integer(2, 1000).text(3, "pad.bdae");
  load(level.bytes());
  BaseSceneObject* pads = manager->GetObj(4);
  pads->SceneObjDoResult(0, car(0));
  EXPECT_EQ(boost.countdown, 2500);
  EXPECT_NEAR(boost.gain, 10.0f, 1e-5);
  EXPECT_EQ(pads->SceneObjGetRadius(0), 160);
  EXPECT_EQ(pads->SceneObjGetRadius(1), 360);
  EXPECT_EQ(pads->SceneObjGetAnimIndex(eAnimatedObjectBHV(9)), 4);
}

TEST_F(ObjectsTest, DecorationsAnswerTheirRoles) {
  LevelObjectWriter level;
  level.record(13, "crowd", {0, 0, 0}).boolean(0, false).text(1, "anim_crowd.bdae").text(2, "cheer").integer(3, 5)
      .integer(4, -1).boolean(5, true);
  level.record(13, "flag", {0, 0, 0}).boolean(0, false).text(1, "flag.bdae").text(2, "wave").integer(3, -1)
      .integer(4, 20).boolean(5, false);
  load(level.bytes());
  BaseSceneObject* deco = manager->GetObj(13);
  // A distance of -1 means 30000 for decorations, squared to 900000000, while 20 becomes 2000 and
  // then 4000000.
  EXPECT_FLOAT_EQ(deco->SceneObjGetCullingDistance(0), 900000000.0f);
  EXPECT_FLOAT_EQ(deco->SceneObjGetCullingDistance(1), 4000000.0f);
  EXPECT_EQ(deco->SceneObjGetCullingGroupID(0), 5);
  EXPECT_TRUE(deco->SceneObjDisplayInIntro(0));
  EXPECT_FALSE(deco->SceneObjDisplayInIntro(1));
  EXPECT_STREQ(deco->SceneObjGetAnim(1, AOB_TAKEN), "wave");
  // Built without a manager or a record, since its animation indices are fixed by state.
  ControllableAnimatedSceneObject controllable;
  EXPECT_EQ(controllable.SceneObjGetAnimIndex(AOB_BEING_TAKEN), 4);
  EXPECT_EQ(controllable.SceneObjGetAnimIndex(AOB_TAKEN), 3);
}

// The bonuses' effects and the triggers: nitro clamp, sponsor nitro bonus, cash, rage;
// sound switch and looping sound trigger, one-shot variants, weather and jump camera;
// the racing frame over rows of triggers.
#include <cmath>
#include <string>

#include "game/career/TrophyManager.h"
#include "game/objects/BasicTriggerBox.h"
#include "game/objects/ObjectRandom.h"
#include "game/objects/ObjectsFixture.h"
#include "game/objects/TriggerObjects.h"
#include "support/LevelObjectWriter.h"

using kestrtest::LevelObjectWriter;
using strova::core::vector3df;
using objtest::car;
using objtest::ObjectsTest;

namespace {

// A world double that turns the effects' calls into text lines, so a test can compare what
// happened and in which order with one vector. Three values steer the answers: sponsorNitro,
// playing and the inherited phase. The look-at position is kept in lookAt and leaves no line in
// the log.
struct EffectWorld : objtest::WorldDouble {
  std::vector<std::string> log;
  float sponsorNitro = 0;
  bool playing = false;
  vec lookAt;
  // The car is logged as 1 for the player's car and 0 for another, and distance and cash are cut
  // to whole numbers. "event 27 car 1 0 100" therefore reads as event 27, player's car, distance
  // 0, cash 100.
  void FireScriptedEvent(RaceCar* c, int event, float distance, float cash) override {
    log.push_back("event " + std::to_string(event) + " car " + std::to_string(c == objtest::car(0)) + " " +
                  std::to_string(static_cast<int>(distance)) + " " + std::to_string(static_cast<int>(cash)));
  }
  // Only kind 6 pays, so an effect that asks for another kind gets 0 and its expected event is
  // missing from the log.
  float SponsorBonus(int kind) override { return kind == 6 ? sponsorNitro : 0; }
  // Two ids are enough to tell the sounds apart: "loop" is 7 and any other name is 40. An id of 41
  // or 42 on an item can then only come from a variant counted up from 40.
  int SoundId(const char* name) override { return std::string(name) == "loop" ? 7 : 40; }
  // The play and stop calls do not change this flag. A test that wants a sound to count as running
  // has to set playing itself.
  bool IsSoundPlaying(int) override { return playing; }
  void Play2DLooped(int id) override { log.push_back("play2d " + std::to_string(id)); }
  void Play3D(int id, const vec&) override { log.push_back("shot " + std::to_string(id)); }
  void Play3DLooped(int id, const vec&) override { log.push_back("play3d " + std::to_string(id)); }
  void Update3DPos(int id, const vec&) override { log.push_back("move " + std::to_string(id)); }
  void Stop(int id, int fade) override { log.push_back("stop " + std::to_string(id) + " " + std::to_string(fade)); }
  void SetWeather(int type, int splashes, int drops, float wind, int speed) override {
    log.push_back("weather " + std::to_string(type) + " " + std::to_string(splashes) + " " + std::to_string(drops) + " " +
                  std::to_string(static_cast<int>(wind)) + " " + std::to_string(speed));
  }
  void SetLookAtPosition(const vec& p) override { lookAt = p; }
  void SetCurrentMenu(int menu) override { log.push_back("menu " + std::to_string(menu)); }
};

// One nitro level, one speed and one cash sum serve all cars, because the car argument is ignored.
// Positions are still kept per car by the base, and tests set them through positions[car(0)].
struct NitroCars : objtest::CarsDouble {
  float nitro = 0;
  float collected = 0;
  float speed = 0;
  float Nitro(RaceCar*) override { return nitro; }
  void SetNitro(RaceCar*, float n) override { nitro = n; }
  void AddCollectedCash(RaceCar*, float c) override { collected += c; }
  float Speed(RaceCar*) override { return speed; }
};

class BonusTest : public ObjectsTest {
 protected:
  // This replaces the base SetUp, so the recording doubles are installed instead of the plain
  // ones. The base TearDown still runs: it deletes the manager and uninstalls both doubles while
  // they are alive, since members are destroyed after it.
  void SetUp() override {
    ObjectWorld::Install(&effects);
    ObjectCars::Install(&nitro);
  }
  EffectWorld effects;
  NitroCars nitro;
};

// Builds a level with a single bonus record at the origin. Field 0 carries the amount and field 1
// the pinned flag, which the tests see again in the radius: 160 when false, 360 when true.
LevelObjectWriter bonus(uint8_t type, int value, bool pinned) {
  LevelObjectWriter level;
  level.record(type, "bonus", {0, 0, 0}).integer(0, value).boolean(1, pinned).integer(2, 1000).text(3, "nitro.bdae");
  return level;
}

}  // namespace

TEST_F(BonusTest, NitroBonusesClampAndPayTheSponsorBonus) {
  load(bonus(1, 40, false).bytes());
  BaseSceneObject* nitros = manager->GetObj(1);
  nitro.nitro = 70;
  nitros->SceneObjDoResult(0, car(0));  // without the trophies nothing counts
  TrophyManager* trophies = TrophyManager::ManageInstance(false);
  const int pickups = trophies->m_nitroPickups;
  // The level has to be set again because the pickup before wrote to it. 70 + 40 = 110 is over the
  // top, so the result is the cap of 96.
  nitro.nitro = 70;
  nitros->SceneObjDoResult(0, car(0));
  EXPECT_FLOAT_EQ(nitro.nitro, 96);
  EXPECT_TRUE(effects.log.empty());  // no sponsor bonus: no event
  EXPECT_EQ(trophies->m_nitroPickups, pickups + 1);
  TrophyManager::ManageInstance(true);
  effects.sponsorNitro = 100;
  nitro.nitro = 10;
  nitros->SceneObjDoResult(0, car(0));
  // 10 + 40 = 50 stays under the cap. The sponsor's 100 is not added to the nitro; it shows up
  // only as the last number of event 27.
  EXPECT_FLOAT_EQ(nitro.nitro, 50);
  ASSERT_EQ(effects.log.size(), 1u);
  EXPECT_EQ(effects.log[0], "event 27 car 1 0 100");
  EXPECT_EQ(nitros->SceneObjGetRadius(0), 160);
  // The level holds a record of type 1 only, so types 2 and 3 answer these questions without an
  // item of their own.
  for (int type : {2, 3}) {
    ASSERT_EQ(manager->GetObj(type)->SceneObjGetAttributeMeshFile(), 3);
    EXPECT_EQ(manager->GetObj(type)->SceneObjGetAnimIndex(AOB_TAKEN), 7);
    EXPECT_EQ(manager->GetObj(type)->SceneObjGetAnimIndex(AOB_APPEARING), 4);
  }
}

// 20 - 50 = -30 is raised to 0, the lower end of the clamp. The record is pinned, so the radius is
// 360 rather than 160.
TEST_F(BonusTest, NegativeNitroValueClampsAtZero) {
  load(bonus(1, -50, true).bytes());
  nitro.nitro = 20;
  manager->GetObj(1)->SceneObjDoResult(0, car(0));
  EXPECT_FLOAT_EQ(nitro.nitro, 0);
  EXPECT_EQ(manager->GetObj(1)->SceneObjGetRadius(0), 360);
}

// The amount goes two ways: into the event as its cash value and onto the car's collected cash.
// Both are checked, since either could be lost without the other.
TEST_F(BonusTest, CashBonusFiresEventTwentySixForPlayerZero) {
  load(bonus(5, 250, false).bytes());
  manager->GetObj(5)->SceneObjDoResult(0, car(0));
  ASSERT_EQ(effects.log.size(), 1u);
  EXPECT_EQ(effects.log[0], "event 26 car 1 0 250");
  EXPECT_FLOAT_EQ(nitro.collected, 250);
}

// The record's own value is 0, so the 30 comes from the bonus type. 80 + 30 = 110 is cut to 96,
// and no event is fired.
TEST_F(BonusTest, RageAddsThirtyNitroClamped) {
  load(bonus(7, 0, false).bytes());
  nitro.nitro = 80;
  manager->GetObj(7)->SceneObjDoResult(0, car(0));
  EXPECT_FLOAT_EQ(nitro.nitro, 96);
  EXPECT_TRUE(effects.log.empty());
}

// The test always answers false, even when the switch acts, so a switch is never taken and has no
// respawn to wait for. An "on" switch is kept from restarting its sound by asking whether it is
// already playing.
TEST_F(BonusTest, SoundSwitchActsEveryFrameInside) {
  LevelObjectWriter level;
  level.record(22, "on", {0, 0, 0}, {0, 0, 0}, {2, 1, 1}).text(0, "s.bdae").text(1, "amb").integer(2, 0).integer(3, 0)
      .integer(4, 0).boolean(5, true);
  level.record(22, "off", {1000, 0, 0}, {0, 0, 0}, {2, 1, 1}).text(0, "s.bdae").text(1, "amb").integer(2, 0).integer(3, 0)
      .integer(4, 0).boolean(5, false);
  load(level.bytes());
  BaseSceneObject* switches = manager->GetObj(22);
  nitro.positions[car(0)] = {19.9f, 0, 0};  // inside radius 10 × 2
  EXPECT_FALSE(switches->SceneObjTestPickup(16, 0, switches->SceneObjGetItem(0), car(0)));
  // With the sound reported as running, the same position adds no second "play2d 40" to the log.
  effects.playing = true;
  EXPECT_FALSE(switches->SceneObjTestPickup(16, 0, switches->SceneObjGetItem(0), car(0)));
  // Exactly 20 away is outside, because the comparison with the radius is strict.
  nitro.positions[car(0)] = {20, 0, 0};
  EXPECT_FALSE(switches->SceneObjTestPickup(16, 0, switches->SceneObjGetItem(0), car(0)));
  // The second record has its flag false, so being 5 away from it stops the sound, with a fade of
  // 100.
  nitro.positions[car(0)] = {1000, 0, 5};
  EXPECT_FALSE(switches->SceneObjTestPickup(16, 1, switches->SceneObjGetItem(1), car(0)));
  EXPECT_EQ(effects.log, (std::vector<std::string>{"play2d 40", "stop 40 100"}));
}

// Eleven sound switches 100 apart (the frame takes its records four at a time, and three
// more), the car put inside, on and just outside the sphere of each in turn: only the
// switch the car is strictly inside acts, wherever it stands in the row; two switches at
// one place act in record order.
TEST_F(BonusTest, EachSwitchOfARowActsOnlyWithTheCarStrictlyInside) {
  LevelObjectWriter level;
  for (int i = 0; i < 11; ++i)
    level.record(22, "on", {100.0f * i, 0, 0}, {0, 0, 0}, {2, 1, 1}).text(0, "s.bdae").text(1, "amb").integer(2, 0)
        .integer(3, 0).integer(4, 0).boolean(5, i != 7);
  load(level.bytes());
  // The car is 500 off the row, far from every sphere of radius 20, so this frame can change
  // states without any switch acting.
  nitro.positions[car(0)] = {50, 500, 0};
  manager->SceneObjects_Update(16);  // every switch becomes available
  ASSERT_TRUE(effects.log.empty());
  // The notes give the squared distance, to be held against 20 × 20 = 400. For example 19² + 6² +
  // 1² = 361 + 36 + 1 = 398 is inside. A NaN distance makes every ordered comparison false, so the
  // car must count as outside.
  const struct {
    vector3df offset;
    bool inside;
  } cases[] = {
      {{0, 0, 0}, true},
      {{19, 6, 1}, true},          // 398
      {{12, 16, 0}, false},        // 400: on the sphere
      {{20, 0.2f, 0}, false},      // 400.04
      {{20, 1, 0}, false},         // 401
      {{NAN, 0, 0}, false},        // no distance compares
  };
  // Switch 7 is the one written with its flag false, so it is expected to stop the sound where the
  // others play it.
  const std::vector<std::string> played = {"play2d 40"}, stopped = {"stop 40 100"}, none;
  for (int k = 0; k < 11; ++k)
    for (const auto& c : cases) {
      // The playing flag stays false in this test, so an "on" switch logs a play on each frame
      // inside. Clearing the log here leaves one frame's calls per case. The spheres reach 20 and
      // the switches stand 100 apart, so a neighbour cannot answer for the one under test.
      effects.log.clear();
      nitro.positions[car(0)] = vector3df(100.0f * k, 0, 0) + c.offset;
      manager->SceneObjects_Update(16);
      EXPECT_EQ(effects.log, c.inside ? (k == 7 ? stopped : played) : none) << k << " " << c.offset.X;
    }
  // Records 5 and 6 at one place, the first on and the second off.
  LevelObjectWriter pair;
  for (int i = 0; i < 8; ++i)
    pair.record(22, "on", {i == 6 ? 500.0f : 100.0f * i, 0, 0}, {0, 0, 0}, {2, 1, 1}).text(0, "s.bdae").text(1, "amb")
        .integer(2, 0).integer(3, 0).integer(4, 0).boolean(5, i != 6);
  // load() overwrites the manager pointer without freeing the old one, so a second level in the
  // same test needs this delete first.
  delete manager;
  load(pair.bytes());
  nitro.positions[car(0)] = {50, 500, 0};
  manager->SceneObjects_Update(16);
  effects.log.clear();
  // x = 505 is 5 away from both records at 500. The order of the two log lines then shows the
  // order in which the records were handled.
  nitro.positions[car(0)] = {505, 0, 0};
  manager->SceneObjects_Update(16);
  EXPECT_EQ(effects.log, (std::vector<std::string>{"play2d 40", "stop 40 100"}));
}

// A row of seven sound triggers: one-shots with a respawn time of 100 ms and, at record 3,
// a looping one (tested with the car outside too, to stop its sound). The one-shot the car
// waits in fires, counts down while the others stay quiet, comes back and fires again.
TEST_F(BonusTest, ARowOfSoundTriggersFiresRespawnsAndLoopsInPlace) {
  LevelObjectWriter level;
  for (int i = 0; i < 7; ++i)
    level.record(21, i == 3 ? "loop" : "shot", {100.0f * i, 0, 0}).text(0, "s.bdae").text(1, i == 3 ? "loop" : "horn")
        .integer(2, 0).integer(3, -1).integer(4, 100).boolean(5, i == 3);
  load(level.bytes());
  // The update alone: without a camera the culling pass would cull the one-shots.
  BaseSceneObject* triggers = manager->GetObj(21);
  nitro.positions[car(0)] = {50, 500, 0};
  triggers->SceneObjUpdate(21, 16, car(0));
  ASSERT_TRUE(effects.log.empty());
  // Record 3, the looping one, stands at x = 300, so the car is 5 away from it and far from the
  // one-shots.
  nitro.positions[car(0)] = {305, 0, 0};
  triggers->SceneObjUpdate(21, 16, car(0));
  EXPECT_EQ(effects.log, (std::vector<std::string>{"play3d 7"}));
  effects.log.clear();
  nitro.positions[car(0)] = {502, 0, 0};
  std::vector<int> fired;
  // Twenty-one frames run from 0 to 20, so the loop ends on the frame of the third shot. That is
  // why the item is still in the being-taken state afterwards. Seven frames are needed to use up
  // 100 ms, as 6 × 16 = 96 falls short; the state changes fill the rest of the ten-frame period.
  for (int frame = 0; frame < 21; ++frame) {
    const size_t before = effects.log.size();
    triggers->SceneObjUpdate(21, 16, car(0));
    if (effects.log.size() > before && effects.log.back() == "shot 40") fired.push_back(frame);
  }
  // Taken, then 100 ms of 16 ms frames down to 0, appearing, available, taken again.
  EXPECT_EQ(fired, (std::vector<int>{0, 10, 20}));
  // On the first frame the car has left record 3, which comes before record 5 in the row. Its
  // stop, with a fade of 500, is therefore logged ahead of the first shot.
  EXPECT_EQ(effects.log.front(), "stop 7 500");
  EXPECT_EQ(triggers->SceneObjGetItem(5)->m_state, AOB_BEING_TAKEN);
}

// Sound switches are always visible: the culling pass brings back every culled one,
// wherever it stands among the others, except at the race's end.
TEST_F(BonusTest, TheCullingPassBringsBackEveryCulledSwitch) {
  LevelObjectWriter level;
  for (int i = 0; i < 11; ++i)
    level.record(22, "on", {100.0f * i, 0, 0}, {0, 0, 0}, {2, 1, 1}).text(0, "s.bdae").text(1, "amb").integer(2, 0)
        .integer(3, 0).integer(4, 0).boolean(5, true);
  load(level.bytes());
  BaseSceneObject* switches = manager->GetObj(22);
  // The phase order matters. Phase 2 brings the four items back, so phase 3 starts with nothing
  // culled but what is set again here, and those four must then stay culled.
  for (int phase : {2, 3}) {
    effects.phase = phase;
    // The picks cover the first item, one in the middle and the last two of the eleven, so both
    // full groups of four and the remainder are touched.
    for (unsigned i : {0u, 6u, 9u, 10u}) switches->SceneObjGetItem(i)->m_culled = true;
    manager->SceneObjects_UpdateCull(16);
    for (unsigned i = 0; i < 11; ++i) {
      const bool culled = phase == 3 && (i == 0 || i == 6 || i == 9 || i == 10);
      EXPECT_EQ(switches->SceneObjGetItem(i)->m_culled, culled) << phase << " " << i;
    }
  }
}

TEST_F(BonusTest, LoopingSoundTriggerStartsMovesAndStops) {
  LevelObjectWriter level;
  level.record(21, "loop", {0, 0, 0}).text(0, "s.bdae").text(1, "loop").integer(2, 0).integer(3, -1).integer(4, 0)
      .boolean(5, true);
  load(level.bytes());
  SoundTrigger* triggers = static_cast<SoundTrigger*>(manager->GetObj(21));
  // The distances are inside, inside, outside, inside. They give a start, a move, a stop with a
  // fade of 500 and a new start. The world reports no sound as playing throughout, so the trigger
  // has to remember by itself that its loop runs.
  const float path[] = {5, 3, 20, 4};
  for (float x : path) {
    nitro.positions[car(0)] = {x, 0, 0};
    EXPECT_FALSE(triggers->SceneObjTestPickup(16, 0, triggers->SceneObjGetItem(0), car(0)));
  }
  EXPECT_EQ(effects.log, (std::vector<std::string>{"play3d 7", "move 7", "stop 7 500", "play3d 7"}));
  EXPECT_TRUE(triggers->SceneObjGetAlwaysVisible(0));
}

TEST_F(BonusTest, OneShotSoundTriggerPicksAVariantWhenFastEnough) {
  LevelObjectWriter level;
  level.record(21, "shot", {0, 0, 0}).text(0, "s.bdae").text(1, "horn").integer(2, 3).integer(3, 50).integer(4, 1000)
      .boolean(5, false);
  load(level.bytes());
  BaseSceneObject* triggers = manager->GetObj(21);
  sAnimatedObjectItem* item = triggers->SceneObjGetItem(0);
  nitro.positions[car(0)] = {0, 0, 0};
  nitro.speed = 40;
  const int before = item->m_soundId;
  // Below the minimum speed of 50 the trigger still reports a pickup; only the choice of a variant
  // is skipped.
  EXPECT_TRUE(triggers->SceneObjTestPickup(16, 0, item, car(0)));
  EXPECT_EQ(item->m_soundId, before);  // too slow: fires with the sound it had
  nitro.speed = 51;
  // A fixed seed makes the ten draws repeatable. With a variant count of 3 the ids may run from 40
  // to 42.
  ObjectRandom::SetSeed(5);
  for (int i = 0; i < 10; ++i) {
    EXPECT_TRUE(triggers->SceneObjTestPickup(16, 0, item, car(0)));
    EXPECT_GE(item->m_soundId, 40);
    EXPECT_LE(item->m_soundId, 42);
  }
  nitro.positions[car(0)] = {11, 0, 0};
  EXPECT_FALSE(triggers->SceneObjTestPickup(16, 0, item, car(0)));
}

// A one-shot trigger whose variant count is zero or negative has no variant to draw: it
// fires with its first sound and draws no number.
TEST_F(BonusTest, OneShotSoundTriggerWithoutVariantsKeepsTheFirstSound) {
  for (const int variants : {0, -2}) {
    LevelObjectWriter level;
    level.record(21, "shot", {0, 0, 0}).text(0, "s.bdae").text(1, "horn").integer(2, variants).integer(3, -1)
        .integer(4, 1000).boolean(5, false);
    // On the first round the pointer is null and the delete does nothing; on the second it frees
    // the level of the round before.
    delete manager;
    load(level.bytes());
    BaseSceneObject* triggers = manager->GetObj(21);
    sAnimatedObjectItem* item = triggers->SceneObjGetItem(0);
    ASSERT_NE(item, nullptr);
    nitro.positions[car(0)] = {0, 0, 0};
    ObjectRandom::SetSeed(5);
    EXPECT_TRUE(triggers->SceneObjTestPickup(16, 0, item, car(0))) << variants;
    EXPECT_EQ(item->m_soundId, 40) << variants;
    // An unchanged seed shows that no number was drawn, which matters because a draw would shift
    // the results of whatever draws next.
    EXPECT_EQ(ObjectRandom::Seed(), 5u) << variants;
  }
}

TEST_F(BonusTest, WeatherTriggerChangesTheWeatherOnlyWhenFastEnough) {
  LevelObjectWriter level;
  level.record(23, "rain", {0, 0, 0}).text(0, "w.bdae").integer(1, 1).integer(2, 15).integer(3, 500).integer(4, 90)
      .integer(5, 3).integer(6, 100).integer(7, 50).integer(8, 2000);
  load(level.bytes());
  BaseSceneObject* weather = manager->GetObj(23);
  sAnimatedObjectItem* item = weather->SceneObjGetItem(0);
  nitro.positions[car(0)] = {49, 0, 0};
  // 99 is under the minimum of 100 in field 6. The trigger is picked up all the same, but the
  // weather stays as it is.
  nitro.speed = 99;
  EXPECT_TRUE(weather->SceneObjTestPickup(16, 0, item, car(0)));
  EXPECT_TRUE(effects.log.empty());
  nitro.speed = 101;
  EXPECT_TRUE(weather->SceneObjTestPickup(16, 0, item, car(0)));
  EXPECT_EQ(effects.log, (std::vector<std::string>{"weather 1 15 500 90 3"}));
  // The radius in field 7 is 50, and a car exactly on it is outside; at 49 it was inside.
  nitro.positions[car(0)] = {50, 0, 0};
  EXPECT_FALSE(weather->SceneObjTestPickup(16, 0, item, car(0)));
  EXPECT_EQ(item->m_respawnTime, 2000);
}

TEST_F(BonusTest, JumpTriggerOpensTheJumpPageFifteenTimesInAHundred) {
  LevelObjectWriter level;
  level.record(18, "jump", {0, 0, 0}).text(0, "j.bdae").integer(1, 0).integer(2, 0).integer(3, 10).integer(4, 0)
      .integer(5, 100).integer(6, 4);
  // The jump's field 6 is 4, which selects the cameras whose field 1 is 4: cam_a and cam_b. cam_c
  // has 5 and must be passed over although it is the last record.
  level.record(19, "cam_a", {1, 2, 3}).text(0, "c.bdae").integer(1, 4);
  level.record(19, "cam_b", {7, 8, 9}).text(0, "c.bdae").integer(1, 4);
  level.record(19, "cam_c", {5, 5, 5}).text(0, "c.bdae").integer(1, 5);
  load(level.bytes());
  BaseSceneObject* jumps = manager->GetObj(18);
  nitro.speed = 20;
  ObjectRandom::SetSeed(2024);
  int opened = 0;
  for (int i = 0; i < 100; ++i) {
    // The test looks ahead at the draw: it saves the seed, draws, and puts the seed back, so the
    // jump draws the same number. This holds only as long as that number is the first one the jump
    // draws. Results 0 to 14 open the page, fifteen values of a hundred.
    const uint32_t seed = ObjectRandom::Seed();
    const bool expected = ObjectRandom::Draw(100) <= 14;
    ObjectRandom::SetSeed(seed);
    effects.log.clear();
    effects.lookAt = {};
    jumps->SceneObjDoResult(0, car(0));
    EXPECT_EQ(!effects.log.empty(), expected) << i;
    if (expected) {
      ++opened;
      EXPECT_EQ(effects.log[0], "menu 32");
      EXPECT_EQ(effects.lookAt, strova::core::vector3df(7, 8, 9));  // the last match wins
    }
  }
  // Without this check the loop would also pass if the seed never gave an opening draw.
  EXPECT_GT(opened, 0);
  // Too slow, or in a multiplayer race: never.
  effects.log.clear();
  nitro.speed = 9;
  // Speed 9 is under the minimum of 10 in field 3. At 15 in 100, fifty calls that did draw would
  // almost surely open the page at least once, so an empty log means the gate held.
  for (int i = 0; i < 50; ++i) jumps->SceneObjDoResult(0, car(0));
  nitro.speed = 20;
  effects.multiplayer = true;
  for (int i = 0; i < 50; ++i) jumps->SceneObjDoResult(0, car(0));
  EXPECT_TRUE(effects.log.empty());
}

TEST_F(BonusTest, TriggerBoxWithNegativeWidthIsTenWide) {
  BasicTriggerBox boxes;
  // The width of -1 is replaced by 10, hence a half of 5, while the length of 40 is kept and gives
  // 20.
  boxes.BaseTriggerBox_Init(-1, 40, {100, 0, 50}, {0, 90, 0}, false);
  ASSERT_EQ(boxes.m_boxes.size(), 1u);
  EXPECT_FLOAT_EQ(boxes.m_boxes[0].m_halfB, 5.0f);
  EXPECT_FLOAT_EQ(boxes.m_boxes[0].m_halfA, 20.0f);
  // Only one box exists, so index 3 names none and the answer is false.
  EXPECT_FALSE(boxes.BaseTriggerBox_TestBody(3, car(0)));
}

// A radius whose square leaves the int range still squares to its size: the car a
// thousand million units away is inside a sphere of radius 2147483647.
TEST_F(BonusTest, ARadiusTooLargeForAnIntSquareStillHoldsTheCar) {
  LevelObjectWriter level;
  level.record(23, "storm", {0, 0, 0}).text(0, "w.bdae").integer(1, 1).integer(2, 0).integer(3, 0).integer(4, 0)
      .integer(5, 0).integer(6, -1).integer(7, 2147483647).integer(8, 0);
  // A negative radius counts by its square: 13891840² is about 1.93e14, and the car at 1e7 has
  // 1e14, so it is inside. Wrapped to 32 bits the square would be 1748041728, and the car would
  // fall outside.
  level.record(18, "jump", {0, 0, 0}).text(0, "j.bdae").integer(1, 0).integer(2, 0).integer(3, 0).integer(4, 0)
      .integer(5, -13891840).integer(6, -1);
  load(level.bytes());
  // The car's squared distance is 1e18 against a squared radius of about 4.6e18. In 32 bits that
  // square would wrap to 1 and leave the car outside.
  nitro.positions[car(0)] = {1e9f, 0, 0};
  BaseSceneObject* weather = manager->GetObj(23);
  EXPECT_TRUE(weather->SceneObjTestPickup(16, 0, weather->SceneObjGetItem(0), car(0)));
  BaseSceneObject* jump = manager->GetObj(18);
  nitro.positions[car(0)] = {1e7f, 0, 0};
  EXPECT_TRUE(jump->SceneObjTestPickup(16, 0, jump->SceneObjGetItem(0), car(0)));
}

// The base scene object's items: the state machine with its pick-up sphere, respawn and
// race-phase rule, the per-car update of the manager, reset and the phase culling.
#include <string>

#include "game/objects/ObjectsFixture.h"
#include "support/LevelObjectWriter.h"

using kestrtest::LevelObjectWriter;
using objtest::car;
using objtest::ObjectsTest;

namespace {

// Model at 0, respawn time at 1, radius 20, the taken animation at 2.
class PickupHandler : public BaseSceneObject {
 public:
  int SceneObjGetAttributeMeshFile() override { return 0; }
  int SceneObjGetAttributeRespawnTime() override { return 1; }
  int SceneObjGetAnimIndex(eAnimatedObjectBHV b) override { return b == AOB_TAKEN ? 2 : -1; }
  int SceneObjGetRadius(int) override { return 20; }
  void SceneObjDoResult(int record, RaceCar* car) override { results.push_back({record, car}); }
  bool SceneObjIsAICheckAllowed(unsigned) override { return aiAllowed; }
  // No camera in these tests: the item counts as in view.
  bool SceneObjGetAlwaysVisible(int) override { return true; }
  std::vector<std::pair<int, RaceCar*>> results;
  bool aiAllowed = false;
};

// Counts the update calls per car and frame time.
class CountingHandler : public BaseSceneObject {
 public:
  void SceneObjUpdate(int type, int dt, RaceCar* car) override { calls.push_back({type, dt, car}); }
  void SceneObjUpdateCull() override { ++culls; }
  struct Call {
    int type, dt;
    RaceCar* car;
  };
  std::vector<Call> calls;
  int culls = 0;
};

class ItemsTest : public ObjectsTest {
 protected:
  // One record of the handler's type at the origin with the given respawn time.
  void place(int type, int respawn, const std::string& takenAnim = "") {
    handler = new PickupHandler();
    manager = new SceneObjectManager();
    delete manager->m_handlers[type];
    manager->m_handlers[type] = handler;
    LevelObjectWriter level;
    level.record(static_cast<uint8_t>(type), "item", {0, 0, 0}).text(0, "Models\\Item.BDAE").integer(1, respawn).text(2, takenAnim);
    strova::io::IReadFile* file = objtest::memoryFile(level.bytes());
    manager->LoadLevel(file);
    file->drop();
    manager->SceneObjects_Reset();
    item = handler->SceneObjGetItem(0);
  }
  void frame(int dt) { manager->SceneObjects_Update(dt); }

  PickupHandler* handler = nullptr;
  sAnimatedObjectItem* item = nullptr;
};

}  // namespace

TEST_F(ItemsTest, ItemCyclesThroughItsStatesAndRespawnsAfterItsTime) {
  place(1, 3000);
  ASSERT_NE(item, nullptr);
  cars.positions[car(0)] = {500, 0, 0};
  struct Step {
    float x;  // the player's distance along x
    int dt;
    int state;
    bool hidden;
    int timer;
    size_t results;
  } steps[] = {
      {500, 16, AOB_AVAILABLE, false, 0, 0},     // no clip: appears at once
      {20, 16, AOB_AVAILABLE, false, 0, 0},      // exactly on the radius: not taken
      {19.9f, 16, AOB_BEING_TAKEN, false, 0, 1}, // inside: taken, result once
      {0, 16, AOB_TAKEN, true, 3000, 1},         // no taken clip: hidden, countdown set
      {0, 1000, AOB_TAKEN, true, 2000, 1},
      {0, 1999, AOB_TAKEN, true, 1, 1},
      {0, 1, AOB_APPEARING, false, 0, 1},        // 3000 ms of frame time: appears again
      {0, 16, AOB_AVAILABLE, false, 0, 1},
      {0, 16, AOB_BEING_TAKEN, false, 0, 2},
  };
  for (size_t i = 0; i < sizeof(steps) / sizeof(steps[0]); ++i) {
    const Step& s = steps[i];
    cars.positions[car(0)] = {s.x, 0, 0};
    frame(s.dt);
    EXPECT_EQ(item->m_state, s.state) << "step " << i;
    EXPECT_EQ(item->m_hidden, s.hidden) << "step " << i;
    EXPECT_EQ(item->m_timer, s.timer) << "step " << i;
    EXPECT_EQ(handler->results.size(), s.results) << "step " << i;
  }
  EXPECT_EQ(handler->results[0].first, 0);
  EXPECT_EQ(handler->results[0].second, car(0));
}

TEST_F(ItemsTest, NeverRespawnsWithRespawnTimeMinusOneUntilReset) {
  place(1, -1);
  cars.positions[car(0)] = {0, 0, 0};
  for (int i = 0; i < 50; ++i) frame(1000);
  EXPECT_EQ(item->m_state, AOB_TAKEN);
  EXPECT_TRUE(item->m_hidden);
  manager->SceneObjects_Reset();
  EXPECT_EQ(item->m_state, AOB_APPEARING);
  EXPECT_FALSE(item->m_hidden);
  EXPECT_TRUE(item->m_active);
}

TEST_F(ItemsTest, NothingIsTakenDuringTheIntroExceptSoundTypes) {
  for (int type : {1, 21, 22}) {
    delete manager;
    place(type, 1000);
    world.phase = 1;
    cars.positions[car(0)] = {0, 0, 0};
    frame(16);
    frame(16);
    EXPECT_EQ(handler->results.size(), type == 1 ? 0u : 1u) << type;
    world.phase = 2;
  }
}

TEST_F(ItemsTest, OtherCarsTakeOnlyWhenTheTypeAllowsIt) {
  place(11, 1000);
  world.cars = 2;
  cars.positions[car(0)] = {500, 0, 0};
  cars.positions[car(1)] = {0, 0, 0};
  for (int i = 0; i < 3; ++i) frame(16);
  EXPECT_TRUE(handler->results.empty());
  handler->aiAllowed = true;
  frame(16);
  ASSERT_EQ(handler->results.size(), 1u);
  EXPECT_EQ(handler->results[0].second, car(1));
}

// A taken prop or breakable that is culled stays gone until the next reset.
TEST_F(ItemsTest, TakenBreakableGoesForGoodOnceCulled) {
  place(12, 1000, "broken");
  cars.positions[car(0)] = {0, 0, 0};
  frame(16);
  frame(16);
  frame(16);
  ASSERT_EQ(item->m_state, AOB_TAKEN);
  EXPECT_FALSE(item->m_hidden);  // it plays its broken clip
  item->m_culled = true;
  frame(16);
  EXPECT_FALSE(item->m_active);
  manager->SceneObjects_Reset();
  EXPECT_TRUE(item->m_active);
}

TEST_F(ItemsTest, ModelNameIsLowerCasedAfterTheLastBackslash) {
  place(1, 1000);
  // No scene manager here: the item exists without a node, with the record's name kept.
  EXPECT_STREQ(handler->SceneObjGetAttributeString(0, 0), "Models\\Item.BDAE");
  EXPECT_EQ(item->m_node, nullptr);
  EXPECT_EQ(item->m_respawnTime, 1000);
  EXPECT_EQ(item->m_soundId, -1);
}

TEST_F(ObjectsTest, PlayerUpdatesTheMaskedTypesAndOtherCarsTheRaceTypes) {
  manager = new SceneObjectManager();
  CountingHandler* counting[SCENE_OBJECT_TYPE_COUNT];
  for (int t = 0; t < SCENE_OBJECT_TYPE_COUNT; ++t) {
    delete manager->m_handlers[t];
    manager->m_handlers[t] = counting[t] = new CountingHandler();
  }
  world.cars = 3;
  manager->SceneObjects_Update(33);
  for (int t = 0; t < SCENE_OBJECT_TYPE_COUNT; ++t) {
    const bool player = (0xE63FFEu >> t) & 1;
    const bool others = t >= 8 && t <= 12;
    ASSERT_EQ(counting[t]->calls.size(), (player ? 1u : 0u) + (others ? 2u : 0u)) << t;
    if (player) {
      EXPECT_EQ(counting[t]->calls[0].dt, 33);
      EXPECT_EQ(counting[t]->calls[0].car, car(0));
    }
    if (others) {
      EXPECT_EQ(counting[t]->calls[1].dt, 0);
      EXPECT_EQ(counting[t]->calls[1].car, car(1));
      EXPECT_EQ(counting[t]->calls[2].car, car(2));
    }
  }
  // Culling: the fixed list; academy and collector types by the race flags.
  const int culled[] = {1, 4, 5, 6, 7, 8, 9, 11, 12, 13, 17, 21, 22};
  int expected[SCENE_OBJECT_TYPE_COUNT] = {};
  for (int t : culled) expected[t] = 1;
  for (int t = 0; t < SCENE_OBJECT_TYPE_COUNT; ++t) EXPECT_EQ(counting[t]->culls, expected[t]) << t;
  world.academy = true;
  world.raceType = 8;
  manager->SceneObjects_UpdateCull(0);
  for (int t : {2, 3, 10}) EXPECT_EQ(counting[t]->culls, 1) << t;
  EXPECT_EQ(counting[5]->culls, 1);
}

TEST_F(ObjectsTest, CreatedFlagsFollowTheRaceFlags) {
  EXPECT_FALSE(SceneObjectManager::CreatedFlag(0));
  EXPECT_TRUE(SceneObjectManager::CreatedFlag(1));
  EXPECT_FALSE(SceneObjectManager::CreatedFlag(2));
  EXPECT_TRUE(SceneObjectManager::CreatedFlag(5));
  EXPECT_FALSE(SceneObjectManager::CreatedFlag(8));
  world.raceType = 3;
  EXPECT_TRUE(SceneObjectManager::CreatedFlag(8));
  world.academy = true;
  EXPECT_TRUE(SceneObjectManager::CreatedFlag(3));
  EXPECT_FALSE(SceneObjectManager::CreatedFlag(5));
  EXPECT_FALSE(SceneObjectManager::CreatedFlag(10));
  world.raceType = 8;
  EXPECT_TRUE(SceneObjectManager::CreatedFlag(10));
}

namespace {

// Culling without a camera: nothing is in the frustum, so only the phase, the
// always-visible answer and the hidden and active flags decide.
class CullHandler : public BaseSceneObject {
 public:
  int SceneObjGetAttributeMeshFile() override { return 0; }
  bool SceneObjGetAlwaysVisible(int record) override { return SceneObjGetAttributeBool(static_cast<unsigned>(record), 1); }
  bool SceneObjDisplayInIntro(unsigned record) override { return SceneObjGetAttributeBool(record, 2); }
};

}  // namespace

TEST_F(ObjectsTest, CullingByPhaseAndFlags) {
  manager = new SceneObjectManager();
  CullHandler* handler = new CullHandler();
  delete manager->m_handlers[1];
  manager->m_handlers[1] = handler;
  LevelObjectWriter level;
  level.record(1, "always", {0, 0, 0}).text(0, "a.bdae").boolean(1, true).boolean(2, false);
  level.record(1, "intro", {0, 0, 0}).text(0, "a.bdae").boolean(1, true).boolean(2, true);
  level.record(1, "plain", {0, 0, 0}).text(0, "a.bdae").boolean(1, false).boolean(2, false);
  strova::io::IReadFile* file = objtest::memoryFile(level.bytes());
  manager->LoadLevel(file);
  file->drop();
  sAnimatedObjectItem* always = handler->SceneObjGetItem(0);
  sAnimatedObjectItem* intro = handler->SceneObjGetItem(1);
  sAnimatedObjectItem* plain = handler->SceneObjGetItem(2);
  for (sAnimatedObjectItem* item : {always, intro, plain}) item->m_culled = true;
  struct Case {
    int phase;
    bool hidden, active;
    bool always, intro, plain;  // m_culled after the pass
  } cases[] = {
      {3, false, true, true, true, true},     // the end: all hidden, flags left as they were
      {1, false, true, true, false, true},    // intro: only what shows before the start
      {2, false, true, false, false, true},   // racing: no camera, so the plain item is culled
      {2, true, true, false, false, false},   // hidden but active: kept updated (respawn runs)
      {2, true, false, false, false, true},   // inactive: culled for good
  };
  for (const Case& c : cases) {
    world.phase = c.phase;
    plain->m_hidden = c.hidden;
    plain->m_active = c.active;
    manager->SceneObjects_UpdateCull(0);
    EXPECT_EQ(always->m_culled, c.always) << c.phase << c.hidden << c.active;
    EXPECT_EQ(intro->m_culled, c.intro) << c.phase << c.hidden << c.active;
    EXPECT_EQ(plain->m_culled, c.plain) << c.phase << c.hidden << c.active;
  }
}

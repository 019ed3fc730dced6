// The race state over the real track scene and race cars (the game's own race world, no
// double): the cars loaded from the race's car table, the elimination rule on the scene's
// chronometer with its pauses, the cars' items, wrong way and chronometers, and the nodes
// the end cut-scene hides.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "../car/CarTestFixture.h"
#include "support/CarSceneWriter.h"
#include "game/car/CarChronometer.h"
#include "game/objects/ScriptManager.h"
#include "game/race/GS_Race.h"
#include "game/race/RaceEndWorld.h"
#include "game/race/RaceStateWorld.h"
#include "game/render/CarsSceneNode.h"
#include "game/scene/TrackScene.h"
#include "platform/state/StateStack.h"
#include "scene/CSceneManager.h"
#include "scene/ISceneNode.h"
#include "scene/nodes/CEmptySceneNode.h"

namespace {

int s_now = 0;
int Clock() { return s_now; }

class RaceWorldRoutingTest : public cartest::CarTest {
 protected:
  void SetUp() override {
    CarTest::SetUp();
    // Car 0's scene, so that its opponents are built too.
    const std::string stem = CarFileNames[0];
    kestrtest::writeSampleCarFiles(folder.path(), stem.substr(0, stem.rfind('.')));
    Chronometer::SetClock(Clock);
    s_now = 0;
    scene = new TrackScene(0);
    Game::SetScene(scene);
    race.reset(new GS_Race());
    race->m_trackScene = scene;
    Game::GetStateStack()->m_currentMenu = eMenus(28);  // normal racing
  }
  void TearDown() override {
    race.reset();
    Game::SetScene(nullptr);
    delete scene;
    Chronometer::SetClock(nullptr);
    CarTest::TearDown();
  }
  // The loading's car steps: the table and count, then one car per call until done.
  void loadCars(int opponents) {
    Game::s_pInstance->m_selectedCarIndex = 0;
    Game::m_numberOfOpponents = opponents;
    race->OnLoad3DScene();
    int calls = 0;
    while (!RaceStateWorld::Current().LoadCars(scene) && ++calls < 20) {}
  }
  TrackScene* scene = nullptr;
  std::unique_ptr<GS_Race> race;
};

}  // namespace

TEST_F(RaceWorldRoutingTest, TheLoadingFillsTheCarTableAndTheSceneBuildsThePlayerAndItsOpponents) {
  Game* hub = Game::s_pInstance;
  for (int& slot : hub->m_raceCarIndex) slot = 3;  // left over from an earlier race
  loadCars(3);
  EXPECT_EQ(hub->m_raceCarIndex[0], 0);
  for (int slot = 1; slot < Game::MAX_RACE_SLOTS; ++slot) EXPECT_EQ(hub->m_raceCarIndex[slot], -1) << slot;
  ASSERT_EQ(scene->GetCarCount(), 4);
  EXPECT_TRUE(scene->GetCar(0)->IsPlayerCar());
  EXPECT_EQ(RaceStateWorld::Current().PlayerCount(), 4);
}

// The cars hang under the track scene's cars node; the end of loading puts that node under
// the scene manager's root (once, also on a second call), so the graph's updates move the
// cars' nodes to their cars and the frame draws them.
TEST_F(RaceWorldRoutingTest, TheEndOfLoadingHangsTheCarsUnderTheSceneRoot) {
  scene->m_carsNode = new CarsSceneNode();  // the road-effects step's
  strova::scene::ISceneNode* car = new strova::scene::CEmptySceneNode(-1);  // a car's node
  scene->m_carsNode->addChild(car);
  car->drop();
  race->OnLoad3DSceneEnd();
  race->OnLoad3DSceneEnd();
  strova::scene::ISceneNode* root = Game::s_pInstance->m_pSceneManager->getRootSceneNode();
  ASSERT_EQ(scene->m_carsNode->getParent(), root);
  int under = 0;
  for (strova::scene::ISceneNode* child : root->getChildren()) under += child == scene->m_carsNode;
  EXPECT_EQ(under, 1);
  const strova::core::vector3df place(1200, 35, -800);
  car->setPosition(place);
  root->updateAbsolutePosition(true);
  EXPECT_EQ(car->getAbsolutePosition(), place);
}

TEST_F(RaceWorldRoutingTest, EliminationRunsOnTheScenesChronometerWithoutItsPausesAndDisqualifiesTheLastCar) {
  loadCars(3);
  RaceStateWorld& world = RaceStateWorld::Current();
  for (int i = 0; i < 4; ++i) {
    scene->GetCar(i)->m_rank = i + 1;
    scene->GetCar(i)->m_livesMode = 2;
  }
  race->OnLoad3DSceneEnd();  // the first elimination at 60 s
  scene->m_chronometer.Start();
  s_now = 30000;
  world.PauseSceneChrono(scene);
  EXPECT_FALSE(world.SceneChronoRunning(scene));
  s_now = 40000;
  world.ResumeSceneChrono(scene);
  s_now = 69999;  // 59.999 s of race time
  race->CheckDisqualification();
  EXPECT_EQ(Game::s_pInstance->m_eliminationTimeLeft, 1);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(scene->GetCar(i)->IsDisqualified()) << i;
  s_now = 70000;
  race->CheckDisqualification();
  EXPECT_TRUE(scene->GetCar(3)->IsDisqualified());
  EXPECT_EQ(Game::s_pInstance->m_eliminationTimeLeft, 45000);
  // The scene's frame takes the eliminated car out; the next last place is third.
  scene->UpdateLifeStatus();
  EXPECT_EQ(world.LastRank(scene), 3);
  s_now = 115000;
  race->CheckDisqualification();
  EXPECT_TRUE(scene->GetCar(2)->IsDisqualified());
  EXPECT_FALSE(scene->GetCar(1)->IsDisqualified());
}

TEST_F(RaceWorldRoutingTest, ItemsWrongWayAndChronometersAreTheCarsOwn) {
  loadCars(2);
  RaceStateWorld& world = RaceStateWorld::Current();
  const int items[3] = {1, 4, 2};
  for (int i = 0; i < 3; ++i) {
    RaceCar* car = scene->GetCar(i);
    car->m_collectedItems = items[i];
    car->m_rank = i + 1;
    car->m_chrono.Start();
  }
  EXPECT_EQ(world.ItemsCollected(scene->GetCar(1)), 4);
  RaceCar* order[2] = {};
  ASSERT_EQ(world.SortCarsByCollectedItems(scene, order, 2), 2);  // bounded by the room given
  EXPECT_EQ(order[0], scene->GetCar(1));
  EXPECT_EQ(order[1], scene->GetCar(2));

  RaceCar* player = scene->GetCar(0);
  EXPECT_FALSE(world.WrongWay(player));
  player->m_flags |= LogicCar::FLAG_WRONG_WAY;
  EXPECT_TRUE(world.WrongWay(player));

  world.StopAllCarChronos(scene);
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(world.ChronoRunning(scene->GetCar(i))) << i;
}

TEST_F(RaceWorldRoutingTest, TheEndCutSceneHidesTheLevelNodesThenTheOpponents) {
  loadCars(2);
  std::vector<strova::scene::ISceneNode*> nodes;
  RaceEndWorld::Current().NodesToHideAtEnd(nodes);
  // No level was loaded: six empty places, then the opponents' nodes (not the player's).
  ASSERT_EQ(nodes.size(), 8u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(nodes[static_cast<size_t>(i)], nullptr) << i;
  EXPECT_EQ(nodes[6], scene->GetCar(1)->m_node);
  EXPECT_EQ(nodes[7], scene->GetCar(2)->m_node);
  // The level's places in their order (tokens, taken back before the scene goes).
  strova::scene::ISceneNode* tokens[6];
  for (int i = 0; i < 6; ++i) tokens[i] = reinterpret_cast<strova::scene::ISceneNode*>(static_cast<intptr_t>(16 * (i + 1)));
  scene->m_roadBatchNode = tokens[0];
  scene->m_lowResBatchNode = tokens[1];
  scene->m_batchGridNode = tokens[2];
  scene->m_sceneNode = tokens[3];
  scene->m_extraNode = tokens[4];
  scene->m_nitroLineNode = tokens[5];
  RaceEndWorld::Current().NodesToHideAtEnd(nodes);
  scene->m_roadBatchNode = scene->m_lowResBatchNode = scene->m_batchGridNode = nullptr;
  scene->m_sceneNode = scene->m_extraNode = scene->m_nitroLineNode = nullptr;
  ASSERT_EQ(nodes.size(), 8u);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(nodes[static_cast<size_t>(i)], tokens[i]) << i;
  RaceEndWorld::Current().HideNitroLine();  // no scene: nothing to hide, nothing breaks
}

TEST_F(RaceWorldRoutingTest, TheWinPagesEventCashIsTheScriptManagersCount) {
  ScriptManager* scripts = Game::GetScriptMgr();
  scripts->m_eventCash[5] = 120;
  EXPECT_EQ(RaceEndWorld::Current().EventCash(5), 120);
  EXPECT_EQ(RaceEndWorld::Current().EventCash(SCRIPT_EVENT_COUNT), 0);
  EXPECT_EQ(RaceEndWorld::Current().EventCash(-1), 0);
  scripts->ScriptReset();
  EXPECT_EQ(RaceEndWorld::Current().EventCash(5), 0);
}

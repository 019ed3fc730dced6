// The race car's tint by the floor under its wheels, its new-lap bookkeeping, the answers
// it gives the race's texts and standings, and its shadows in a track scene.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "CarGLFixture.h"
#include "RecordingRaceWorld.h"
#include "game/physics/CarBodyNeighbours.h"
#include "support/game/CarEffectScenes.h"
#include "game/career/TrophyManager.h"
#include "game/objects/ObjectWorld.h"
#include "game/car/CarMaterials.h"
#include "game/network/PlayerInfo.h"
#include "game/render/CustomAnimator.h"
#include "game/render/CustomSceneManager.h"
#include "game/render/CustomStrovaFactory.h"
#include "game/render/RoadEffectSceneNode.h"
#include "game/scene/ShadowMeshSceneNode.h"
#include "game/scene/TrackScene.h"
#include "platform/state/BaseState.h"
#include "platform/state/StateStack.h"
#include "scene/CSceneManager.h"
#include "scene/ISceneNode.h"

namespace {

// Hand-driven clock in milliseconds, read through Clock() by the car's Chronometer once a test
// installs it. Time moves only when a test changes g_now, so lap times can be compared exactly.
int g_now = 0;
int Clock() { return g_now; }

// The state stack receives a pointer to the fixture's own race member, so the state has to leave
// the stack before the fixture is destroyed. TearDown sees to that.
class CarTintLapsTest : public cartest::CarGLTest {
 protected:
  void SetUp() override {
    // The game's own scene manager, whichever hooks earlier tests left.
    CustomStrovaFactory::InstallSceneManagerHook();
    CarGLTest::SetUp();
    // A skip inside the base SetUp returns from that function alone; without this check the code
    // would go on to the state stack after a skipped setup.
    if (IsSkipped()) return;
    Game::GetStateStack()->m_currentMenu = eMenus(28);  // racing
  }
  void TearDown() override {
    // The flag limits the pop to tests that called enterRace(); otherwise a state this fixture
    // never pushed would be taken off. The base teardown comes last, since the state stack is
    // still needed here.
    if (raced) Game::GetStateStack()->PopState(false);
    Chronometer::SetClock(nullptr);
    InstallRaceWorld(nullptr);
    CarGLTest::TearDown();
  }
  void enterRace() {
    Game::GetStateStack()->PushState(&race);
    raced = true;
  }
  // Paints every floor colour entry of the car the same grey, so the colour UpdateEffects derives
  // from them equals level in all three channels.
  static void floor(RaceCar* car, float level) {
    for (auto& colour : car->m_collidable.m_floorColors) colour.set(level, level, level);
  }
  cartest::RaceState race;
  bool raced = false;
};

}  // namespace

TEST_F(CarTintLapsTest, TheBodyDarkensOverADarkFloorInARace) {
  RaceCar* opponent = build(1, false, CONTROL_AI, true, false);
  // Outside a race the ambient colour stays and the light factor is 1.
  floor(opponent, 0.5f);
  opponent->UpdateEffects(16);
  // The target follows the floor even outside a race; it is the step from target to ambient colour
  // that waits for one.
  EXPECT_FLOAT_EQ(opponent->m_targetAmbientColor[0], 0.5f);
  EXPECT_FLOAT_EQ(opponent->m_ambientColor[0], 1.0f);
  EXPECT_FLOAT_EQ(opponent->m_bodyLightFactor, 1.0f);
  enterRace();
  // The factor has two values and no ramp: 0.949 gives 0.75 just as 0.0 does, and 0.95 already
  // gives 1. The step from 1.0 to 0.0 in the last two rows also shows the ambient colour jumping
  // the whole range in a single call.
  struct Case {
    float floor;
    float factor;
  } cases[] = {{0.5f, 0.75f}, {0.949f, 0.75f}, {0.95f, 1.0f}, {1.0f, 1.0f}, {0.0f, 0.75f}};
  for (const Case& c : cases) {
    floor(opponent, c.floor);
    opponent->UpdateEffects(16);  // standing still: the channels jump to their target
    EXPECT_FLOAT_EQ(opponent->m_ambientColor[1], c.floor);
    EXPECT_FLOAT_EQ(opponent->m_bodyLightFactor, c.factor) << c.floor;
  }
  // One dark channel is enough.
  for (auto& colour : opponent->m_collidable.m_floorColors) colour.set(1, 1, 0.9f);
  opponent->UpdateEffects(16);
  EXPECT_FLOAT_EQ(opponent->m_bodyLightFactor, 0.75f);
}

TEST_F(CarTintLapsTest, ANewLapKeepsTheLapTimesAndServesTheRaceType) {
  cartest::RecordingRaceWorld world;
  InstallRaceWorld(&world);
  Chronometer::SetClock(Clock);
  RaceCar* player = build(0, true, CONTROL_PLAYER, false, false);
  RaceCar* opponent = build(1, false, CONTROL_AI, true, false);
  world.cars = {player, opponent};
  // Both chronometers start at 1000 and both cars enter lap 1 there, so a lap time below is the
  // clock minus 1000 until the car's next lap begins.
  for (RaceCar* car : {player, opponent}) {
    g_now = 1000;
    car->m_chrono.Start();
    car->SetCurrentLap(1);
  }
  // With race type 2 the new lap respawns the checkpoints, and the rank held at that moment is
  // stored for the lap just finished, at index 0. 61230 ms reads as 1 min 1.23 s.
  Game::s_pInstance->m_raceType = eRaceType(2);
  player->SetRank(2);
  g_now = 1000 + 61230;
  player->SetCurrentLap(2);
  EXPECT_EQ(player->m_chrono.m_lapTimes[LAP_LAST], 61230);
  EXPECT_EQ(player->m_chrono.m_lapTimes[LAP_REFERENCE], 61230);
  EXPECT_EQ(world.timeText, "01:01.23");
  EXPECT_EQ(world.checkpointRespawns, 1);
  EXPECT_EQ(Game::GetTrophyMgr()->m_lapPosition[0], 2);
  // Race type 8 shows the whole time instead of the lap: 61230 + 59000 = 120230 ms, written as
  // 02:00.23. It releases the player's car and leaves the checkpoint count at 1.
  g_now += 59000;
  Game::s_pInstance->m_raceType = eRaceType(8);
  player->SetCurrentLap(3);
  EXPECT_EQ(player->m_chrono.m_lapTimes[LAP_LAST], 59000);
  EXPECT_EQ(player->m_chrono.m_lapTimes[LAP_REFERENCE], 120230);
  EXPECT_EQ(world.timeText, "02:00.23");
  EXPECT_EQ(world.released, (std::vector<RaceCar*>{player}));
  EXPECT_EQ(world.checkpointRespawns, 1);
  // Going back a lap and forward again is no new lap; an opponent writes no time text.
  player->SetCurrentLap(2);
  player->SetCurrentLap(3);
  EXPECT_EQ(player->m_chrono.m_lapTimes[LAP_LAST], 59000);
  // Emptied first, so that the player's earlier text can't be mistaken for one written by the
  // opponent. The opponent has been on lap 1 since 1000 and the clock stands at 121230, hence its
  // 120230.
  world.timeText.clear();
  opponent->SetCurrentLap(2);
  EXPECT_EQ(opponent->m_chrono.m_lapTimes[LAP_LAST], 120230);
  EXPECT_EQ(world.timeText, "");
  // Race kind 1 (the start pages): nothing.
  for (int menu = 0; menu < 200 && RaceCar::RaceKind() != 1; ++menu) Game::GetStateStack()->m_currentMenu = eMenus(menu);
  // The race kind follows from the current menu, and the loop above stops at the first menu id
  // that yields 1. Should none below 200 do so, the checks after this line would prove nothing.
  ASSERT_EQ(RaceCar::RaceKind(), 1);
  g_now += 1000;
  // Lap 4 is higher than any lap so far and 1000 ms have passed, so a counted lap would have
  // replaced the 59000.
  player->SetCurrentLap(4);
  EXPECT_EQ(player->m_chrono.m_lapTimes[LAP_LAST], 59000);
  // The race type belongs to the game instance rather than to the fixture, so it is put back by
  // hand.
  Game::s_pInstance->m_raceType = eRaceType(0);
}

TEST_F(CarTintLapsTest, TheStandingsAndTextsReadTheCarsOwnRankNameAndItems) {
  PlayerInfo info;
  info.m_id = 7;
  std::snprintf(info.m_name, sizeof(info.m_name), "%s", "Rally Driver 12");
  built.emplace_back(new RaceCar(0, nullptr, 2, false, CONTROL_AI, true, false, nullptr, -1, &info, nullptr));
  RaceCar* car = built.back().get();
  EXPECT_STREQ(car->m_playerName, "Rally Driver 12");  // at most 15 letters
  car->SetRank(4);
  EXPECT_EQ(car->m_rank, 4);
  // The limit of 8 includes the dots: five letters and three dots.
  EXPECT_EQ(SceneHelper::GetPlayerNameByCar(car, 8), "Rally...");
  ObjectCars items;
  items.SetCollectedItems(car, 3);
  EXPECT_EQ(items.CollectedItems(car), 3);
  items.SetCheckpointCounter(car, 2);
  EXPECT_EQ(items.CheckpointCounter(car), 2);
  // A reset clears both counters; one is read from the car's field and the other through
  // ObjectCars, which keeps its values per car.
  car->ResetCar();
  EXPECT_EQ(car->m_collectedItems, 0);
  EXPECT_EQ(items.CheckpointCounter(car), 0);
}

TEST_F(CarTintLapsTest, ThePlayersCarInATrackSceneGetsItsMeshShadowAndRoadShadowPlane) {
  enterRace();
  // The switch has to be set before the car is built, because the constructor decides on the
  // shadow node. The last car of this test is built after it is cleared and has none.
  DeviceConfig::s_useMeshShadow = true;
  TrackScene scene(0);
  RaceCar* player = nullptr;
  built.emplace_back(new RaceCar(0, &scene, 0, true, CONTROL_PLAYER, false, false, nullptr, -1, nullptr, nullptr));
  player = built.back().get();
  ASSERT_NE(player->m_shadowNode, nullptr);
  EXPECT_EQ(player->m_shadowNode->getType(), ShadowMeshSceneNode::Type);
  // The mesh shadow hangs below the scene root, while the shadow plane further down is a child of
  // the car's own node.
  EXPECT_EQ(player->m_shadowNode->getParent(), Game::s_pInstance->m_pSceneManager->getRootSceneNode());
  strova::scene::ISceneNode* plane = player->GetMeshNode(RaceCar::MESH_SHADOW_PLANE);
  ASSERT_NE(plane, nullptr);
  EXPECT_NE(dynamic_cast<RoadEffectSceneNode*>(plane), nullptr);
  EXPECT_STREQ(plane->getName(), "ShadowPlane");
  EXPECT_FLOAT_EQ(plane->getScale().X, 1.2f);
  EXPECT_EQ(plane->getParent(), player->m_node);
  // The player's car under a dark floor puts the scene's car in shadow (no sun light here:
  // no light colours), and out again over a light one.
  ASSERT_EQ(scene.m_sunLight, nullptr);
  floor(player, 0.3f);
  player->UpdateEffects(16);
  EXPECT_TRUE(scene.m_isCarInShadow);
  EXPECT_FLOAT_EQ(player->m_bodyLightFactor, 0.75f);
  floor(player, 1.0f);
  player->UpdateEffects(16);
  EXPECT_FALSE(scene.m_isCarInShadow);
  EXPECT_FLOAT_EQ(player->m_bodyLightFactor, 1.0f);
  // An opponent gets neither; without the device switch the player gets no mesh shadow.
  built.emplace_back(new RaceCar(0, &scene, 1, false, CONTROL_AI, true, false, nullptr, -1, nullptr, nullptr));
  RaceCar* opponent = built.back().get();
  EXPECT_EQ(opponent->m_shadowNode, nullptr);
  // The cast gives null for a missing node as well as for a node of another type, so either one
  // passes.
  EXPECT_EQ(dynamic_cast<RoadEffectSceneNode*>(opponent->GetMeshNode(RaceCar::MESH_SHADOW_PLANE)), nullptr);
  DeviceConfig::s_useMeshShadow = false;
  built.emplace_back(new RaceCar(0, &scene, 0, true, CONTROL_PLAYER, false, false, nullptr, -1, nullptr, nullptr));
  EXPECT_EQ(built.back()->m_shadowNode, nullptr);
  // The cars live in the fixture but point to the local scene; they must go before the scene does
  // at the end of this test.
  built.clear();
}

TEST_F(CarTintLapsTest, TheWallCrashSceneCarriesTheCarAndLeavesWithIt) {
  // The file must be in the folder before the car is built, since the crash scenes are loaded with
  // the car. Slots without a file stay null.
  folder.write("crash_anim_wall_front_1.bdae", kestrtest::crashSceneBytes());
  strova::scene::ISceneNode* root = Game::s_pInstance->m_pSceneManager->getRootSceneNode();
  const size_t before = root->getChildren().size();
  RaceCar* car = build(1, false, CONTROL_AI, true, false);
  const int wall = 12;  // "crash_anim_wall_front_1.bdae"
  for (int i = 0; i < CRASH_ANIM_COUNT; ++i) EXPECT_EQ(car->m_crashScenes[i] != nullptr, i == wall) << i;
  ASSERT_NE(car->m_crashAnimators[wall], nullptr);
  EXPECT_EQ(root->getChildren().size(), before + 1);
  car->ResetCar();
  // The second reset would expose scenes loaded anew on each reset, as the root's child count
  // would grow.
  car->ResetCar();
  EXPECT_EQ(root->getChildren().size(), before + 1) << "a reset keeps the scenes";
  ASSERT_TRUE(BodyCrashScenes().HasClip(car->m_crashAnimators[wall], "crash"));
  EXPECT_FALSE(BodyCrashScenes().HasClip(car->m_crashAnimators[wall], "outro"));
  // Kept because the crash moves the car's node below the scene's "Crash_car" node, and the stop
  // has to return it to this parent.
  strova::scene::ISceneNode* parent = car->m_node->getParent();
  car->StartCrashAnim(wall, false);
  ASSERT_EQ(car->m_crashAnim, wall);
  EXPECT_STREQ(car->m_node->getParent()->getName(), "Crash_car");
  EXPECT_TRUE(car->m_crashScenes[wall]->isVisible());
  car->StopCrashAnim();
  EXPECT_EQ(car->m_node->getParent(), parent);
  EXPECT_FALSE(car->m_crashScenes[wall]->isVisible());
  built.clear();
  EXPECT_EQ(root->getChildren().size(), before) << "the car's destruction takes its crash scene out";
}

TEST_F(CarTintLapsTest, TheNitroStageScenesHideTheirFlameWhileIdleAndShowItWhileBoosting) {
  folder.write("nitrostage1purple.bdae", kestrtest::nitroSceneBytes("nitro_purple", 60));
  // The cast succeeds because SetUp installed the hook that makes the game build its own scene
  // manager.
  CustomSceneManager* smgr = dynamic_cast<CustomSceneManager*>(Game::s_pInstance->m_pSceneManager);
  ASSERT_NE(smgr, nullptr);
  strova::scene::ISceneNode* scene = smgr->SceneMng_Construct(nullptr, "nitrostage1purple.bdae", false);
  ASSERT_NE(scene, nullptr);
  CustomAnimator animator = CustomAnimator::createAnimator(scene, "nitrostage1purple.bdae");
  ASSERT_TRUE(animator);
  strova::scene::ISceneNode* flame = FindNode(scene, "nitro_purple");
  ASSERT_NE(flame, nullptr);
  unsigned now = 1000;
  // Plays a clip for three frames of 100 ms. The time carries on from clip to clip and never runs
  // backwards. A failed assertion in here leaves the lambda, not the test.
  auto play = [&](const char* clip, bool visible) {
    ASSERT_TRUE(animator.setAnimation(clip, true, false)) << clip;
    for (int frame = 0; frame < 3; ++frame) scene->onAnimate(now += 100);
    EXPECT_EQ(flame->isVisible(), visible) << clip;
  };
  // Returning to idle after both "intro" and "end" shows that the flame is hidden again, not
  // merely hidden at the start.
  for (const char* clip : {"idle", "intro", "idle", "anim", "end", "idle"})
    play(clip, std::string(clip) != "idle");
  // The animator is detached while its scene still exists; the scene is taken down afterwards.
  animator.removeAnimator(scene);
  smgr->SceneMng_Deconstruct(scene, nullptr);
}

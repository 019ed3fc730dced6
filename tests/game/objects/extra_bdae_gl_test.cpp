// The race's cut-scene extra models on Mesa: the six models the data tool ships, loaded by
// the scene object manager through the game's scene manager on the OpenGL ES 2 driver. The
// race type picks the outro row; the win outro's car follows the car node of the animated
// model frame by frame, turned up its up node (glm's shortest arc) composed with the car
// node's own turn and the page's extra turn (glm's quaternion products).
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include <algorithm>
#include <memory>
#include <set>
#include <string>

#include "engine/collada/AssetGLFixture.h"
#include "game/camera/Camera.h"
#include "game/camera/CameraFixture.h"
#include "game/objects/ObjectsFixture.h"
#include "game/objects/ScriptManager.h"
#include "game/render/CustomAnimator.h"
#include "game/render/CustomSceneManager.h"
#include "scene/nodes/CEmptySceneNode.h"
#include "support/AnimatedAssetWriter.h"
#include "support/GameEffectsWriter.h"

namespace strova {
namespace video {
namespace test {
namespace {

using core::quaternion;
using core::vector3df;

struct ExtraWorld : objtest::WorldDouble {
  CustomSceneManager* smgr = nullptr;
  Camera* camera = nullptr;
  Camera* GetCamera() override { return camera; }
  CustomSceneManager* SceneManager() override { return smgr; }
};

struct NodeCars : objtest::CarsDouble {
  scene::ISceneNode* node = nullptr;
  scene::ISceneNode* SceneNode(LogicCar*) override { return node; }
};

glm::vec3 g(const vector3df& v) { return glm::vec3(v.X, v.Y, v.Z); }
glm::quat g(const quaternion& q) { return glm::quat(q.W, q.X, q.Y, q.Z); }

class ExtraBdaeGLTest : public AssetGLFixture {
 protected:
  void writeData() override {
    for (kestrtest::SExtraModel model : kestrtest::extraModels()) {
      // The outros' up node leans over the car, toward z at the middle key and toward -x at
      // the end, so that the car's placement turns it up that node.
      for (kestrtest::SExtraNode& n : model.Nodes)
        if (n.Name == "UpNode") {
          const float lean[9] = {0, 100, 0, 500, 100, 180, 900, 100, 0};
          std::copy(lean, lean + 9, n.Positions);
        }
      m_data.write(model.File, kestrtest::extraModelBytes(model));
    }
    ASSERT_TRUE(kestrtest::writeGameEffects(m_data.path()));
  }
  void SetUp() override {
    AssetGLFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    CustomSceneManager::RegisterFrame = 0;
    smgr->drop();
    game = new CustomSceneManager(driver(), nullptr, nullptr, nullptr, nullptr);
    smgr = game;
    world.smgr = game;
    carNode = new scene::CEmptySceneNode(-1);
    game->getRootSceneNode()->addChild(carNode);
    cars.node = carNode;
    ObjectWorld::Install(&world);
    ObjectCars::Install(&cars);
  }
  void TearDown() override {
    objects.reset();
    if (carNode) carNode->drop();
    ObjectWorld::Install(nullptr);
    ObjectCars::Install(nullptr);
    CustomSceneManager::RegisterFrame = 0;
    AssetGLFixture::TearDown();
  }
  void load(int raceType) {
    world.raceType = raceType;
    objects.reset(new SceneObjectManager());
    objects->LoadLevel(nullptr);
  }
  void animate(unsigned dt) {
    m_time += dt;
    game->getRootSceneNode()->onAnimate(m_time);
    game->getRootSceneNode()->updateAbsolutePosition(true);
  }

  CustomSceneManager* game = nullptr;
  scene::ISceneNode* carNode = nullptr;
  ExtraWorld world;
  NodeCars cars;
  std::unique_ptr<SceneObjectManager> objects;
  unsigned m_time = 0;
};

TEST_F(ExtraBdaeGLTest, TheRaceTypeChoosesTheOutroAndUnloadingEmptiesEveryRow) {
  const struct {
    int raceType;
    int missing;
  } cases[] = {{0, EXTRA_BDAE_OUTRO_NO_WIN}, {3, EXTRA_BDAE_OUTRO_NO_WIN}, {2, EXTRA_BDAE_OUTRO}, {8, EXTRA_BDAE_OUTRO}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.raceType);
    load(c.raceType);
    for (int e = 0; e < SCENE_OBJECT_EXTRA_COUNT; ++e) {
      scene::ISceneNode* node = objects->ExtraBDAEGetNode(e);
      EXPECT_EQ(node == nullptr, e == c.missing) << "row " << e;
      EXPECT_EQ(objects->ExtraBDAEGetAnimator(e) == nullptr, e == c.missing) << "row " << e;
      if (node) {
        EXPECT_FALSE(node->isVisible());
      }
    }
    objects->SceneObjects_Release();
    for (int e = 0; e < SCENE_OBJECT_EXTRA_COUNT; ++e) {
      EXPECT_EQ(objects->ExtraBDAEGetNode(e), nullptr);
      EXPECT_EQ(objects->ExtraBDAEGetAnimator(e), nullptr);
    }
  }
  EXPECT_EQ(logs.count("cannot"), 0) << logs.all();
}

TEST_F(ExtraBdaeGLTest, ActivationPlacesTheModelAndTheStartModelHandsItsCameraToTheScript) {
  load(0);
  const quaternion turn(0, 0.6f, 0, 0.8f);
  objects->ExtraBDAEActivate(EXTRA_BDAE_CAR_START, vector3df(10, 20, 30), turn);
  scene::ISceneNode* node = objects->ExtraBDAEGetNode(EXTRA_BDAE_CAR_START);
  EXPECT_TRUE(node->isVisible());
  EXPECT_EQ(node->getPosition(), vector3df(10, 20, 30));
  EXPECT_EQ(node->getRotation().Y, 0.6f);
  objects->ExtraBDAEDeactivate(EXTRA_BDAE_CAR_START);
  EXPECT_FALSE(node->isVisible());
  // The hub's script manager takes the start model's camera for its cut-scene.
  ScriptManager* scripts = ScriptManager::ManageInstance(false);
  scripts->m_cutsceneCamNames[2] = "stale";
  objects->ExtraBDAELaunchCutSceneCam(EXTRA_BDAE_CAR_START);
  EXPECT_STREQ(scripts->m_cutsceneCamNames[0].c_str(), "racestart_cam");
  EXPECT_STREQ(scripts->m_cutsceneCamNames[1].c_str(), "racestart_anim");
  EXPECT_STREQ(scripts->m_cutsceneCamNames[2].c_str(), "");
  EXPECT_EQ(scripts->m_cutsceneAnimator, objects->ExtraBDAEGetAnimator(EXTRA_BDAE_CAR_START));
  ScriptManager::ManageInstance(true);
  EXPECT_TRUE(objects->ExtraBDAEGetAnimator(EXTRA_BDAE_OUTRO)->hasAnimation("outrocar_anim"));
}

TEST_F(ExtraBdaeGLTest, TheGameCameraFollowsAModelsCameraNodeOnItsClip) {
  load(0);
  cameratest::RecordingWorld cameraWorld;
  cameraWorld.smgr = game;
  CameraWorld::Install(&cameraWorld);
  std::unique_ptr<Camera> camera(new Camera(nullptr));
  world.camera = camera.get();
  objects->ExtraBDAEActivate(EXTRA_BDAE_OUTRO, vector3df(0, 0, 0), quaternion());
  objects->ExtraBDAEChangeCam(EXTRA_BDAE_OUTRO, "outro_anim", false, false);
  EXPECT_EQ(camera->m_type, 1) << "the type is stored unless kept";
  scene::ICameraSceneNode* node = camera->GetCameraNode();
  ASSERT_NE(node, nullptr);
  EXPECT_FALSE(camera->m_ownsNode) << "the model's own camera, not a made one";
  EXPECT_EQ(node->getType(), scene::makeSceneNodeType('d', 'a', 'e', 'c'));
  // Halfway through the clip the camera stands at its middle key.
  animate(0);
  animate(1000);
  const int t = kestrtest::extra::ClipEnd - objects->ExtraBDAEGetAnimator(EXTRA_BDAE_OUTRO)->getTimeLeft();
  EXPECT_EQ(t, 1000);
  EXPECT_LT(node->getAbsolutePosition().getDistanceFrom(vector3df(0, 250, -700)), 0.05f);
  camera.reset();
  CameraWorld::Install(nullptr);
  CameraCars::Install(nullptr);
}

TEST_F(ExtraBdaeGLTest, TheOutroCarFollowsTheAnimatedCarNodeTurnedUpItsUpNode) {
  load(0);
  scene::ISceneNode* model = objects->ExtraBDAEGetNode(EXTRA_BDAE_OUTRO);
  ASSERT_NE(model, nullptr);
  objects->ExtraBDAEActivate(EXTRA_BDAE_OUTRO, vector3df(0, 0, 0), quaternion());
  objects->ExtraBDAELaunchCarAnim(EXTRA_BDAE_OUTRO);
  CustomAnimator* animator = objects->ExtraBDAEGetAnimator(EXTRA_BDAE_OUTRO);
  scene::ISceneNode* car = model->getSceneNodeFromName("outro_car");
  scene::ISceneNode* up = model->getSceneNodeFromName("UpNode");
  ASSERT_NE(car, nullptr);
  ASSERT_NE(up, nullptr);
  // The page's own turn: a sixth of a turn about x.
  const glm::quat extraTurn = glm::angleAxis(glm::radians(60.0f), glm::vec3(1, 0, 0));
  const quaternion r(extraTurn.x, extraTurn.y, extraTurn.z, extraTurn.w);
  const kestrtest::SExtraNode carKeys = kestrtest::extraModels()[EXTRA_BDAE_OUTRO].Nodes[1];
  animate(0);
  std::set<int> keysSeen;
  for (int frame = 0; frame < 30; ++frame) {
    SCOPED_TRACE(frame);
    animate(frame == 0 ? 0 : 100);
    objects->ExtraBDAEUpdateCar(EXTRA_BDAE_OUTRO, nullptr, r);
    const int t = kestrtest::extra::ClipEnd - animator->getTimeLeft();
    // The car node's place on its keyed path: linear between the keys.
    const int k = t >= 1000 ? 1 : 0;
    const float f = static_cast<float>(t - 1000 * k) / 1000.0f;
    const float* keys = carKeys.Positions;
    const glm::vec3 path = glm::mix(glm::vec3(keys[3 * k], keys[3 * k + 1], keys[3 * k + 2]),
                                    glm::vec3(keys[3 * k + 3], keys[3 * k + 4], keys[3 * k + 5]), f);
    EXPECT_LT(glm::distance(g(car->getAbsolutePosition()), path), 0.05f) << "t " << t;
    EXPECT_EQ(carNode->getPosition(), car->getAbsolutePosition());
    const glm::vec3 d = glm::normalize(g(up->getAbsolutePosition()) - g(car->getAbsolutePosition()));
    const glm::quat expected = glm::rotation(glm::vec3(0, 1, 0), d) * g(car->getRotation()) * extraTurn;
    const glm::quat placed = g(carNode->getRotation());
    EXPECT_GT(std::abs(glm::dot(expected, placed)), 1.0f - 1e-5f) << "t " << t;
    if (t == 1000 || t == 2000) {
      keysSeen.insert(t);
      // At the keys the car node holds its keyed turn exactly.
      const float* turns = carKeys.Rotations;
      const glm::quat key(turns[4 * (t / 1000) + 3], turns[4 * (t / 1000)], turns[4 * (t / 1000) + 1],
                          turns[4 * (t / 1000) + 2]);
      EXPECT_GT(std::abs(glm::dot(key, g(car->getRotation()))), 1.0f - 1e-5f);
    }
  }
  EXPECT_EQ(keysSeen, (std::set<int>{1000, 2000})) << "the clip reaches both keys and stops at its end";
}

// The win page activates the outro where the race ended and puts the car on its car node
// in the same frame, before the scene's next update: the car stands at the model's new
// place at once, not where the model stood before.
TEST_F(ExtraBdaeGLTest, ACarPlacedRightAfterActivationStandsOnTheModelsNewPlace) {
  load(0);
  scene::ISceneNode* model = objects->ExtraBDAEGetNode(EXTRA_BDAE_OUTRO);
  ASSERT_NE(model, nullptr);
  animate(0);
  const vector3df at(30000, 20, -400);
  objects->ExtraBDAEActivate(EXTRA_BDAE_OUTRO, at, quaternion(0, 0.70710678f, 0, 0.70710678f));
  objects->ExtraBDAEUpdateCar(EXTRA_BDAE_OUTRO, nullptr, quaternion());
  EXPECT_LT(carNode->getPosition().getDistanceFrom(at), 0.05f) << "the first key of the car node is the model's origin";
}

TEST_F(ExtraBdaeGLTest, ACarNodeRightBelowItsUpNodeKeepsItsOwnTurnComposedWithTheExtraTurn) {
  load(0);
  scene::ISceneNode* model = objects->ExtraBDAEGetNode(EXTRA_BDAE_OUTRO);
  ASSERT_NE(model, nullptr);
  animate(0);  // at the first key the up node stands straight above the car node
  const quaternion r(0, 0, 0.6f, 0.8f);
  objects->ExtraBDAEUpdateCar(EXTRA_BDAE_OUTRO, nullptr, r);
  const glm::quat expected = g(model->getSceneNodeFromName("outro_car")->getRotation()) * g(r);
  EXPECT_GT(std::abs(glm::dot(expected, g(carNode->getRotation()))), 1.0f - 1e-6f);
}

}  // namespace
}  // namespace test
}  // namespace video
}  // namespace strova

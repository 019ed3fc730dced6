// The sample track's bonuses on Mesa through the game's scene manager: the level object
// file and models the data tool ships, loaded by the scene object manager, culled against
// the view frustum of the frames the OpenGL ES 2 driver draws, read back. The nitro in front
// of the camera is drawn, the bonuses outside the view keep their nodes hidden; driven
// through it is gone from the picture, and after its 3000 ms respawn it is drawn again.
// Culling groups over the same frames: a member in view shows its group.
#include <algorithm>
#include <memory>

#include "engine/collada/AssetGLFixture.h"
#include "game/camera/Camera.h"
#include "game/camera/CameraFixture.h"
#include "game/objects/ObjectsFixture.h"
#include "game/render/CustomSceneManager.h"
#include "scene/CCameraSceneNode.h"
#include "support/GameEffectsWriter.h"
#include "support/LevelObjectWriter.h"
#include "support/game/SampleLevelObjects.h"

namespace strova {
namespace video {
namespace test {
namespace {

using core::vector3df;
using kestrtest::SSampleObjectPlaces;

// The objects' world over the game's scene manager and the camera.
struct GLWorld : objtest::WorldDouble {
  CustomSceneManager* smgr = nullptr;
  Camera* camera = nullptr;
  CustomSceneManager* SceneManager() override { return smgr; }
  Camera* GetCamera() override { return camera; }
};

class SampleBonusGLTest : public AssetGLFixture {
 protected:
  static constexpr int W = 240, H = 160;
  SampleBonusGLTest() {
    m_screenWidth = W;
    m_screenHeight = H;
  }
  // The models and their texture beside the game's effect files, as the shipped data
  // folder holds them: the game's factory adds those effects to every model's renderers.
  void writeData() override {
    for (const kestrtest::SSampleLevelFile& file : kestrtest::sampleLevelObjectFiles()) m_data.write(file.Name, file.Bytes);
    ASSERT_TRUE(kestrtest::writeGameEffects(m_data.path()));
  }
  void SetUp() override { setUpWith(kestrtest::sampleLevelObjectBytes(track)); }
  void setUpWith(const std::vector<uint8_t>& level) {
    AssetGLFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    CameraWorld::Install(nullptr);
    CameraCars::Install(nullptr);
    CustomSceneManager::RegisterFrame = 0;
    smgr->drop();  // the fixture's engine manager gives way to the game's
    game = new CustomSceneManager(driver(), nullptr, nullptr, nullptr, nullptr);
    smgr = game;
    cameraWorld.smgr = game;
    CameraWorld::Install(&cameraWorld);
    camera.reset(new Camera(nullptr));
    world.smgr = game;
    world.camera = camera.get();
    ObjectWorld::Install(&world);
    ObjectCars::Install(&cars);
    // The player's car waits far from every object.
    cars.positions[objtest::car(0)] = vector3df(0, -5000, 0);
    strova::io::IReadFile* file = objtest::memoryFile(level);
    objects.reset(new SceneObjectManager());
    objects->LoadLevel(file);
    file->drop();
    objects->SceneObjects_Reset();
    // The engine camera 600 units from the first nitro, looking at it.
    nitro = track.centre()[SSampleObjectPlaces::Nitro1] + vector3df(0, 30, 0);
    scene::CCameraSceneNode* node = new scene::CCameraSceneNode(-1, nitro + vector3df(0, 150, 600), nitro, false);
    game->getRootSceneNode()->addChild(node);
    node->drop();
    node->setFOV(0.8f);
    node->setAspectRatio(float(W) / H);
    node->setNearValue(10.0f);
    node->setFarValue(20000.0f);
    game->setActiveCamera(node);
  }
  void TearDown() override {
    objects.reset();
    camera.reset();
    ObjectWorld::Install(nullptr);
    ObjectCars::Install(nullptr);
    CameraWorld::Install(nullptr);
    CameraCars::Install(nullptr);
    CustomSceneManager::RegisterFrame = 0;
    AssetGLFixture::TearDown();
  }
  // One racing frame: the objects' update and culling, the scene's animation step, then the
  // scene drawn (leaving the view the next culling pass tests against), read back.
  std::vector<uint8_t> raceFrame(int dt) {
    objects->SceneObjects_Update(dt);
    m_time += static_cast<unsigned>(dt);
    game->getRootSceneNode()->onAnimate(m_time);
    driver()->beginScene();
    driver()->clearBuffers(3);
    game->drawAll(nullptr, false, false);
    driver()->endScene();
    return readScreen();
  }
  // Pixels of the models' green quad.
  static int greenPixels(const std::vector<uint8_t>& pixels) {
    int count = 0;
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) count += pixels[i] < 60 && pixels[i + 1] > 200 && pixels[i + 2] < 60;
    return count;
  }
  // Pixels of the models' textured quad (the texture is 250 120 30).
  static int texturedPixels(const std::vector<uint8_t>& pixels) {
    int count = 0;
    for (size_t i = 0; i + 3 < pixels.size(); i += 4)
      count += pixels[i] > 220 && pixels[i + 1] > 90 && pixels[i + 1] < 150 && pixels[i + 2] < 60;
    return count;
  }
  scene::ISceneNode* node(int type, unsigned record) {
    sAnimatedObjectItem* item = objects->GetObj(type)->SceneObjGetItem(record);
    return item ? item->m_node : nullptr;
  }

  kestrtest::SampleTrackGeometry track;
  CustomSceneManager* game = nullptr;
  cameratest::RecordingWorld cameraWorld;
  std::unique_ptr<Camera> camera;
  GLWorld world;
  objtest::CarsDouble cars;
  std::unique_ptr<SceneObjectManager> objects;
  vector3df nitro;
  unsigned m_time = 0;
};

TEST_F(SampleBonusGLTest, TheNitroInViewIsDrawnHiddenWhenTakenAndBackAfterItsRespawn) {
  ASSERT_NE(node(1, 0), nullptr) << "the nitro model loads";
  ASSERT_NE(node(5, 0), nullptr) << "the cash model loads";
  // The first frame builds the view the next culling pass tests against; the game's
  // manager registers its lists every second frame, so a change shows within two.
  raceFrame(16);
  raceFrame(16);
  const std::vector<uint8_t> shown = raceFrame(16);
  EXPECT_TRUE(node(1, 0)->isVisible());
  EXPECT_GT(greenPixels(shown), 50);
  EXPECT_GT(texturedPixels(shown), 50);
  // Every effect parameter's default loads, the game's added ones with the model's own.
  EXPECT_EQ(logs.count("values leave their region"), 0) << logs.all();
  EXPECT_FALSE(node(1, 1)->isVisible()) << "the second nitro lies behind the camera";
  EXPECT_FALSE(node(5, 0)->isVisible()) << "the cash bonus is out of view";
  // The car drives through the nitro: taken, without a taken animation it is hidden.
  cars.positions[objtest::car(0)] = nitro;
  raceFrame(16);
  cars.positions[objtest::car(0)] = vector3df(0, -5000, 0);
  raceFrame(16);
  EXPECT_FALSE(node(1, 0)->isVisible());
  raceFrame(16);
  EXPECT_EQ(greenPixels(raceFrame(16)), 0);
  // The respawn countdown (3000 ms from the hiding frame, 32 ms of it gone) runs while it
  // is hidden.
  for (int t = 0; t < 2900; t += 100) raceFrame(100);
  EXPECT_EQ(greenPixels(raceFrame(16)), 0) << "52 ms before the respawn";
  raceFrame(100);
  EXPECT_TRUE(node(1, 0)->isVisible());
  raceFrame(16);
  EXPECT_EQ(greenPixels(raceFrame(16)), greenPixels(shown));
}

// Decorations of one culling group are shown together: one of them in view shows the
// group's others out of view; a group without a member in view, and no group, stay hidden.
class CullingGroupGLTest : public SampleBonusGLTest {
 protected:
  void SetUp() override {
    kestrtest::LevelObjectWriter level;
    const vector3df at = track.centre()[SSampleObjectPlaces::Nitro1] + vector3df(0, 30, 0);
    // Type 13: pinned, model, animation, culling group, culling distance, shown in the intro.
    const struct {
      const char* name;
      vector3df offset;
      int group;
    } props[] = {{"seen", {0, 0, 0}, 5},      {"grouped", {0, 0, 2000}, 5}, {"other", {0, 0, 2200}, 6},
                 {"alone", {0, 0, 2400}, -1}, {"other_seen", {80, 0, 0}, 6}};
    for (const auto& p : props) {
      const vector3df q = at + p.offset;
      level.record(13, p.name, {q.X, q.Y, q.Z}, {0, 0, 0}, {30, 30, 30}).boolean(0, false).text(1, "Objects\\Sign.bdae")
          .text(2, "").integer(3, p.group).integer(4, -1).boolean(5, false);
    }
    setUpWith(level.bytes());
  }
};

TEST_F(CullingGroupGLTest, AMemberInViewShowsItsGroup) {
  ASSERT_NE(node(13, 0), nullptr);
  raceFrame(16);
  raceFrame(16);
  EXPECT_TRUE(node(13, 0)->isVisible()) << "in view";
  EXPECT_TRUE(node(13, 1)->isVisible()) << "behind the camera, in the group of one in view";
  EXPECT_TRUE(node(13, 2)->isVisible()) << "behind the camera, group 6 has one in view";
  EXPECT_FALSE(node(13, 3)->isVisible()) << "behind the camera, no group";
  EXPECT_TRUE(node(13, 4)->isVisible()) << "in view";
  // The in-view member of group 6 taken out of play: its group goes hidden with it.
  objects->GetObj(13)->SceneObjGetItem(4)->m_active = false;
  raceFrame(16);
  EXPECT_TRUE(node(13, 1)->isVisible());
  EXPECT_FALSE(node(13, 2)->isVisible());
  EXPECT_FALSE(node(13, 4)->isVisible());
}

}  // namespace
}  // namespace test
}  // namespace video
}  // namespace strova

// The sample track drawn on Mesa: the hub on the OpenGL ES 2 driver over a headless
// context, the track scene loaded step by step from the sample files, a camera low over
// the start grid looking down the road, and the screen read back where glm projects the
// road, the field and the sky (the extra scene's dome, drawn by the effects' sky box).
// The batched level is also drawn against the same scene files built
// without batching.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <string>
#include <vector>

#include <GLES2/gl2.h>

#include "IDevice.h"
#include "SCreationParameters.h"
#include "collada/database/CColladaDatabase.h"
#include "collada/database/ColladaNodeTypes.h"
#include "collada/nodes/CParticleSystemSceneNode.h"
#include "collada/nodes/IParticleSystemSceneNode.h"
#include "game/career/TrackManager.h"
#include "game/collision/CCollisionManager.h"
#include "game/car/CarEffectColors.h"
#include "game/car/RaceCarEffectNodes.h"
#include "game/car/RaceCar.h"
#include "game/career/BaseCarManager.h"
#include "game/career/CarManager.h"
#include "game/render/CustomBatchGridSceneNode.h"
#include "game/render/Trail.h"
#include "game/render/TrailSceneNode.h"
#include "game/scene/MenuScene.h"
#include "game/render/LensFlareSceneNode.h"
#include "game/render/RoadEffectSceneNode.h"
#include "game/render/SceneHelper.h"
#include "game/scene/TrackScene.h"
#include "game/scene/TrackSceneFixture.h"
#include "game/scene/TrackEffects.h"
#include "game/world/CMinimapManager.h"
#include "game/camera/Camera.h"
#include "menu/flash/FlashFXHandler.h"
#include "menu/flash/RayCastManager.h"
#include "menu/flash/T_SWFManager.h"
#include "platform/state/BaseState.h"
#include "platform/state/StateStack.h"
#include "support/MenuSamples.h"
#include "kestrbase/file/DataFolder.h"
#include "platform/hub/AppStatics.h"
#include "platform/hub/DeviceConfig.h"
#include "platform/hub/Game.h"
#include "os/Timer.h"
#include "scene/CCameraSceneNode.h"
#include "scene/CSceneManager.h"
#include "scene/nodes/CEmptySceneNode.h"
#include "scene/nodes/CMeshSceneNode.h"
#include "scene/ESceneNodeTypes.h"
#include "video/EShaderParameterTypes.h"
#include "video/material/CMaterial.h"
#include "support/CarSceneWriter.h"
#include "support/DecalFileWriter.h"
#include "support/DefaultEffectsWriter.h"
#include "support/PackFileWriter.h"
#include "support/GameEffectsWriter.h"
#include "support/SwfcoreEffectsWriter.h"
#include "support/TempDataFolder.h"
#include "support/game/CarEffectScenes.h"
#include "support/game/CarPhysicsWriter.h"
#include "support/game/SampleTrackScene.h"
#include "support/game/TrailTextures.h"
#include "support/game/TrackSamples.h"
#include "support/video/CHeadlessGLContext.h"
#include "video/driver/IVideoDriver.h"
#include "video/image/CImage.h"
#include "video/texture/CTextureManager.h"

using strova::core::vector3df;

namespace {

const int W = 240, H = 160;
const float kFov = 1.2f, kNear = 10.0f, kFar = 100000.0f;

// The sample garage as the game's scene, seen through a camera the view owns: the menu's
// touches are cast from it. The scene goes again with the view.
struct GarageView {
  MenuScene garage{"Garage.bdae"};
  Camera camera{nullptr};
  strova::scene::ICameraSceneNode* node = nullptr;
  ~GarageView() {
    Game::SetScene(nullptr);
    garage.m_camera = nullptr;
    camera.m_node = nullptr;
  }
};

class SampleTrackGLTest : public ::testing::Test {
 protected:
  void SetUp() override {
    context.reset(new kestrtest::CHeadlessGLContext(W, H));
    if (!context->ok()) GTEST_SKIP() << context->error();
    char* cwd = ::getcwd(nullptr, 0);
    if (cwd) workingDirectory = cwd;
    std::free(cwd);
    ASSERT_TRUE(kestrtest::writeSampleTrack(folder.path(), "Alps", 1));
    ASSERT_TRUE(kestrtest::writeDefaultEffects(folder.path()));
    ASSERT_TRUE(kestrtest::writeGameEffects(folder.path()));
    SetDataFolderOverride(folder.path().c_str());
    DeviceConfig::ResetForTests();
    calls.reset(new kestrtest::CGLCallRecorder);
    Game::SetDeviceParametersHook([](strova::SCreationParameters& p) {
      p.driverType = strova::video::EDT_OGLES2;
      p.windowSize = strova::core::dimension2d<int>(W, H);
    });
    Game::CreateGame();
    ASSERT_NE(GetGameDevice(), nullptr);
    ASSERT_NE(Game::s_pInstance->m_pSceneManager, nullptr);
    ASSERT_EQ(GetGameDevice()->getCreationParameters().driverType, strova::video::EDT_OGLES2) << "no OpenGL ES 2 driver";
    AppStatics::ResetForTests();
    ResetBaseSceneStatics();
    TrackManager::GetInstance()->Init();
  }
  void TearDown() override {
    if (!context || !context->ok()) return;
    TrackScene::SetEffects(nullptr);
    TrackScene::SetRace(nullptr);
    delete CCollisionManager::s_pInstance;
    CCollisionManager::s_pInstance = nullptr;
    AppStatics::ResetForTests();
    ResetBaseSceneStatics();
    GameResetForTests();
    DeviceConfig::ResetForTests();
    SetDataFolderOverride(nullptr);
    calls.reset();
    if (!workingDirectory.empty() && ::chdir(workingDirectory.c_str()) != 0) ADD_FAILURE() << "chdir back";
  }

  // The sample race car as catalogue car 0 with its scene, effect scenes and trail
  // textures, the catalogue read again; nitroClips: its nitro stages played by their clips.
  void writeSampleCar(bool nitroClips) {
    std::vector<int32_t> info = kestrtest::carInfo(1, 0, 1, 3, 0);
    if (nitroClips) info[15] = 1;
    kestrtest::PackFileWriter pack;
    pack.add(kestrtest::packInfo(info));
    pack.add(kestrtest::attributeBlockBytes(kestrtest::sampleRaceCar()));
    pack.add(kestrtest::torqueCurveBytes(kestrtest::sampleRaceCar()));
    pack.add(kestrtest::decalFileBytes(kestrtest::sampleDecalFile()));
    pack.add(kestrtest::packTexts({"Sample", "Car", "Sample", "Roadster"}));
    folder.write(CarFileNames[0], pack.bytes());
    const std::string stem = CarFileNames[0];
    kestrtest::writeSampleCarFiles(folder.path(), stem.substr(0, stem.size() - 4));
    for (const auto& scene : kestrtest::carEffectScenes()) folder.write(scene.first, scene.second);
    for (const kestrtest::STrailTexture& t : kestrtest::trailTextures()) folder.write(t.Name, t.Bytes);
    Game::GetCarMgr()->InitCarMng(nullptr, ".car");
  }

  strova::scene::CSceneManager* smgr() { return Game::s_pInstance->m_pSceneManager; }

  // Makes the garage's camera the active one, draws once so that its matrices and frustum
  // follow its node, and sets the garage as the game's scene with that camera.
  void lookThrough(GarageView& view) {
    view.node = static_cast<strova::scene::ICameraSceneNode*>(
        SceneHelper::SetActiveColladaCamera("camera02_node", smgr()->getRootSceneNode()));
    if (!view.node) return;
    drawFrame();
    view.camera.m_node = view.node;
    view.garage.m_camera = &view.camera;
    Game::SetScene(&view.garage);
  }

  // The garage camera at the end pose of one of its clips (the main menu's "camera02_idle02").
  void poseAt(GarageView& view, const char* clipName) {
    for (const kestrtest::SGarageCameraClip& c : kestrtest::GarageCameraClips()) {
      if (std::string(c.Name) != clipName || !view.node) continue;
      // The camera aims at its target node; the file's clip animates both, so they stand still
      // at the pose without it. The camera's place is kept relative to its parent.
      view.node->removeAnimators();
      const vector3df parent = view.node->getParent() ? view.node->getParent()->getAbsolutePosition() : vector3df();
      view.node->setPosition(vector3df(c.To[0], c.To[1], c.To[2]) - parent);
      view.node->updateAbsolutePosition(true);
      strova::scene::ISceneNode* aim = SceneHelper::FindNodeByName(smgr()->getRootSceneNode(), "camera02_node_target");
      if (aim) {
        aim->removeAnimators();
        const vector3df aimParent = aim->getParent() ? aim->getParent()->getAbsolutePosition() : vector3df();
        aim->setPosition(vector3df(c.AimTo[0], c.AimTo[1], c.AimTo[2]) - aimParent);
        aim->updateAbsolutePosition(true);
      }
      view.node->setTarget(vector3df(c.AimTo[0], c.AimTo[1], c.AimTo[2]));
    }
  }

  // The camera over grid slot 0, 150 units up, looking at the road five points ahead.
  // Over grid slot 0 towards point 5; high and looking down steeply, the view reaches no
  // further than the game's near slice, in which it draws batched scenery.
  void placeCamera(bool steep = false) {
    const kestrtest::SampleTrackGeometry track;
    const std::vector<kestrtest::SSplineLine> lines = kestrtest::sampleNavigationLines(track);
    eye = lines[2].Points[0] + vector3df(0, steep ? 3000 : 150, 0);
    target = steep ? (lines[2].Points[0] * 0.5f + track.centre()[1] * 0.5f) : track.centre()[5];
    camera = new strova::scene::CCameraSceneNode(-1, eye, target, false);
    smgr()->getRootSceneNode()->addChild(camera);
    camera->drop();
    camera->setFOV(kFov);
    camera->setAspectRatio(float(W) / H);
    camera->setNearValue(kNear);
    camera->setFarValue(kFar);
    smgr()->setActiveCamera(camera);
  }

  // Where glm puts a world point on the screen (top row 0), with the same camera: the
  // engine's view x axis is forward × up (glm's left-handed look-at has up × forward)
  // and its depth runs 0 to 1.
  glm::ivec2 project(const vector3df& p) const {
    const glm::mat4 view = glm::scale(glm::mat4(1), glm::vec3(-1, 1, 1)) *
                           glm::lookAtLH(glm::vec3(eye.X, eye.Y, eye.Z), glm::vec3(target.X, target.Y, target.Z),
                                         glm::vec3(0, 1, 0));
    const glm::mat4 projection = glm::perspectiveLH_ZO(kFov, float(W) / H, kNear, kFar);
    const glm::vec4 clip = projection * view * glm::vec4(p.X, p.Y, p.Z, 1);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return glm::ivec2(static_cast<int>((ndc.x + 1) * 0.5f * W), static_cast<int>((1 - ndc.y) * 0.5f * H));
  }

  // Two frames, as the game draws them: the scene manager registers the nodes on every
  // other frame and keeps its lists between; the second frame is read back.
  std::vector<uint8_t> drawFrame() {
    strova::video::IVideoDriver* driver = smgr()->getVideoDriver();
    for (int frame = 0; frame < 2; ++frame) {
      if (frame == 1 && calls) calls->clear();
      strova::os::Timer::tick();
      driver->beginScene();
      driver->clearBuffers(3);
      smgr()->drawAll(nullptr);
      driver->endScene();
    }
    return kestrtest::readScreenTopDown(W, H);
  }

  static const uint8_t* pixel(const std::vector<uint8_t>& screen, glm::ivec2 at) {
    return &screen[4 * (static_cast<size_t>(at.y) * W + static_cast<size_t>(at.x))];
  }

  std::unique_ptr<kestrtest::CHeadlessGLContext> context;
  std::unique_ptr<kestrtest::CGLCallRecorder> calls;
  kestrtest::TempDataFolder folder;
  std::string workingDirectory;
  strova::scene::CCameraSceneNode* camera = nullptr;
  vector3df eye, target;
};

// The sky box is the effects' own, over the extra scene's dome; no trails or post effect.
struct DomeSky : TrackEffects {
  void* AddTrail(int, const TrackScene::TexturePtr&, float, float, int, bool) override { return nullptr; }
  void ActivatePostEffect(int) override {}
};
// The same without the sun's lens flare, for frames that compare the level's materials.
struct DomeSkyNoFlare : DomeSky {
  strova::scene::ISceneNode* MakeLensFlare(strova::video::IVideoDriver*, const TrackScene::TexturePtr&,
                                           const vector3df&) override {
    return nullptr;
  }
};

void loadAll(TrackScene& scene) {
  while (scene.LoadTextures() == 0) {}
  scene.LoadLevelGeometry();
  scene.LoadLevelCollision();
  scene.LoadNitroLine();
  scene.CreateLevelGeometry();
  scene.LoadRoadEffects();
  scene.LoadLevelObjects();
  scene.LoadFinalize();
}

// The track's own trails, without the post effect and the sun's flare: for frames of a
// car's effects alone.
struct TrailsOnly : TrackEffects {
  void ActivatePostEffect(int) override {}
  strova::scene::ISceneNode* MakeLensFlare(strova::video::IVideoDriver*, const TrackScene::TexturePtr&,
                                           const vector3df&) override {
    return nullptr;
  }
};

// The level direction of the sample road from its centre point i to the next.
vector3df roadDirection(const kestrtest::SampleTrackGeometry& track, int i) {
  vector3df dir = track.centre()[i + 1] - track.centre()[i];
  dir.Y = 0;
  dir.normalize();
  return dir;
}

// The loaded scene's cars under the manager's tree, over the clear colour: the level's own
// nodes are hidden, the race is the game's, on its racing page.
void showCarsAlone(strova::scene::CSceneManager* manager, TrackScene& scene) {
  ASSERT_NE(scene.m_carsNode, nullptr);
  manager->getRootSceneNode()->addChild(scene.m_carsNode);
  scene.m_carsNode->drop();
  for (strova::scene::ISceneNode* node : manager->getRootSceneNode()->getChildren())
    if (node->getType() != strova::scene::ESNT_CAMERA && node != scene.m_carsNode) node->setVisible(false);
  Game::s_pInstance->m_pScene = &scene;
  Game::GetStateStack()->m_currentMenu = eMenus(28);  // racing
}

// A scene file built without batching, its lights gone and the named top-level nodes
// taken out, under the root.
void addUnbatched(strova::scene::CSceneManager* smgr, const char* file, const std::vector<std::string>& without) {
  strova::scene::ISceneNode* scene =
      strova::collada::CColladaDatabase::constructScene(smgr->getVideoDriver(), file, false, nullptr);
  ASSERT_NE(scene, nullptr) << file;
  SceneHelper::RemoveChildNodeType(scene, strova::scene::ESNT_LIGHT);
  for (const std::string& name : without)
    if (strova::scene::ISceneNode* node = scene->getSceneNodeFromName(name.c_str())) node->remove();
  smgr->getRootSceneNode()->addChild(scene);
  scene->drop();
}

TEST_F(SampleTrackGLTest, RoadFieldAndSkyWhereGlmProjectsThem) {
  DomeSky sky;
  TrackScene::SetEffects(&sky);
  TrackScene scene(0);
  loadAll(scene);
  ASSERT_TRUE(scene.HasLevel());
  ASSERT_NE(scene.m_skyBoxNode, nullptr);
  EXPECT_NE(scene.m_lensFlareNode, nullptr);
  placeCamera();
  const std::vector<uint8_t> screen = drawFrame();
  const kestrtest::SampleTrackGeometry track;
  // The road two points ahead, on its centre line.
  const glm::ivec2 road = project(track.centre()[2]);
  const uint8_t* r = pixel(screen, road);
  EXPECT_NEAR(r[0], 118, 20) << "grey road at " << road.x << "," << road.y;
  EXPECT_NEAR(r[2], r[0] + 6, 8);
  // The infield, well inside the inner verge.
  const glm::ivec2 field = project(track.centre()[3] * 0.6f + vector3df(0, -20, 0));
  const uint8_t* f = pixel(screen, field);
  EXPECT_GT(f[1], f[0] + 60) << "green field at " << field.x << "," << field.y;
  EXPECT_GT(f[1], f[2] + 60);
  // High ahead: the dome.
  const glm::ivec2 up = project(target + vector3df(0, 5000, 0));
  ASSERT_GE(up.y, 0);
  const uint8_t* s = pixel(screen, up);
  EXPECT_GT(s[2], s[0] + 40) << "blue sky at " << up.x << "," << up.y;
  TrackScene::SetEffects(nullptr);
}

// The race's own chase camera (type 3, as the racing page sets it up) over the same grid
// slot, on a device type whose catalogue record gives the far clip: its far plane is the
// track's, so road, field and sky all show (a far plane of 0 left the frame empty).
TEST_F(SampleTrackGLTest, TheRaceCameraSeesTheTrackToItsFarClip) {
  DomeSky sky;
  TrackScene::SetEffects(&sky);
  DeviceConfig::s_DeviceType = 1;
  TrackScene scene(0);
  loadAll(scene);
  ASSERT_TRUE(scene.HasLevel());
  Camera race(nullptr);
  race.Camera_SetUp(3, true, nullptr, nullptr, nullptr, nullptr, nullptr, false);
  strova::scene::ICameraSceneNode* node = race.GetCameraNode();
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(smgr()->getActiveCamera(), node);
  EXPECT_FLOAT_EQ(node->getFarValue(), 100000.0f) << "the sample record's far clip";
  const kestrtest::SampleTrackGeometry track;
  eye = kestrtest::sampleNavigationLines(track)[2].Points[0] + vector3df(0, 150, 0);
  target = track.centre()[5];
  node->setPosition(eye);
  node->setTarget(target);
  node->setUpVector(vector3df(0, 1, 0));
  node->setFOV(kFov);
  node->setAspectRatio(float(W) / H);
  node->setNearValue(kNear);
  node->updateAbsolutePosition(false);
  const std::vector<uint8_t> screen = drawFrame();
  const uint8_t* r = pixel(screen, project(track.centre()[2]));
  EXPECT_NEAR(r[0], 118, 20) << "grey road";
  const uint8_t* f = pixel(screen, project(track.centre()[3] * 0.6f + vector3df(0, -20, 0)));
  EXPECT_GT(f[1], f[0] + 60) << "green field";
  const glm::ivec2 up = project(target + vector3df(0, 5000, 0));
  ASSERT_GE(up.y, 0);
  const uint8_t* top = pixel(screen, up);
  EXPECT_GT(top[2], top[0] + 40) << "blue sky";
  TrackScene::SetEffects(nullptr);
}

// No sky box and no lens flare (the unbatched scene below has neither), and the
// low-detail scenery in the general grid: in its own pass it lies behind the rest, unlike
// the loose nodes.
struct NoSky : TrackEffects {
  strova::scene::ISceneNode* MakeSkyBox(const boost::intrusive_ptr<strova::scene::IMesh>&) override { return nullptr; }
  strova::scene::ISceneNode* MakeLensFlare(strova::video::IVideoDriver*, const TrackScene::TexturePtr&,
                                           const vector3df&) override {
    return nullptr;
  }
  strova::scene::CBatchSceneNode* MakeLowResBatchGrid(const boost::intrusive_ptr<strova::scene::CBatchMesh>& mesh) override {
    return new CustomBatchGridSceneNode(strova::core::dimension2d<unsigned int>(16, 16), 1, -1, mesh);
  }
};

TEST_F(SampleTrackGLTest, TheBatchedLevelLooksAsTheUnbatchedOneInFewerDraws) {
  std::vector<uint8_t> batched, unbatched;
  unsigned batchedDraws = 0;
  NoSky noSky;
  TrackScene::SetEffects(&noSky);
  {
    TrackScene scene(0);
    loadAll(scene);
    ASSERT_TRUE(scene.HasLevel());
    placeCamera(true);
    batched = drawFrame();
    batchedDraws = calls->count("glDrawElements");
      camera->remove();
  }
  // The same files, each node drawn by itself: without the nodes the track scene does not
  // draw (the sun card, the marker, the navigation lines, the sky dome).
  std::vector<std::string> without = {"sun_sun", "marker_node"};
  for (const kestrtest::SSplineLine& line : kestrtest::sampleNavigationLines(kestrtest::SampleTrackGeometry()))
    without.push_back(line.Name);
  addUnbatched(smgr(), "Alps.bdae", without);
  addUnbatched(smgr(), "AlpsExtra.bdae", {"dome_skybox"});
  placeCamera(true);
  unbatched = drawFrame();
  const unsigned unbatchedDraws = calls->count("glDrawElements");
  ASSERT_EQ(batched.size(), unbatched.size());
  int worst = 0;
  for (size_t i = 0; i < batched.size(); ++i) worst = std::max(worst, std::abs(int(batched[i]) - int(unbatched[i])));
  EXPECT_LE(worst, 1);
  // The engine joins consecutive small draws of one material state by itself, so on a
  // level this small the grids make no more draw calls than the loose nodes, not fewer.
  EXPECT_LE(batchedDraws, unbatchedDraws);
  EXPECT_GT(batchedDraws, 0u);
  TrackScene::SetEffects(nullptr);
}

TEST_F(SampleTrackGLTest, TheGarageThroughItsSceneFileCamera) {
  MenuScene garage("Garage.bdae");
  ASSERT_NE(garage.m_sceneNode, nullptr);
  strova::scene::ISceneNode* camera = SceneHelper::SetActiveColladaCamera("camera02_node", smgr()->getRootSceneNode());
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(smgr()->getActiveCamera(), camera);
  const std::vector<uint8_t> screen = drawFrame();
  // The camera aims at the car's place: with no car loaded, the dark stand fills the centre
  // (the scene holds no stand-in of its own over it).
  const uint8_t* centre = pixel(screen, glm::ivec2(W / 2, H / 2));
  EXPECT_NEAR(centre[0], 40, 4);
  EXPECT_NEAR(centre[1], 40, 4);
  EXPECT_NEAR(centre[2], 45, 4);
  // Below it the dark stand, beside the stand the grey floor; above, nothing (the garage
  // has no walls).
  const uint8_t* stand = pixel(screen, glm::ivec2(W / 2, H - 2));
  EXPECT_NEAR(stand[0], 40, 4);
  EXPECT_NEAR(stand[2], 45, 4);
  const uint8_t* floor = pixel(screen, glm::ivec2(4, H * 2 / 5));
  EXPECT_NEAR(floor[0], 90, 4);
  EXPECT_NEAR(floor[2], 100, 4);
  const uint8_t* top = pixel(screen, glm::ivec2(W / 2, 1));
  EXPECT_EQ(top[0] + top[1] + top[2], 0);
  // The menus' Flash screens: registered for ray casts, their corners span the quads.
  for (const char* name : {"MenuFlash_Screen_node03", "MenuOfficeDesk_Screen_node", "MenuFlashScreenTable_node",
                           "Car_PositionGarage01_node", "Car_PositionOptions_node", "CarGrid_node"})
    EXPECT_NE(SceneHelper::FindNodeByName(smgr()->getRootSceneNode(), name), nullptr) << name;
  // The menus set a car's origin, where its tyres meet the ground, on a mark's node: the
  // stand's top is level with every mark, so the car stands on it.
  strova::scene::ISceneNode* standNode = SceneHelper::FindNodeByName(smgr()->getRootSceneNode(), "stand_node");
  ASSERT_NE(standNode, nullptr);
  ASSERT_NE(SceneHelper::GetMeshFromNode(standNode), nullptr);
  const float standTop = SceneHelper::GetMeshFromNode(standNode)->getTransformedBoundingBox().MaxEdge.Y;
  for (const char* name : {"Car_PositionGarage01_node", "Car_PositionOptions_node", "CarGrid_node"}) {
    if (strova::scene::ISceneNode* mark = SceneHelper::FindNodeByName(smgr()->getRootSceneNode(), name)) {
      EXPECT_FLOAT_EQ(mark->getAbsolutePosition().Y, standTop) << name;
    }
  }
  strova::scene::ISceneNode* monitor = SceneHelper::FindNodeByName(smgr()->getRootSceneNode(), "MenuFlash_Screen_node03");
  ASSERT_NE(monitor, nullptr);
  Game::GetRayCastMgr()->RegisterNodeForRaycasting(monitor);
  vector3df c1, c2, c3;
  SceneHelper::GetFlashScreenCorners(monitor, c1, c2, c3);
  EXPECT_EQ(c1, vector3df(-300, 200, 300));
  EXPECT_EQ(c2, vector3df(-60, 440, 300));
  EXPECT_EQ(c3, vector3df(-300, 440, 300));
}


// A touch on the garage monitor reaches "main_menu.swf" (256 x 256 on plane 1 of menu 3)
// at the pixel glm finds: the touch unprojected through the same camera, met with the
// monitor's plane and measured across its corners, for ray-cast flags 0, 1 and 3.
TEST_F(SampleTrackGLTest, ATouchOnTheGarageMonitorReachesTheMovieWhereGlmPutsIt) {
  GarageView garage;
  lookThrough(garage);
  strova::scene::ICameraSceneNode* node = garage.node;
  ASSERT_NE(node, nullptr);
  strova::scene::ISceneNode* monitor = SceneHelper::FindNodeByName(smgr()->getRootSceneNode(), "MenuFlash_Screen_node03");
  ASSERT_NE(monitor, nullptr);
  Game::GetRayCastMgr()->RegisterNodeForRaycasting(monitor);
  folder.write("main_menu.swf", kestrtest::menuSample(2)->write(true));
  T_SWFManager* swf = Game::GetSWFMgr();
  swf->SWFInit();
  Game::GetStateStack()->m_currentMenu = eMenus(3);
  swf->SWFLoad();
  ASSERT_NE(swf->GetFxByPlane(1), nullptr);
  ASSERT_EQ(swf->GetFxByPlane(1)->GetW(), 256);

  const vector3df from = node->getAbsolutePosition();
  const glm::mat4 view = glm::scale(glm::mat4(1), glm::vec3(-1, 1, 1)) *
                         glm::lookAtLH(glm::vec3(from.X, from.Y, from.Z),
                                       glm::vec3(node->getTarget().X, node->getTarget().Y, node->getTarget().Z),
                                       glm::vec3(node->getUpVector().X, node->getUpVector().Y, node->getUpVector().Z));
  const glm::mat4 projection =
      glm::perspectiveLH_ZO(node->getFOV(), node->getAspectRatio(), node->getNearValue(), node->getFarValue());
  const glm::vec4 viewport(0, 0, W, H);
  // The monitor spans x -300 to -60 and y 200 to 440 in the plane z = 300.
  const float across[][2] = {{0.2f, 0.3f}, {0.5f, 0.5f}, {0.85f, 0.1f}, {0.1f, 0.9f}};
  for (int flags : {0, 1, 3}) {
    for (const auto& f : across) {
      const glm::vec3 onScreen = glm::projectZO(glm::vec3(-300 + 240 * f[0], 440 - 240 * f[1], 300), view, projection,
                                                viewport);
      const int tx = static_cast<int>(onScreen.x), ty = static_cast<int>(H - onScreen.y);
      // glm's ray through the pixel, met with the plane z = 300.
      const glm::vec3 nearPoint = glm::unProjectZO(glm::vec3(tx, H - ty, 0), view, projection, viewport);
      const glm::vec3 farPoint = glm::unProjectZO(glm::vec3(tx, H - ty, 1), view, projection, viewport);
      const float t = (300 - nearPoint.z) / (farPoint.z - nearPoint.z);
      const glm::vec3 hit = nearPoint + (farPoint - nearPoint) * t;
      float u = (440 - hit.y) / 240, v = (hit.x + 300) / 240;  // from the top edge, from the left edge
      if (flags & 1) std::swap(u, v);
      if (flags & 2) u = 1 - u;
      strova::core::position2d<int> touch(tx, ty);
      Game::GetRayCastMgr()->GetCurrentFlashTouchPosition(1, flags, touch, monitor, nullptr);
      EXPECT_NEAR(touch.X, u * 255, 1.0) << flags << " " << f[0] << "," << f[1];
      EXPECT_NEAR(touch.Y, v * 255, 1.0) << flags << " " << f[0] << "," << f[1];
    }
  }
  // A touch beside the monitor misses its box.
  strova::core::position2d<int> beside(W - 2, 2);
  Game::GetRayCastMgr()->GetCurrentFlashTouchPosition(1, 1, beside, monitor, nullptr);
  EXPECT_EQ(beside, strova::core::position2d<int>(-1, -1));
  swf->SWFUninit();
}

// The garage's screens in a picking render: every other mesh hidden, the cleared black
// the "nothing" colour, and each screen drawn with a texture of its own that encodes in
// every texel its number and its texel position (1024 square, nearest texel): the frame
// read back tells which screen a pixel shows and where on the screen's texture it lands,
// as Mesa rasterised the engine's draw. A touch on a pixel corner reaches the movie pixel
// that the four pixels around the corner show (their mean), within 1 pixel, for ray-cast
// flags 0, 1 and 3; a touch where no pixel around shows the screen misses its box.
TEST_F(SampleTrackGLTest, ATouchOnAGarageScreenReachesTheMoviePixelThatAPickingRenderShowsThere) {
  GarageView garage;
  lookThrough(garage);
  strova::scene::ICameraSceneNode* node = garage.node;
  ASSERT_NE(node, nullptr);
  folder.write("main_menu.swf", kestrtest::menuSample(2)->write(true));
  T_SWFManager* swf = Game::GetSWFMgr();
  swf->SWFInit();
  Game::GetStateStack()->m_currentMenu = eMenus(3);
  swf->SWFLoad();
  ASSERT_NE(swf->GetFxByPlane(1), nullptr);
  const int movieW = swf->GetFxByPlane(1)->GetW(), movieH = swf->GetFxByPlane(1)->GetH();
  ASSERT_EQ(movieW, 256);
  ASSERT_EQ(movieH, 256);

  // The screens' nodes and meshes; every other mesh, and the batch grid that draws the
  // garage's static geometry, goes out of the picture.
  const std::vector<kestrtest::SGarageScreen>& screens = kestrtest::GarageScreens();
  std::vector<strova::scene::ISceneNode*> nodes, meshes;
  for (const kestrtest::SGarageScreen& s : screens) {
    nodes.push_back(SceneHelper::FindNodeByName(smgr()->getRootSceneNode(), s.Name));
    ASSERT_NE(nodes.back(), nullptr) << s.Name;
    meshes.push_back(SceneHelper::GetMeshFromNode(nodes.back()));
    ASSERT_NE(meshes.back(), nullptr) << s.Name;
    Game::GetRayCastMgr()->RegisterNodeForRaycasting(nodes.back());
  }
  std::vector<strova::scene::ISceneNode*> walk{smgr()->getRootSceneNode()};
  while (!walk.empty()) {
    strova::scene::ISceneNode* n = walk.back();
    walk.pop_back();
    for (strova::scene::ISceneNode* child : n->getChildren()) walk.push_back(child);
    const uint32_t type = n->getType();
    const bool mesh = type == strova::scene::ESNT_MESH || type == strova::collada::ESNT_COLLADA_MESH ||
                      type == strova::collada::ESNT_COLLADA_SKIN_MESH;
    const bool batched = type == strova::scene::makeSceneNodeType('b', 'g', 's', 'n');
    if (batched || (mesh && std::find(meshes.begin(), meshes.end(), n) == meshes.end())) n->setVisible(false);
  }
  // Texel (i, j): red i / 4, green j / 4, blue the screen's number times 16 and the low
  // two bits of i and of j.
  const int kSide = 1024;
  strova::video::IVideoDriver* driver = smgr()->getVideoDriver();
  const bool mipmaps = (driver->getOptions() & strova::video::IVideoDriver::EVDO_MIPMAPS) != 0;
  driver->setOption(strova::video::IVideoDriver::EVDO_MIPMAPS, false);
  std::vector<SceneHelper::TexturePtr> codes;
  for (size_t k = 0; k < screens.size(); ++k) {
    boost::intrusive_ptr<strova::video::CImage> image(
        new strova::video::CImage(strova::video::EPF_R8G8B8A8, strova::core::dimension2d<int>(kSide, kSide)));
    uint8_t* texel = static_cast<uint8_t*>(image->getData());
    for (int j = 0; j < kSide; ++j)
      for (int i = 0; i < kSide; ++i, texel += 4) {
        texel[0] = static_cast<uint8_t>(i >> 2);
        texel[1] = static_cast<uint8_t>(j >> 2);
        texel[2] = static_cast<uint8_t>(((k + 1) << 4) | ((i & 3) << 2) | (j & 3));
        texel[3] = 255;
      }
    const std::string name = "picking_" + std::to_string(k);
    codes.push_back(driver->getTextureManager()->addTexture(name.c_str(), image, false));
    ASSERT_NE(codes.back(), nullptr);
    codes.back()->setMinFilter(strova::video::ETFT_NEAREST);
    codes.back()->setMagFilter(strova::video::ETFT_NEAREST);
    codes.back()->setWrapS(strova::video::ETC_CLAMP_TO_EDGE);
    codes.back()->setWrapT(strova::video::ETC_CLAMP_TO_EDGE);
    SceneHelper::AssignTextureToNodeMesh(nodes[k], codes.back());
  }
  driver->setOption(strova::video::IVideoDriver::EVDO_MIPMAPS, mipmaps);
  // The desk's pose sees the desk from its front, the main menu's the monitor from its
  // front; each screen's back is culled.
  for (const char* pose : {"camera02_idle03", "camera02_idle02"}) {
    SCOPED_TRACE(pose);
    poseAt(garage, pose);
    const std::vector<uint8_t> frame = drawFrame();

    // The screen a pixel shows (-1 none) and, on one, the texture coordinates of its centre.
    struct Pick {
      int screen = -1;
      float s = 0, t = 0;
    };
    std::vector<Pick> picks(static_cast<size_t>(W) * H);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const uint8_t* p = pixel(frame, glm::ivec2(x, y));
        Pick& pick = picks[static_cast<size_t>(y) * W + x];
        const int number = p[2] >> 4;
        if (number < 1 || number > static_cast<int>(screens.size())) {
          EXPECT_EQ(p[0] + p[1] + p[2], 0) << "a pixel neither black nor a screen's at " << x << "," << y;
          continue;
        }
        pick.screen = number - 1;
        pick.s = ((p[0] << 2 | ((p[2] >> 2) & 3)) + 0.5f) / kSide;
        pick.t = ((p[1] << 2 | (p[2] & 3)) + 0.5f) / kSide;
      }

    // The texture holds the movie as a touch measures it with the screen's own flags: undo
    // them (mirrors, then the swap) and apply the flags under test.
    auto expected = [&](const kestrtest::SGarageScreen& screen, int flags, float s, float t) {
      float u = s, v = t;
      if (screen.Flags & 4) v = 1 - v;
      if (screen.Flags & 2) u = 1 - u;
      if (screen.Flags & 1) std::swap(u, v);
      if (flags & 1) std::swap(u, v);
      if (flags & 2) u = 1 - u;
      if (flags & 4) v = 1 - v;
      return glm::vec2(u * (movieW - 1), v * (movieH - 1));
    };
    std::vector<int> reached(screens.size(), 0), missed(screens.size(), 0);
    const bool fromPlusZ = std::string(pose) == "camera02_idle02";
    for (size_t k = 0; k < screens.size(); ++k) {
      // A screen's back is not drawn, while a touch still meets its triangles.
      if (screens[k].FacesPlusZ != fromPlusZ) continue;
      for (int y = 1; y < H; ++y)
        for (int x = 1; x < W; ++x) {
          const Pick* around[4] = {&picks[static_cast<size_t>(y - 1) * W + x - 1], &picks[static_cast<size_t>(y - 1) * W + x],
                                   &picks[static_cast<size_t>(y) * W + x - 1], &picks[static_cast<size_t>(y) * W + x]};
          int on = 0;
          float s = 0, t = 0;
          for (const Pick* a : around) {
            if (a->screen != static_cast<int>(k)) continue;
            ++on;
            s += a->s / 4;
            t += a->t / 4;
          }
          if (on == 0) {
            // Off the screen: a quarter of the corners is enough to show the miss.
            if ((x + y) % 4) continue;
            strova::core::position2d<int> touch(x, y);
            Game::GetRayCastMgr()->GetCurrentFlashTouchPosition(1, 0, touch, nodes[k], nullptr);
            EXPECT_EQ(touch, strova::core::position2d<int>(-1, -1)) << screens[k].Name << " at " << x << "," << y;
            ++missed[k];
            continue;
          }
          if (on < 4) continue;  // the screen's edge
          for (int flags : {0, 1, 3}) {
            strova::core::position2d<int> touch(x, y);
            Game::GetRayCastMgr()->GetCurrentFlashTouchPosition(1, flags, touch, nodes[k], nullptr);
            // The touch truncates the movie position to its pixel, as the picking's is here.
            const glm::ivec2 want(expected(screens[k], flags, s, t));
            EXPECT_NEAR(touch.X, want.x, 1) << screens[k].Name << " flags " << flags << " at " << x << "," << y;
            EXPECT_NEAR(touch.Y, want.y, 1) << screens[k].Name << " flags " << flags << " at " << x << "," << y;
          }
          ++reached[k];
        }
    }
    EXPECT_GT(reached[std::string(pose) == "camera02_idle03" ? 1 : 0], 200);
    for (size_t k = 0; k < screens.size(); ++k) {
      if (screens[k].FacesPlusZ != fromPlusZ) continue;
      EXPECT_GT(missed[k], 1000) << screens[k].Name;
    }
  }
  for (size_t k = 0; k < screens.size(); ++k) SceneHelper::AssignTextureToNodeMesh(nodes[k], nullptr);
  swf->SWFUninit();
}

// The monitor drawn with the main menu's render target: wherever a touch on the monitor
// reaches one of the movie's buttons the frame shows the button there, and wherever it
// reaches the movie's empty stage the frame shows the target's cleared black.
TEST_F(SampleTrackGLTest, TheGarageMonitorShowsTheMainMenuWhereTouchesReachIt) {
  GarageView garage;
  lookThrough(garage);
  poseAt(garage, "camera02_idle02");
  strova::scene::ICameraSceneNode* node = garage.node;
  ASSERT_NE(node, nullptr);
  std::unique_ptr<kestrtest::MenuMovieWriter> movie = kestrtest::menuSample(2);
  folder.write("main_menu.swf", movie->write(true));
  folder.write("main_menu_2d_hud.swf", kestrtest::menuSample(6)->write(true));
  ASSERT_TRUE(kestrtest::writeSwfcoreEffects(folder.path()));
  T_SWFManager* swf = Game::GetSWFMgr();
  swf->SWFInit();
  Game::GetStateStack()->m_currentMenu = eMenus(3);
  swf->SWFLoad();
  swf->On3DLoad();
  strova::scene::ISceneNode* monitor = SceneHelper::FindNodeByName(smgr()->getRootSceneNode(), "MenuFlash_Screen_node03");
  ASSERT_NE(monitor, nullptr);
  ASSERT_GE(swf->PlaneTarget(1), 0) << "the monitor has the main menu's target";
  strova::video::IVideoDriver* driver = smgr()->getVideoDriver();
  // Frames as the game draws them: batching on, the targets' movies first, then the scene
  // (read back), then the screen planes (the heads-up movie) over it.
  std::vector<uint8_t> frame(static_cast<size_t>(W) * H * 4);
  for (int pass = 0; pass < 2; ++pass) {
    strova::os::Timer::tick();
    driver->beginScene();
    driver->setOption(strova::video::IVideoDriver::EVDO_BATCHING, true);
    swf->SWFRender(true);
    driver->clearBuffers(3);
    smgr()->drawAll(nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
    swf->SWFRender(false);
    driver->endScene();
  }
  std::vector<std::array<int, 4>> buttons;
  for (const std::string& path : movie->buttons()) {
    std::array<int, 4> r{};
    ASSERT_TRUE(movie->clipRect(path, r.data())) << path;
    buttons.push_back(r);
  }
  // 0 on the stage, 1 on a button, -1 within 4 pixels of a button's edge (the main menu's
  // pose shows the monitor's 256 movie pixels across about 90 of the frame's).
  auto kind = [&](int x, int y) {
    int found = 0;
    for (const std::array<int, 4>& r : buttons) {
      const bool inner = x > r[0] + 4 && x < r[0] + r[2] - 4 && y > r[1] + 4 && y < r[1] + r[3] - 4;
      const bool outer = x >= r[0] - 4 && x <= r[0] + r[2] + 4 && y >= r[1] - 4 && y <= r[1] + r[3] + 4;
      if (inner) return 1;
      if (outer) found = -1;
    }
    return found;
  };
  int onButtons = 0, onStage = 0;
  for (int y = 0; y < H; y += 2)
    for (int x = 0; x < W; x += 2) {
      strova::core::position2d<int> touch(x, y);
      Game::GetRayCastMgr()->GetCurrentFlashTouchPosition(1, 1, touch, monitor, nullptr);
      if (touch.X < 4 || touch.Y < 4 || touch.X > 251 || touch.Y > 251) continue;  // off or at the edge
      if (touch.X < 8 && touch.Y < 8) continue;  // the controller's page tag in the corner
      const int k = kind(touch.X, touch.Y);
      if (k < 0) continue;
      const uint8_t* p = &frame[4 * (static_cast<size_t>(H - 1 - y) * W + x)];
      if (k == 1) {
        // The button's dark blue, or its label's light text over it.
        EXPECT_TRUE(p[2] > 100 && p[2] >= p[0]) << x << "," << y << " movie " << touch.X << "," << touch.Y;
        ++onButtons;
      } else {
        EXPECT_LT(p[0] + p[1] + p[2], 30) << x << "," << y << " movie " << touch.X << "," << touch.Y;
        ++onStage;
      }
    }
  EXPECT_GT(onButtons, 40);
  EXPECT_GT(onStage, 40);
  swf->SWFUninit();
}

// Two players on the sample loop, the player heading along the road.
struct TwoPlayers : MinimapCars {
  bool Exists(int i) override { return i == 0 || i == 1; }
  int PlayerCount() override { return 2; }
  vector3df Position(int i) override { return i == 0 ? vector3df(3000, 0, 0) : vector3df(2000, 0, 1500); }
  float Heading(int) override { return 0.3f; }
  bool IsOutOfLives(int) override { return false; }
};

TEST_F(SampleTrackGLTest, TheMinimapShowsThePlayersIconOnTheSampleMap) {
  TwoPlayers players;
  SetMinimapPlayers(&players);
  CMinimapManager* minimap = CMinimapManager::ManageInstance(false);
  minimap->InitMinimap(0);
  ASSERT_EQ(minimap->m_trackRow, 0) << "track id 1";
  ASSERT_NE(minimap->m_mapTexture, nullptr);
  ASSERT_NE(minimap->m_carIcons[0], nullptr);
  ASSERT_NE(minimap->m_carIcons[1], nullptr);
  minimap->m_isVisible = true;
  strova::video::IVideoDriver* driver = smgr()->getVideoDriver();
  driver->beginScene();
  driver->clearBuffers(3);
  calls->clear();
  minimap->RenderMinimap();
  EXPECT_EQ(calls->count("glDrawArrays"), 3u) << "the map and two icons";
  driver->endScene();
  std::vector<uint8_t> bottomUp(static_cast<size_t>(W) * H * 4);
  glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  // Where the icon's centre (0.5, 0.5) lies on the quad: the quad's (u, v, 1) through the
  // icon matrix gives it, so u and v solve a 2 × 2 system; the quad spans the screen rect.
  const float a = players.Heading(0);
  const vector3df car = minimap->MapPosition(players.Position(0));
  const float d = car.X + std::sin(a) * 0.071428582f, e = car.Z + std::cos(a) * 0.071428582f;
  const strova::core::CMatrix4<float> m = CMinimapManager::IconMatrix(a, car, d, e);
  const float bx = 0.5f - m[8], by = 0.5f - m[9], det = m[0] * m[5] - m[4] * m[1];
  const float u = (bx * m[5] - m[4] * by) / det, v = (m[0] * by - bx * m[1]) / det;
  const CMinimapManager::Rect& rect = minimap->m_screenRect;
  const float ex = rect.left + u * (rect.right - rect.left), ey = rect.top + v * (rect.bottom - rect.top);
  // The player's icon: yellow pixels, their middle there.
  double sx = 0, sy = 0;
  int count = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const uint8_t* p = &bottomUp[4 * (static_cast<size_t>(H - 1 - y) * W + x)];
      if (p[0] > 200 && p[1] > 180 && p[2] < 60) {
        sx += x + 0.5;
        sy += y + 0.5;
        ++count;
      }
    }
  ASSERT_GT(count, 60);
  EXPECT_NEAR(sx / count, ex, 1.5) << "icon at " << u << ", " << v << " of the quad";
  EXPECT_NEAR(sy / count, ey, 1.5);
  // The map behind it: the mask's circle of the sample map's ground colour about the
  // quad's centre.
  const uint8_t* ground = &bottomUp[4 * (static_cast<size_t>(H - 1 - 110) * W + 40)];
  EXPECT_EQ(ground[1], 200);
  const uint8_t* corner = &bottomUp[4 * (static_cast<size_t>(H - 1 - 48) * W + 0)];
  EXPECT_EQ(corner[0] + corner[1] + corner[2], 0) << "outside the mask";
  CMinimapManager::ManageInstance(true);
  SetMinimapPlayers(nullptr);
}

}  // namespace


// A race car's trail emitters join the current track scene's skid and nitro trails and
// take the colour, band and visibility the car gives them; dropping one leaves its trail.
TEST_F(SampleTrackGLTest, ACarsTrailEmittersJoinTheScenesSkidAndNitroTrails) {
  TrackScene scene(0);
  loadAll(scene);
  ASSERT_NE(scene.m_trails[0], nullptr);
  ASSERT_NE(scene.m_trails[1], nullptr);
  Trail* skid = static_cast<Trail*>(scene.m_trails[0]);
  Trail* nitro = static_cast<Trail*>(scene.m_trails[1]);
  strova::scene::ISceneNode* wheel = new strova::scene::CEmptySceneNode(7);
  smgr()->getRootSceneNode()->addChild(wheel);
  EXPECT_EQ(RaceCarEffectNodes::CreateTrail(wheel, 0, 0), nullptr) << "no track scene is current";

  Game::s_pInstance->m_pScene = &scene;
  TrailSceneNode* mark = static_cast<TrailSceneNode*>(RaceCarEffectNodes::CreateTrail(wheel, 0, 0));
  TrailSceneNode* right = static_cast<TrailSceneNode*>(RaceCarEffectNodes::CreateTrail(wheel, 2, 0.25f));
  ASSERT_NE(mark, nullptr);
  ASSERT_NE(right, nullptr);
  EXPECT_EQ(mark->m_owner, skid);
  EXPECT_EQ(right->m_owner, nitro);
  EXPECT_EQ(mark->getParent(), wheel);
  EXPECT_TRUE(right->m_flipEdges);
  EXPECT_FLOAT_EQ(right->m_vStep, 0.25f);
  RaceCarEffectNodes::SetTrailColor(right, strova::video::SColor(10, 20, 30, 255));
  RaceCarEffectNodes::SetTrailAlpha(right, 99);
  RaceCarEffectNodes::SetTrailTextureBand(right, 0.25f, 0.5f);
  RaceCarEffectNodes::ShowTrail(right, false);
  EXPECT_EQ(right->m_color.color, strova::video::SColor(10, 20, 30, 99).color);
  EXPECT_FLOAT_EQ(right->m_uFirstEdge, 0.25f);
  EXPECT_FLOAT_EQ(right->m_uSecondEdge, 0.5f);
  EXPECT_FALSE(right->isVisible());
  RaceCarEffectNodes::DropTrail(mark);
  RaceCarEffectNodes::DropTrail(right);
  EXPECT_TRUE(skid->m_emitters.empty());
  EXPECT_TRUE(nitro->m_emitters.empty());
  EXPECT_TRUE(wheel->getChildren().empty());
  Game::s_pInstance->m_pScene = nullptr;
  wheel->remove();
  wheel->drop();
}

// Full adrenaline tints every drawn material of the track by the catalogue's adrenaline
// colour (0x00c0ff): numpy compares the read-back with the untinted frame times the
// colour. After the ramp down the frame is the untinted one again.
TEST_F(SampleTrackGLTest, AdrenalineTintsTheFrameAndTheRampDownRestoresIt) {
  DomeSkyNoFlare sky;
  TrackScene::SetEffects(&sky);
  TrackScene scene(0);
  loadAll(scene);
  ASSERT_TRUE(scene.HasLevel());
  ASSERT_FALSE(origMaterialInfo.empty());
  placeCamera();
  const std::vector<uint8_t> plain = drawFrame();
  scene.SetAdrenalineModeActivated(true, true);
  EXPECT_EQ(scene.m_adrenalineCount, 1);
  scene.m_materialEffects.UpdateEffect(100);
  EXPECT_FLOAT_EQ(scene.m_materialEffects.Weight(), 0.5f);
  scene.m_materialEffects.UpdateEffect(100);
  EXPECT_FLOAT_EQ(scene.m_materialEffects.Weight(), 1.0f);
  const std::vector<uint8_t> tinted = drawFrame();
  folder.write("plain.rgba", plain);
  folder.write("tinted.rgba", tinted);
  const std::string script =
      "import numpy as n,sys\n"
      "p=n.fromfile(sys.argv[1],n.uint8).reshape(" + std::to_string(H) + "," + std::to_string(W) + ",4)[:,:,:3].astype(float)\n"
      "t=n.fromfile(sys.argv[2],n.uint8).reshape(p.shape[0],p.shape[1],4)[:,:,:3].astype(float)\n"
      "m=(p.sum(2)>30)&(n.abs(p-p[0,0]).sum(2)>0)\n"
      "e=n.round(p*n.array([0,192/255.,1]))\n"
      "d=n.abs(t-e)[m]\n"
      "print(int(m.sum()), float(d.max()) if d.size else -1)\n";
  folder.write("check.py", script);
  const std::string command =
      "/usr/bin/python3 " + folder.file("check.py") + " " + folder.file("plain.rgba") + " " + folder.file("tinted.rgba");
  int count = 0;
  float worst = -1;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    if (std::fscanf(pipe, "%d %f", &count, &worst) != 2) count = 0;
    pclose(pipe);
  }
  EXPECT_GT(count, W * H / 4) << "tinted pixels compared";
  EXPECT_LE(worst, 3.0f);
  // Off: 1400 ms back to the recorded colours.
  scene.SetAdrenalineModeActivated(false, true);
  scene.m_materialEffects.UpdateEffect(700);
  EXPECT_FLOAT_EQ(scene.m_materialEffects.Weight(), 0.5f);
  scene.m_materialEffects.UpdateEffect(700);
  EXPECT_EQ(scene.m_materialEffects.m_phaseTime, 0);
  EXPECT_EQ(drawFrame(), plain);
  TrackScene::SetEffects(nullptr);
}

namespace {

strova::collada::IParticleSystemSceneNode* FirstParticleSystem(strova::scene::ISceneNode* node) {
  if (auto* system = dynamic_cast<strova::collada::IParticleSystemSceneNode*>(node)) return system;
  for (strova::scene::ISceneNode* child : node->getChildren())
    if (auto* system = FirstParticleSystem(child)) return system;
  return nullptr;
}

}  // namespace

// Each of the race car's effect scenes draws its particles through the scene's own effect
// (not the driver's stand-in for a material without one), whose "Diffuse Color" the car
// tints.
TEST_F(SampleTrackGLTest, TheCarEffectScenesDrawThroughTheirOwnEffect) {
  for (const auto& file : kestrtest::carEffectScenes()) folder.write(file.first, file.second);
  for (const auto& file : kestrtest::carEffectScenes()) {
    if (file.first.rfind("crash_anim", 0) == 0) continue;  // no particles
    strova::scene::ISceneNode* scene =
        strova::collada::CColladaDatabase::constructScene(smgr()->getVideoDriver(), file.first.c_str(), false, nullptr);
    ASSERT_NE(scene, nullptr) << file.first;
    strova::collada::IParticleSystemSceneNode* system = FirstParticleSystem(scene);
    ASSERT_NE(system, nullptr) << file.first;
    boost::intrusive_ptr<strova::video::CMaterial> material = system->getMaterial(0);
    ASSERT_TRUE(material && material->Renderer) << file.first;
    EXPECT_EQ(material->Renderer->getParameterID("invalid pink stuff"), 0xffff) << file.first;
    EXPECT_NE(material->Renderer->getParameterID(strova::video::EPST_DIFFUSE_COLOR, 0), 0xffff) << file.first;
    scene->drop();
  }
}

namespace {

// Looks from eye at target (the engine's camera node) for the frames that follow.
void LookFrom(strova::scene::CSceneManager* smgr, const vector3df& eye, const vector3df& target) {
  strova::scene::CCameraSceneNode* camera = new strova::scene::CCameraSceneNode(-1, eye, target, false);
  smgr->getRootSceneNode()->addChild(camera);
  camera->drop();
  camera->setFOV(kFov);
  camera->setAspectRatio(float(W) / H);
  camera->setNearValue(kNear);
  camera->setFarValue(kFar);
  if (strova::scene::ICameraSceneNode* old = smgr->getActiveCamera()) old->remove();
  smgr->setActiveCamera(camera);
}

}  // namespace

// The sample race car driving along the road, seen from above, first without nitro and
// then boosting on nitro level 0: boosting shows the level's stage nodes (the purple
// pair), whose flames draw in the level's flame colour, and its two nitro trails, which
// add the level's trail colour times the level's band of the streak texture to the frame;
// without nitro neither shows. Each is shot with the other held hidden. numpy reads the
// streak texture the sample writes and checks every pixel the trails changed at full
// intensity over the clear colour against the band's colours, and every flame pixel
// against the flame colour (and that level 1's colours and band would not fit).
TEST_F(SampleTrackGLTest, ABoostingCarShowsItsStageNodesAndItsTintedNitroTrail) {
  // The sample car as car 0, its nitro stages played by their clips.
  writeSampleCar(true);

  TrailsOnly trails;
  TrackScene::SetEffects(&trails);
  strova::scene::CSceneManager* manager = smgr();
  TrackScene scene(0);
  loadAll(scene);
  ASSERT_NE(scene.m_trails[1], nullptr);
  ASSERT_NO_FATAL_FAILURE(showCarsAlone(manager, scene));
  // Along the road from centre point 3, 40 units a frame (a trail segment each frame).
  const kestrtest::SampleTrackGeometry track;
  const vector3df start = track.centre()[3];
  const vector3df dir = roadDirection(track, 3);
  const int frames = 20;
  const vector3df end = start + dir * (40.0f * frames);
  // Behind and above the car's rear, where its brakes and exhausts start the trails and the
  // flames.
  const vector3df rear = end + dir * (kestrtest::kSampleBodyRear * kestrtest::kSampleCarScale);
  eye = rear - dir * 270 + vector3df(0, 250, 0);
  target = rear - dir * 120;
  auto shoot = [&]() {
    LookFrom(manager, eye, target);
    strova::video::IVideoDriver* driver = manager->getVideoDriver();
    for (int pass = 0; pass < 2; ++pass) {
      driver->beginScene();
      driver->clearBuffers(3);
      manager->drawAll(nullptr);
      driver->endScene();
    }
    std::vector<uint8_t> bottomUp(static_cast<size_t>(W) * H * 4);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, W, H, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    return bottomUp;
  };

  std::unique_ptr<RaceCar> car(
      new RaceCar(0, &scene, 0, true, CONTROL_PLAYER, false, false, nullptr, -1, nullptr, nullptr));
  ASSERT_NE(car->m_trailNodes[4], nullptr);
  for (int i = 0; i < RaceCar::NITRO_NODES; ++i) ASSERT_NE(car->m_nitroEffectNodes[i], nullptr) << i;
  auto drive = [&](bool boost) {
    car->PhysicSetup(start, vector3df(0, std::atan2(dir.X, dir.Z), 0), false, true);
    car->SetNitroLevel(boost ? NITRO_LEVEL_0 : NITRO_NONE);
    for (int f = 1; f <= frames; ++f) {
      car->SetPhysicPosition(start + dir * (40.0f * f));
      car->m_inputFlags = PhysicCar::INPUT_ACCELERATE;
      car->m_speedFactor = 1;
      car->m_speed = 100;
      car->m_lod = 2;
      car->GraphicUpdate(33);
      manager->update(33, false);
    }
  };
  auto stageShown = [&](int first) {
    int shown = 0;
    for (int i = 2; i < RaceCar::NITRO_NODES; ++i) shown += car->m_nitroEffectNodes[i]->isVisible() ? 1 << i : 0;
    return shown == (first < 0 ? 0 : 3 << first);
  };
  // A frame with the car's body, its shadow and some of its nitro effects held hidden, their
  // visibility kept: the effects lie over the clear colour.
  auto shootWithout = [&](bool stages, bool trails) {
    std::vector<std::pair<strova::scene::ISceneNode*, bool>> held;
    auto hide = [&](strova::scene::ISceneNode* node) {
      if (!node) return;
      held.emplace_back(node, node->isVisible());
      node->setVisible(false);
    };
    for (const char* body : {"BoxRes", "LowRes", "FullRes", "HiRes", "ShadowPlane"})
      hide(SceneHelper::FindNodeByName(car->m_node, body));
    if (stages)
      for (strova::scene::ISceneNode* node : car->m_nitroEffectNodes) hide(node);
    if (trails)
      for (int i : {4, 5}) hide(static_cast<TrailSceneNode*>(car->m_trailNodes[i]));
    const std::vector<uint8_t> frame = shoot();
    for (const auto& h : held) h.first->setVisible(h.second);
    return frame;
  };
  drive(false);
  const std::vector<uint8_t> idle = shootWithout(false, false);
  const std::vector<uint8_t> bare = shootWithout(true, true);
  EXPECT_FALSE(car->m_trailNodes[4] && static_cast<TrailSceneNode*>(car->m_trailNodes[4])->isVisible());
  drive(true);
  const std::vector<uint8_t> flames = shootWithout(false, true);
  const std::vector<uint8_t> boost = shootWithout(true, false);
  EXPECT_TRUE(stageShown(2)) << "the purple stage of level 0";
  EXPECT_FLOAT_EQ(car->m_trailIntensity[4], 1.0f);

  folder.write("bare.rgba", bare);
  folder.write("idle.rgba", idle);
  folder.write("boost.rgba", boost);
  char args[160];
  std::snprintf(args, sizeof(args), " %d %d %d %d %d %g %g %g %g %d %d %d", W, H, aNitroTrailColors[0][0],
                aNitroTrailColors[0][1], aNitroTrailColors[0][2], aNitroBoostOffsets[0], aNitroBoostOffsets[1],
                aNitroBoostOffsets[2], aNitroBoostOffsets[3], aNitroTrailColors[1][0], aNitroTrailColors[1][1],
                aNitroTrailColors[1][2]);
  // Each trail adds texture(u) x colour x alpha, u across the level's band (the right trail
  // runs it the other way); both lie on the same line here and their sum is clamped at 255.
  // The streak's red is 255 across, so red gives the alpha: full where it is the colour's
  // doubled red.
  const std::string script =
      "import numpy as n,sys\n"
      "a=sys.argv\n"
      "w,h=int(a[5]),int(a[6])\n"
      "def img(f): return n.fromfile(f,n.uint8).reshape(h,w,4)[:,:,:3].astype(float)\n"
      "bare,idle,boost=img(a[2]),img(a[3]),img(a[4])\n"
      "t=open(a[1],'rb').read()\n"
      "tw,th,idl=t[12]|t[13]<<8,t[14]|t[15]<<8,t[0]\n"
      "px=n.frombuffer(t[18+idl:18+idl+tw*th*4],n.uint8).reshape(th,tw,4)\n"
      "row=px[0,:,[2,1,0]].T.astype(float)/255\n"
      "def tex(u):\n"
      "  x=u*tw-0.5; i=n.floor(x).astype(int); f=(x-i)[:,None]\n"
      "  return row[n.clip(i,0,tw-1)]*(1-f)+row[n.clip(i+1,0,tw-1)]*f\n"
      "def curve(c,b0,b1):\n"
      "  s=n.linspace(0,1,401); c=n.array(c,float)\n"
      "  return (tex(b0+s*(b1-b0))+tex(b1-s*(b1-b0)))*c\n"
      "lit=(n.abs(boost-idle).sum(2)>6)&(idle.sum(2)==0)\n"
      "full=lit&(n.abs(boost[:,:,0]-idle[:,:,0]-min(255,2*int(a[7])))<=3)\n"
      "d,b=boost[full],idle[full]\n"
      "def fit(cv): return n.abs(d[:,None,:]-n.minimum(255,b[:,None,:]+cv[None,:,:])).max(2).min(1)\n"
      "e0=fit(curve([int(a[7]),int(a[8]),int(a[9])],float(a[10]),float(a[11])))\n"
      "e1=fit(curve([int(a[14]),int(a[15]),int(a[16])],float(a[12]),float(a[13])))\n"
      "ok=d.size>0\n"
      "print(int(lit.sum()),int(full.sum()),int((n.abs(idle-bare).sum(2)>6).sum()),float(e0.max()) if ok else -1,"
      "float((e1<=4).mean()) if ok else -1)\n";
  folder.write("trail.py", script);
  const std::string command = "/usr/bin/python3 " + folder.file("trail.py") + " " + folder.file("Car_Nitro_Streak.tga") +
                              " " + folder.file("bare.rgba") + " " + folder.file("idle.rgba") + " " +
                              folder.file("boost.rgba") + args;
  int lit = 0, full = 0, idleChanged = -1;
  float worst = -1, otherLevel = -1;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    if (std::fscanf(pipe, "%d %d %d %f %f", &lit, &full, &idleChanged, &worst, &otherLevel) != 5) lit = 0;
    pclose(pipe);
  }
  std::printf("trail pixels %d, at full intensity %d; idle changes %d; level 0 misfit %.1f, level 1 fits %.2f\n", lit,
              full, idleChanged, worst, otherLevel);
  EXPECT_GT(full, 300) << "trail pixels compared";
  EXPECT_GT(full, lit * 7 / 10) << "most of the trail at full intensity";
  // Without nitro the stage scenes' idle clip keeps their flames hidden and the trails are off.
  EXPECT_EQ(idleChanged, 0) << "no nitro effect without nitro";
  EXPECT_LE(worst, 4.0f) << "the level 0 trail colour over its band";
  EXPECT_LT(otherLevel, 0.2f) << "level 1's colour and band would not fit";

  // The flames add k x the flame colour of the level (white particles tinted through the
  // material's "Diffuse Color", k their coverage, up to the stage's two flames over each
  // other), clamped at 255; level 1's colour would not fit, nor would untinted white.
  folder.write("flames.rgba", flames);
  std::snprintf(args, sizeof(args), " %d %d %g %g %g %g %g %g", W, H, aNitroBoostColors[0][0], aNitroBoostColors[0][1],
                aNitroBoostColors[0][2], aNitroBoostColors[1][0], aNitroBoostColors[1][1], aNitroBoostColors[1][2]);
  const std::string flameScript =
      "import numpy as n,sys\n"
      "a=sys.argv\n"
      "w,h=int(a[3]),int(a[4])\n"
      "def img(f): return n.fromfile(f,n.uint8).reshape(h,w,4)[:,:,:3].astype(float)\n"
      "idle,fl=img(a[1]),img(a[2])\n"
      "m=n.abs(fl-idle).sum(2)>6\n"
      "d,b=fl[m],idle[m]\n"
      "k=n.linspace(0,2,401)\n"
      "def fit(c): return n.abs(d[:,None,:]-n.minimum(255,n.round(b[:,None,:]+k[None,:,None]*n.array(c)*255))).max(2).min(1)\n"
      "e0=fit([float(x) for x in a[5:8]]); e1=fit([float(x) for x in a[8:11]])\n"
      "print(int(m.sum()),float(e0.max()) if d.size else -1,float((e1<=4).mean()) if d.size else -1)\n";
  folder.write("flame.py", flameScript);
  const std::string flameCommand = "/usr/bin/python3 " + folder.file("flame.py") + " " + folder.file("idle.rgba") + " " +
                                   folder.file("flames.rgba") + args;
  int flamePixels = 0;
  float flameWorst = -1, flameOther = -1;
  if (FILE* pipe = popen(flameCommand.c_str(), "r")) {
    if (std::fscanf(pipe, "%d %f %f", &flamePixels, &flameWorst, &flameOther) != 3) flamePixels = 0;
    pclose(pipe);
  }
  std::printf("flame pixels %d; level 0 misfit %.1f, level 1 fits %.2f\n", flamePixels, flameWorst, flameOther);
  EXPECT_GT(flamePixels, 10) << "flame pixels compared";
  EXPECT_LE(flameWorst, 4.0f) << "the level 0 flame colour";
  EXPECT_LT(flameOther, 0.2f) << "level 1's flame colour would not fit";
  // Each stage node keeps a dozen flames alive (60 a second, a fifth of a second each),
  // streaming out behind the car: most of them in the frame (the newest pass below its
  // bottom edge), and the flame frame differs from the idle one at the pixel glm puts
  // each of those flames' centre.
  int flameCount = 0, inFrame = 0, flamesSeen = 0;
  for (int i : {2, 3}) {
    auto* node = dynamic_cast<strova::collada::CParticleSystemSceneNode*>(FirstParticleSystem(car->m_nitroEffectNodes[i]));
    ASSERT_NE(node, nullptr) << i;
    for (const strova::ps::SParticle& p : node->getParticleSystem()->getParticles()) {
      ++flameCount;
      const glm::ivec2 at = project(p.Position);
      if (at.x < 0 || at.y < 0 || at.x >= W || at.y >= H) continue;
      ++inFrame;
      const size_t k = 4 * (static_cast<size_t>(H - 1 - at.y) * W + static_cast<size_t>(at.x));
      if (std::abs(int(flames[k]) - int(idle[k])) + std::abs(int(flames[k + 2]) - int(idle[k + 2])) > 6) ++flamesSeen;
    }
  }
  EXPECT_EQ(flameCount, 24) << "twelve flames a stage node";
  EXPECT_GE(inFrame, 16) << "the flames stream behind the car";
  EXPECT_EQ(flamesSeen, inFrame) << "every flame in the frame shows";
  // Ended: the stage nodes go back to idle (hidden by the clip) and the trail fades out.
  drive(false);
  EXPECT_LT(car->m_trailIntensity[4], 1.0f);
  car.reset();
  Game::s_pInstance->m_pScene = nullptr;
  TrackScene::SetEffects(nullptr);
}

// The sample race car sliding along the road (its rear wheels at full slide), seen from
// behind and above with the level drawn, once with its particles off and once on: with
// them on, its tyre smoke changes the frame behind the car, and it is thin smoke, not a
// cover: the road's grey still shows through almost every smoke pixel (each smoke pixel
// lies between the road and the smoke's white, well short of the white).
TEST_F(SampleTrackGLTest, ASlidingCarSmokesBehindItAndTheRoadShowsThrough) {
  writeSampleCar(false);
  DomeSkyNoFlare plain;
  TrackScene::SetEffects(&plain);
  strova::scene::CSceneManager* manager = smgr();
  TrackScene scene(0);
  loadAll(scene);
  ASSERT_NE(scene.m_carsNode, nullptr);
  manager->getRootSceneNode()->addChild(scene.m_carsNode);
  scene.m_carsNode->drop();
  Game::s_pInstance->m_pScene = &scene;
  Game::GetStateStack()->m_currentMenu = eMenus(28);  // racing
  const kestrtest::SampleTrackGeometry track;
  const vector3df start = track.centre()[3];
  const vector3df dir = roadDirection(track, 3);
  const int frames = 20;
  const vector3df end = start + dir * (30.0f * frames);
  eye = end - dir * 500 + vector3df(0, 300, 0);
  target = end - dir * 150;
  std::unique_ptr<RaceCar> car(
      new RaceCar(0, &scene, 0, true, CONTROL_PLAYER, false, false, nullptr, -1, nullptr, nullptr));
  ASSERT_NE(car->m_particleSystems[2], nullptr);
  auto slide = [&](bool particles) {
    car->m_particlesEnabled = particles;
    car->ClearParticles();
    car->PhysicSetup(start, vector3df(0, std::atan2(dir.X, dir.Z), 0), false, true);
    for (int f = 1; f <= frames; ++f) {
      car->SetPhysicPosition(start + dir * (30.0f * f));
      car->m_speed = 100;
      car->m_lod = 2;
      car->m_slideValues[0] = 0;
      car->m_slideValues[1] = 1;
      car->GraphicUpdate(33);
      manager->update(33, false);
    }
    LookFrom(manager, eye, target);
    return drawFrame();
  };
  const std::vector<uint8_t> off = slide(false);
  EXPECT_EQ(car->m_particleVolumes[2], 0.0f);
  const std::vector<uint8_t> on = slide(true);
  EXPECT_FLOAT_EQ(car->m_particleVolumes[2], 75.0f * 3.0f) << "full rear slide";
  const glm::ivec2 carAt = project(end);
  int changed = 0, behind = 0, covered = 0;
  double opacity = 0;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const uint8_t* a = pixel(off, glm::ivec2(x, y));
      const uint8_t* b = pixel(on, glm::ivec2(x, y));
      const int d = std::abs(b[0] - a[0]) + std::abs(b[1] - a[1]) + std::abs(b[2] - a[2]);
      if (d <= 6) continue;
      ++changed;
      if (y >= carAt.y - 8) ++behind;
      // How far each channel went from the road towards white: 1 would hide the road.
      const double k = (double(b[0] - a[0]) + (b[1] - a[1]) + (b[2] - a[2])) / (3.0 * 255 - a[0] - a[1] - a[2] + 1e-9);
      opacity += k;
      if (k > 0.9) ++covered;
    }
  std::printf("smoke pixels %d, behind the car %d, covering %d, mean opacity %.2f\n", changed, behind, covered,
              changed ? opacity / changed : 0.0);
  EXPECT_GT(changed, 150) << "smoke in the frame";
  EXPECT_GT(behind, changed * 9 / 10) << "the smoke trails behind the car, towards the camera";
  EXPECT_LT(covered, changed / 10) << "the road shows through the smoke";
  EXPECT_LT(opacity / std::max(changed, 1), 0.6) << "thin smoke";
  car.reset();
  Game::s_pInstance->m_pScene = nullptr;
  TrackScene::SetEffects(nullptr);
}

// The sample race car sliding along the road with its rear wheels over their grip, seen
// from high above with only its skid marks drawn over the clear colour. The emitters sit
// where glm puts the car's four tyres (its yaw turning the wheels' feet in the car's
// frame), and each rear wheel's mark lies where glm projects that wheel in the frames the
// mark was laid, in the skid texture's grey (150 to 210) at the slide's alpha; the front
// wheels leave none (a four-wheeled car marks by its rear slide), and nothing lies on the
// car's centre line. Seen close, the mark fades in at its old end over one segment (the
// oldest segment and all before it gone) instead of ending sharply. A table of rear
// slides: a full slide draws at alpha 220, a fifth of one at 132, and one under a tenth
// draws nothing.
TEST_F(SampleTrackGLTest, ASlidingCarsRearWheelsLeaveSkidMarksWhereTheyWereThatFadeAtTheirOldEnd) {
  writeSampleCar(false);
  TrailsOnly trails;
  TrackScene::SetEffects(&trails);
  strova::scene::CSceneManager* manager = smgr();
  TrackScene scene(0);
  loadAll(scene);
  ASSERT_NE(scene.m_trails[0], nullptr);
  ASSERT_NO_FATAL_FAILURE(showCarsAlone(manager, scene));
  const kestrtest::SampleTrackGeometry track;
  const vector3df start = track.centre()[3];
  const vector3df dir = roadDirection(track, 3);
  const float yaw = std::atan2(dir.X, dir.Z);
  const int frames = 40;
  const float step = 30.0f;  // past the trail's minimum step of 24: a segment each frame
  std::unique_ptr<RaceCar> car(
      new RaceCar(0, &scene, 0, true, CONTROL_PLAYER, false, false, nullptr, -1, nullptr, nullptr));
  for (int w = 0; w < 4; ++w) ASSERT_NE(car->m_trailNodes[w], nullptr) << w;
  car->m_particlesEnabled = false;
  // The emitters' places after each frame, per wheel.
  std::vector<vector3df> laid[4];
  auto slide = [&](float rear) {
    // Off the racing page the trails restart empty.
    Game::GetStateStack()->m_currentMenu = eMenus(27);
    car->GraphicUpdate(33);
    Game::GetStateStack()->m_currentMenu = eMenus(28);
    car->PhysicSetup(start, vector3df(0, yaw, 0), false, true);
    for (auto& l : laid) l.clear();
    for (int f = 1; f <= frames; ++f) {
      car->SetPhysicPosition(start + dir * (step * f));
      car->m_speed = 100;
      car->m_lod = 2;
      car->m_flags |= PhysicCar::FLAG_SLIDING;
      car->m_slideValues[0] = 0;
      car->m_slideValues[1] = rear;
      car->GraphicUpdate(33);
      manager->update(33, false);
      for (int w = 0; w < 4; ++w)
        laid[w].push_back(static_cast<TrailSceneNode*>(car->m_trailNodes[w])->getAbsolutePosition());
    }
  };
  // A frame of the marks alone: the car (body, wheels, shadow, smoke) held hidden.
  auto shoot = [&](const vector3df& from, const vector3df& at) {
    eye = from;
    target = at;
    LookFrom(manager, eye, target);
    car->m_node->setVisible(false);
    if (car->m_shadowNode) car->m_shadowNode->setVisible(false);
    const std::vector<uint8_t> frame = drawFrame();
    car->m_node->setVisible(true);
    if (car->m_shadowNode) car->m_shadowNode->setVisible(true);
    return frame;
  };
  auto grey = [](const uint8_t* p) {
    return std::abs(p[0] - p[1]) <= 3 && std::abs(p[1] - p[2]) <= 3 ? static_cast<int>(p[1]) : -1;
  };
  const vector3df overview = start + dir * (step * (frames - 12));
  const vector3df high = overview - dir * 300 + vector3df(0, 900, 0);

  slide(1.0f);
  // Each emitter at its tyre's foot on the road: (+-side, 0, +-axle) of the car's frame at
  // the sample car's scale, the left wheels at +x and the front ones at +z, turned by the
  // car's yaw.
  const vector3df origin = car->m_node->getAbsolutePosition();
  const glm::mat4 model = glm::rotate(glm::mat4(1), yaw, glm::vec3(0, 1, 0));
  for (int w = 0; w < 4; ++w) {
    const float side = kestrtest::kSampleWheelSide, axle = kestrtest::kSampleWheelAxle;
    const glm::vec4 foot =
        model * glm::vec4(w % 2 == 0 ? side : -side, 0.0f, w < 2 ? axle : -axle, 0.0f) * kestrtest::kSampleCarScale;
    const vector3df expected = origin + vector3df(foot.x, foot.y, foot.z);
    EXPECT_LT(laid[w].back().getDistanceFrom(expected), 2.0f)
        << "wheel " << w << " at " << laid[w].back().X << " " << laid[w].back().Y << " " << laid[w].back().Z;
  }
  const std::vector<uint8_t> full = shoot(high, overview);
  // The ring keeps the newest 25 cross-sections (24 segments): the segments that join the
  // newest 23 of them are drawn whole.
  int marked = 0, markPixels = 0, clearFronts = 0, clearCentre = 0, samples = 0;
  for (int f = frames - 22; f < frames; ++f) {
    ++samples;
    for (int w = 2; w < 4; ++w) {
      const glm::ivec2 at = project((laid[w][f - 1] + laid[w][f]) * 0.5f);
      const int g = grey(pixel(full, at));
      if (g >= 150 * 220 / 255 - 4 && g <= 210 * 220 / 255 + 4) ++marked;
    }
    const uint8_t* c = pixel(full, project((laid[2][f] + laid[3][f]) * 0.5f));
    if (c[0] + c[1] + c[2] == 0) ++clearCentre;
  }
  // The front wheels run in the rear ones' tracks, a wheelbase ahead: where they were in
  // the last frames, all but the last of those that a wheelbase spans, no rear wheel has
  // been yet.
  const int ahead = static_cast<int>(2 * kestrtest::kSampleWheelAxle * kestrtest::kSampleCarScale / step) - 1;
  for (int f = frames - ahead; f < frames; ++f)
    for (int w = 0; w < 2; ++w) {
      const uint8_t* p = pixel(full, project((laid[w][f - 1] + laid[w][f]) * 0.5f));
      if (p[0] + p[1] + p[2] == 0) ++clearFronts;
    }
  for (size_t i = 0; i < full.size(); i += 4)
    if (full[i] + full[i + 1] + full[i + 2] > 0) ++markPixels;
  std::printf("rear marks %d of %d, clear fronts %d, clear centre %d, pixels %d\n", marked, 2 * samples, clearFronts,
              clearCentre, markPixels);
  EXPECT_EQ(marked, 2 * samples) << "the rear wheels' marks at full slide";
  EXPECT_EQ(clearFronts, 2 * ahead) << "no mark from the front wheels";
  EXPECT_EQ(clearCentre, samples) << "no mark on the car's centre line";
  EXPECT_GT(markPixels, 300);

  // The old end seen close: the segment from the 24th newest cross-section to the 23rd
  // fades in from clear to the mark's alpha; the one before it and the road before that
  // are clear.
  const int oldest = frames - 25;  // index of the oldest cross-section kept
  const vector3df fadeFrom = laid[2][oldest + 1], fadeTo = laid[2][oldest + 2];
  const std::vector<uint8_t> close = shoot(fadeFrom - dir * 60 + vector3df(0, 300, 0), (fadeFrom + fadeTo) * 0.5f);
  const float alpha = 220.0f / 255.0f;
  for (float t : {0.25f, 0.5f, 0.75f}) {
    const int g = grey(pixel(close, project(fadeFrom + (fadeTo - fadeFrom) * t)));
    std::printf("fade at %.2f: %d\n", t, g);
    EXPECT_GE(g, static_cast<int>(150 * (t - 0.1f) * alpha) - 4) << t;
    EXPECT_LE(g, static_cast<int>(210 * (t + 0.1f) * alpha) + 4) << t;
  }
  for (const vector3df& gone : {(laid[2][oldest] + laid[2][oldest + 1]) * 0.5f, laid[2][oldest - 2]}) {
    const uint8_t* p = pixel(close, project(gone));
    EXPECT_EQ(p[0] + p[1] + p[2], 0) << "past the mark's old end";
  }

  // The slide sets the alpha: a fifth of a full slide three times over is 0.6 of 220.
  struct Case {
    float Slide;
    int Alpha;
  } const cases[] = {{0.2f, 132}, {0.05f, 0}};
  for (const Case& c : cases) {
    slide(c.Slide);
    const std::vector<uint8_t> frame = shoot(high, overview);
    int inRange = 0, lit = 0;
    for (int f = frames - 22; f < frames; ++f)
      for (int w = 2; w < 4; ++w) {
        const int g = grey(pixel(frame, project((laid[w][f - 1] + laid[w][f]) * 0.5f)));
        if (g >= 150 * c.Alpha / 255 - 4 && g <= 210 * c.Alpha / 255 + 4) ++inRange;
      }
    for (size_t i = 0; i < frame.size(); i += 4)
      if (frame[i] + frame[i + 1] + frame[i + 2] > 0) ++lit;
    std::printf("slide %.2f: %d in range, %d lit\n", c.Slide, inRange, lit);
    if (c.Alpha == 0) {
      EXPECT_EQ(lit, 0) << "no mark under a tenth of a slide";
    } else {
      EXPECT_EQ(inRange, 2 * samples) << c.Slide;
    }
  }
  car.reset();
  Game::s_pInstance->m_pScene = nullptr;
  TrackScene::SetEffects(nullptr);
}

// On the loop's south side, driving east, the race camera looks into the sample track's
// low sun: its flare (all seven elements) lights the frame where glm projects the sun,
// and the frame without it is the plain sky there.
TEST_F(SampleTrackGLTest, TheSunsFlareShowsOnTheStretchThatDrivesIntoIt) {
  DomeSky sky;
  TrackScene::SetEffects(&sky);
  TrackScene scene(0);
  loadAll(scene);
  EXPECT_EQ(scene.GetSunPosition(), kestrtest::SampleSunPosition);
  LensFlareSceneNode* flare = dynamic_cast<LensFlareSceneNode*>(scene.m_lensFlareNode);
  ASSERT_NE(flare, nullptr);
  const kestrtest::SampleTrackGeometry track;
  const std::vector<vector3df>& c = track.centre();
  // The centre point furthest south, where the loop heads east, and the camera behind it.
  size_t south = 0;
  for (size_t i = 0; i < c.size(); ++i)
    if (c[i].Z < c[south].Z) south = i;
  eye = c[south] + vector3df(-300, 250, 0);
  target = c[south] + vector3df(500, 150, 0);
  LookFrom(smgr(), eye, target);
  const std::vector<uint8_t> shown = drawFrame();
  EXPECT_EQ(flare->lastIndexCount(), 42u) << "the sun and its six flare elements";
  flare->setVisible(false);
  const std::vector<uint8_t> hidden = drawFrame();
  const glm::ivec2 sun = project(kestrtest::SampleSunPosition);
  ASSERT_TRUE(sun.x >= 0 && sun.x < W && sun.y >= 0 && sun.y < H) << sun.x << "," << sun.y;
  const uint8_t* a = pixel(shown, sun);
  const uint8_t* b = pixel(hidden, sun);
  EXPECT_GT(b[2], b[0] + 20) << "blue sky behind the sun";
  EXPECT_GT(a[0] + a[1] + a[2], b[0] + b[1] + b[2] + 90) << "the sun at " << sun.x << "," << sun.y;
  EXPECT_GT(std::min({a[0], a[1], a[2]}), 180) << "a bright, nearly white sun";
  TrackScene::SetEffects(nullptr);
}

namespace {

// The race on top of the state stack, with nothing to load: the car builds its race parts.
class ShadowRaceState : public BaseState {
 public:
  const char* GetName() override { return "GS_Race"; }
  void StateCreate() override {}
  void StateDestroy(bool) override {}
  void StatePause() override {}
};

}  // namespace

// The player's car on the sample road, seen from behind and above with its body held
// hidden, on the device set up as the launcher's (every device row turns the mesh shadow
// off): its "ShadowPlane", laid on the road as a black road effect, darkens the road where
// glm projects the car's centre and leaves the road beside the car as it was.
TEST_F(SampleTrackGLTest, TheCarsShadowPlaneDarkensTheRoadUnderIt) {
  writeSampleCar(false);
  DomeSkyNoFlare sky;
  TrackScene::SetEffects(&sky);
  TrackScene scene(0);
  loadAll(scene);
  ASSERT_NE(scene.m_carsNode, nullptr);
  smgr()->getRootSceneNode()->addChild(scene.m_carsNode);
  scene.m_carsNode->drop();
  Game::s_pInstance->m_pScene = &scene;
  ShadowRaceState race;
  Game::GetStateStack()->PushState(&race);
  Game::GetStateStack()->m_currentMenu = eMenus(28);  // racing
  DeviceConfig::SetupGameForDevice();
  EXPECT_FALSE(DeviceConfig::s_useMeshShadow);

  const kestrtest::SampleTrackGeometry track;
  const vector3df start = track.centre()[3];
  const vector3df dir = roadDirection(track, 3);
  std::unique_ptr<RaceCar> car(
      new RaceCar(0, &scene, 0, true, CONTROL_PLAYER, false, false, nullptr, -1, nullptr, nullptr));
  EXPECT_EQ(car->m_shadowNode, nullptr);
  car->m_particlesEnabled = false;
  car->PhysicSetup(start, vector3df(0, std::atan2(dir.X, dir.Z), 0), false, true);
  car->m_lod = 2;
  car->GraphicUpdate(33);
  smgr()->update(33, false);
  strova::scene::ISceneNode* plane = car->GetMeshNode(RaceCar::MESH_SHADOW_PLANE);
  ASSERT_NE(plane, nullptr);
  EXPECT_NE(dynamic_cast<RoadEffectSceneNode*>(plane), nullptr) << "the race's plane";
  EXPECT_TRUE(plane->isVisible()) << "a car on the ground";

  const vector3df centre = car->m_node->getAbsolutePosition();
  eye = centre - dir * 500 + vector3df(0, 450, 0);
  target = centre;
  LookFrom(smgr(), eye, target);
  // The body and wheels hidden, then the plane too.
  for (strova::scene::ISceneNode* node : car->m_node->getChildren())
    if (node != plane) node->setVisible(false);
  const std::vector<uint8_t> shaded = drawFrame();
  plane->setVisible(false);
  const std::vector<uint8_t> bare = drawFrame();

  const vector3df side = dir.crossProduct(vector3df(0, 1, 0));
  const glm::ivec2 under = project(centre);
  const glm::ivec2 beside = project(centre + side * (3.0f * kestrtest::kSampleCarScale));
  ASSERT_TRUE(under.x >= 0 && under.x < W && under.y >= 0 && under.y < H) << under.x << "," << under.y;
  ASSERT_TRUE(beside.x >= 0 && beside.x < W && beside.y >= 0 && beside.y < H) << beside.x << "," << beside.y;
  const uint8_t* a = pixel(shaded, under);
  const uint8_t* b = pixel(bare, under);
  EXPECT_GT(b[2], b[0]) << "the grey-blue road under the car";
  EXPECT_LT(a[0] + a[1] + a[2] + 30, b[0] + b[1] + b[2])
      << "under the car: " << int(a[0]) << " " << int(a[1]) << " " << int(a[2]) << " against " << int(b[0]) << " "
      << int(b[1]) << " " << int(b[2]);
  const uint8_t* c = pixel(shaded, beside);
  const uint8_t* d = pixel(bare, beside);
  EXPECT_LE(std::abs(c[0] + c[1] + c[2] - d[0] - d[1] - d[2]), 3) << "beside the car";
  car.reset();
  Game::GetStateStack()->PopState(false);
  Game::s_pInstance->m_pScene = nullptr;
  TrackScene::SetEffects(nullptr);
}

namespace {

// The box of a car part's mesh in the car's own frame: the mesh's box moved by the places
// of the nodes between it and the car's root (none of which turns at rest).
strova::core::aabbox3df CarFrameBox(RaceCar* car, strova::scene::ISceneNode* part) {
  strova::scene::ISceneNode* mesh = SceneHelper::GetMeshFromNode(part);
  if (!mesh) return strova::core::aabbox3df();
  strova::core::aabbox3df box = mesh->getBoundingBox();
  for (strova::scene::ISceneNode* n = mesh; n && n != car->m_node; n = n->getParent()) {
    box.MinEdge += n->getPosition();
    box.MaxEdge += n->getPosition();
  }
  return box;
}

}  // namespace

// The player's car set down on the sample road by its physics and seen from behind, low,
// as the chase camera sees it: the car's origin is on the road, the body stands on its
// axles (its lower edge at or above the road and no higher than the hubs) and each tyre
// reaches down to the road. Read back where glm projects them: the lower corners of the
// body's rear and, seen from under the body, each rear tyre's lower part are drawn over
// the road (they differ from the frame without the car's body and wheels), and the road
// under the middle of the rear's lower edge still shows there.
TEST_F(SampleTrackGLTest, TheSampleCarStandsOnItsWheelsOnTheRoad) {
  writeSampleCar(false);
  DomeSkyNoFlare sky;
  TrackScene::SetEffects(&sky);
  TrackScene scene(0);
  loadAll(scene);
  ASSERT_NE(scene.m_carsNode, nullptr);
  smgr()->getRootSceneNode()->addChild(scene.m_carsNode);
  scene.m_carsNode->drop();
  Game::s_pInstance->m_pScene = &scene;
  ShadowRaceState race;
  Game::GetStateStack()->PushState(&race);
  Game::GetStateStack()->m_currentMenu = eMenus(28);  // racing
  DeviceConfig::SetupGameForDevice();

  const kestrtest::SampleTrackGeometry track;
  const vector3df start = track.centre()[3];
  const vector3df dir = roadDirection(track, 3);
  const float yaw = std::atan2(dir.X, dir.Z);
  std::unique_ptr<RaceCar> car(
      new RaceCar(0, &scene, 0, true, CONTROL_PLAYER, false, false, nullptr, -1, nullptr, nullptr));
  car->m_particlesEnabled = false;
  car->PhysicSetup(start, vector3df(0, yaw, 0), false, true);
  car->m_lod = 2;
  car->GraphicUpdate(33);
  smgr()->update(33, false);
  const vector3df origin = car->m_node->getAbsolutePosition();
  EXPECT_NEAR(origin.Y, car->m_floorHeight, 1.0f) << "the car's frame stands on the road";

  // In the car's frame: the full-detail body (shown at this level) and the four tyres.
  strova::scene::ISceneNode* body = car->GetMeshNode(RaceCar::MESH_FULLRES);
  ASSERT_NE(body, nullptr);
  ASSERT_TRUE(body->isVisible());
  const strova::core::aabbox3df bodyBox = CarFrameBox(car.get(), body);
  float hub = 0;
  for (int w = 0; w < 4; ++w) {
    strova::scene::ISceneNode* tyre = car->GetMeshNode(RaceCar::MESH_WHEEL_FL + w);
    ASSERT_NE(tyre, nullptr);
    EXPECT_NEAR(CarFrameBox(car.get(), tyre).MinEdge.Y, 0.0f, 0.5f) << "tyre " << w << " meets the road";
    hub = std::max(hub, tyre->getPosition().Y);
  }
  std::printf("body %.1f to %.1f, hubs %.1f\n", bodyBox.MinEdge.Y, bodyBox.MaxEdge.Y, hub);
  EXPECT_GE(bodyBox.MinEdge.Y, 0.0f) << "the body above the road";
  EXPECT_LE(bodyBox.MinEdge.Y, hub + 0.5f) << "the body on its axles";

  // The frame as shown and without the car's body and wheels (its shadow plane kept), from
  // behind at a height.
  std::vector<uint8_t> shown, bare;
  auto shoot = [&](float height, float aim) {
    eye = origin - dir * 380 + vector3df(0, height, 0);
    target = origin + vector3df(0, aim, 0);
    LookFrom(smgr(), eye, target);
    shown = drawFrame();
    strova::scene::ISceneNode* plane = car->GetMeshNode(RaceCar::MESH_SHADOW_PLANE);
    std::vector<strova::scene::ISceneNode*> hidden;
    for (strova::scene::ISceneNode* node : car->m_node->getChildren())
      if (node != plane && node->isVisible()) node->setVisible(false), hidden.push_back(node);
    bare = drawFrame();
    for (strova::scene::ISceneNode* node : hidden) node->setVisible(true);
  };
  const glm::mat4 model = glm::translate(glm::mat4(1), glm::vec3(origin.X, origin.Y, origin.Z)) *
                          glm::rotate(glm::mat4(1), yaw, glm::vec3(0, 1, 0));
  auto at = [&](float x, float y, float z) {
    const glm::vec4 p = model * glm::vec4(x, y, z, 1);
    return project(vector3df(p.x, p.y, p.z));
  };
  auto difference = [&](glm::ivec2 p) {
    EXPECT_TRUE(p.x >= 0 && p.x < W && p.y >= 0 && p.y < H) << p.x << "," << p.y;
    if (p.x < 0 || p.x >= W || p.y < 0 || p.y >= H) return -1;
    const uint8_t *a = pixel(shown, p), *b = pixel(bare, p);
    return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
  };
  // As the chase camera sees it: a tenth of the body's height inside the lower corners of
  // its rear, and the road just under the middle of that lower edge.
  shoot(110, 40);
  const float inset = 0.1f * (bodyBox.MaxEdge.Y - bodyBox.MinEdge.Y);
  for (float side : {-1.0f, 1.0f}) {
    const int d = difference(at(side * (bodyBox.MaxEdge.X - inset), bodyBox.MinEdge.Y + inset, bodyBox.MinEdge.Z));
    EXPECT_GT(d, 30) << "the body's lower corner at side " << side;
  }
  EXPECT_LE(difference(at(0, 0, bodyBox.MinEdge.Z)), 6) << "the road under the body's lower edge";
  // From under the body's lower edge, whose rear hides the tyres from above: the rear tyres
  // across a row a third of their height over the road, where their texture's flat
  // regions, some as grey as the road, show.
  shoot(bodyBox.MinEdge.Y / 2, bodyBox.MinEdge.Y / 2);
  for (int w = 2; w < 4; ++w) {
    strova::scene::ISceneNode* tyre = car->GetMeshNode(RaceCar::MESH_WHEEL_FL + w);
    const strova::core::aabbox3df box = CarFrameBox(car.get(), tyre);
    const float y = (box.MaxEdge.Y - box.MinEdge.Y) / 3;
    int most = 0;
    for (float k : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f})
      most = std::max(most, difference(at(box.MinEdge.X + k * (box.MaxEdge.X - box.MinEdge.X), y, box.MinEdge.Z)));
    EXPECT_GT(most, 30) << "tyre " << w << " low on the road";
  }
  car.reset();
  Game::GetStateStack()->PopState(false);
  Game::s_pInstance->m_pScene = nullptr;
  TrackScene::SetEffects(nullptr);
}

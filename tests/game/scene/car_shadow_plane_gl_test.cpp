// The cars' shadow planes drawn on Mesa with the sample files: in a race, an opponent's
// plane on the road right behind the player's body (as the chase camera sees it) darkens
// the road there and leaves the body's pixels as they are; in the garage, a car's plane on
// the stand darkens the stand under the car. Places on the screen come from glm, with the
// engine camera's conventions, and the body probes from the body mesh's own box.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <string>
#include <vector>

#include <GLES2/gl2.h>

#include "IDevice.h"
#include "SCreationParameters.h"
#include "game/car/RaceCar.h"
#include "game/career/BaseCarManager.h"
#include "game/career/CarManager.h"
#include "game/career/TrackManager.h"
#include "game/collision/CCollisionManager.h"
#include "game/render/SceneHelper.h"
#include "game/scene/MenuScene.h"
#include "game/scene/TrackEffects.h"
#include "game/scene/TrackScene.h"
#include "game/scene/TrackSceneFixture.h"
#include "kestrbase/file/DataFolder.h"
#include "menu/state/RaceCarLoadingThread.h"
#include "os/Timer.h"
#include "platform/hub/AppStatics.h"
#include "platform/hub/DeviceConfig.h"
#include "platform/hub/Game.h"
#include "platform/state/BaseState.h"
#include "platform/state/StateStack.h"
#include "scene/CCameraSceneNode.h"
#include "scene/CSceneManager.h"
#include "support/CarSceneWriter.h"
#include "support/DecalFileWriter.h"
#include "support/DefaultEffectsWriter.h"
#include "support/GameEffectsWriter.h"
#include "support/PackFileWriter.h"
#include "support/TempDataFolder.h"
#include "support/game/CarEffectScenes.h"
#include "support/game/CarPhysicsWriter.h"
#include "support/game/SampleTrackScene.h"
#include "support/game/TrackSamples.h"
#include "support/game/TrailTextures.h"
#include "support/video/CHeadlessGLContext.h"
#include "video/driver/IVideoDriver.h"

using strova::core::vector3df;

namespace {

const int W = 240, H = 160;
const float kFov = 1.2f, kNear = 10.0f, kFar = 100000.0f;

class PlaneRaceState : public BaseState {
 public:
  const char* GetName() override { return "GS_Race"; }
  void StateCreate() override {}
  void StateDestroy(bool) override {}
  void StatePause() override {}
};

// The track's sky, without trails, post effect or the sun's flare.
struct PlainSky : TrackEffects {
  void* AddTrail(int, const TrackScene::TexturePtr&, float, float, int, bool) override { return nullptr; }
  void ActivatePostEffect(int) override {}
  strova::scene::ISceneNode* MakeLensFlare(strova::video::IVideoDriver*, const TrackScene::TexturePtr&,
                                           const vector3df&) override {
    return nullptr;
  }
};

class CarShadowPlaneGLTest : public ::testing::Test {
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
    Game::SetDeviceParametersHook([](strova::SCreationParameters& p) {
      p.driverType = strova::video::EDT_OGLES2;
      p.windowSize = strova::core::dimension2d<int>(W, H);
    });
    Game::CreateGame();
    ASSERT_NE(GetGameDevice(), nullptr);
    ASSERT_NE(smgr(), nullptr);
    ASSERT_EQ(GetGameDevice()->getCreationParameters().driverType, strova::video::EDT_OGLES2);
    AppStatics::ResetForTests();
    ResetBaseSceneStatics();
    TrackManager::GetInstance()->Init();
    writeSampleCar();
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
    if (!workingDirectory.empty() && ::chdir(workingDirectory.c_str()) != 0) ADD_FAILURE() << "chdir back";
  }

  // The sample race car as catalogue car 0, as the sample data has it.
  void writeSampleCar() {
    kestrtest::PackFileWriter pack;
    pack.add(kestrtest::packInfo(kestrtest::carInfo(1, 0, 1, 3, 0)));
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

  void lookFrom(const vector3df& from, const vector3df& at) {
    eye = from, target = at;
    strova::scene::CCameraSceneNode* camera = new strova::scene::CCameraSceneNode(-1, eye, target, false);
    smgr()->getRootSceneNode()->addChild(camera);
    camera->drop();
    camera->setFOV(kFov);
    camera->setAspectRatio(float(W) / H);
    camera->setNearValue(kNear);
    camera->setFarValue(kFar);
    if (strova::scene::ICameraSceneNode* old = smgr()->getActiveCamera()) old->remove();
    smgr()->setActiveCamera(camera);
  }

  // Where glm puts a world point on the screen (top row 0) through the same camera: the
  // engine's view x axis is forward x up, its depth runs 0 to 1.
  glm::ivec2 project(const vector3df& p) const {
    const glm::mat4 view = glm::scale(glm::mat4(1), glm::vec3(-1, 1, 1)) *
                           glm::lookAtLH(glm::vec3(eye.X, eye.Y, eye.Z), glm::vec3(target.X, target.Y, target.Z),
                                         glm::vec3(0, 1, 0));
    const glm::mat4 projection = glm::perspectiveLH_ZO(kFov, float(W) / H, kNear, kFar);
    const glm::vec4 clip = projection * view * glm::vec4(p.X, p.Y, p.Z, 1);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return glm::ivec2(static_cast<int>((ndc.x + 1) * 0.5f * W), static_cast<int>((1 - ndc.y) * 0.5f * H));
  }
  static bool onScreen(glm::ivec2 p) { return p.x >= 0 && p.x < W && p.y >= 0 && p.y < H; }

  // Two frames, as the game draws them (the manager registers every other frame); the
  // second is read back, top row first.
  std::vector<uint8_t> drawFrame() {
    strova::video::IVideoDriver* driver = smgr()->getVideoDriver();
    for (int frame = 0; frame < 2; ++frame) {
      strova::os::Timer::tick();
      driver->beginScene();
      driver->clearBuffers(3);
      smgr()->drawAll(nullptr);
      driver->endScene();
    }
    return kestrtest::readScreenTopDown(W, H);
  }
  static int sum(const std::vector<uint8_t>& screen, glm::ivec2 at) {
    const uint8_t* p = &screen[4 * (static_cast<size_t>(at.y) * W + static_cast<size_t>(at.x))];
    return p[0] + p[1] + p[2];
  }
  static int difference(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b, glm::ivec2 at) {
    const size_t i = 4 * (static_cast<size_t>(at.y) * W + static_cast<size_t>(at.x));
    return std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]);
  }

  // Every part of the car but its shadow plane shown or hidden.
  static void showBody(RaceCar* car, bool shown) {
    strova::scene::ISceneNode* plane = car->GetMeshNode(RaceCar::MESH_SHADOW_PLANE);
    for (strova::scene::ISceneNode* node : car->m_node->getChildren())
      if (node != plane) node->setVisible(shown);
  }
  // The box of the car's full-detail body mesh in the car's frame (no node on the way
  // turns at rest).
  static strova::core::aabbox3df bodyBox(RaceCar* car) {
    strova::scene::ISceneNode* mesh = SceneHelper::GetMeshFromNode(car->GetMeshNode(RaceCar::MESH_FULLRES));
    if (!mesh) return strova::core::aabbox3df();
    strova::core::aabbox3df box = mesh->getBoundingBox();
    for (strova::scene::ISceneNode* n = mesh; n && n != car->m_node; n = n->getParent()) {
      box.MinEdge += n->getPosition();
      box.MaxEdge += n->getPosition();
    }
    return box;
  }

  std::unique_ptr<kestrtest::CHeadlessGLContext> context;
  kestrtest::TempDataFolder folder;
  std::string workingDirectory;
  vector3df eye, target;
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

}  // namespace

// The player's car on the sample road seen from behind and above, as the chase camera
// holds it, and an opponent ahead of it, its body hidden, whose plane lies on the road
// that the player's body hides from the camera. The opponent's plane
// darkens that road (with the player's body hidden), and with the body shown the body's
// pixels are the same with the opponent's plane as without it: the plane, drawn after
// the bodies, does not show over them.
TEST_F(CarShadowPlaneGLTest, AnOpponentsPlaneDarkensTheRoadBehindThePlayersBodyAndLeavesTheBody) {
  PlainSky sky;
  TrackScene::SetEffects(&sky);
  TrackScene scene(0);
  loadAll(scene);
  ASSERT_NE(scene.m_carsNode, nullptr);
  smgr()->getRootSceneNode()->addChild(scene.m_carsNode);
  scene.m_carsNode->drop();
  Game::s_pInstance->m_pScene = &scene;
  PlaneRaceState race;
  Game::GetStateStack()->PushState(&race);
  Game::GetStateStack()->m_currentMenu = eMenus(28);  // racing
  DeviceConfig::SetupGameForDevice();

  const kestrtest::SampleTrackGeometry track;
  vector3df dir = track.centre()[4] - track.centre()[3];
  dir.Y = 0;
  dir.normalize();
  const float yaw = std::atan2(dir.X, dir.Z);
  std::unique_ptr<RaceCar> player(
      new RaceCar(0, &scene, 0, true, CONTROL_PLAYER, false, false, nullptr, -1, nullptr, nullptr));
  std::unique_ptr<RaceCar> opponent(
      new RaceCar(0, &scene, 1, true, CONTROL_AI, false, false, nullptr, -1, nullptr, nullptr));
  player->m_particlesEnabled = opponent->m_particlesEnabled = false;
  player->PhysicSetup(track.centre()[3], vector3df(0, yaw, 0), false, true);
  player->m_lod = 2;
  player->GraphicUpdate(33);
  smgr()->update(33, false);
  const vector3df centre = player->m_node->getAbsolutePosition();
  const strova::core::aabbox3df box = bodyBox(player.get());
  ASSERT_LT(box.MinEdge.Y, box.MaxEdge.Y) << "the player's body";

  lookFrom(centre - dir * 500 + vector3df(0, 450, 0), centre);
  // Probes on the body's middle, low enough to miss the window above it, left and right of
  // its centre line; the opponent stands where the view past the probes meets the road.
  const vector3df side = dir.crossProduct(vector3df(0, 1, 0));
  const float half = (box.MaxEdge.X - box.MinEdge.X) / 2;
  const vector3df middle = centre + dir * ((box.MinEdge.Z + box.MaxEdge.Z) / 2) +
                           vector3df(0, box.MinEdge.Y + 0.3f * (box.MaxEdge.Y - box.MinEdge.Y), 0);
  const float over = (eye.Y - centre.Y) / (eye.Y - middle.Y);
  const vector3df ground = eye + (middle - eye) * over;
  opponent->PhysicSetup(vector3df(ground.X, track.centre()[3].Y, ground.Z), vector3df(0, yaw, 0), false, true);
  opponent->m_lod = 2;
  opponent->GraphicUpdate(33);
  smgr()->update(33, false);
  strova::scene::ISceneNode* plane = opponent->GetMeshNode(RaceCar::MESH_SHADOW_PLANE);
  ASSERT_NE(plane, nullptr);
  ASSERT_TRUE(plane->isVisible()) << "an opponent on the ground";
  showBody(opponent.get(), false);
  std::vector<glm::ivec2> probes;
  for (float k : {-0.3f, 0.0f, 0.3f}) {
    probes.push_back(project(middle + side * (k * half)));
    ASSERT_TRUE(onScreen(probes.back())) << probes.back().x << "," << probes.back().y;
  }

  const std::vector<uint8_t> body = drawFrame();
  plane->setVisible(false);
  const std::vector<uint8_t> bodyBare = drawFrame();
  showBody(player.get(), false);
  const std::vector<uint8_t> roadBare = drawFrame();
  plane->setVisible(true);
  const std::vector<uint8_t> road = drawFrame();

  for (const glm::ivec2& p : probes) {
    SCOPED_TRACE(std::to_string(p.x) + "," + std::to_string(p.y));
    EXPECT_GT(difference(bodyBare, roadBare, p), 30) << "the player's body covers the probe";
    EXPECT_LT(sum(road, p) + 30, sum(roadBare, p)) << "the opponent's plane darkens the road there";
    EXPECT_LE(difference(body, bodyBare, p), 3) << "the player's body as it is without the opponent's plane";
  }
  player.reset();
  opponent.reset();
  Game::GetStateStack()->PopState(false);
  Game::s_pInstance->m_pScene = nullptr;
}

// The front end's car on the garage stand, at the car mark the menus put it on, seen
// through the garage's camera: its plane, with the body hidden, darkens the stand where
// glm projects the car's middle.
TEST_F(CarShadowPlaneGLTest, TheGarageCarsPlaneDarkensTheStandUnderIt) {
  MenuScene garage("Garage.bdae");
  ASSERT_NE(garage.m_sceneNode, nullptr);
  strova::scene::ISceneNode* mark = SceneHelper::FindNodeByName(smgr()->getRootSceneNode(), "Car_PositionGarage01_node");
  ASSERT_NE(mark, nullptr);
  std::unique_ptr<RaceCar> car(
      new RaceCar(0, nullptr, 0, true, CONTROL_DISPLAY, false, false, nullptr, -1, nullptr, nullptr));
  ASSERT_NE(car->m_node, nullptr);
  smgr()->getRootSceneNode()->addChild(car->m_node);
  MoveCarToNode(car.get(), mark);
  car->m_lod = 2;
  car->GraphicUpdate(0);
  smgr()->update(0, false);
  strova::scene::ISceneNode* plane = car->GetMeshNode(RaceCar::MESH_SHADOW_PLANE);
  ASSERT_NE(plane, nullptr);
  ASSERT_TRUE(plane->isVisible());

  const vector3df at = car->m_node->getAbsolutePosition();
  // From the garage camera's place, towards its target.
  strova::scene::ISceneNode* from = SceneHelper::FindNodeByName(smgr()->getRootSceneNode(), "camera02_node");
  strova::scene::ISceneNode* aim = SceneHelper::FindNodeByName(smgr()->getRootSceneNode(), "camera02_node_target");
  ASSERT_TRUE(from && aim);
  lookFrom(from->getAbsolutePosition(), aim->getAbsolutePosition());
  const glm::ivec2 under = project(at);
  ASSERT_TRUE(onScreen(under)) << under.x << "," << under.y;
  showBody(car.get(), false);
  const std::vector<uint8_t> shaded = drawFrame();
  plane->setVisible(false);
  const std::vector<uint8_t> bare = drawFrame();
  EXPECT_LT(sum(shaded, under) * 4, sum(bare, under) * 3)
      << "the stand under the car: " << sum(shaded, under) << " against " << sum(bare, under);
  car.reset();
}

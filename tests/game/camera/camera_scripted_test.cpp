// The scripted camera over the level's camera-script records: records in order, then from
// record 2 again with twice their times, the fade asked on every frame of a shot's last
// 200 ms, preset shots blending from the shot before; and the free and first-person
// cameras flown by pad keys, cursor moves and move factors against glm's rotations and
// look-at.
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "game/camera/CameraFixture.h"
#include "game/objects/CameraScript.h"
#include "game/objects/ObjectsFixture.h"
#include "platform/hub/GameHeaderCamera.h"
#include "scene/ICameraSceneNode.h"
#include "support/LevelObjectWriter.h"

namespace cameratest {
namespace {

using kestrtest::LevelObjectWriter;

struct Record {
  int id;
  const char* name;
  bool lookAt, preset;
  int duration, blend;
  bool startHere;
};

glm::vec3 g(const vector3df& v) { return glm::vec3(v.X, v.Y, v.Z); }

// The look direction of a yaw and a pitch (degrees): turned by the pitch about x, then by
// the yaw about y.
glm::vec3 look(float yaw, float pitch) {
  return glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)) * glm::angleAxis(glm::radians(pitch), glm::vec3(1, 0, 0)) *
         glm::vec3(0, 0, 1);
}

// How far the node's view matrix is from glm's look-at of the eye and target. The engine's
// view looks down +z: glm's right-handed look-at with its depth row turned round.
float viewError(strova::scene::ICameraSceneNode* node, const glm::vec3& eye, const glm::vec3& target) {
  node->updateAbsolutePosition(false);
  node->onRegisterSceneNode();
  glm::mat4 view = glm::lookAtRH(eye, target, glm::vec3(0, 1, 0));
  for (int c = 0; c < 4; ++c) view[c][2] = -view[c][2];
  float error = 0;
  for (int i = 0; i < 16; ++i) error = std::max(error, std::fabs(node->getViewMatrix().pointer()[i] - glm::value_ptr(view)[i]));
  return error;
}

class ScriptedCameraTest : public CameraTest {
 protected:
  void SetUp() override {
    CameraTest::SetUp();
    ObjectWorld::Install(&objectWorld);
    ObjectCars::Install(&objectCars);
    cars.players[0].position = vector3df(100, 0, 400);
  }
  void TearDown() override {
    camera.reset();
    objects.reset();
    ObjectWorld::Install(nullptr);
    ObjectCars::Install(nullptr);
    CameraTest::TearDown();
  }
  void script(const std::vector<Record>& records) {
    LevelObjectWriter level;
    for (const Record& r : records)
      level.record(20, "shot", {0, 0, 0}).text(0, "").integer(1, r.id).text(2, r.name).boolean(3, r.lookAt)
          .boolean(4, r.preset).boolean(5, false).integer(6, 0).integer(7, r.duration).integer(8, r.blend).integer(9, 0)
          .boolean(10, r.startHere);
    strova::io::IReadFile* file = objtest::memoryFile(level.bytes());
    objects.reset(new SceneObjectManager());
    objects->LoadLevel(file);
    file->drop();
    world.objects = objects.get();
    makeCamera()->Camera_SetUp(9, true, nullptr, nullptr, nullptr, nullptr, nullptr, false);
  }

  objtest::WorldDouble objectWorld;
  objtest::CarsDouble objectCars;
  std::unique_ptr<SceneObjectManager> objects;
};

TEST_F(ScriptedCameraTest, RecordsRunInOrderThenFromRecordTwoWithDoubledTimes) {
  script({{7, "", true, false, 400, 0, false}, {1, "", true, false, 1000, 0, false}, {4, "", true, false, 600, 0, false}});
  world.fadeState = 0;
  // (record index, its id, its starting time) at each change.
  std::vector<std::string> shots;
  auto note = [&] {
    shots.push_back(std::to_string(camera->m_scriptIndex) + "/" + std::to_string(camera->m_script.id) + "/" +
                    std::to_string(camera->m_script.time));
  };
  note();
  EXPECT_EQ(camera->m_type, 9);
  EXPECT_FALSE(camera->m_scriptRepeat);
  int frames = 0;
  while (shots.size() < 6 && frames++ < 1000) {
    const int before = camera->m_scriptIndex, id = camera->m_script.id, time = camera->m_script.time;
    camera->Camera_Update(100);
    if (camera->m_scriptIndex != before || camera->m_script.id != id || camera->m_script.time > time) note();
  }
  EXPECT_EQ(shots, (std::vector<std::string>{"0/1/1000", "1/4/600", "2/7/400", "2/7/800", "2/7/800", "2/7/800"}));
  EXPECT_TRUE(camera->m_scriptRepeat);
  // Look-at shots aim at the player's car from a camera of their own.
  camera->Camera_Update(100);
  ASSERT_NE(camera->GetCameraNode(), nullptr);
  EXPECT_EQ(camera->GetCameraNode()->getTarget(), vector3df(100, 0, 400));
  // The fade: the last 200 ms of every shot, each frame (200, 100, 0).
  ASSERT_GE(world.fades.size(), 15u);
  for (size_t i = 0; i < 15; ++i) EXPECT_EQ(world.fades[i], 200 - 100 * static_cast<int>(i % 3)) << i;
}

TEST_F(ScriptedCameraTest, TheFadeIsAskedOnlyWhileTheFadeIsIdleOrFadingIn) {
  script({{0, "", true, false, 500, 0, false}, {1, "", true, false, 500, 0, false}, {2, "", true, false, 500, 0, false}});
  for (const int state : {0, 1, 2, -1}) {
    world.fades.clear();
    world.fadeState = state;
    camera->m_script.time = 250;
    camera->Camera_Update(50);  // 250 left: not yet
    camera->Camera_Update(50);  // 200 left
    camera->Camera_Update(50);  // 150 left
    const std::vector<int> asked = state == 0 || state == 1 ? std::vector<int>{200, 150} : std::vector<int>();
    EXPECT_EQ(world.fades, asked) << state;
  }
}

TEST_F(ScriptedCameraTest, APresetShotBlendsFromThePresetTheShotBeforeNamed) {
  cars.players[0];
  script({{0, "4", false, true, 300, 0, true}, {1, "2", false, true, 1000, 50, false}, {2, "5", false, true, 800, 0, false}});
  EXPECT_EQ(camera->m_script.kind, 1);
  EXPECT_EQ(camera->m_presetIndex, 4);
  EXPECT_EQ(camera->m_type, 9) << "the race camera runs inside the script";
  for (int i = 0; i < 4; ++i) camera->Camera_Update(100);
  ASSERT_EQ(camera->m_scriptIndex, 1);
  EXPECT_EQ(camera->m_presetIndex, 2);
  EXPECT_EQ(camera->m_blendDuration, 500) << "half of the shot's 1000 ms";
  EXPECT_EQ(camera->m_blendStart.fov, aCamPosData[4].fov);
  EXPECT_EQ(camera->m_blendStart.position, aCamPosData[4].position);
  // The next shot names no start: no blend starts.
  camera->m_blendDuration = -1;
  for (int i = 0; i < 11; ++i) camera->Camera_Update(100);
  ASSERT_EQ(camera->m_scriptIndex, 2);
  EXPECT_EQ(camera->m_presetIndex, 5);
  EXPECT_EQ(camera->m_blendDuration, -1);
}

// Fewer than three records leave no record 2 to repeat: the script goes idle.
TEST_F(ScriptedCameraTest, WithoutARecordTwoTheScriptStaysIdle) {
  for (size_t count : {0u, 2u}) {
    SCOPED_TRACE(count);
    std::vector<Record> records = {{0, "", true, false, 300, 0, false}, {1, "", true, false, 300, 0, false}};
    records.resize(count);
    script(records);
    for (int i = 0; i < 20; ++i) camera->Camera_Update(100);
    EXPECT_EQ(camera->m_script.kind, 4);
    EXPECT_EQ(camera->m_script.id, -1);
    EXPECT_EQ(camera->m_scriptIndex, 2);
  }
}

// A shot of no time ends on its first frame; its set-up does not chain into the next one.
// The script's set-up runs one frame of its own.
TEST_F(ScriptedCameraTest, ShotsOfNoTimeAdvanceOneAFrame) {
  script({{0, "", true, false, 0, 0, false}, {1, "", true, false, 0, 0, false}, {2, "", true, false, 0, 0, false}});
  std::vector<int> indices = {camera->m_scriptIndex};
  for (int i = 0; i < 4; ++i) {
    camera->Camera_Update(16);
    indices.push_back(camera->m_scriptIndex);
  }
  EXPECT_EQ(indices, (std::vector<int>{1, 2, 2, 2, 2}));
  EXPECT_TRUE(camera->m_scriptRepeat);
}

TEST_F(CameraTest, TheFreeCameraFliesByThePadKeysOnlyWhileEnabled) {
  makeCamera()->Camera_SetUp(0, true, nullptr, nullptr, nullptr, nullptr, nullptr, false);
  strova::scene::ICameraSceneNode* node = camera->GetCameraNode();
  node->setPosition(vector3df(0, 100, 0));
  node->setTarget(vector3df(0, 100, 100));
  glm::vec3 eye(0, 100, 0);
  float yaw = 0, pitch = 0;
  // Up arrow and Q for 50 ms (15 units ahead, 10 degrees of yaw), then left arrow, A and E
  // (with the right arrow also held, which wins), then S and W.
  const struct {
    int held;
    float forward, side, up, dyaw, dpitch;
  } steps[] = {{1 | 1024, 15, 0, 0, 10, 0}, {4 | 8 | 64 | 4096, 0, -15, 15, 0, 10}, {128 | 2048, 0, 0, -15, -10, 0},
               {2 | 8192, -15, 0, 0, 0, -10}};
  for (const auto& s : steps) {
    world.held = s.held;
    const glm::vec3 forward = look(yaw, pitch);
    const glm::vec3 right = glm::normalize(glm::cross(glm::vec3(0, 1, 0), forward));
    eye += forward * s.forward + right * s.side + glm::vec3(0, 1, 0) * s.up;
    yaw += s.dyaw;
    pitch += s.dpitch;
    camera->Camera_Update(50);
    EXPECT_LT(glm::distance(g(node->getPosition()), eye), 1e-3f);
    EXPECT_LT(glm::distance(glm::normalize(g(node->getTarget() - node->getPosition())), look(yaw, pitch)), 1e-5f);
    EXPECT_LT(viewError(node, eye, eye + look(yaw, pitch) * 100.0f), 2e-3f);
  }
  camera->m_freeCamEnabled = false;
  world.held = 1;
  const vector3df before = node->getPosition();
  camera->Camera_Update(50);
  EXPECT_EQ(node->getPosition(), before);
}

TEST_F(CameraTest, TheFirstPersonCameraLooksByCursorAndMovesByItsFactors) {
  makeCamera()->Camera_SetUp(2, true, nullptr, nullptr, nullptr, nullptr, nullptr, false);
  strova::scene::ICameraSceneNode* node = camera->GetCameraNode();
  node->setUpVector(vector3df(0, 1, 0));
  node->setPosition(vector3df(10, 50, 20));
  node->setTarget(vector3df(10, 50, 120));
  node->updateAbsolutePosition(false);
  camera->SetMoveFactor(2, -0.5f);
  EXPECT_EQ(camera->m_moveFactor[0], -1.0f);
  EXPECT_EQ(camera->m_moveFactor[1], 0.5f);
  // 32 and -48 pixels: 5 degrees of yaw to the left, 5 of pitch up.
  camera->SetCursorMove(32, -48);
  camera->Camera_Update(40);
  const glm::vec3 view = look(-5, -5) * 100.0f;
  const glm::vec3 ahead = glm::normalize(glm::vec3(std::sin(glm::radians(-5.0f)), 0, std::cos(glm::radians(-5.0f))));
  glm::vec3 side = glm::cross(glm::vec3(0, 1, 0), view);
  side.y = 0;
  const glm::vec3 eye = glm::vec3(10, 50, 20) + ahead * (0.5f * 40 * 0.5f) + glm::normalize(side) * (0.5f * 40 * -1.0f);
  EXPECT_LT(glm::distance(g(node->getPosition()), eye), 1e-3f);
  EXPECT_LT(glm::distance(g(node->getTarget()), eye + view), 1e-3f);
  EXPECT_LT(viewError(node, eye, eye + view), 2e-3f);
  EXPECT_EQ(camera->m_cursorMove[0], 0.0f);
  // Pitches past 88 degrees either way are held there.
  camera->SetMoveFactor(0, 0);
  const struct {
    float startPitch;
    int cursorY;
    float drawn;
  } limits[] = {{80, 192, 88}, {0, 1920, -88}, {10, 0, 10}};
  for (const auto& l : limits) {
    const glm::vec3 d = look(0, l.startPitch);
    node->setTarget(node->getPosition() + vector3df(d.x, d.y, d.z) * 100);
    node->updateAbsolutePosition(false);
    camera->SetCursorMove(0, l.cursorY);
    camera->Camera_Update(16);
    const vector3df drawn = (node->getTarget() - node->getPosition()) / 100;
    EXPECT_LT(glm::distance(g(drawn), look(0, l.drawn)), 1e-4f) << l.startPitch << " " << l.cursorY;
  }
  // The gyroscope turns the look too: twice its yaw change.
  world.gyroLook = true;
  world.gyroYaw = 0.1f;
  const glm::vec3 before = g(node->getTarget() - node->getPosition()) / 100.0f;
  camera->Camera_Update(16);
  const glm::vec3 after = g(node->getTarget() - node->getPosition()) / 100.0f;
  EXPECT_NEAR(glm::degrees(std::atan2(after.x, after.z) - std::atan2(before.x, before.z)), 2 * 57.2957763671875 * 0.1,
              1e-3);
}

}  // namespace
}  // namespace cameratest

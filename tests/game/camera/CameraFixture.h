// The game camera over the game's scene manager on a recording null driver, with
// recording doubles for the cars it follows, the race world around it and the menu table.
//
//   CameraTest: world.menu = 28; menus.raceKind = 2; menus.cameraRow = 11;
//   camera = makeCamera(); camera->Camera_Create();   // a race camera (row 11, type 3)
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/camera/Camera.h"
#include "game/camera/CameraMenus.h"
#include "game/camera/CameraWorld.h"
#include "game/render/CustomSceneManager.h"
#include "platform/hub/DeviceConfig.h"
#include "scene/CCameraSceneNode.h"
#include "scene/SceneServiceHooks.h"
#include "support/video/CRecordingVideoDriver.h"

namespace cameratest {

using strova::core::quaternion;
using strova::core::vector3df;

// One car as the camera reads it.
struct CarState {
  vector3df position;
  float speed = 0;
  quaternion rotation;  // LogicCar::GetRotationReal; also its local-to-world turn
  vector3df ownVelocity;
  float drift = 0, steeringRatio = 0, steeringAngle = 0, maxSpeed = 400, yaw = 0;
  bool boosting = false, powerBoost = false;
  // crashSide starts at 1, not 0, so a fresh car already lies on one side of its line; tests that
  // need another side set it.
  int nitroLevel = 0, powerCountdown = 0, crashSide = 1, navLine = 0, navPoint = 0;
  unsigned nitroTime = 0;
  vector3df node, altNode;
  bool visible = true;
  // Goes up on each SetVisible call, also when the value stays the same, so a test can tell a
  // repeated call from a single one.
  int visibilityCalls = 0;
};

// The LogicCar pointers handed out here are really addresses of CarState entries. They serve as
// opaque handles: nothing may use them as a real LogicCar, and a handle that did not come from
// Player or Traffic must not be passed in.
class RecordingCars : public CameraCars {
 public:
  // A std::map keeps its entries in place when others are added, so handles stay valid while a
  // test adds cars; erasing an entry leaves its handle dangling.
  std::map<int, CarState> players, traffic;
  // The count check keeps a lookup from creating a car: operator[] alone would insert a default
  // one, and a missing index could not answer null.
  LogicCar* Player(int i) override { return players.count(i) ? key(&players[i]) : nullptr; }
  LogicCar* Traffic(int i) override { return traffic.count(i) ? key(&traffic[i]) : nullptr; }
  vec Position(LogicCar* c) override { return s(c).position; }
  float CurrentSpeed(LogicCar* c) override { return s(c).speed; }
  // The car's frame is its rotation applied in the engine's convention.
  vec LocalToWorldVec(LogicCar* c, const vec& v) override { return cameramath::Rotate(s(c).rotation, v); }
  quaternion RotationReal(LogicCar* c) override { return s(c).rotation; }
  vec OwnVelocity(LogicCar* c) override { return s(c).ownVelocity; }
  float DriftAngle(LogicCar* c) override { return s(c).drift; }
  float SteeringAngleRatio(LogicCar* c) override { return s(c).steeringRatio; }
  float SteeringAngle(LogicCar* c) override { return s(c).steeringAngle; }
  float MaxSpeed(LogicCar* c) override { return s(c).maxSpeed; }
  float YawAngle(LogicCar* c) override { return s(c).yaw; }
  bool IsNitroBoosting(LogicCar* c) override { return s(c).boosting; }
  int NitroLevel(LogicCar* c) override { return s(c).nitroLevel; }
  unsigned NitroTime(LogicCar* c) override { return s(c).nitroTime; }
  bool PowerBoost(LogicCar* c) override { return s(c).powerBoost; }
  // Writes into the same state the getter reads, so a boost the camera switches off shows up in
  // the test's own CarState.
  void SetPowerBoost(LogicCar* c, bool on) override { s(c).powerBoost = on; }
  int PowerBoostCountdown(LogicCar* c) override { return s(c).powerCountdown; }
  void SetPowerBoostCountdown(LogicCar* c, int ms) override { s(c).powerCountdown = ms; }
  void SetVisible(LogicCar* c, bool v) override {
    s(c).visible = v;
    ++s(c).visibilityCalls;
  }
  int CrashSide(LogicCar* c) override { return s(c).crashSide; }
  int NavLine(LogicCar* c) override { return s(c).navLine; }
  int NavPoint(LogicCar* c) override { return s(c).navPoint; }
  vec NodePosition(LogicCar* c, bool alternative) override { return alternative ? s(c).altNode : s(c).node; }

 private:
  static LogicCar* key(CarState* state) { return reinterpret_cast<LogicCar*>(state); }
  // There is no null check, so a caller has to test what Player or Traffic returned before asking
  // for any value.
  static CarState& s(LogicCar* c) { return *reinterpret_cast<CarState*>(c); }
};

class RecordingWorld : public CameraWorld {
 public:
  strova::scene::CSceneManager* smgr = nullptr;
  std::string stateName = "GS_Race";
  int menu = 28, track = -1, trueDt = 16, orientation = 0;
  float farClip = 30000, calibration = 0, gyroRoll = 0;
  bool gyroscope = false, tiltSteering = false;
  vec acceleration;
  std::vector<int> sounds;
  std::vector<bool> animEnds;
  int swfBegins = 0;
  // Walls: a hit answers this point; floors: the height, when set.
  bool wallHit = false, floorHit = false;
  vec wallPoint;
  float floorHeight = 0;
  // Holds the segments in the order asked, misses included; back() is the latest one.
  std::vector<strova::core::line3df> wallRays;
  std::string cutSceneNode, cutSceneAnim, cutSceneUp;
  CustomAnimator* cutSceneAnimator = nullptr;

  strova::scene::CSceneManager* SceneManager() override { return smgr; }
  // The segment is recorded before the answer is decided. On a miss hit keeps the caller's value,
  // so code that reads it without checking the result sees its own old point.
  bool TestWallRay(const strova::core::line3df& segment, vec& hit) override {
    wallRays.push_back(segment);
    if (wallHit) hit = wallPoint;
    return wallHit;
  }
  // Replaces the height alone: X and Z stay where the caller asked, and on a miss the point is
  // unchanged.
  bool TestFloorRay(vec& p) override {
    if (floorHit) p.Y = floorHeight;
    return floorHit;
  }
  // The pointer looks into stateName, so it is good until the test assigns another name; the three
  // cut-scene names below work the same way.
  const char* CurrentStateName() override { return stateName.c_str(); }
  void OnCamAnimEnd(bool transition) override { animEnds.push_back(transition); }
  int CurrentMenu() override { return menu; }
  void Play2D(int sound) override { sounds.push_back(sound); }
  int CurrentTrack() override { return track; }
  float GameplayFarClip(int) override { return farClip; }
  int TrueDT() override { return trueDt; }
  int ScreenOrientation() override { return orientation; }
  vec Acceleration() override { return acceleration; }
  bool UseGyroscopeForTilt() override { return gyroscope; }
  float GyroscopeRoll() override { return gyroRoll; }
  bool TiltSteering() override { return tiltSteering; }
  float TiltCalibration() override { return calibration; }
  void SWFOnTransitionCamAnimBegin() override { ++swfBegins; }
  const char* CutSceneCameraNode() override { return cutSceneNode.c_str(); }
  const char* CutSceneAnimation() override { return cutSceneAnim.c_str(); }
  const char* CutSceneUpNode() override { return cutSceneUp.c_str(); }
  CustomAnimator* CutSceneAnimator() override { return cutSceneAnimator; }
  // The pad's held word, the gyroscope look, the level's objects and the fade.
  int held = 0;
  bool gyroLook = false;
  float gyroPitch = 0, gyroYaw = 0;
  SceneObjectManager* objects = nullptr;
  int fadeState = -1;
  std::vector<int> fades;  // the durations asked
  // One shared bit is enough: with held = 5, mask 4 answers true and mask 2 false.
  bool PadHeld(int mask) override { return (held & mask) != 0; }
  // Both angles are written even when the answer is false, unlike the wall and floor tests, which
  // leave their argument alone on a miss.
  bool GyroscopeLook(float& pitch, float& yaw) override {
    pitch = gyroPitch;
    yaw = gyroYaw;
    return gyroLook;
  }
  SceneObjectManager* SceneObjects() override { return objects; }
  int FadeState() override { return fadeState; }
  // The expectations do not stop the call: a wrong colour or flag fails the test, yet the duration
  // is still recorded and the camera carries on.
  void Fade(int colour, int ms, int flag, bool last) override {
    EXPECT_EQ(colour, 0);
    EXPECT_EQ(flag, 1);
    EXPECT_FALSE(last);
    fades.push_back(ms);
  }
};

// The race kind and the camera row of every menu.
class TestMenus : public CameraMenuTable {
 public:
  int raceKind = 2, cameraRow = 11;
  int RaceKind(int) override { return raceKind; }
  int CameraRow(int) override { return cameraRow; }
};

// A camera node of a scene file (type "daec").
class SceneFileCamera : public strova::scene::CCameraSceneNode {
 public:
  SceneFileCamera() : CCameraSceneNode(-1, vector3df(0, 0, 0), vector3df(0, 0, 100), false) {}
  uint32_t getType() const override { return strova::scene::makeSceneNodeType('d', 'a', 'e', 'c'); }
};

class CameraTest : public ::testing::Test {
 protected:
  // Clears the static state first, since it outlives a single test, then builds from the bottom
  // up: driver, scene manager, doubles. A camera is not made here, because tests set the menu row
  // and race kind before creating one.
  void SetUp() override {
    CameraWorld::Install(nullptr);
    CameraCars::Install(nullptr);
    strova::scene::detail::resetSceneServiceHooks();
    DeviceConfig::ResetForTests();
    Camera::s_pLastCamInfo = 0;
    CustomSceneManager::RegisterFrame = 0;
    driver = new kestrtest::CRecordingVideoDriver(0u, nullptr, 0, 1);
    driver->onResize(strova::core::dimension2d<int>(800, 400));
    smgr = new CustomSceneManager(driver, nullptr, nullptr, nullptr, nullptr);
    world.smgr = smgr;
    CameraCars::Install(&cars);
    CameraWorld::Install(&world);
    SetCameraMenus(&menus);
    // A fixed seed makes the camera's random draws the same in each run; tests that compare drawn
    // values set their own seed later.
    Camera::SetRandomSeed(1);
  }
  void TearDown() override {
    // The camera has to go while the scene manager and the doubles are still there. After it the
    // manager is dropped before the driver it was built on.
    camera.reset();
    SetCameraMenus(nullptr);
    smgr->drop();
    driver->drop();
    CameraWorld::Install(nullptr);
    CameraCars::Install(nullptr);
    strova::scene::detail::resetSceneServiceHooks();
    DeviceConfig::ResetForTests();
    CustomSceneManager::RegisterFrame = 0;
  }
  // The fixture owns the camera, so the returned pointer dies with the next makeCamera call or
  // with TearDown. The new camera is constructed before the old one is destroyed, so for a moment
  // both exist.
  Camera* makeCamera(CustomAnimator* animator = nullptr) {
    camera.reset(new Camera(animator));
    return camera.get();
  }
  // A chase camera on row 11 (type 3) following player car 0.
  Camera* raceCamera() {
    menus.cameraRow = 11;
    // Naming the entry is enough to create car 0 with default values; if the test has already
    // filled it in, it is kept. It must exist before Camera_Create so that the camera finds a car
    // to follow.
    cars.players[0];
    makeCamera()->Camera_Create();
    return camera.get();
  }

  kestrtest::CRecordingVideoDriver* driver = nullptr;
  CustomSceneManager* smgr = nullptr;
  RecordingCars cars;
  RecordingWorld world;
  TestMenus menus;
  std::unique_ptr<Camera> camera;
};

}  // namespace cameratest

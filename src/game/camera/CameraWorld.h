// What the game camera reads and moves of the race around it: the followed car (a race or
// traffic car, LogicCar) and the world (the scene manager, the track's collision, the
// current state and its fade, the sound, the track catalogue, the script manager's
// cut-scene, the device's tilt, gyroscope and pad, the Flash manager and the level's scene
// objects). Both are interfaces so the camera tests can drive recorded cars and watch the
// calls; the real answers are the defaults:
//
//   LogicCar* car = CameraCars::Current().Player(0);  // the camera's call
//   CameraWorld::Install(&double);                      // a test steers the world...
//   CameraWorld::Install(nullptr);                      // ...and hands it back to the game
//
// The car calls answer from the current scene's cars (race cars by index, the traffic
// pool) and the logic car itself; the world calls from the hub's managers, the current
// state and the current profile. Render thread only.
#pragma once

#include "core/line3d.h"
#include "core/quaternion.h"
#include "core/vector3d.h"

class Camera;
class CustomAnimator;
class LogicCar;
class SceneObjectManager;

namespace strova {
namespace scene {
class CSceneManager;
}
}  // namespace strova

// The cars the camera follows and shows. A car is a race car (Game::GetPlayer) or a
// traffic car (Game::GetTrafficCar), both LogicCar.
class CameraCars {
 public:
  typedef strova::core::vector3df vec;
  virtual ~CameraCars() {}
  virtual LogicCar* Player(int index);
  virtual LogicCar* Traffic(int index);
  // The physics body's position.
  virtual vec Position(LogicCar*);
  // PhysicCar::GetCurrentSpeed(false): negative while reversing.
  virtual float CurrentSpeed(LogicCar*);
  // PhysicObject::GetLocalToWorldVec.
  virtual vec LocalToWorldVec(LogicCar*, const vec& v);
  // LogicCar::GetRotationReal.
  virtual strova::core::quaternion RotationReal(LogicCar*);
  // The car's own-frame velocity: x sideways, z along.
  virtual vec OwnVelocity(LogicCar*);
  // Drift angle, degrees.
  virtual float DriftAngle(LogicCar*);
  virtual float SteeringAngleRatio(LogicCar*);
  virtual float SteeringAngle(LogicCar*);
  virtual float MaxSpeed(LogicCar*);
  // Yaw angle, radians.
  virtual float YawAngle(LogicCar*);
  // PhysicCar::IsNitroBoosting(false) and GetNitroLevel(false); RaceCar::GetNitroTime (ms
  // into the boost).
  virtual bool IsNitroBoosting(LogicCar*);
  virtual int NitroLevel(LogicCar*);
  virtual unsigned NitroTime(LogicCar*);
  // The power-boost flag and its countdown (ms), which the chase camera runs down.
  virtual bool PowerBoost(LogicCar*);
  virtual void SetPowerBoost(LogicCar*, bool);
  virtual int PowerBoostCountdown(LogicCar*);
  virtual void SetPowerBoostCountdown(LogicCar*, int);
  // LogicCar::SetVisible.
  virtual void SetVisible(LogicCar*, bool);
  // The crash side (its sign picks the side): the body's side of its navigation line (+1,
  // -1, 0 after a reset); and the car's place on that line.
  virtual int CrashSide(LogicCar*);
  virtual int NavLine(LogicCar*);
  virtual int NavPoint(LogicCar*);
  // The absolute position of the car's main scene node, or of its alternative one.
  virtual vec NodePosition(LogicCar*, bool alternative);

  // The cars the camera asks: the installed ones, else the scene's own.
  static CameraCars& Current();
  static void Install(CameraCars* cars);
};

// The race world around the camera.
class CameraWorld {
 public:
  typedef strova::core::vector3df vec;
  virtual ~CameraWorld() {}
  // The hub's engine scene manager (the game's CustomSceneManager), null without one.
  virtual strova::scene::CSceneManager* SceneManager();
  // CCollisionManager::TestWallRay on the segment: true with the hit point on a hit.
  virtual bool TestWallRay(const strova::core::line3df& segment, vec& hit);
  // CCollisionManager::TestFloorRay on the point, 5000 above and 0 below, the highest
  // hit, writing the height.
  virtual bool TestFloorRay(vec& position);
  // The current state's BaseState::GetName ("" without one) and BaseState::OnCamAnimEnd.
  virtual const char* CurrentStateName();
  virtual void OnCamAnimEnd(bool transition);
  // The current menu (the state stack's).
  virtual int CurrentMenu();
  // SoundManager::Play2D of a sound-table row.
  virtual void Play2D(int sound);
  // The catalogue row of the track being raced (BaseScene::m_currentTrack, -1 before the
  // first race) and the catalogue's gameplay far clip of a row.
  virtual int CurrentTrack();
  virtual float GameplayFarClip(int track);
  // Game::GetTrueDT.
  virtual int TrueDT();
  // The screen orientation value (3 negates the tilt roll).
  virtual int ScreenOrientation();
  // The accelerometer's reading.
  virtual vec Acceleration();
  // The gyroscope drives the tilt roll; its roll reading (its third pair's current value).
  virtual bool UseGyroscopeForTilt();
  virtual float GyroscopeRoll();
  // The current profile's control type steers by tilt (its CAR_CONTROLS_TYPE row has 1 in
  // its first word).
  virtual bool TiltSteering();
  // The tilt calibration in degrees (Flash data base label 54).
  virtual float TiltCalibration();
  // T_SWFManager::OnTransitionCamAnimBegin: the front end's movies learn that a transition
  // move begins.
  virtual void SWFOnTransitionCamAnimBegin();
  // The script manager's current cut-scene: its camera node, animation and up-node names
  // (empty for none) and its animator (null for none).
  virtual const char* CutSceneCameraNode();
  virtual const char* CutSceneAnimation();
  virtual const char* CutSceneUpNode();
  virtual CustomAnimator* CutSceneAnimator();
  // The pad-0 held-action word has the bit (GamePadManager::IsGamePadButtonActive with
  // action word 1).
  virtual bool PadHeld(int mask);
  // The gyroscope drives the first-person look: then true with the change of its pitch
  // and yaw readings (its first and second pairs) since the previous ones.
  virtual bool GyroscopeLook(float& pitchChange, float& yawChange);
  // The level's scene objects (the camera-script records, the extra models).
  virtual SceneObjectManager* SceneObjects();
  // The current state's FadeEffect: its phase (-1 without a state) and FadeEffect::fade.
  virtual int FadeState();
  virtual void Fade(int delay, int fadeTime, int holdTime, bool keepGoing);

  // The world the camera asks: the installed one, else the game's.
  static CameraWorld& Current();
  static void Install(CameraWorld* world);
};


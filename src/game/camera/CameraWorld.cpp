/*
 * Gives the camera its view of the race: one class reads and changes the followed cars, the other
 * reaches the scene, collision, state, sound, script and device input. A caller takes the current
 * object of either class, gets a car by index and passes that pointer back into the car calls.
 * Those calls accept a null car and answer with a neutral value. Install swaps in another object
 * through a file-local pointer, and null brings the built-in one back. The managers and input
 * devices that are used without a null test must exist before the call.
 */
#include "game/camera/CameraWorld.h"

#include "game/car/CarControl.h"
#include "game/car/RaceCar.h"
#include "game/car/TrafficCar.h"
#include "game/career/TrackManager.h"
#include "game/collision/CCollisionManager.h"
#include "game/objects/SceneObjectManager.h"
#include "game/objects/ScriptManager.h"
#include "game/profile/PlayerProfile.h"
#include "game/profile/ProfileManager.h"
#include "game/scene/BaseScene.h"
#include "menu/FlashDataBase.h"
#include "scene/ISceneNode.h"
#include "game/sound/SoundManager.h"
#include "menu/flash/T_SWFManager.h"
#include "platform/hub/Game.h"
#include "platform/input/Accelerometer.h"
#include "platform/input/Gyroscope.h"
#include "platform/state/BaseState.h"
#include "platform/state/StateStack.h"

// No scene, a negative index or one past the car count gives null, which the other car calls
// accept, so a caller may pass the result on without testing it.
LogicCar* CameraCars::Player(int index) {
  BaseScene* scene = Game::GetScene();
  return scene && index >= 0 && index < scene->GetCarCount() ? scene->GetCar(index) : nullptr;
}

LogicCar* CameraCars::Traffic(int index) {
  BaseScene* scene = Game::GetScene();
  return scene && index >= 0 && index < scene->GetTrafficCount() ? scene->GetTrafficCar(index) : nullptr;
}

strova::core::vector3df CameraCars::Position(LogicCar* car) { return car ? car->m_position : vec(); }

float CameraCars::CurrentSpeed(LogicCar* car) { return car ? car->GetCurrentSpeed(false) : 0.0f; }

// Without a car the vector comes back unchanged, as if the car's frame were the world's.
strova::core::vector3df CameraCars::LocalToWorldVec(LogicCar* car, const vec& v) {
  return car ? car->GetLocalToWorldVec(v) : v;
}

strova::core::quaternion CameraCars::RotationReal(LogicCar* car) {
  return car ? car->GetRotationReal() : strova::core::quaternion();
}

strova::core::vector3df CameraCars::OwnVelocity(LogicCar* car) { return car ? car->m_localVelocity : vec(); }

// The visual drift angle, 0 outside a drift (the drift step eases it back to 0).
float CameraCars::DriftAngle(LogicCar* car) { return car ? car->m_driftVisualAngle : 0.0f; }

float CameraCars::SteeringAngleRatio(LogicCar* car) { return car ? car->GetSteeringAngleRatio() : 0.0f; }

float CameraCars::SteeringAngle(LogicCar* car) { return car ? car->GetSteeringAngle() : 0.0f; }

// The top speed of the car's attributes (km/h, as the current speed); -1 when unknown.
float CameraCars::MaxSpeed(LogicCar* car) { return car ? static_cast<float>(car->m_topSpeed) : 0.0f; }

float CameraCars::YawAngle(LogicCar* car) { return car ? car->m_rotation.Y : 0.0f; }

bool CameraCars::IsNitroBoosting(LogicCar* car) { return car && car->IsNitroBoosting(false); }

int CameraCars::NitroLevel(LogicCar* car) { return car ? car->GetNitroLevel(false) : 0; }

unsigned CameraCars::NitroTime(LogicCar* car) {
  // The cast fails for a car that is not a race car and for a null pointer alike, so both report
  // 0.
  RaceCar* race = dynamic_cast<RaceCar*>(car);
  return race ? static_cast<unsigned>(race->GetNitroTime()) : 0u;
}

bool CameraCars::PowerBoost(LogicCar* car) { return car && car->m_powerBoost; }

void CameraCars::SetPowerBoost(LogicCar* car, bool on) {
  if (car) car->m_powerBoost = on;
}

int CameraCars::PowerBoostCountdown(LogicCar* car) { return car ? car->m_powerBoostCountdown : 0; }

// The value is stored as given, with no lower limit, so whoever runs the countdown down decides
// what happens at or below zero.
void CameraCars::SetPowerBoostCountdown(LogicCar* car, int ms) {
  if (car) car->m_powerBoostCountdown = ms;
}

void CameraCars::SetVisible(LogicCar* car, bool visible) {
  if (car) car->SetVisible(visible);
}

int CameraCars::CrashSide(LogicCar* car) { return car ? car->m_lineSide : 0; }

int CameraCars::NavLine(LogicCar* car) { return car ? car->m_navLineIndex : 0; }

// A missing car gives -1 here but 0 from NavLine, so only the point can tell the caller that there
// was no car.
int CameraCars::NavPoint(LogicCar* car) { return car ? car->m_targetNavPoint : -1; }

// The main node is the car's scene root; the alternative is a race car's body root (the
// node the crash and attitude move), the root itself for other cars.
strova::core::vector3df CameraCars::NodePosition(LogicCar* car, bool alternative) {
  if (!car) return vec();
  strova::scene::ISceneNode* node = car->m_node;
  if (RaceCar* race = dynamic_cast<RaceCar*>(car)) {
    // A race car without a body root falls back to its main node, so asking for the alternative
    // still gives a position. The zero vector stands for no car or no node and cannot be told from
    // a node at the origin.
    if (alternative && race->m_bodyRootNode) node = race->m_bodyRootNode;
  }
  return node ? node->getAbsolutePosition() : vec();
}

strova::scene::CSceneManager* CameraWorld::SceneManager() {
  return Game::s_pInstance ? Game::s_pInstance->m_pSceneManager : nullptr;
}

bool CameraWorld::TestWallRay(const strova::core::line3df& segment, vec& hit) {
  CCollisionManager* collision = CCollisionManager::s_pInstance;
  CCollisionResult result;
  // The result is copied out only after a hit, so a caller can preset the vector with the point to
  // use on a miss.
  if (!collision || !collision->TestWallRay(segment, result, false)) return false;
  hit = result.m_point;
  return true;
}

// The point is both input and output, so pass a copy if the original height is still needed.
// Without a collision manager it is left as it was and the answer is false.
bool CameraWorld::TestFloorRay(vec& position) {
  CCollisionManager* collision = CCollisionManager::s_pInstance;
  return collision && collision->TestFloorRay(position, 5000.0f, 0.0f, true, nullptr, true);
}

// The result is never null; the text belongs to the state, so it should be used at once and not
// stored across a state change.
const char* CameraWorld::CurrentStateName() {
  BaseState* state = Game::GetCurrentState();
  const char* name = state ? state->GetName() : nullptr;
  return name ? name : "";
}

void CameraWorld::OnCamAnimEnd(bool transition) {
  if (BaseState* state = Game::GetCurrentState()) state->OnCamAnimEnd(transition);
}

int CameraWorld::CurrentMenu() { return Game::GetStateStack()->m_currentMenu; }

void CameraWorld::Play2D(int sound) { Game::GetSoundManager()->Play2D(sound, false, 0, false); }

// The track the loaded track scene races on: the hub's selected track stays -1 on a race
// started from the front end, which would give the race camera a far plane of 0.
int CameraWorld::CurrentTrack() { return BaseScene::m_currentTrack; }

float CameraWorld::GameplayFarClip(int track) { return Game::GetTrackMgr()->GetGameplayFarClip(track); }

int CameraWorld::TrueDT() { return Game::GetTrueDT(); }

int CameraWorld::ScreenOrientation() { return Game::s_pInstance ? Game::s_pInstance->m_interfaceOrient : 0; }

strova::core::vector3df CameraWorld::Acceleration() {
  Accelerometer* accelerometer = Game::GetAccelerometer();
  return vec(accelerometer->m_x, accelerometer->m_y, accelerometer->m_z);
}

bool CameraWorld::UseGyroscopeForTilt() { return Game::s_pInstance && Game::s_pInstance->m_useGyroscope; }

float CameraWorld::GyroscopeRoll() { return Game::GetGyroscope()->m_cur3; }

// Reports movement between two readings, not an angle: a current value of 0.13 after 0.10 gives
// 0.03. When the gyroscope look is off, both outputs are left untouched, so use them only after a
// true result.
bool CameraWorld::GyroscopeLook(float& pitchChange, float& yawChange) {
  if (!Game::s_pInstance || !Game::s_pInstance->m_useGyroscopeForLook) return false;
  const Gyroscope* gyroscope = Game::GetGyroscope();
  pitchChange = gyroscope->m_cur1 - gyroscope->m_prev1;
  yawChange = gyroscope->m_cur2 - gyroscope->m_prev2;
  return true;
}

// Control types whose row of the car control's table steers by tilt (steering type 1).
bool CameraWorld::TiltSteering() {
  const PlayerProfile* profile = Game::GetProfileManager()->GetCurrentProfile();
  if (!profile) return false;
  const int type = profile->GetControlTypeUsed();
  // The control type serves as a table index, so the range test has to come first; a type outside
  // 0 to 3 answers false without reading the table.
  return type >= 0 && type < 4 && CAR_CONTROLS_TYPE[type][0] == 1;
}

// The stored value is in degrees; UpdateTilt turns it into radians and subtracts it from the
// measured angle.
float CameraWorld::TiltCalibration() { return static_cast<float>(Game::GetFlashDB()->ReadFromDBDouble(54)); }

// These three pointers lead into the script manager's own strings and stay valid only until those
// strings change. A missing name arrives as an empty string, not null, which is why the camera's
// set-up converts it.
const char* CameraWorld::CutSceneCameraNode() { return Game::GetScriptMgr()->m_cutsceneCamNames[0].c_str(); }
const char* CameraWorld::CutSceneAnimation() { return Game::GetScriptMgr()->m_cutsceneCamNames[1].c_str(); }
const char* CameraWorld::CutSceneUpNode() { return Game::GetScriptMgr()->m_cutsceneCamNames[2].c_str(); }
CustomAnimator* CameraWorld::CutSceneAnimator() { return Game::GetScriptMgr()->m_cutsceneAnimator; }

bool CameraWorld::PadHeld(int mask) {
  return Game::s_pInstance && Game::s_pInstance->IsGamePadButtonActive(GAMEPAD_ACTION_HELD, mask, 0);
}

void CameraWorld::SWFOnTransitionCamAnimBegin() { Game::GetSWFMgr()->OnTransitionCamAnimBegin(); }

SceneObjectManager* CameraWorld::SceneObjects() { return Game::GetSceneObjMgr(); }

int CameraWorld::FadeState() {
  BaseState* state = Game::GetCurrentState();
  return state ? state->m_fade.m_phase : -1;
}

void CameraWorld::Fade(int delay, int fadeTime, int holdTime, bool keepGoing) {
  // Without a current state the request is dropped, and FadeState then gives -1, so code that
  // waits for a phase must allow for that value.
  if (BaseState* state = Game::GetCurrentState()) state->m_fade.fade(delay, fadeTime, holdTime, keepGoing);
}

namespace {
// Null means that the built-in object answers. Neither pointer owns its target, so an installed
// object must outlive its use or be taken out with Install(nullptr) first.
CameraCars* s_cars = nullptr;
CameraWorld* s_world = nullptr;
}  // namespace

CameraCars& CameraCars::Current() {
  static CameraCars scene;
  return s_cars ? *s_cars : scene;
}

// The built-in object is created on first use and shared by later calls. The choice is made again
// on each call, so code that keeps the reference does not notice a later Install.
CameraWorld& CameraWorld::Current() {
  static CameraWorld game;
  return s_world ? *s_world : game;
}

void CameraCars::Install(CameraCars* cars) { s_cars = cars; }
void CameraWorld::Install(CameraWorld* world) { s_world = world; }

/*
 * Answers the camera's questions about the race by forwarding them to the game instance, its
 * managers, the collision manager or the current state. The camera reaches these answers through
 * CamCars and CamWorld, which hand out an installed replacement when one is set and a shared
 * default object otherwise. Two file-local pointers hold the replacements. A missing game
 * instance, current state or collision manager gives a neutral answer, while the sound, track and
 * script managers and the accelerometer must exist before their calls are made.
 */
#include "game/camera/CameraSeams.h"

#include "game/career/TrackManager.h"
#include "game/collision/CCollisionManager.h"
#include "game/objects/SceneObjectManager.h"
#include "game/objects/ScriptManager.h"
#include "game/sound/SoundManager.h"
#include "platform/hub/Game.h"
#include "platform/hub/HubSeams.h"
#include "platform/input/Accelerometer.h"
#include "platform/state/BaseState.h"
#include "platform/state/StateStack.h"

namespace seam {

strova::scene::CSceneManager* CameraWorld::SceneManager() {
  return Game::s_pInstance ? Game::s_pInstance->m_pSceneManager : nullptr;
}

// The hit point is written only on a hit, so on false the caller's vector keeps its old value.
bool CameraWorld::TestWallRay(const strova::core::line3df& segment, vec& hit) {
  CCollisionManager* collision = CCollisionManager::s_pInstance;
  CCollisionResult result;
  if (!collision || !collision->TestWallRay(segment, result, false)) return false;
  hit = result.m_point;
  return true;
}

bool CameraWorld::TestFloorRay(vec& position) {
  CCollisionManager* collision = CCollisionManager::s_pInstance;
  return collision && collision->TestFloorRay(position, 5000.0f, 0.0f, true, nullptr, true);
}

// A missing state and a state without a name both give an empty string, so the result can go
// straight into a string comparison.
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

int CameraWorld::CurrentTrack() { return Game::s_pInstance ? Game::s_pInstance->m_selectedTrack : -1; }

float CameraWorld::GameplayFarClip(int track) { return Game::GetTrackMgr()->GetGameplayFarClip(track); }

int CameraWorld::TrueDT() { return Game::GetTrueDT(); }

int CameraWorld::ScreenOrientation() { return Game::s_pInstance ? Game::s_pInstance->m_interfaceOrient : 0; }

strova::core::vector3df CameraWorld::Acceleration() {
  Accelerometer* accelerometer = Game::GetAccelerometer();
  return vec(accelerometer->m_x, accelerometer->m_y, accelerometer->m_z);
}

float CameraWorld::TiltCalibration() { return static_cast<float>(seam::FlashDB().ReadFromDBDouble(54)); }

const char* CameraWorld::CutSceneCameraNode() { return Game::GetScriptMgr()->m_cutsceneCamNames[0].c_str(); }
const char* CameraWorld::CutSceneAnimation() { return Game::GetScriptMgr()->m_cutsceneCamNames[1].c_str(); }
const char* CameraWorld::CutSceneUpNode() { return Game::GetScriptMgr()->m_cutsceneCamNames[2].c_str(); }
CustomAnimator* CameraWorld::CutSceneAnimator() { return Game::GetScriptMgr()->m_cutsceneAnimator; }

bool CameraWorld::PadHeld(int mask) {
  return Game::s_pInstance && Game::s_pInstance->IsGamePadButtonActive(GAMEPAD_ACTION_HELD, mask, 0);
}

SceneObjectManager* CameraWorld::SceneObjects() { return Game::GetSceneObjMgr(); }

// Here -1 means that there is no current state to ask.
int CameraWorld::FadeState() {
  BaseState* state = Game::GetCurrentState();
  return state ? state->m_fade.m_phase : -1;
}

void CameraWorld::Fade(int delay, int fadeTime, int holdTime, bool keepGoing) {
  if (BaseState* state = Game::GetCurrentState()) state->m_fade.fade(delay, fadeTime, holdTime, keepGoing);
}

namespace {
CameraCars* s_cars = nullptr;
CameraWorld* s_world = nullptr;
}  // namespace

// The default is built on the first call and then kept. The pointer is tested on every call, so a
// swap shows at the next call, but a reference taken earlier still names the old object.
CameraCars& CamCars() {
  static CameraCars waiting;
  return s_cars ? *s_cars : waiting;
}
CameraWorld& CamWorld() {
  static CameraWorld game;
  return s_world ? *s_world : game;
}
// Only the pointer is stored: the caller keeps ownership and must keep the object alive until it
// is replaced or reset.
void SetCameraCars(CameraCars* seam) { s_cars = seam; }
void SetCameraWorld(CameraWorld* seam) { s_world = seam; }
void ResetCameraSeams() {
  s_cars = nullptr;
  s_world = nullptr;
}

}  // namespace seam

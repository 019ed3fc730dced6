/*
 * Sets up the camera for the current menu, runs the view of its type each frame and tears its node
 * down again. Camera_Create resets the state, drops the old node and calls Camera_Init, which
 * turns the menu's row into a type and a node set-up; Camera_Update then switches on that type.
 * The race part keeps a state (chase or crash) and a preset, which together decide whether the
 * player's car is shown. The last row used is shared by all cameras, so a new one can still play
 * the transition from the previous menu.
 */
#include "game/camera/Camera.h"

#include <string>

#include "game/camera/CameraCarShakes.h"
#include "game/camera/CameraListener.h"
#include "game/camera/CameraMenus.h"
#include "game/camera/CameraWorld.h"
#include "menu/CameraInfo.h"
#include "platform/hub/GameHeaderCamera.h"
#include "scene/CSceneManager.h"
#include "scene/ICameraSceneNode.h"

int Camera::s_pLastCamInfo = 0;

namespace {

int CurrentCameraRow() { return CameraMenus().CameraRow(CameraWorld::Current().CurrentMenu()); }

}  // namespace

Camera::Camera(CustomAnimator* animator) : m_animator(animator) {
  InstallCameraCarShakes();
  InstallCameraListener();
}

// Camera_Clean lets go of the node first; the active camera is then cleared even if it was not
// this object's node.
Camera::~Camera() {
  Camera_Clean();
  if (strova::scene::CSceneManager* smgr = CameraWorld::Current().SceneManager()) smgr->setActiveCamera(nullptr);
}

// Leaves tilt, swing and heading alone; Camera_Create resets those itself, and ResetCam keeps
// them.
void Camera::ClearChaseState() {
  m_fovOffset = 0;
  m_lookAtPoint = vec();
  m_lastSpeed = 0;
  m_headingOffset = 0;
  m_lateralOffset = 0;
  m_jitterTimer = 0;
  m_jitterPeriod = 0;
  m_jitter = m_jitterFrom = m_jitterTo = vec();
  m_nitroOffset = vec();
}

void Camera::Camera_Create() {
  ResetScript();
  ClearChaseState();
  m_tiltFilter = vec();
  m_tilt = 0;
  m_swing = 0;
  m_swingTarget = 0;
  m_heading.makeIdentity();
  m_carIndex = 0;
  m_followTraffic = false;
  m_raceCamState = RACE_CAM_CHASE;
  m_initPending = false;
  m_scriptIndex = 0;
  m_freeCamEnabled = true;
  m_firstFrame = true;
  m_moveFactor[0] = m_moveFactor[1] = 0;
  m_cursorMove[0] = m_cursorMove[1] = 0;
  // The old node must go before the set-up, because Camera_Clean clears the node pointer and
  // ownership that the set-up may fill.
  Camera_Clean();
  Camera_Init();
}

void Camera::Camera_Init() {
  const int row = CurrentCameraRow();
  // A row outside the table counts as none, like row 0.
  if (row <= 0 || row >= CAMERA_INFO_COUNT) return;
  m_camInfoRow = row;
  m_camInfo = &aCamInfoData[row];
  // Looked up before s_pLastCamInfo is overwritten below, since it needs the row we come from. A
  // transition replaces the record, but m_camInfoRow still names the menu's own row.
  m_transitionInfo = m_camInfo->GetTransition(s_pLastCamInfo);
  if (m_transitionInfo) m_camInfo = m_transitionInfo;
  m_roll = 0;
  m_type = m_camInfo->camType;
  s_pLastCamInfo = row;
  // Equal values mean no blend is active, as IsBlendActive tests for time below duration.
  m_blendDuration = -1;
  m_blendTime = -1;
  Camera_SetUp(m_type, false, m_camInfo->nodeName, m_camInfo->animName, m_camInfo->upNodeName, m_animator, nullptr,
               m_camInfo->setUpFlag);
}

void Camera::Camera_PreUpdate(int) {
  if (!m_initPending) return;
  Camera_Init();
  m_initPending = false;
}

void Camera::Camera_Update(int dt) {
  switch (m_type) {
    case -2: UpdateSceneFileCamera(true); break;
    case 1: UpdateSceneFileCamera(false); break;
    case 0: Camera_UpdateFreeCamAxis(dt, 0.3f, 0.2f); break;
    case 5: Camera_UpdateFreeCamAxis(dt, 30.0f, 0.2f); break;
    case 2: Camera_UpdateFPSCam(dt); break;
    case 3:
    case 7:
      if (m_raceCamState == RACE_CAM_CRASH)
        Camera_UpdateCrashCamHQ(dt);
      else
        Camera_UpdateRaceCam(dt);
      UpdateTilt(dt);
      break;
    case 6:
    case 8:
      if (m_node) {
        // These look-at types use a fixed field of view of 50 degrees, passed in radians, and
        // follow player 0 while there is one.
        m_node->setFOV(50 * cameramath::kDegToRad);
        if (LogicCar* car = CameraCars::Current().Player(0)) m_node->setTarget(CameraCars::Current().Position(car));
      }
      break;
    case 9: Camera_UpdateScript(dt); break;
    default: break;
  }
}

// Removes the node only if this camera owns it; a borrowed one is merely forgotten. A second call
// finds no node and does nothing.
void Camera::Camera_Clean() {
  if (m_ownsNode && m_node) {
    // Detached before removal, so the scene manager is not left with a removed node as its active
    // camera.
    if (strova::scene::CSceneManager* smgr = CameraWorld::Current().SceneManager())
      if (smgr->getActiveCamera() == m_node) smgr->setActiveCamera(nullptr);
    m_node->remove();
  }
  m_ownsNode = false;
  m_node = nullptr;
}

void Camera::ShowPlayerCar(bool visible) {
  if (LogicCar* player = CameraCars::Current().Player(0)) CameraCars::Current().SetVisible(player, visible);
}

void Camera::ResetCam() {
  ClearChaseState();
  SetRaceCamState(RACE_CAM_CHASE);
  m_hideCarPending = false;
  m_firstFrame = true;
  m_lookAtPosition = vec();
}

void Camera::SetRaceCamState(eRaceCamState state) {
  InitCamSpring();
  m_raceCamState = state;
  // An out-of-range preset falls back to row 0 here. The crash view shows the car whatever the
  // preset says.
  const int preset = m_presetIndex >= 0 && m_presetIndex < CAM_POSITION_COUNT ? m_presetIndex : 0;
  ShowPlayerCar(state != RACE_CAM_CHASE || aCamPosData[preset].showCar != 0);
}

void Camera::SetCamPosConfigIndex(int preset) {
  m_presetIndex = preset;
  if (preset < 0 || preset >= CAM_POSITION_COUNT) return;
  if (std::string(CameraWorld::Current().CurrentStateName()) != "GS_Race") return;
  const bool show = aCamPosData[preset].showCar != 0;
  // Showing the car takes effect at once, but hiding it is only noted as pending.
  m_hideCarPending = !show;
  if (show) ShowPlayerCar(true);
}

void Camera::StartBlend(int preset, int durationMs) {
  // The start values are copied before SetCamPosConfigIndex changes the preset. They come from the
  // preset row, so a blend begun during another starts from that row and not from the view on
  // screen.
  if (m_presetIndex >= 0 && m_presetIndex < CAM_POSITION_COUNT) {
    const SCamPosData& row = aCamPosData[m_presetIndex];
    m_blendStart.fov = row.fov;
    m_blendStart.roll = row.roll;
    m_blendStart.position = row.position;
    m_blendStart.target = row.target;
    m_blendStart.flag = row.flag;
    m_blendStart.springs = row.springs;
    m_blendStart.showCar = row.showCar;
  }
  m_blendTime = 0;
  m_blendDuration = durationMs;
  m_blendRunning = true;
  SetCamPosConfigIndex(preset);
}

void Camera::AdvanceBlendClock(bool wasActive) {
  if (!wasActive || !m_blendRunning) return;
  m_blendTime += CameraWorld::Current().TrueDT();
  // With a duration of 500 and frames of 16 ms, the clock reads 496 after 31 frames and ends the
  // blend on the 32nd, at 512.
  if (m_blendDuration <= m_blendTime) m_blendDuration = m_blendTime = -1;
}

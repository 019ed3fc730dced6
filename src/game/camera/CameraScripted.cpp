// The free camera flown with the pad's keys, the first-person look of the garage, and the
// scripted camera that plays the level's camera-script shots one after another: records
// 0, 1, 2, ... then from record 2 again, forever, each with twice its time, the screen
// fading out over the last 200 ms of every shot.
#include <algorithm>
#include <cmath>

#include "game/camera/Camera.h"
#include "game/camera/CameraWorld.h"
#include "game/objects/CameraScript.h"
#include "game/objects/SceneObjectManager.h"
#include "game/render/CustomAnimator.h"
#include "platform/hub/GameHeaderCamera.h"
#include "scene/ICameraSceneNode.h"

namespace {

typedef strova::core::vector3df vec;

const float kRadToDeg = 57.2957763671875f;
const int NO_PRESET = 40;
const int FADE_WINDOW_MS = 200;
const int REPEAT_RECORD = 2;
const int CAMERA_SCRIPT_TYPE = 20;
// The pad bits, named by their default keys.
enum { KEY_UP = 1, KEY_DOWN = 2, KEY_LEFT = 4, KEY_RIGHT = 8, KEY_A = 64, KEY_S = 128, KEY_Q = 1024, KEY_W = 2048,
       KEY_E = 4096, KEY_R = 8192 };

float wrapDegrees(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  // fmod keeps the sign of its input, so -90 needs the added turn to become 270.
  if (d < 0) d += 360.0f;
  return d;
}

// Yaw and pitch (degrees in [0, 360)) of a direction.
void yawPitch(const vec& d, float& yaw, float& pitch) {
  yaw = wrapDegrees(std::atan2(d.X, d.Z) * kRadToDeg);
  // Pitch grows downwards: level gives 0, straight down 180 - 90 = 90, and straight up -90,
  // wrapped to 270.
  pitch = wrapDegrees(std::atan2(std::sqrt(d.Z * d.Z + d.X * d.X), d.Y) * kRadToDeg - 90.0f);
}

// One motion from a key pair: + when the first is held, else - when the second is.
float motion(int plus, int minus, float amount) {
  CameraWorld& world = CameraWorld::Current();
  if (world.PadHeld(plus)) return amount;
  return world.PadHeld(minus) ? -amount : 0.0f;
}

vec normalised(vec v) { return v.getLength() != 0.0f ? v.normalize() : v; }

const CameraScript* cameraScripts() {
  SceneObjectManager* objects = CameraWorld::Current().SceneObjects();
  // Null when there is no manager, or the object is null or of another type; Camera_ChangeScript
  // treats these as a missing record.
  return objects ? dynamic_cast<const CameraScript*>(objects->GetObj(CAMERA_SCRIPT_TYPE)) : nullptr;
}

}  // namespace

void Camera::Camera_UpdateVecs() {
  if (!m_node) return;
  m_forward = normalised(m_node->getTarget() - m_node->getPosition());
  // Looking straight along DEFAULT_UP makes this cross product zero and normalised leaves it so,
  // which means no sideways motion in that view.
  m_right = normalised(DEFAULT_UP.crossProduct(m_forward));
  m_up = DEFAULT_UP;
}

void Camera::Camera_Move(float side, float up, float forward) {
  if ((side == 0 && up == 0 && forward == 0) || !m_node) return;
  Camera_UpdateVecs();
  // Eye and target shift by one delta, so the view direction is kept; the up part follows
  // DEFAULT_UP, not the camera's tilt.
  const vec delta = m_right * side + m_up * up + m_forward * forward;
  const vec target = m_node->getTarget() + delta;
  m_node->setPosition(m_node->getPosition() + delta);
  m_node->setTarget(target);
  m_node->updateAbsolutePosition(false);
}

void Camera::Camera_Rotate(float pitch, float yaw, float roll) {
  if ((pitch == 0 && yaw == 0 && roll == 0) || !m_node) return;
  const vec position = m_node->getPosition();
  float yaw0, pitch0;
  yawPitch(m_node->getTarget() - position, yaw0, pitch0);
  const float p = (pitch0 + pitch) * cameramath::kDegToRad, y = (yaw0 + yaw) * cameramath::kDegToRad;
  const float r = roll * cameramath::kDegToRad;
  // With no roll this is (cos p sin y, -sin p, cos p cos y), the inverse of yawPitch. The target
  // ends up 100 units from the eye whatever the distance was before.
  const vec look(std::sin(p) * std::sin(r) + std::cos(p) * std::sin(y) * std::cos(r),
                 std::cos(p) * std::sin(y) * std::sin(r) - std::sin(p) * std::cos(r), std::cos(p) * std::cos(y));
  m_node->setTarget(position + look * 100.0f);
  Camera_UpdateVecs();
}

void Camera::Camera_UpdateFreeCamAxis(int dt, float moveSpeed, float turnSpeed) {
  if (!m_freeCamEnabled) return;
  // Speeds are per millisecond: at 0.5, a 16 ms frame moves 8 units. The move comes before the
  // turn, so it follows the direction held at the start of the frame.
  const float m = static_cast<float>(dt) * moveSpeed, k = static_cast<float>(dt) * turnSpeed;
  const float forward = motion(KEY_UP, KEY_DOWN, m);
  // The right arrow is asked first.
  const float side = motion(KEY_RIGHT, KEY_LEFT, -m);
  const float up = motion(KEY_A, KEY_S, m);
  const float yaw = motion(KEY_Q, KEY_W, k);
  const float pitch = motion(KEY_E, KEY_R, k);
  Camera_Move(side, up, forward);
  Camera_Rotate(pitch, yaw, 0);
}

void Camera::Camera_UpdateFPSCam(int dt) {
  if (!m_node) return;
  vec position = m_node->getPosition();
  float yaw, pitch;
  yawPitch(m_node->getTarget() - m_node->getAbsolutePosition(), yaw, pitch);
  if (m_cursorMove[0] != 0 || m_cursorMove[1] != 0) {
    // A cursor move of x = 32 is stored as 32 / 320 = 0.1 and turns the yaw by 5 degrees. It is
    // cleared afterwards so that it is applied once.
    pitch += 50.0f * m_cursorMove[1];
    yaw -= 50.0f * m_cursorMove[0];
    m_cursorMove[0] = m_cursorMove[1] = 0;
  }
  float pitchChange = 0, yawChange = 0;
  if (CameraWorld::Current().GyroscopeLook(pitchChange, yawChange)) {
    const float turn = kRadToDeg * pitchChange;
    pitch += CameraWorld::Current().ScreenOrientation() == 4 ? -turn : turn;
    yaw += 2.0f * kRadToDeg * yawChange;
  }
  // Looking nearly straight up or down is held at 88 degrees either way.
  float sinP, cosP;
  // Positive pitch looks down, so 100 is held at 88 down and 260 at 88 up; 176 splits the two.
  // Staying short of the vertical keeps the view from lining up with an upright up vector, whose
  // cross product gives the side.
  if (pitch > 176.0f && pitch < 272.0f) {
    sinP = -0.99939084f;
    cosP = 0.0348995f;
  } else if (pitch > 88.0f && pitch <= 176.0f) {
    sinP = 0.99939084f;
    cosP = 0.0348995f;
  } else {
    sinP = std::sin(pitch * cameramath::kDegToRad);
    cosP = std::cos(pitch * cameramath::kDegToRad);
  }
  const float y = yaw * cameramath::kDegToRad;
  const vec look = vec(cosP * std::sin(y), -sinP, cosP * std::cos(y)) * 100.0f;
  // Built from the yaw alone, so looking up or down neither slows the walk nor lifts it.
  const vec ahead = normalised(vec(std::sin(y), 0, std::cos(y)));
  vec side = m_node->getUpVector().crossProduct(look);
  side.Y = 0;
  side = normalised(side);
  if (m_moveFactor[1] != 0) position += ahead * (0.5f * static_cast<float>(dt) * m_moveFactor[1]);
  if (m_moveFactor[0] != 0) position += side * (0.5f * static_cast<float>(dt) * m_moveFactor[0]);
  m_node->setPosition(position);
  m_node->setTarget(position + look);
  m_node->updateAbsolutePosition(false);
}

void Camera::SetMoveFactor(float side, float forward) {
  // Stored negated, so a positive input moves against ahead and side. Camera_UpdateFPSCam does not
  // clear it, unlike the cursor move.
  m_moveFactor[0] = -std::min(std::max(side, -1.0f), 1.0f);
  m_moveFactor[1] = -std::min(std::max(forward, -1.0f), 1.0f);
}

void Camera::SetCursorMove(int x, int y) {
  m_cursorMove[0] = static_cast<float>(x) / 320.0f;
  m_cursorMove[1] = static_cast<float>(y) / 480.0f;
}

void Camera::ResetScript() { m_script = ScriptShot(); }

void Camera::StartScript(int index) {
  m_scriptRepeat = false;
  Camera_ChangeScript(index);
}

void Camera::Camera_ChangeScript(int index) {
  // Read before the new record overwrites m_script: the start preset that shapes a shot is the one
  // stored by the shot before it.
  const int startPreset = m_script.startPreset != -1 ? m_script.startPreset : NO_PRESET;
  m_scriptIndex = index;
  const CameraScript* scripts = cameraScripts();
  const sCameraScriptInfo* record = scripts ? scripts->GetCameraScript(index) : nullptr;
  if (!record) {
    // The index follows the fallback, so the next shot is record 3 and not the one after the
    // missing index.
    m_scriptIndex = REPEAT_RECORD;
    m_scriptRepeat = true;
    record = scripts ? scripts->GetCameraScript(REPEAT_RECORD) : nullptr;
  }
  Camera_ChangeScript(record, startPreset);
}

void Camera::Camera_ChangeScript(const sCameraScriptInfo* record, int startPreset) {
  // Without a record to repeat (a script of fewer than three) the camera stays idle.
  if (!record) {
    ResetScript();
    return;
  }
  m_script.id = record->m_id;
  m_script.kind = record->m_kind;
  m_script.name = record->m_name;
  m_script.preset = record->m_preset;
  // Once the script has wrapped, m_scriptRepeat stays set until StartScript: a 3000 ms record then
  // plays for 6000 ms.
  m_script.time = m_scriptRepeat ? 2 * record->m_duration : record->m_duration;
  m_script.blendFactor = record->m_blendRatio;
  m_script.flag = false;
  m_script.startPreset = record->m_startPreset;
  // Camera_UpdateScript returns while this is set, so an update reached from within the setup
  // cannot count down or change a half-prepared shot.
  m_changingScript = true;
  SetUpShot(startPreset);
  m_changingScript = false;
}

void Camera::SetUpShot(int startPreset) {
  switch (m_script.kind) {
    case 0: Camera_SetUp(6, false, nullptr, nullptr, nullptr, nullptr, nullptr, false); break;
    case 1:
      if (startPreset != NO_PRESET) {
        // The blend runs from the start preset's row to the shot's preset.
        m_presetIndex = startPreset;
        // The time may already be doubled: a factor of 0.5 on a 3000 ms record blends for 3000 ms
        // in a repeat.
        StartBlend(m_script.preset, static_cast<int>(m_script.blendFactor * static_cast<float>(m_script.time)));
      } else {
        SetCamPosConfigIndex(m_script.preset);
      }
      Camera_SetUp(3, false, nullptr, nullptr, nullptr, nullptr, nullptr, false);
      break;
    case 2: Camera_SetUp(1, false, "PreviewCam_node", m_script.name.c_str(), nullptr, nullptr, nullptr, false); break;
    case 3:
      if (SceneObjectManager* objects = CameraWorld::Current().SceneObjects())
        objects->ExtraBDAEChangeCam(EXTRA_BDAE_RELATIVE_CAM, m_script.name.c_str(), false, true);
      break;
    default: break;
  }
}

void Camera::Camera_UpdateScript(int dt) {
  if (m_changingScript) return;
  int left = 0;
  switch (m_script.kind) {
    case 0:
      if (LogicCar* player = CameraCars::Current().Player(0))
        if (m_node) m_node->setTarget(CameraCars::Current().Position(player));
      left = m_script.time;
      m_script.time -= dt;
      break;
    case 1:
      Camera_UpdateRaceCam(dt);
      left = m_script.time;
      m_script.time -= dt;
      break;
    // This shot ends with its animator; without one, left is 0 and the script moves on in this
    // same update.
    case 2: left = m_animator ? m_animator->getTimeLeft() : 0; break;
    case 3:
      left = m_script.time;
      m_script.time -= dt;
      break;
    default: return;
  }
  if (left > FADE_WINDOW_MS) return;
  CameraWorld& world = CameraWorld::Current();
  const int fade = world.FadeState();
  if (fade == 0 || fade == 1) world.Fade(0, left, true, false);
  // left is the time before this frame's dt: with 10 ms left and a frame of 16, the shot goes on
  // and the next update, at -6, changes it. The overrun is not taken off the next shot.
  if (left <= 0) Camera_ChangeScript(m_scriptIndex + 1);
}

/*
 * Turns cursor and key events into camera movement. onEvent only records the cursor position and
 * which actions are held; animateNode applies that state on each pass, scaled by the milliseconds
 * since the last one. Yaw and pitch are not stored: each pass reads them back from the camera's
 * target and writes a new target 100 units ahead. The cursor is then put back to the centre, so
 * the next offset measures new movement only.
 */
#include "scene/animators/CSceneNodeAnimatorCameraFPS.h"

#include <cmath>

#include "SEvent.h"
#include "gui/ICursorControl.h"
#include "scene/ESceneNodeTypes.h"
#include "scene/ICameraSceneNode.h"

namespace strova {
namespace scene {

namespace {

const double kRadToDeg = 57.29577951308232;
const float kDegToRad = 0.017453292f;

// Adds or subtracts one turn at most, which is enough for the atan2 results passed in: -45 becomes
// 315.
double wrapDegrees(double angle) {
  if (angle < 0) angle += 360;
  if (angle >= 360) angle -= 360;
  return angle;
}

}  // namespace

CSceneNodeAnimatorCameraFPS::CSceneNodeAnimatorCameraFPS(gui::ICursorControl* cursorControl, float rotateSpeed,
                                                         float moveSpeed, float jumpSpeed, const SKeyMap* keyMap,
                                                         unsigned int keyMapSize, bool noVerticalMovement)
    : CursorControl(cursorControl),
      MaxVerticalAngle(88.0f),
      MoveSpeed(moveSpeed / 1000.0f),
      RotateSpeed(rotateSpeed),
      JumpSpeed(jumpSpeed),
      LastAnimationTime(0),
      FirstUpdate(true),
      NoVerticalMovement(noVerticalMovement) {
  if (CursorControl) CursorControl->grab();
  // CursorKeys has no initializer, so this gives the flags their first values.
  allKeysUp();
  if (keyMap && keyMapSize) {
    ConstructionKeyMap.assign(keyMap, keyMap + keyMapSize);
    setKeyMap(keyMap, keyMapSize);
  } else {
    // ConstructionKeyMap stays empty here, so createClone passes null and the clone takes these
    // defaults too.
    const SKeyMap defaults[] = {{EFCA_MOVE_FORWARD, 38},
                                {EFCA_MOVE_BACKWARD, 40},
                                {EFCA_STRAFE_POSITIVE, 37},
                                {EFCA_STRAFE_NEGATIVE, 39},
                                {EFCA_JUMP, 74}};
    setKeyMap(defaults, 5);
  }
}

CSceneNodeAnimatorCameraFPS::~CSceneNodeAnimatorCameraFPS() {
  if (CursorControl) CursorControl->drop();
}

void CSceneNodeAnimatorCameraFPS::allKeysUp() {
  for (bool& key : CursorKeys) key = false;
}

// Replaces all bindings; a null map leaves none. Entries with an action out of range are dropped
// because onEvent uses the action as an index into CursorKeys.
void CSceneNodeAnimatorCameraFPS::setKeyMap(const SKeyMap* map, unsigned int count) {
  KeyMap.clear();
  if (!map) return;
  for (unsigned int i = 0; i < count; ++i)
    if (map[i].Action >= 0 && map[i].Action < EFCA_COUNT) KeyMap.push_back(map[i]);
}

bool CSceneNodeAnimatorCameraFPS::onEvent(const SEvent& event) {
  if (event.Kind == EEK_MOUSE_INPUT) {
    if (event.MouseEvent.EventType != EMIK_MOVED) return false;
    if (CursorControl) {
      CursorPos = CursorControl->getRelativePosition();
    } else {
      CursorPos.X = (static_cast<float>(event.MouseEvent.X) - 320.0f) / 640.0f + 0.5f;
      CursorPos.Y = (static_cast<float>(event.MouseEvent.Y) - 240.0f) / 480.0f + 0.5f;
    }
    return true;
  }
  if (event.Kind == EEK_KEY_INPUT) {
    // The first entry with the key wins, so a key bound to two actions drives the earlier one.
    for (const SKeyMap& entry : KeyMap)
      if (entry.KeyCode == event.KeyEvent.Key) {
        CursorKeys[entry.Action] = event.KeyEvent.PressedDown;
        return true;
      }
  }
  return false;
}

void CSceneNodeAnimatorCameraFPS::animateNode(ISceneNode* node, unsigned int timeMs) {
  if (!node || node->getType() != ESNT_CAMERA) return;
  ICameraSceneNode* camera = static_cast<ICameraSceneNode*>(node);
  if (FirstUpdate) {
    // Centre and cursor start equal and the elapsed time starts at 0, so the first pass neither
    // turns nor moves a camera that has a cursor control.
    if (CursorControl) CenterCursor = CursorPos = CursorControl->getRelativePosition();
    LastAnimationTime = timeMs;
    FirstUpdate = false;
  }
  const float elapsed = static_cast<float>(timeMs - LastAnimationTime);
  LastAnimationTime = timeMs;

  core::vector3df position = camera->getPosition();
  const core::vector3df look = camera->getTarget() - camera->getAbsolutePosition();
  double yaw = wrapDegrees(std::atan2(static_cast<double>(look.X), static_cast<double>(look.Z)) * kRadToDeg);
  // Level is 0, looking down runs up to 90 and looking up runs from 360 down to 270. A look of (0,
  // 100, 100) gives 45 - 90 = -45, wrapped to 315.
  double pitch = wrapDegrees(
      std::atan2(std::sqrt(static_cast<double>(look.X) * look.X + static_cast<double>(look.Z) * look.Z),
                 static_cast<double>(look.Y)) * kRadToDeg - 90.0);

  if (!CursorControl || CursorPos.X != CenterCursor.X || CursorPos.Y != CenterCursor.Y) {
    pitch -= RotateSpeed * (0.5f - CursorPos.Y);
    yaw += RotateSpeed * (0.5f - CursorPos.X);
    const double M = MaxVerticalAngle;
    // With a limit of 88, a pitch of 100 is held at 88 (down) and one of 265 at 272 (up).
    if (pitch > 2 * M && pitch < 360 - M)
      pitch = 360 - M;
    else if (pitch > M && pitch < 360 - M)
      pitch = M;
    if (CursorControl) {
      CursorControl->setPosition(0.5f, 0.5f);
      // The position is read back, not assumed to be 0.5, so that a resting cursor compares equal
      // on the next pass.
      CenterCursor = CursorPos = CursorControl->getRelativePosition();
    } else {
      CenterCursor = CursorPos;
    }
  }

  const float p = static_cast<float>(pitch) * kDegToRad, y = static_cast<float>(yaw) * kDegToRad;
  const float cp = std::cos(p), sp = std::sin(p), cy = std::cos(y), sy = std::sin(y);
  const core::vector3df offset(100.0f * cp * sy, -100.0f * sp, 100.0f * cp * cy);
  // The flat direction ignores pitch, so looking up or down does not slow walking; offset keeps
  // the pitch for the target.
  core::vector3df direction = NoVerticalMovement ? core::vector3df(100.0f * sy, 0.0f, 100.0f * cy) : offset;
  direction.normalize();

  const float step = elapsed * MoveSpeed;
  if (CursorKeys[EFCA_MOVE_FORWARD]) position += direction * step;
  if (CursorKeys[EFCA_MOVE_BACKWARD]) position -= direction * step;
  const core::vector3df up = camera->getUpVector();
  core::vector3df strafe = up.crossProduct(offset);
  if (NoVerticalMovement) strafe.Y = 0.0f;
  strafe.normalize();
  if (CursorKeys[EFCA_STRAFE_POSITIVE]) position += strafe * step;
  if (CursorKeys[EFCA_STRAFE_NEGATIVE]) position -= strafe * step;
  if (CursorKeys[EFCA_JUMP]) position += up * (elapsed * JumpSpeed);

  camera->setPosition(position);
  camera->setTarget(position + offset);
}

ISceneNodeAnimator* CSceneNodeAnimatorCameraFPS::createClone() {
  // MoveSpeed is held per millisecond and the constructor divides by 1000, so it is scaled back
  // here.
  return new CSceneNodeAnimatorCameraFPS(CursorControl, RotateSpeed, MoveSpeed * 1000.0f, JumpSpeed,
                                         ConstructionKeyMap.empty() ? nullptr : ConstructionKeyMap.data(),
                                         static_cast<unsigned int>(ConstructionKeyMap.size()), NoVerticalMovement);
}

}  // namespace scene
}  // namespace strova

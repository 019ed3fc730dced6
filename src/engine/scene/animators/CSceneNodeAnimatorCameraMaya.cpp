/*
 * Places a camera on a sphere around a target from a distance and two angles, all driven by mouse
 * drags. onEvent records buttons and cursor position; animateNode turns them into zoom, pan and
 * rotation and rewrites the camera's position, target and up vector on every pass. CurrentZoom,
 * RotX, RotY and OldTarget hold the committed state, while a drag works on temporary values
 * measured from its start point. Time plays no part.
 */
#include "scene/animators/CSceneNodeAnimatorCameraMaya.h"

#include <cmath>

#include "SEvent.h"
#include "gui/ICursorControl.h"
#include "scene/ESceneNodeTypes.h"
#include "scene/ICameraSceneNode.h"
#include "scene/SViewFrustum.h"

namespace strova {
namespace scene {

namespace {

const double kDegToRad = 0.017453292519943295;

// point rotated about centre in the X-Y plane by degrees.
void rotateXY(core::vector3df& point, const core::vector3df& centre, double degrees) {
  const float c = static_cast<float>(std::cos(degrees * kDegToRad));
  const float s = static_cast<float>(std::sin(degrees * kDegToRad));
  // Both differences are taken before point.X is overwritten, since the new Y needs the old X.
  // Ninety degrees takes +X to +Y.
  const float dx = point.X - centre.X, dy = point.Y - centre.Y;
  point.X = centre.X + c * dx - s * dy;
  point.Y = centre.Y + s * dx + c * dy;
}

// point rotated about centre in the X-Z plane by degrees.
void rotateXZ(core::vector3df& point, const core::vector3df& centre, double degrees) {
  const float c = static_cast<float>(std::cos(degrees * kDegToRad));
  const float s = static_cast<float>(std::sin(degrees * kDegToRad));
  // Same order as in rotateXY; here ninety degrees takes +X to +Z.
  const float dx = point.X - centre.X, dz = point.Z - centre.Z;
  point.X = centre.X + c * dx - s * dz;
  point.Z = centre.Z + s * dx + c * dz;
}

// Where three frustum planes meet, or the origin when they have no single point.
core::vector3df corner(const SViewFrustum& f, int a, int b, int c) {
  core::vector3df p;
  if (!f.Planes[a].getIntersectionWithPlanes(f.Planes[b], f.Planes[c], p)) p = core::vector3df(0, 0, 0);
  return p;
}

}  // namespace

CSceneNodeAnimatorCameraMaya::CSceneNodeAnimatorCameraMaya(gui::ICursorControl* cursorControl, float rotateSpeed,
                                                           float zoomSpeed, float translateSpeed)
    : CursorControl(cursorControl),
      Zooming(false),
      Rotating(false),
      Translating(false),
      ZoomSpeed(zoomSpeed),
      RotateSpeed(rotateSpeed),
      TranslateSpeed(translateSpeed),
      CurrentZoom(70.0f),
      RotX(0.0f),
      RotY(0.0f),
      OldCamera(nullptr),
      MousePos(0.5f, 0.5f) {
  if (CursorControl) {
    CursorControl->grab();
    MousePos = CursorControl->getRelativePosition();
  }
  allKeysUp();
}

CSceneNodeAnimatorCameraMaya::~CSceneNodeAnimatorCameraMaya() {
  if (CursorControl) CursorControl->drop();
}

void CSceneNodeAnimatorCameraMaya::allKeysUp() {
  for (bool& key : MouseKeys) key = false;
}

bool CSceneNodeAnimatorCameraMaya::onEvent(const SEvent& event) {
  if (event.Kind != EEK_MOUSE_INPUT) return false;
  switch (event.MouseEvent.EventType) {
    case EMIK_PRIMARY_PRESSED: MouseKeys[0] = true; return true;
    case EMIK_TERTIARY_PRESSED: MouseKeys[1] = true; return true;
    case EMIK_SECONDARY_PRESSED: MouseKeys[2] = true; return true;
    case EMIK_PRIMARY_RELEASED: MouseKeys[0] = false; return true;
    case EMIK_TERTIARY_RELEASED: MouseKeys[1] = false; return true;
    case EMIK_SECONDARY_RELEASED: MouseKeys[2] = false; return true;
    case EMIK_MOVED:
      // Without a cursor control MousePos stays at the centre, so every drag offset is zero.
      if (CursorControl) MousePos = CursorControl->getRelativePosition();
      return true;
    case EMIK_WHEEL:
    case EMIK_COUNT:
      return false;
    default:
      return true;
  }
}

void CSceneNodeAnimatorCameraMaya::animateNode(ISceneNode* node, unsigned int) {
  if (!node || node->getType() != ESNT_CAMERA) return;
  ICameraSceneNode* camera = static_cast<ICameraSceneNode*>(node);
  // A new camera brings its own target, but zoom and angles carry over from the previous one. For
  // the same camera OldTarget rules: a target set from outside is overwritten at the end of the
  // pass. OldCamera is only compared, never dereferenced.
  if (camera != OldCamera) {
    OldTarget = camera->getTarget();
    OldCamera = camera;
  }
  Target = camera->getTarget();
  float nZoom = CurrentZoom;
  float nRotX = RotX, nRotY = RotY;

  // Zoom.
  if ((MouseKeys[0] && MouseKeys[2]) || MouseKeys[1]) {
    if (!Zooming) {
      ZoomStart = MousePos;
      Zooming = true;
      nZoom = CurrentZoom;
    } else {
      // Moving right brings the camera closer: at zoom 70 and speed 200, a move from 0.5 to 0.6
      // gives 70 - 20 = 50. The floor of 0.1 keeps the camera off the target.
      nZoom = CurrentZoom + (ZoomStart.X - MousePos.X) * ZoomSpeed;
      if (nZoom < 0.1f) nZoom = 0.1f;
    }
  } else {
    if (Zooming) {
      const float old = CurrentZoom;
      CurrentZoom = CurrentZoom + (ZoomStart.X - MousePos.X) * ZoomSpeed;
      // A total below zero is discarded and the distance from before the drag returns: 70 - 100 =
      // -30 goes back to 70.
      if (CurrentZoom < 0) CurrentZoom = old;
    }
    nZoom = CurrentZoom;
    Zooming = false;
  }

  // Pan axes.
  const core::vector3df up = camera->getUpVector();
  // Pos is still the position computed on the previous pass.
  core::vector3df axisX = up.crossProduct(Pos - Target);
  axisX.normalize();
  core::vector3df axisY;
  if (const SViewFrustum* f = camera->getViewFrustum()) {
    const core::vector3df a =
        corner(*f, SViewFrustum::VF_FAR_PLANE, SViewFrustum::VF_BOTTOM_PLANE, SViewFrustum::VF_LEFT_PLANE);
    const core::vector3df b =
        corner(*f, SViewFrustum::VF_FAR_PLANE, SViewFrustum::VF_BOTTOM_PLANE, SViewFrustum::VF_RIGHT_PLANE);
    // The vertical pan axis is square to both the view line and the bottom edge of the far plane;
    // the view line is reversed when the up vector does not point upwards.
    const core::vector3df e = up.Y > 0 ? Pos - Target : Target - Pos;
    axisY = e.crossProduct(a - b);
    axisY.normalize();
  }

  // Pan.
  core::vector3df panned;
  // Computed on every pass but used only while Translating is set, as TranslateStart is stale
  // before that.
  const core::vector3df offset =
      (axisX * (TranslateStart.X - MousePos.X) + axisY * (TranslateStart.Y - MousePos.Y)) * TranslateSpeed;
  if (MouseKeys[2] && !Zooming) {
    if (Translating) {
      panned = OldTarget + offset;
    } else {
      TranslateStart = MousePos;
      Translating = true;
      panned = OldTarget;
    }
  } else {
    if (Translating) OldTarget += offset;
    Translating = false;
    panned = OldTarget;
  }

  // Rotate.
  if (MouseKeys[0] && !Zooming) {
    // The pass that starts the drag only stores the start point, so the angles do not jump.
    if (Rotating) {
      nRotX = RotX + (RotateStart.X - MousePos.X) * RotateSpeed;
      nRotY = RotY + (RotateStart.Y - MousePos.Y) * RotateSpeed;
    } else {
      RotateStart = MousePos;
      Rotating = true;
    }
  } else if (Rotating) {
    RotX += (RotateStart.X - MousePos.X) * RotateSpeed;
    RotY += (RotateStart.Y - MousePos.Y) * RotateSpeed;
    nRotX = RotX;
    nRotY = RotY;
    Rotating = false;
  }

  Target = panned;
  // Starts on the +X side of the target at the zoom distance, then tilts by nRotY and swings by
  // nRotX. The order matters: the tilt is made in the X-Y plane before the swing carries it round.
  Pos = core::vector3df(Target.X + nZoom, Target.Y, Target.Z);
  rotateXY(Pos, Target, nRotY);
  rotateXZ(Pos, Target, nRotX);
  core::vector3df newUp(0, 1, 0);
  // The opposite tilt and the extra half turn keep the up vector square to the view line. With
  // nRotX 0 and nRotY 90 the camera is straight above the target and up is (-1, 0, 0).
  rotateXY(newUp, core::vector3df(0, 0, 0), -nRotY);
  rotateXZ(newUp, core::vector3df(0, 0, 0), nRotX + 180.0);

  camera->setPosition(Pos);
  camera->setTarget(Target);
  camera->setUpVector(newUp);
}

void CSceneNodeAnimatorCameraMaya::updateAnimationState() {
  const core::vector3df d = Pos - Target;
  CurrentZoom = d.getLength();
  // The inverse of the two plane rotations of animateNode: first about Y (X-Z), then Z.
  const double horizontal = std::sqrt(static_cast<double>(d.X) * d.X + static_cast<double>(d.Z) * d.Z);
  // RotY comes back between -90 and 90, so a tilt of 120 returns as 60 with RotX half a turn
  // further.
  RotX = static_cast<float>(std::atan2(static_cast<double>(d.Z), static_cast<double>(d.X)) / kDegToRad);
  RotY = static_cast<float>(std::atan2(static_cast<double>(d.Y), horizontal) / kDegToRad);
}

ISceneNodeAnimator* CSceneNodeAnimatorCameraMaya::createClone() {
  // Only the speeds and the cursor control carry over; the clone starts at zoom 70 with both
  // angles 0.
  return new CSceneNodeAnimatorCameraMaya(CursorControl, RotateSpeed, ZoomSpeed, TranslateSpeed);
}

}  // namespace scene
}  // namespace strova

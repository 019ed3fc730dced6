// The crash camera: a view of the wreck drawn once per crash, behind it along the road and
// swung around it, reached by an eased blend over the crash's duration in real time.
#include <cmath>

#include "game/camera/Camera.h"
#include "game/camera/CameraWorld.h"
#include "game/world/NavLineManager.h"
#include "platform/hub/Game.h"
#include "scene/ICameraSceneNode.h"

using cameramath::kDegToRad;

namespace {

// A zero vector stays zero: with a crash side of 0, the side and up vectors are zero too and the
// height below adds nothing.
strova::core::vector3df Normalised(strova::core::vector3df v) {
  return v.getLengthSQ() > 0 ? v.normalize() : v;
}

float Fraction() { return static_cast<float>(Camera::NextRandom()) / 65535.0f; }

}  // namespace

// Only records the request. The view is drawn by the first Camera_UpdateCrashCamHQ that finds both
// car and node, and m_crashPending stays set until then.
void Camera::Camera_InitCrashCamHQ(int carIndex, int durationMs, bool alternativeFocus, int otherIndex) {
  m_followTraffic = false;
  m_carIndex = carIndex;
  ResetCam();
  SetRaceCamState(RACE_CAM_CRASH);
  m_crashFocusAlt = alternativeFocus;
  m_crashCarIndex = carIndex;
  m_crashDuration = durationMs;
  m_crashOtherIndex = otherIndex;
  m_crashTime = 0;
  m_crashPending = true;
}

void Camera::Camera_UpdateCrashCamHQ(int) {
  CameraCars& cars = CameraCars::Current();
  const int trueDt = CameraWorld::Current().TrueDT();
  m_crashTime += trueDt;
  LogicCar* car = cars.Player(m_crashCarIndex);
  if (!car || !m_node) return;
  if (m_crashPending) {
    NavLineManager* lines = Game::GetNavLineMgr();
    const int line = cars.NavLine(car), point = cars.NavPoint(car);
    const int lane = lines->GetClosestLane(line, point, cars.Position(car));
    const vec d = Normalised(lines->GetSegmentWithY(line, point, lane));
    const float k = static_cast<float>(cars.CrashSide(car));
    const vec s = Normalised(vec(d.Z, 0, -d.X) * k);
    vec u = Normalised(s.crossProduct(d));
    // The cross product changes sign with the crash side, so it is flipped when it points down;
    // the height then raises the camera.
    if (u.Y < 0) u = -u;
    m_crashSide = s;
    m_crashUp = u;
    m_crashDir = d;
    // Draws from 0 to 1 give a distance of 1000 to 1500 against the road direction; 0.5 gives
    // -1250.
    m_crashDistance = -(10 + 5 * Fraction()) * 100;
    m_crashOrbit = k * 135 * Fraction();
    m_crashHeight = (2 * Fraction() + 1) * 100;
    // Taking this draw out would change the roll and the later numbers from the shared seed.
    Fraction();  // drawn, never used
    m_crashRoll = 40 * Fraction() - 20;
    m_crashFov = 20;
    m_blendStart = BlendStart();
    m_blendStart.fov = m_node->getFOV() / kDegToRad;
    m_blendStart.roll = m_roll;
    m_blendStart.position = m_node->getAbsolutePosition();
    m_blendStart.target = m_node->getTarget();
    m_blendDuration = m_crashDuration;
    m_blendTime = 0;
    m_blendRunning = true;
  }
  // The focus is read anew on each update while the drawn offsets stay fixed, so the view follows
  // the wreck.
  const vec focus = cars.NodePosition(car, m_crashFocusAlt);
  vec view = focus + m_crashUp * m_crashHeight + m_crashDir * m_crashDistance;
  const float theta = m_crashOrbit * kDegToRad;
  const float dx = view.X - focus.X, dz = view.Z - focus.Z;
  // Turns the view about the vertical through the focus, keeping its distance and height.
  view.X = focus.X + std::cos(theta) * dx - std::sin(theta) * dz;
  view.Z = focus.Z + std::cos(theta) * dz + std::sin(theta) * dx;

  vec position = view, target = focus;
  float roll = m_crashRoll, fov = m_crashFov;
  const bool blending = IsBlendActive();
  if (blending) {
    const float t = static_cast<float>(m_blendTime), t1 = static_cast<float>(m_blendDuration);
    auto ease = [t1](float a, float b, float at) { return InterpolateFloatClamp(a, b, 0, at, t1, true); };
    position = vec(ease(m_blendStart.position.X, view.X, t), ease(m_blendStart.position.Y, view.Y, t),
                   ease(m_blendStart.position.Z, view.Z, t));
    // Four times the blend time brings the aim onto the wreck in a quarter of the duration: 500 ms
    // of 2000. Past the end the interpolation holds its final value.
    target = vec(ease(m_blendStart.target.X, focus.X, 4 * t), ease(m_blendStart.target.Y, focus.Y, 4 * t),
                 ease(m_blendStart.target.Z, focus.Z, 4 * t));
    roll = ease(m_blendStart.roll, m_crashRoll, t);
    fov = ease(m_blendStart.fov, m_crashFov, t);
  }
  AdvanceBlendClock(blending);
  // Stored because the pending step above reads m_roll as the start of a blend.
  m_roll = roll;
  m_node->setUpVector(vec(-std::sin(roll * kDegToRad), std::cos(roll * kDegToRad), 0));
  m_node->setFOV(fov * kDegToRad);
  m_node->setTarget(target);
  m_node->setPosition(position);
  m_node->updateAbsolutePosition(false);
  m_crashPending = false;
}

// The race chase camera: a preset row followed through a smoothed heading, with the
// speed's field of view and pull, nitro offsets, jitter, springs, steering swing, wall and
// floor avoidance, tilt roll and nitro shake.
#include <algorithm>
#include <cmath>

#include "game/camera/Camera.h"
#include "game/camera/CameraMenus.h"
#include "game/camera/CameraWorld.h"
#include "game/render/SceneHelper.h"
#include "platform/hub/GameHeaderCamera.h"
#include "scene/ICameraSceneNode.h"

using cameramath::kDegToRad;
using cameramath::Rotate;
using cameramath::Swing;
using cameramath::Turn;

namespace {

int RaceKind() { return CameraMenus().RaceKind(CameraWorld::Current().CurrentMenu()); }

const SCamPosData& Preset(int index) { return aCamPosData[index >= 0 && index < CAM_POSITION_COUNT ? index : 0]; }

float MoveTowards(float value, float target, float step) {
  if (std::fabs(target - value) <= step) return target;
  return value + (target > value ? step : -step);
}

float AnglePlusMinus(float px, float pz, float qx, float qz) {
  return SceneHelper::GetATAN2AnglePlusMinus(strova::core::vector2df(px, pz), strova::core::vector2df(qx, qz));
}

}  // namespace

// Each spring is underdamped, so a push overshoots and swings back before settling: for Z,
// critical damping is 2 * sqrt(90 * 2.2), about 28, against the 12 given. The last two numbers are
// the upper limit and the magnitude of the lower one, so Z is used within -60 to 30.
void Camera::InitCamSpring() {
  m_springZ.Set(90, 2.2f, 12, 100, 30, 60);
  m_springX.Set(50, 1.3f, 10, 600, 100, 100);
  m_springY.Set(100, 2.0f, 12, 2000, 35, 2000);
}

void Camera::ResetCamSpring() {
  for (Spring* spring : {&m_springZ, &m_springX, &m_springY}) spring->m_position = spring->m_velocity = 0;
}

Camera::vec Camera::ComputeCameraShake(int) { return ShakeAmplitude(RaceKind()); }

// Amplitudes in degrees, read from player 0 whichever car is followed. Over the first 1500 ms of
// nitro the boost value fades into the residual one, half and half at 750. The speed then scales
// the result: 0 up to 100, 0.5 at 325, 1 from 550.
Camera::vec Camera::ShakeAmplitude(int raceKind) {
  CameraCars& cars = CameraCars::Current();
  if (raceKind == 1) return vec();
  LogicCar* player = cars.Player(0);
  if (!player || !cars.IsNitroBoosting(player)) return vec();
  vec boost = CAM_SHAKE_NITRO_BOOST_1, residual = CAM_SHAKE_NITRO_RESIDUAL_1;
  const int level = cars.NitroLevel(player);
  if (level == 1) boost = CAM_SHAKE_NITRO_BOOST_2, residual = CAM_SHAKE_NITRO_RESIDUAL_2;
  if (level == 2) boost = CAM_SHAKE_NITRO_BOOST_3, residual = CAM_SHAKE_NITRO_RESIDUAL_3;
  const unsigned t = cars.NitroTime(player);
  const vec shake = t > 1500 ? residual : boost + (residual - boost) * (static_cast<float>(t) / 1500.0f);
  const float v = cars.CurrentSpeed(player);
  const float k = v < 100 ? 0 : v <= 550 ? (v - 100) / 450 : 1;
  return shake * k;
}

// Builds the wanted heading q from the car's rotation and moves m_heading towards it. A weight of
// 1 takes q over at once; the reversing turn uses 0.35, which leaves 65 percent of the gap after
// one call and about 42 percent after two, whatever the frame time.
void Camera::ChaseHeading(LogicCar* car, const vec& position, float speed, float drift) {
  CameraCars& cars = CameraCars::Current();
  const vec forward = cars.LocalToWorldVec(car, vec(0, 0, -1));
  strova::core::quaternion q = cars.RotationReal(car);
  if (m_lookAtPoint != vec()) {
    const float alpha =
        AnglePlusMinus(position.X - m_lookAtPoint.X, position.Z - m_lookAtPoint.Z, forward.X, forward.Z);
    q = Turn(q, DEFAULT_UP, alpha);
  }
  float weight = 1;
  if (speed < 0) {
    const vec own = cars.OwnVelocity(car);
    const vec right = cars.LocalToWorldVec(car, vec(1, 0, 0));
    const vec travel = right * own.X - forward * own.Z;
    if (travel.getLengthSQ() > 1) {
      const float beta = AnglePlusMinus(travel.X, travel.Z, -forward.X, -forward.Z);
      const vec axis = right.crossProduct(Rotate(q, vec(0, 0, -1)));
      q = Turn(q, axis, beta);
      weight = 0.35f;
    }
  }
  m_headingOffset = drift == 0 ? 0 : 0.45f * drift;
  q = Turn(q, DEFAULT_UP, m_headingOffset * kDegToRad);
  m_heading.slerp(m_heading, q, weight);
}

// Returns the eye's offset in the heading's frame, before the steering swing. It also advances the
// nitro offset, jitter, springs and power boost countdown, so it must run once a frame, after
// m_fovOffset and m_headingOffset have been updated.
Camera::vec Camera::ChaseOffset(LogicCar* car, float speed, float drift, int dt) {
  CameraCars& cars = CameraCars::Current();
  const SCamPosData& preset = Preset(m_presetIndex);
  const bool blending = IsBlendActive();
  auto blend = [&](float from, float to) {
    return blending ? InterpolateFloatClamp(from, to, 0, static_cast<float>(m_blendTime),
                                            static_cast<float>(m_blendDuration), true)
                    : to;
  };
  float x = blend(m_blendStart.position.X, preset.position.X);
  float y = blend(m_blendStart.position.Y, preset.position.Y);
  float z = blend(m_blendStart.position.Z, preset.position.Z);

  // Nitro offset.
  const bool powerBoost = cars.PowerBoost(car);
  vec target;
  if (cars.IsNitroBoosting(car) || powerBoost) {
    const int level = cars.NitroLevel(car);
    target = level == 1 ? CAM_NITRO_POS_OFFSET_2 : level == 2 ? CAM_NITRO_POS_OFFSET_3 : CAM_NITRO_POS_OFFSET_1;
  }
  m_nitroOffset.X = MoveTowards(m_nitroOffset.X, target.X, 7.5f);
  m_nitroOffset.Y = MoveTowards(m_nitroOffset.Y, target.Y, 7.5f);
  m_nitroOffset.Z = MoveTowards(m_nitroOffset.Z, target.Z, 7.5f);
  if (powerBoost) {
    const int left = cars.PowerBoostCountdown(car) - dt;
    cars.SetPowerBoostCountdown(car, left);
    // Only a negative remainder ends the boost; at exactly 0 it lasts one more call.
    if (left < 0) cars.SetPowerBoost(car, false);
  }
  x += m_nitroOffset.X;
  y += m_nitroOffset.Y;
  z += 3.6f * m_fovOffset + m_nitroOffset.Z;
  // A drift of 20 gives a heading offset of 9 degrees, so x moves by 0.7 * 9 + 0.3 * 4 * 20 =
  // 30.3.
  m_lateralOffset = 0.7f * m_headingOffset + 0.3f * 4 * drift;
  x -= m_lateralOffset;

  // Jitter: a new random target every second frame, reached on the frame after.
  if (m_jitterTimer == 0) {
    m_jitterTimer = m_jitterPeriod = 1;
    vec amplitude;
    amplitude.X = InterpolateFloatClamp(0, CAM_DISPLACEMENT_MAX.X, 300, speed, 400, false);
    amplitude.Y = InterpolateFloatClamp(0, CAM_DISPLACEMENT_MAX.Y, 300, speed, 400, false);
    amplitude.Z = InterpolateFloatClamp(0, CAM_DISPLACEMENT_MAX.Z, 300, speed, 400, false);
    m_jitterFrom = m_jitter;
    m_jitterTo.X = RandomPlusMinus(amplitude.X);
    m_jitterTo.Y = RandomPlusMinus(amplitude.Y);
    m_jitterTo.Z = RandomPlusMinus(amplitude.Z);
  } else {
    // With a period of 1, a dt of 1 ms or more empties the timer and makes the fraction below 1; a
    // dt of 0 leaves the jitter at its old value.
    m_jitterTimer = std::max(0, m_jitterTimer - dt);
    if (m_jitterPeriod < 0.0001f)
      m_jitter = m_jitterTo;
    else
      m_jitter = m_jitterFrom + (m_jitterTo - m_jitterFrom) * (static_cast<float>(m_jitterPeriod - m_jitterTimer) /
                                                               static_cast<float>(m_jitterPeriod));
  }
  // Jitter scales with z: at z = 1000 a jitter of 5 moves x by 5. z changes last because x and y
  // need its value before the jitter.
  x += m_jitter.X * z * 0.001f;
  y += m_jitter.Y * z * 0.001f;
  z += m_jitter.Z * z * 0.001f;

  if (preset.springs == 1) {
    const float h = static_cast<float>(dt) / 1000.0f;
    m_springZ.RungeKutta4(h);
    m_springX.RungeKutta4(h);
    m_springY.RungeKutta4(h);
    x += m_springX.Clamped();
    y += m_springY.Clamped();
    z += m_springZ.Clamped();
  }
  return vec(x, y, z);
}

// Turns the view about a fixed eye by random angles within the amplitude. It reads target and up
// vector back from the node, so it has to follow their setters in Camera_UpdateRaceCam; as those
// rewrite both each frame, the shake does not accumulate.
void Camera::ChaseShake(LogicCar* car, int raceKind) {
  const vec amplitude = ShakeAmplitude(raceKind);
  const vec position = m_node->getPosition();
  if (amplitude.X != 0) {
    const float a = RandomPlusMinus(amplitude.X) * kDegToRad;
    const float psi = CameraCars::Current().YawAngle(car);
    const float c = std::cos(psi), s = std::sin(psi);
    // The view is swung by the car's yaw, pitched there and swung back, so the pitch follows the
    // car's axes and not the world's.
    vec d = Swing(m_node->getTarget() - position, c, s);
    d = vec(d.X, std::cos(a) * d.Y - std::sin(a) * d.Z, std::cos(a) * d.Z + std::sin(a) * d.Y);
    m_node->setTarget(position + Swing(d, c, -s));
  }
  if (amplitude.Y != 0) {
    const float a = RandomPlusMinus(amplitude.Y) * kDegToRad;
    m_node->setTarget(position + Swing(m_node->getTarget() - position, a));
  }
  if (amplitude.Z != 0) {
    const float a = RandomPlusMinus(amplitude.Z) * kDegToRad;
    const vec u = m_node->getUpVector();
    m_node->setUpVector(vec(std::cos(a) * u.X - std::sin(a) * u.Y, std::cos(a) * u.Y + std::sin(a) * u.X, u.Z));
  }
}

void Camera::Camera_UpdateRaceCam(int dt) {
  CameraCars& cars = CameraCars::Current();
  CameraWorld& world = CameraWorld::Current();
  LogicCar* car = m_followTraffic ? cars.Traffic(m_carIndex) : cars.Player(m_carIndex);
  if (!car || !m_node) return;
  const bool blending = IsBlendActive();
  if (m_hideCarPending && !blending) {
    ShowPlayerCar(false);
    m_hideCarPending = false;
  }
  const vec carPosition = cars.Position(car);
  const SCamPosData& preset = Preset(m_presetIndex);
  auto blend = [&](float from, float to) {
    return blending ? InterpolateFloatClamp(from, to, 0, static_cast<float>(m_blendTime),
                                            static_cast<float>(m_blendDuration), true)
                    : to;
  };

  // Field of view: wider with speed, 0.25 degrees a frame.
  const float speed = cars.CurrentSpeed(car);
  const int raceKind = RaceKind();
  if (raceKind == 1) {
    m_fovOffset = 0;
  } else {
    // At a speed of 280 the target is 120 * 35 / 240 = 17.5 degrees; it tops out at 35 from 400,
    // which is 140 frames away from zero.
    const float target = speed <= 160 ? 0 : std::min((speed - 160) * 35 / 240, 35.0f);
    m_fovOffset = MoveTowards(m_fovOffset, target, 0.25f);
  }
  // The node rebuilds its projection on every set: only a change is passed on.
  const float fov = (blend(m_blendStart.fov, preset.fov) + m_fovOffset) * kDegToRad;
  if (m_node->getFOV() != fov) m_node->setFOV(fov);

  float drift = cars.DriftAngle(car);
  if (speed < 0) drift = -drift;
  ChaseHeading(car, carPosition, speed, drift);
  vec offset = ChaseOffset(car, speed, drift, dt);

  // Steering swing.
  const float maxSpeed = cars.MaxSpeed(car);
  // Full swing comes from half the top speed on. At a quarter of it reach is 0.5, and a steering
  // ratio of 1 then gives half of 0.157 radians, or 4.5 degrees. A top speed of 0 gives no swing
  // and avoids the division.
  const float reach = maxSpeed > 0 ? std::min(1.0f, speed / (0.5f * maxSpeed)) : 0;
  float swing = reach * cars.SteeringAngleRatio(car) * 0.15707964f;
  if (cars.SteeringAngle(car) < 0) swing = -swing;
  // From rest a small change is ignored: at 33 ms it must exceed 0.058 radians, about 3.3 degrees.
  // Once the target is off zero each new value is taken, so it can come back.
  if (std::fabs(swing - m_swingTarget) > 1.7453292f * dt / 1000 || std::fabs(m_swingTarget) > 0.001f)
    m_swingTarget = swing;
  const float w = 4.0f * dt / 1000;
  m_swing = w * m_swingTarget + (1 - w) * m_swing;

  // Position, kept off walls and above the floor.
  const cameramath::RotationBasis frame(m_heading);
  const float swingCos = std::cos(m_swing), swingSin = std::sin(m_swing);
  // The offset and the aim below get the same swing in the heading's frame, so eye and view turn
  // around the car together.
  vec position = carPosition + frame(Swing(offset, swingCos, swingSin));
  vec hit;
  // Only X and Z come from the wall hit, which keeps the camera's height; the floor is tested
  // afterwards, at the corrected place.
  if (world.TestWallRay(strova::core::line3df(carPosition, position), hit)) {
    position.X = hit.X;
    position.Z = hit.Z;
  }
  if (world.TestFloorRay(position)) position.Y += 50;
  m_node->setPosition(position);

  // Target.
  vec aim(blend(m_blendStart.target.X, preset.target.X), blend(m_blendStart.target.Y, preset.target.Y),
          blend(m_blendStart.target.Z, preset.target.Z));
  // Spring Z also tips the view, by at most 12 units: at 5 the aim drops 5.5, at -20 it rises 12.
  if (preset.springs == 1) aim.Y -= std::max(-12.0f, std::min(1.1f * m_springZ.Clamped(), 12.0f));
  aim = frame(Swing(aim, swingCos, swingSin));
  const strova::scene::ISceneNode* parent = m_node->getParent();
  if (parent && parent->getRotation().W != 1) aim = Rotate(parent->getRotation(), aim);
  m_node->setTarget(m_lookAtPoint != vec() ? m_lookAtPoint : carPosition + aim);

  // Up vector: the device tilt, the heading, the preset's roll.
  vec up = DEFAULT_UP;
  if (world.TiltSteering()) {
    const float t = world.UseGyroscopeForTilt() ? -m_tilt : m_tilt;
    // 2t and 1 - 2t * t stand for the sine and cosine of a turn of about 2t: 0.2 and 0.98 for t =
    // 0.1. This is close to a rotation only while t is small.
    up = vec(2 * t * up.Y + (1 - 2 * t * t) * up.X, (1 - 2 * t * t) * up.Y - 2 * t * up.X, up.Z);
  }
  up = frame(up);
  m_roll = blend(m_blendStart.roll, preset.roll);
  if (m_roll != 0) {
    const float r = m_roll * kDegToRad, c = std::cos(r), s = std::sin(r);
    up = vec(c * up.X - s * up.Y, c * up.Y + s * up.X, up.Z);
  }
  m_node->setUpVector(up);

  ChaseShake(car, raceKind);

  m_lastSpeed = speed;
  m_node->updateAbsolutePosition(false);
  m_firstFrame = false;
  // Comes last so that all blended values of a frame use one blend time.
  AdvanceBlendClock(blending);
}

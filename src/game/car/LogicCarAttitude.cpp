// The display attitude of the car's scene node: placement, the real rotation, the bank
// tilt and the display pitch and roll with the surface tremble.
#include <algorithm>
#include <cmath>

#include "game/car/CarQuaternion.h"
#include "game/car/CarRandom.h"
#include "game/car/LogicCar.h"
#include "scene/ISceneNode.h"

using strova::core::quaternion;
using strova::core::vector3df;

CarRandom& LogicCarRandom();

namespace {

const float PI_F = 3.14159265f;
const float DEG1 = 0.017453292f;
const float DEG2 = 0.034906585f;
const float DEG5 = 0.08726647f;

float sign(float x) { return x >= 0 ? 1.0f : -1.0f; }
float clampf(float v, float lo, float hi) { return std::max(lo, std::min(v, hi)); }
// Moves by at most step and lands on the target without overshoot: from 0 to 0.1 with step 0.03 it
// gives 0.03, 0.06, 0.09, 0.1.
float stepToward(float value, float target, float step) {
  if (std::fabs(target - value) < step) return target;
  return value + sign(target - value) * step;
}

}  // namespace

void LogicCar::UpdateNodePosAndRot() {
  // These cars' nodes are not placed here. Leaving this early also keeps a pending m_resetDisplay
  // for the next call that gets through.
  if (m_controlType == CONTROL_DISPLAY || m_crashAnim != -1) return;
  vector3df p = m_position;
  const float rx = m_rotation.X, ry = m_rotation.Y, rz = m_rotation.Z;
  quaternion t;
  if (m_collisionFlags & COLLISION_CRASH_MODE) {
    t = quaternion(vector3df(-rx, -ry, -rz));
  } else {
    const bool own = m_controlType == CONTROL_KEEP;
    const float pitch = own ? -rx : -m_pitch;
    const float roll = own ? -rz : m_roll;
    t = QuatMul(QuatMul(QuatZ(roll), QuatX(pitch)), QuatY(-ry));
  }
  quaternion offset = QuatY(m_driftVisualAngle * PI_F / 180.0f);
  const bool twoWheels = (m_carFeatures & FEATURE_TWO_WHEELS) != 0;
  if (twoWheels) offset = QuatMul(QuatX(m_riderAngle), offset);
  // Kept so that GetRotationReal can take the drift and rider offset off the node's rotation
  // again.
  m_displayOffset = offset;
  const quaternion target = QuatMul(offset, t);
  if (twoWheels) p.Y += std::sin(m_riderAngle) * m_lengthBack;
  // Each call closes a quarter of the gap, whatever the frame time; after a reset the factor 1
  // jumps straight to the target.
  const float f = m_resetDisplay ? 1.0f : 0.25f;
  m_resetDisplay = false;
  if (!m_node) return;
  quaternion rotation;
  rotation.slerp(m_node->getRotation(), target, f);
  m_node->setRotation(rotation);
  m_node->setPosition(p);
}

// During a crash animation, or without a node, the last computed rotation is returned unchanged.
quaternion LogicCar::GetRotationReal() {
  if (m_crashAnim == -1 && m_node) m_realRotation = QuatMul(QuatConj(m_displayOffset), m_node->getRotation());
  return m_realRotation;
}

void LogicCar::GetBankTiltRotation(quaternion& out, bool withPitch, bool withRoll) const {
  float pitch, roll;
  if ((m_carFeatures & FEATURE_TWO_WHEELS) || IsTrafficCar()) {
    pitch = m_tilt;
    roll = m_bodyLean;
  } else {
    // Only the body's angle beyond m_pitch and m_roll counts, since UpdateNodePosAndRot normally
    // puts those two into the node already.
    pitch = m_bodyPitch - m_pitch;
    roll = m_bodyRoll - m_roll;
  }
  out = quaternion(0, 0, 0, 1);
  if (withPitch) out = QuatX(pitch);
  if (withRoll) out = QuatMul(out, QuatZ(roll));
}

// Writes roll or pitch only when the car stands unevenly on the surface, so the caller must set
// both beforehand. Note that roll comes first here, the reverse of ComputeDisplayCarAngle.
void LogicCar::ComputeDisplaySurfaceModifierCarAngle(float& roll, float& pitch) const {
  int kind;
  // With several bits set, the first match in this order decides which surface the wheels are
  // compared with.
  if (m_flags & 0x10)
    kind = 3;
  else if (m_flags & 0x20)
    kind = 2;
  else if (m_flags & 0x200)
    kind = 9;
  else if (m_flags & 0x80)
    kind = 8;
  else if (m_flags & 0x40)
    kind = 4;
  else
    return;
  auto on = [this, kind](int w) { return m_wheels[w].m_surfaceKind == kind; };
  const bool sideA = on(0) && on(2), sideB = on(1) && on(3);
  const bool front = on(0) && on(1), rear = on(2) && on(3);
  bool wroteRoll = false;
  if (sideA != sideB) {
    roll = sideA ? DEG5 : -DEG5;
    wroteRoll = true;
  }
  // With wheels 0, 1 and 2 on the surface, roll is 5 degrees and pitch -1.25. With only 0 and 1 on
  // it, roll is untouched and pitch is -2.5.
  if (front != rear) pitch = (rear ? DEG5 : -DEG5) * (wroteRoll ? 0.25f : 0.5f);
}

// Advances the filters and the tremble timer on each call, with fixed weights that ignore ms.
// GetSurfaceTrembleRotation calls it too, so using both in one frame moves the display state
// twice.
void LogicCar::ComputeDisplayCarAngle(int ms, float& pitchOut, float& rollOut) {
  const float* A = m_attributes;
  const float mass = A[8] != 0 ? A[8] : 1.0f;
  const float oldLoad = m_smoothLongLoad;
  m_smoothLongLoad = 0.2f * m_longTransfer / mass + 0.8f * oldLoad;
  m_smoothSideSlip = 0.2f * m_sideSlip / mass + 0.8f * m_smoothSideSlip;
  m_longLoadRate = 0.1f * (m_smoothLongLoad - oldLoad) + 0.9f * m_longLoadRate;
  float pitch = clampf(m_smoothLongLoad, -1, 1) * 0.31415927f;
  float roll = -clampf(m_smoothSideSlip, -1, 1) * 0.27925268f;
  const float a = std::fabs(m_longLoadRate);
  // A change of load adds up to 3 degrees of pitch, ramped between the two thresholds: a rate of
  // 0.0051 is halfway and adds 1.5.
  if (a >= 0.0002f) pitch += sign(m_longLoadRate) * (a > 0.01f ? 0.05235988f : (a - 0.0002f) * 0.05235988f / 0.0098f);
  const float b = std::fabs(m_smoothSideSlip);
  if (b >= 0.0001f) roll -= sign(m_smoothSideSlip) * (b > 0.01f ? DEG2 : (b - 0.0001f) * DEG2 / 0.0099f);
  const float h = A[7];
  // The scale runs from 0.2 to 1 without a jump: 0.4 gives 0.6.
  const float w = h < 0.2f ? 0.2f : h > 0.6f ? 1.0f : (h - 0.2f) * 0.8f / 0.4f + 0.2f;
  pitch *= w;
  roll *= w;
  // The tremble is held between draws. With 16 ms frames the timer goes 40, 24, 8, -8, so a new
  // one comes every third frame.
  m_trembleTimer -= ms;
  if (m_trembleTimer <= 0) {
    const float s = std::fabs(GetCurrentSpeed(false));
    auto bySpeed = [s](float v) { return s < 5 ? 0.0f : s < 200 ? v * s / 200.0f : v; };
    if (m_flags & (0x10 | 0x20 | 0x40 | 0x80 | 0x200)) {
      float modRoll = 0, modPitch = 0;
      ComputeDisplaySurfaceModifierCarAngle(modRoll, modPitch);
      m_trembleRoll = bySpeed(LogicCarRandom().Unit() * DEG2 - DEG1);
      m_tremblePitch = bySpeed(LogicCarRandom().Unit() * DEG2 - DEG1);
      // Added after the speed scaling, so the tilt from an uneven surface remains when the car
      // stands still.
      m_trembleRoll += modRoll;
      m_tremblePitch += modPitch;
    } else if (m_flags & 0x800) {
      m_trembleRoll = bySpeed(LogicCarRandom().Unit() * DEG5 - DEG5);
      m_tremblePitch = 0;
    } else if (m_flags & 0x1000) {
      m_trembleRoll = bySpeed(LogicCarRandom().Unit() * DEG5);
      m_tremblePitch = 0;
    } else {
      m_trembleRoll = m_tremblePitch = 0;
    }
    m_trembleTimer = 40;
  }
  // Limits the visible change to 60 degrees a second in pitch and 40 in roll, so a 16 ms frame
  // moves them by at most 0.96 and 0.64 degrees.
  m_displayPitch = stepToward(m_displayPitch, pitch + m_tremblePitch, ms * 0.0010471976f);
  m_displayRoll = stepToward(m_displayRoll, roll + m_trembleRoll, ms * 0.00069813174f);
  // The two attributes damp only the values handed out; the stored angles keep their full size for
  // the next step.
  pitchOut = m_displayPitch * (1 - A[41]);
  rollOut = m_displayRoll * (1 - A[42]);
}

void LogicCar::GetSurfaceTrembleRotation(int ms, quaternion& out, float scale) {
  float pitch = 0, roll = 0;
  ComputeDisplayCarAngle(ms, pitch, roll);
  out = QuatMul(QuatZ(scale * roll), QuatX(scale * pitch));
}

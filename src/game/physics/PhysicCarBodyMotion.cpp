// The visual body motion on top of the ground contact: suspension springs and kicks, the
// traffic cars' tilt and roll, the two-wheelers' lean, and the driver's animation weights
// with the rider's state machine.
#include <cmath>

#include "game/physics/CarBodyNeighbours.h"
#include "game/physics/PhysicCar.h"
#include "platform/hub/Game.h"
#include "platform/state/StateStack.h"

using namespace CarAttributes;
using strova::core::vector3df;

namespace {

// Turns the forces, loads and steering of a step into visible body motion. UpdateSuspension adds
// speed kicks to the four wheels, lets StepSprings integrate them, then has UpdateBodyAngles read
// the raises as height, pitch and roll. Separately, UpdateTilt moves m_tilt, and UpdateRoll or
// UpdateRollMoto moves m_bodyLean, toward a target at a limited rate. UpdateDriverAnimation turns
// speed and m_bodyLean into animation weights and, for two-wheelers, runs the rider states, which
// UpdateRollMoto reads in turn to decide whether the bike may lean.
const int MENU_GARAGE_SUSPENSION = 28;
const float RIDER_PITCH = 0.5235988f;

float clampf(float v, float lo, float hi) { return v < lo ? lo : v > hi ? hi : v; }

// value moved toward target by at most step.
float approach(float value, float target, float step) {
  const float delta = target - value;
  // Returning the target itself, not a sum near it, lets a value settle exactly;
  // UpdateDriverAnimation relies on this when it compares the lean with 0.
  if (std::fabs(delta) <= step) return target;
  return value + (delta > 0 ? step : -step);
}

// One classical fourth-order Runge-Kutta step of x'' = -k x - c x'.
void rungeKutta(float& x, float& v, float k, float c, float dt) {
  auto accel = [k, c](float px, float pv) { return -k * px - c * pv; };
  const float k1x = v, k1v = accel(x, v);
  const float k2x = v + 0.5f * dt * k1v, k2v = accel(x + 0.5f * dt * k1x, v + 0.5f * dt * k1v);
  const float k3x = v + 0.5f * dt * k2v, k3v = accel(x + 0.5f * dt * k2x, v + 0.5f * dt * k2v);
  const float k4x = v + dt * k3v, k4v = accel(x + dt * k3x, v + dt * k3v);
  x += dt / 6.0f * (k1x + 2 * k2x + 2 * k3x + k4x);
  v += dt / 6.0f * (k1v + 2 * k2v + 2 * k3v + k4v);
}

bool inGarageSuspensionMenu() {
  return Game::s_pInstance && Game::GetStateStack()->m_currentMenu == MENU_GARAGE_SUSPENSION;
}

}  // namespace

void PhysicCar::AddOffsetSpeeds(float w0, float w1, float w2, float w3) {
  m_wheels[0].m_offsetSpeed += w0;
  m_wheels[1].m_offsetSpeed += w1;
  m_wheels[2].m_offsetSpeed += w2;
  m_wheels[3].m_offsetSpeed += w3;
}

void PhysicCar::UpdateSuspension() {
  m_landingTimerMs -= m_stepMs;
  const bool kicks = !IsAirborne() && m_landingTimerMs <= 0;
  const float f = 2 * m_rearForce[2];
  if (kicks) {
    KickSuspension();
    const float ratio = GetSteeringAngleRatio();
    if (m_isPlayer && !(m_carFeatures & FEATURE_TWO_WHEELS) && ratio > 0.1f) {
      // Turning pushes the two wheels of one side. From half the rated top speed upward share is
      // 1, so a steering ratio of 0.5 gives 1 * 0.5 * 25 = 12.5.
      const float share = std::fmin(GetCurrentSpeed(false) / (m_attributes[RATED_TOP_SPEED] * 0.5f), 1.0f);
      const float c = clampf(share * ratio * 25, 0, 25);
      if (GetSteeringAngle() < 0)
        AddOffsetSpeeds(0, c, 0, c);
      else
        AddOffsetSpeeds(c, 0, c, 0);
    }
  }
  // 3. Load: wheel 0 takes the front-second load, wheel 1 the front-first, and so on.
  static const int loadOf[4] = {1, 0, 3, 2};
  // A wheel loaded beyond its reference load loses heave and a lighter one gains it, in proportion
  // to the full heave range and less for a heavier car.
  const float heaveGain = (m_attributes[75] + m_attributes[76]) / m_attributes[MASS] / 3;
  for (int i = 0; i < 4; ++i)
    m_wheels[i].m_heave += heaveGain * (m_wheels[i].m_referenceLoad - m_wheelLoads[loadOf[i]]);
  StepSprings();
  UpdateBodyAngles();
  // Both are stored after the kicks, because KickSuspension compares them with the current values
  // to see a drop in force and the start of a shift.
  m_lastRearForwardForce = f;
  m_prevShiftTimer = m_shiftTimer;
}

// Acceleration and braking kick the body on its springs; a long time since the last gear
// change gives a kick too.
void PhysicCar::KickSuspension() {
  if (m_shiftTimer != 0 && m_prevShiftTimer == 0)
    m_gearChangeClockMs = 0;
  else if (m_isPlayer && inGarageSuspensionMenu() && BodyCarLayer().HoldsGearClock())
    m_gearChangeClockMs = 0;
  else
    m_gearChangeClockMs += m_stepMs;
  const bool brake = (m_inputFlags & INPUT_BRAKE) != 0;
  const bool accelerate = IsPressingAccelerator() && !(m_inputFlags & INPUT_REVERSE) && m_shiftTimer == 0;
  if (!accelerate && !brake) return;
  const float f = 2 * m_rearForce[2];
  // A force of 10 gives k = 5, so wheels 0 and 1 get -5 and wheels 2 and 3 get +5; a negative
  // force reverses the kick.
  const float k = 10 * clampf(f / 20, -1, 1);
  int factor = 0;
  // Factor 1 stands for a force that is zero, backward, or at least 0.2 lower than before under
  // braking. Factor 2 applies on each step once the clock has passed 750 ms. The spring kick is
  // the same for both; the factor only goes to KickFactor for the camera.
  if (f <= 0 || (brake && f <= m_lastRearForwardForce - 0.2f))
    factor = 1;
  else if (m_gearChangeClockMs > 750)
    factor = 2;
  if (!factor) return;
  AddOffsetSpeeds(-k, -k, k, k);
  Camera* camera = m_isPlayer ? Game::GetCamera() : nullptr;
  if (camera) BodyCameraShakes().AddVerticalShake(camera, -k * BodyCameraShakes().KickFactor(camera, factor));
}

void PhysicCar::StepSprings() {
  const float dt = m_stepSeconds;
  for (PhysicWheel& w : m_wheels) {
    if (w.m_onGround) {
      w.m_offsetSpeed = clampf(w.m_offsetSpeed, -w.m_speedLimit, w.m_speedLimit);
      if (w.m_mass != 0) rungeKutta(w.m_offset, w.m_offsetSpeed, w.m_stiffness / w.m_mass, w.m_damping / w.m_mass, dt);
      // A wheel with no reference load (its race car has not placed it) has no spring.
      const float spring = w.m_referenceLoad != 0 ? -200 * m_attributes[77] * w.m_heave / w.m_referenceLoad : 0;
      w.m_heaveSpeed += dt * (spring - 0.1f * m_attributes[78] * w.m_heaveSpeed - GRAVITY);
      w.m_heave += dt * w.m_heaveSpeed;
    }
    // Wheels in the air are clamped too, since UpdateSuspension still adds load heave to them
    // while their springs stand still.
    w.m_heave = clampf(w.m_heave, -m_attributes[75], m_attributes[76]);
  }
}

void PhysicCar::UpdateBodyAngles() {
  float raise[4];
  float total = 0;
  for (int i = 0; i < 4; ++i) {
    const PhysicWheel& w = m_wheels[i];
    // The offset is bounded only in this reading; m_offset keeps its full value, so the spring's
    // swing is not cut short.
    raise[i] = w.m_heave + clampf(w.m_offset, -w.m_lowerBound, w.m_upperBound);
    total += raise[i];
  }
  m_suspensionHeight = total / 4;
  vector3df p[4];
  for (int i = 0; i < 4; ++i) p[i] = m_wheels[i].m_contactPoint + vector3df(0, raise[i], 0);
  auto angle = [](vector3df from, vector3df to) {
    vector3df d = to - from;
    if (d.getLength() == 0) return 0.0f;
    d.normalize();
    // A quarter turn minus the arc cosine is the slope, positive when the second end is higher: a
    // d.Y of 0.5 gives about 0.52, or 30 degrees. The clamp keeps rounding from pushing acos out
    // of its domain.
    return 1.5707964f - std::acos(clampf(d.Y, -1, 1));
  };
  m_bodyPitch = angle((p[0] + p[1]) / 2, (p[2] + p[3]) / 2);
  if (!(m_carFeatures & FEATURE_TWO_WHEELS)) m_bodyRoll = angle((p[0] + p[2]) / 2, (p[1] + p[3]) / 2);
}

void PhysicCar::UpdateTilt() {
  const float limit = 0.017453292f;
  m_tiltTimerMs = m_shiftTimer > 0 ? 0 : m_tiltTimerMs + m_stepMs;
  const float f = m_rearForce[0] + m_rearForce[2];
  const float step = static_cast<float>(m_stepMs) * 0.00017453294f;
  const bool pedal = (IsPressingAccelerator() && !(m_inputFlags & INPUT_REVERSE)) || (m_inputFlags & INPUT_BRAKE);
  const float target = pedal ? (f <= 0 ? -limit : limit) : 0;
  m_tilt = clampf(approach(m_tilt, target, step), -limit, limit);
  m_lastTiltForce = f;
}

void PhysicCar::UpdateRoll() {
  const float limit = 0.05235988f;
  const float step = static_cast<float>(m_stepMs) * 0.00069813174f;
  // The target reaches the 3 degree limit at a slip of 500, and at 0.04 degree per ms the body
  // gets there from upright in 75 ms.
  const float target = std::fabs(m_sideSlip) > 1 ? clampf(-m_sideSlip * 0.000104719766f, -limit, limit) : 0;
  m_bodyLean = clampf(approach(m_bodyLean, target, step), -limit, limit);
}

void PhysicCar::UpdateRollMoto() {
  const float speed = GetCurrentSpeed(false);
  // The limit grows from 5 degrees at rest to 55 at speed 400. At 200 it is 30, so a steering
  // ratio of 0.5 asks for 15 degrees, reached from upright in 100 ms at 0.15 degree per ms.
  const float limitDeg = clampf(5 + speed * 50 / 400, 5, 55);
  const float ratio = GetSteeringAngleRatio();
  const float steering = GetSteeringAngle();
  const float sign = steering > 0 ? 1.0f : steering < 0 ? -1.0f : 0.0f;
  float target = limitDeg * 3.1415927f / 180.0f * ratio * sign;
  float rate = 0.002617994f;
  const bool stands = speed <= 5;
  // At speed 5 or below the target is a fixed 5 degree lean to one side, whatever the steering,
  // approached slowly at 0.01 degree per ms.
  if (stands) {
    target = -0.08726647f;
    rate = 0.00017453294f;
  }
  const float step = rate * static_cast<float>(m_stepMs);
  // While the rider is rising or holding, the bike is brought upright instead; sitting down
  // already frees the lean.
  const bool riderFree = m_riderState == -1 || m_riderState == 2;
  if (riderFree && (steering != 0 || stands))
    m_bodyLean = approach(m_bodyLean, target, step);
  else
    m_bodyLean = approach(m_bodyLean, 0, step);
  m_bodyLean = clampf(m_bodyLean, -0.9599311f, 0.9599311f);
}

void PhysicCar::UpdateDriverAnimation() {
  const int ms = m_stepMs;
  const float speed = GetCurrentSpeed(false);
  UpdateDriverWeight(1, clampf(speed / 200, 0, 1));
  if (m_gear != 0) {
    for (int w = 8; w <= 11; ++w) UpdateDriverWeight(w, 0);
    const float target = (speed >= -5 && speed <= 5) ? 1.0f : 0.0f;
    UpdateDriverWeight(0, clampf(approach(m_driverWeights[0], target, 3.0f * ms / 1000.0f), 0, 1));
  }
  const float lean = m_bodyLean * 180.0f / 3.1415927f;
  if (lean == 0) {
    UpdateDriverWeight(5, 0);
    UpdateDriverWeight(3, 0);
    UpdateDriverWeight(4, 0);
    UpdateDriverWeight(6, 0);
  } else if (std::fabs(lean) <= 55) {
    UpdateDriverWeight(4, 0);
    UpdateDriverWeight(6, 0);
    // The weight is full at half the range: 27.5 degrees gives 27.5 / 55 * 2 = 1.
    UpdateDriverWeight(lean > 0 ? 3 : 5, std::fmin(std::fabs(lean) / 55 * 2, 1.0f));
  }
  if (m_carFeatures & FEATURE_TWO_WHEELS) UpdateRider(ms);
}

// The rider stands up on the pegs while the nitro runs: rising 500 ms, holding 2000 ms,
// sitting down 500 ms, again while the nitro lasts.
void PhysicCar::UpdateRider(int ms) {
  const bool nitro = GetNitroLevel(false) >= 0;
  if (nitro) {
    if (m_riderState == -1) {
      m_riderState = 0;
      m_riderTimerMs = 500;
      return;
    }
    if (m_riderState == 0) {
      // The timer is read before it is reduced, so the rise begins at g = 0; with 250 ms left g is
      // 0.5 and the angle 15 degrees.
      const float g = 1 - static_cast<float>(m_riderTimerMs) / 500.0f;
      m_riderAngle = g * RIDER_PITCH;
      UpdateDriverWeight(2, g);
      m_riderTimerMs -= ms;
      if (m_riderTimerMs < 1) {
        m_riderState = 1;
        m_riderTimerMs = 2000;
      }
      return;
    }
    if (m_riderState == 1) {
      m_riderAngle = RIDER_PITCH;
      m_riderTimerMs -= ms;
      if (m_riderTimerMs > 0) return;
      // There is no return after this change: the same step goes on to the sit-down below, which
      // begins at f = 1 and so carries on from the full angle.
      m_riderState = 2;
      m_riderTimerMs = 500;
    }
  } else if (m_riderState == 0 || m_riderState == 1) {
    m_riderState = 2;
    m_riderTimerMs = 500;
  }
  // This is reached with the nitro running as well, so a sit-down once begun goes to its end
  // before state -1 lets the rider rise again.
  if (m_riderState != 2) return;
  const float f = static_cast<float>(m_riderTimerMs) / 500.0f;
  UpdateDriverWeight(2, f);
  m_riderAngle = f * RIDER_PITCH;
  m_riderTimerMs -= ms;
  if (m_riderTimerMs <= 0) {
    m_riderState = -1;
    m_riderAngle = 0;
  }
}

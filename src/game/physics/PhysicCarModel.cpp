// The car's vehicle model, in the car's frame: gravity with load transfer and downforce,
// the road surface under each wheel, engine and gears, resistance, and wheel traction.
#include <cmath>

#include "game/physics/CarBodyNeighbours.h"
#include "game/physics/PhysicCar.h"

using namespace CarAttributes;

namespace {

// Computes the forces on the two axles for one step, called in the order gravity, road surface,
// throttle, resistance, traction. Arrays of six hold side, vertical and forward for the front axle
// at 0 to 2 and the rear at 3 to 5. Wheel loads feed the grip limits and the side pull, surface
// drag feeds the resistance, and torque and engine speed feed the traction. The load transfer and
// the drive split use results of the previous step.
const float KMH_TO_MS = 0.2777778f;
const float TWO_PI_F = 6.2831855f;
// Covers bits 2 to 13, which are the flags of the table below and 0x800. A surface flag outside
// this mask would stay set after the car had left the surface.
const uint32_t SURFACE_FLAGS = 0x3ffc;

float signOf(float v) { return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f; }

// One row of the surface table: the flag bit, the front and rear grip attributes (0: a
// factor of 1) and the drag attribute (0: none).
struct SurfaceKind {
  uint32_t flag;
  int frontGrip;
  int rearGrip;
  int drag;
};

// The wheel's surface kind is the index, so the order of the rows matters.
const SurfaceKind kSurfaces[11] = {
    {0x4, 0, 0, 0},       {0x8, 48, 55, 61},    {0x20, 46, 53, 59},   {0x10, 47, 54, 60},
    {0x40, 49, 56, 62},   {0x100, 50, 57, 63},  {0x1000, 48, 55, 61}, {0x2000, 48, 55, 61},
    {0x80, 49, 56, 64},   {0x200, 51, 58, 65},  {0x400, 51, 58, 65},
};

const int SURFACE_CRASH = 14;

}  // namespace

void PhysicCar::UpdateGravity(bool liteMode) {
  const float* A = m_attributes;
  const float m = A[MASS];
  const float share = A[FRONT_MASS_SHARE];
  // The player's car falls 1.6 times as fast in the air as other cars do.
  const float c = -GRAVITY * m * (IsAirborne() && m_isPlayer ? 1.6f : 1.0f);
  if (liteMode) {
    for (float& f : m_gravityForce) f = 0;
    m_gravityForce[1] = c * share;
    m_gravityForce[4] = c * (1 - share);
  } else {
    m_pitchSin = std::sin(m_pitch);
    m_pitchCos = std::cos(m_pitch);
    m_rollSin = std::sin(m_roll);
    m_rollCos = std::cos(m_roll);
    // The axle values are those of the previous step, already divided by the mass, which is why
    // the mass is multiplied in again.
    m_longTransfer = (m_frontForce[2] + m_rearForce[2]) / GRAVITY * m * A[41];
    if (m_inputFlags & INPUT_REVERSE) m_longTransfer = -m_longTransfer;
    const float forward = m_pitchSin * m * GRAVITY;
    m_gravityForce[2] = forward * share;
    m_gravityForce[5] = forward * (1 - share);
    m_latTransfer = (m_frontForce[0] + m_rearForce[0]) / GRAVITY * m * A[42];
    const float side = std::fabs(m_pitchCos * m) * m_rollSin;
    m_gravityForce[0] = side * share;
    m_gravityForce[3] = side * (1 - share);
    const float v = m_localVelocity.Z;
    m_gravityForce[1] = c * share - GRAVITY * v * v * A[DOWNFORCE_FRONT];
    m_gravityForce[4] = c * (1 - share) - GRAVITY * v * v * A[DOWNFORCE_REAR];
    // Downforce costs speed: the same squared speed becomes a base drag that UpdateResistance adds
    // to the air drag.
    m_dragBase[2] = v * v * (A[DOWNFORCE_FRONT] + A[DOWNFORCE_REAR]);
    m_dragBase[0] = m_dragBase[1] = 0;
  }
  const float h = A[CG_HEIGHT];
  const float l = m_latTransfer * h / (m_rollMoment + h * m_longTransfer * m_trackOffset);
  const float front = (m_rearAxleMoment - h * m_longTransfer) / 2;
  const float rear = (h * m_longTransfer + m_frontAxleMoment) / 2;
  // The side transfer only moves load across an axle. With 0.4 for m_invWheelbase, 0.1 for l and
  // 1000 for front, the wheels carry 300 and 500, and the sum stays 800 for any l.
  m_wheelLoads[0] = (m_invWheelbase - l) * front;
  m_wheelLoads[1] = (m_invWheelbase + l) * front;
  m_wheelLoads[2] = (m_invWheelbase - l) * rear;
  m_wheelLoads[3] = (m_invWheelbase + l) * rear;
}

void PhysicCar::UpdateRoadSurface() {
  const float* A = m_attributes;
  m_flags &= ~SURFACE_FLAGS;
  float grip[4];
  float total = 0;
  for (int i = 0; i < 4; ++i) {
    PhysicWheel& wheel = m_wheels[i];
    const bool front = i < 2;
    const float axleGrip = front ? A[32] : A[33];
    const int kind = wheel.m_surfaceKind;
    wheel.m_surfaceDrag = 0;
    grip[i] = axleGrip;
    if (kind == SURFACE_CRASH) SetCrashType(CRASH_SURFACE, false);
    // Kinds outside the table, such as the 11 given to a wheel in the air, keep the plain axle
    // grip and add no drag.
    if (kind < 0 || kind > 10) continue;
    const SurfaceKind& row = kSurfaces[kind];
    if (row.frontGrip) grip[i] = axleGrip * A[front ? row.frontGrip : row.rearGrip];
    // Kind 6 marks wheel 0 apart, and only wheel 0 takes its drag.
    if (kind == 6 && i == 0) {
      m_flags |= 0x800;
      wheel.m_surfaceDrag = A[row.drag];
    } else {
      m_flags |= row.flag;
      if (kind != 6 && row.drag) wheel.m_surfaceDrag = A[row.drag];
    }
    total += wheel.m_surfaceDrag;
  }
  auto limit = [](float l0, float l1, float g0, float g1) {
    const float loads = l0 + l1;
    // Two unloaded wheels share their grip evenly rather than dividing by nothing.
    if (loads == 0) return std::fabs((g0 + g1) / 2) * 1.05f;
    return std::fabs((l0 * g1 + l1 * g0) / loads) * 1.05f;
  };
  m_frontGripLimit = limit(m_wheelLoads[0], m_wheelLoads[1], grip[0], grip[1]);
  m_rearGripLimit = limit(m_wheelLoads[2], m_wheelLoads[3], grip[2], grip[3]);
  // The mean over four wheels: a single wheel on a surface with drag 8 slows the car with 2.
  m_surfaceDrag = total / 4;
}

void PhysicCar::UpdateThrottle(bool) {
  const int32_t* R = m_rawAttributes;
  m_engineTorque = 0;
  if (m_shiftTimer <= 0) {
    // The engine speed moves a tenth of the way to the wheels' value in each step: from 3000
    // towards 5000 it becomes 3200.
    m_rpm = static_cast<int>(std::fabs(m_wheelSpeed) * m_gearRpmFactor[GearIndex(m_gear)] * 0.1f +
                             static_cast<float>(m_rpm) * 0.9f);
  } else {
    // The value -1 means that no drop has been drawn yet, so one shift keeps one random drop
    // throughout.
    if (m_rpmDrop == -1) m_rpmDrop = RandomInt(-500, 499) + R[GEAR_CHANGE_DROP];
    // A drop of 2000 over a shift of 400 ms takes 80 off in each 16 ms step.
    if (R[GEAR_CHANGE_TIME] != 0) m_rpm -= (m_rpmDrop * m_stepMs) / R[GEAR_CHANGE_TIME];
  }
  if (m_rpm < 2000) m_rpm = 2000;
  if (m_rpm > R[MAX_RPM]) m_rpm = R[MAX_RPM];

  if (m_gear == 0) m_gear = 1;
  const bool reverse = (m_flags & FLAG_REVERSE) != 0;
  // Reverse cancels a running shift and holds gear 0; without the flag, the line above turns gear
  // 0 back into first.
  if (reverse) {
    m_shiftTimer = 0;
    m_gear = 0;
  }
  // The sign of the timer gives the direction of the shift: positive counts down to the next
  // higher gear, negative counts up to the next lower one. The gear changes only when the timer
  // reaches 0.
  if (m_shiftTimer > 0) {
    m_shiftTimer -= m_stepMs;
    if (m_shiftTimer <= 0) {
      m_shiftTimer = 0;
      m_rpmDrop = -1;
      m_gear = GearIndex(m_gear + 1);
    }
  } else if (m_shiftTimer < 0) {
    m_shiftTimer += m_stepMs;
    if (m_shiftTimer >= 0) {
      m_shiftTimer = 0;
      m_throttle = 100;
      m_gear = GearIndex(m_gear - 1);
    }
  }

  // While a forward gear is shifting the engine gives no curve torque, so the car coasts through
  // the change.
  if ((m_shiftTimer == 0 || reverse) && IsPressingAccelerator()) {
    const int c = m_rpm - 1000;
    int i = c / 100;
    const int f = c - 100 * i;
    if (i < 0) i = 0;
    // The curve is read in pairs, so the index stops at the last pair. With fewer than two samples
    // it turns negative and the torque stays 0.
    if (i + 1 >= m_torqueSampleCount) i = m_torqueSampleCount - 2;
    if (i >= 0) {
      const float mixed = static_cast<float>(m_torqueCurve[i] * f + m_torqueCurve[i + 1] * (100 - f));
      m_engineTorque = mixed * m_throttle / 10000.0f;
    }
  }
  // Nitro torque is added outside the accelerator test, so it also acts during a shift.
  if (m_nitroLevel >= 0 && m_nitroLevel <= 2) m_engineTorque += static_cast<float>(R[66 + m_nitroLevel]);
}

void PhysicCar::UpdateResistance() {
  const float* A = m_attributes;
  const strova::core::vector3df v = m_localVelocity;
  m_drag[0] = signOf(v.X) * (m_dragBase[0] + A[DRAG] * v.X * v.X);
  m_drag[1] = m_dragBase[1] + A[DRAG] * v.Y * v.Y;
  m_drag[2] = signOf(v.Z) * (m_dragBase[2] + A[DRAG] * v.Z * v.Z);
  m_flags &= ~FLAG_LANDED;
  if (IsAirborne()) {
    m_airTimeMs += m_stepMs;
    return;
  }
  if (m_airTimeMs > 0) {
    // The flight time is cleared only in the step after touchdown, so UpdateLandings, at the end
    // of the landing step, still sees all of it. FLAG_LANDED lasts until the next call.
    m_lastAirTimeMs = m_airTimeMs;
    m_airTimeMs = 0;
    m_flags |= FLAG_LANDED;
  }
  const float rolling = v.Z * A[ROLLING_RESISTANCE] / 2;
  m_rollingForce[5] = rolling;
  // The front half of the rolling resistance is turned by the steering angle, so part of it acts
  // sideways.
  m_rollingForce[2] = rolling * m_steerCos;
  m_rollingForce[0] = -rolling * m_steerSin;
  m_surfaceForce[0] = m_surfaceDrag * v.X;
  m_surfaceForce[1] = m_surfaceDrag * v.Y;
  m_surfaceForce[2] = m_surfaceDrag * v.Z;
  auto pull = [&](int w0, int w1) {
    const float d = m_wheels[w0].m_surfaceDrag - m_wheels[w1].m_surfaceDrag;
    // The side with more drag pulls the car. A drag difference of 150 gives a factor of 0.05, and
    // from 300 on it stays at 0.1.
    return signOf(d) * std::fmin(std::fabs(d), 300.0f) * 0.1f / 300.0f * v.Z * (m_wheelLoads[w0] + m_wheelLoads[w1]);
  };
  m_pullForce[0] = pull(0, 1);
  m_pullForce[3] = pull(2, 3);
}

void PhysicCar::UpdateTraction() {
  const float* A = m_attributes;
  const int32_t* R = m_rawAttributes;
  const int gear = GearIndex(m_gear);
  // 1. Drive split.
  const int32_t layout = R[DRIVE_LAYOUT];
  float frontShare = 0, rearShare = 0;
  if (layout == 0) {
    // With shares of 0.4 and 0.6 and a front slide of 0.3, the front axle gets 0.46 of the drive.
    frontShare = A[105] + (A[106] - A[105]) * m_frontSlide;
    rearShare = 1 - frontShare;
  } else if (layout == 1) {
    frontShare = 1;
  } else if (layout == 2) {
    rearShare = 1;
  }
  const bool frontDriven = layout == 0 || layout == 1;
  const bool rearDriven = layout == 0 || layout == 2;

  // 2. Ground speed and engine braking.
  const bool reverse = (m_flags & FLAG_REVERSE) != 0;
  const bool autoReverse = m_carControl && BodyCarLayer().AutomaticReverse(m_carControl) && m_gear == 1 &&
                           m_speed < 0 && m_throttle > 0;
  float s = m_speed * KMH_TO_MS;
  // The sign is turned so that moving the way the drive pushes counts as positive, and the rest of
  // the method can work as if going forwards.
  if (reverse || autoReverse) s = -s;
  const bool drive = m_throttle > 0;
  const float engineBraking =
      drive ? 0 : m_gearTorque[gear] * static_cast<float>(m_rpm) * A[ENGINE_BRAKING] * TWO_PI_F * A[WHEEL_RADIUS] *
                      10.0f / A[MASS];

  // 3. Tyre forces and brakes.
  float frontTyre, rearTyre;
  if (s >= 0) {
    // The tyre pulls the wheel's surface speed towards the ground speed: a wheel that is too slow
    // is sped up and one that is too fast is held back.
    frontTyre = (s - m_frontWheelSpin) * GRAVITY * A[32] * 2;
    rearTyre = (s - m_rearWheelSpin) * GRAVITY * A[33] * 2;
  } else {
    frontTyre = std::fabs(s) * GRAVITY * A[32] * 2;
    rearTyre = std::fabs(s) * GRAVITY * A[33] * 2;
  }
  const float brake = m_brake * A[43] / 100.0f * TWO_PI_F * A[WHEEL_RADIUS];
  const float frontBrake = brake * A[44];
  const float rearBrake = brake * (1 - A[44]);

  // 4. Spin integration, with the slope's half of each axle's forward gravity.
  const float dt = std::fmin(m_stepSeconds, 0.04f);
  const float drivetrain = m_gearTorque[gear] * m_engineTorque - engineBraking;
  m_rearWheelSpin += dt * (m_gravityForce[5] * 0.5f + (rearShare * drivetrain - rearBrake) / m_wheelInertia + rearTyre);
  m_frontWheelSpin +=
      dt * (m_gravityForce[2] * 0.5f + (frontShare * drivetrain - frontBrake) / m_wheelInertia + frontTyre);
  // The forward gravity has gone into the wheel spin above, so it is cleared to keep SumAxleForces
  // from adding it a second time.
  m_gravityForce[2] = m_gravityForce[5] = 0;

  // 5. The engine's speed limit in this gear (the nitro final drive in the top gear).
  float rpmFactor = m_gearRpmFactor[gear];
  if (gear == TopGear() && m_nitroLevel >= 0 && m_nitroLevel <= 2)
    rpmFactor = A[99 + m_nitroLevel] * (60.0f / (TWO_PI_F * A[WHEEL_RADIUS])) * A[GEAR_RATIO_0 + gear];
  // A top engine speed of 8000 with a factor of 200 limits the wheel's surface speed to 40; a
  // factor of 0 gives a limit of 0.
  const float maxSpin = rpmFactor != 0 ? static_cast<float>(R[MAX_RPM]) / rpmFactor : 0;
  auto hold = [maxSpin](float& spin) { spin = spin < 0 ? 0 : spin > maxSpin ? maxSpin : spin; };
  if (frontDriven) hold(m_frontWheelSpin);
  if (rearDriven) hold(m_rearWheelSpin);
  // A wheel's surface speed is never below 0, driven or not: a braked free wheel stops.
  if (m_frontWheelSpin < 0) m_frontWheelSpin = 0;
  if (m_rearWheelSpin < 0) m_rearWheelSpin = 0;

  // 6. Wheel speed.
  if (std::fabs(m_wheelSpeed) < 20 && m_brake > 50) {
    m_frontWheelSpin = m_rearWheelSpin = m_wheelSpeed = 0;
  } else {
    m_wheelSpeed = rearShare * m_rearWheelSpin + frontShare * m_frontWheelSpin;
  }

  // 7. Traction forces from the slip.
  const float frontSlip = m_frontWheelSpin - std::fabs(s);
  const float rearSlip = m_rearWheelSpin - std::fabs(s);
  float* T = m_tractionForce;
  T[0] = frontSlip * m_pitchCos * m_steerSin * 1400;
  T[2] = frontSlip * m_pitchCos * m_steerCos * 1400;
  T[1] = -frontSlip * m_pitchSin * 1400;
  T[5] = rearSlip * m_pitchCos * 1400;
  T[4] = -rearSlip * m_pitchSin * 1400;
  T[3] = 0;
  if (reverse) {
    // Reverse was computed as forward travel, so the forces and the wheel speed change sign only
    // now. UpdateReverseHold relies on that negative wheel speed.
    for (int i = 0; i < 6; ++i) T[i] = -T[i];
    m_wheelSpeed = -m_wheelSpeed;
  }
  // An axle in the air has nothing to push against.
  if (m_flags & FLAG_FRONT_AIR) T[0] = T[1] = T[2] = 0;
  if (m_flags & FLAG_REAR_AIR) T[3] = T[4] = T[5] = 0;

  // 8. The speed multiplier of the forward terms.
  const float multiplier = TractionSpeedMultiplier();
  T[2] *= multiplier;
  T[5] *= multiplier;
}

// Traction by speed: from A(70) at rest to A(71) at A(73) km/h, then (unless boosting,
// which gives 1) on to A(72) at A(74) km/h and beyond.
float PhysicCar::TractionSpeedMultiplier() const {
  const float* A = m_attributes;
  const float low = A[73], high = A[74];
  if (m_speed < low) {
    if (low == 0 || m_speed < 0) return A[70];
    // With factors of 2 at rest and 1 at 50 km/h, a speed of 25 gives 1.5.
    return A[70] + (A[71] - A[70]) * m_speed / low;
  }
  if (IsNitroBoosting()) return 1;
  // Equal limits are caught here because the next line divides by their difference.
  if (m_speed >= high || high == low) return A[72];
  return A[71] + (A[72] - A[71]) * (m_speed - low) / (high - low);
}

// The car body's set-up from its attributes: tuning and sponsor upgrades, the derived
// gear, axle and inertia values, the top-speed estimate and the collision dimensions.
#include <cmath>
#include <limits>

#include "game/career/SponsorMng.h"
#include "game/career/TuningManager.h"
#include "game/physics/PhysicCar.h"
#include "net/core/COnline.h"
#include "platform/hub/Game.h"

using namespace CarAttributes;

namespace {

const float TWO_PI = 6.2831855f;

// The integer part of v, held within the int range (non-finite values give 0).
int toInt(float v) {
  // Casting a float that does not fit in an int is undefined in C++, so non-finite and
  // out-of-range values are dealt with before the cast.
  if (!std::isfinite(v)) return 0;
  // 2147483520 is the largest float below 2^31, so it and everything above it go to the int
  // maximum.
  if (v >= 2147483520.0f) return std::numeric_limits<int>::max();
  if (v <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(v);
}

// Rounding can push a computed cosine just past 1, where acos returns NaN.
float clampUnit(float v) { return v < -1.0f ? -1.0f : v > 1.0f ? 1.0f : v; }

// Angle between the forward axis and (side, 0, along).
float cornerAngle(float side, float along) {
  // A side of 90 and an along of 90 give a cosine of 0.707 and an angle of 45 degrees. When both
  // are zero the cosine is taken as 0, which gives 90 degrees instead of a division by zero.
  const float length = std::sqrt(side * side + along * along);
  const float cosine = length != 0 ? along / length : 0.0f;
  return std::acos(clampUnit(cosine));
}

}  // namespace

// Scales the curve in place and drops the fraction of each sample, so repeated calls compound: 333
// scaled by 1.5 is stored as 499.
void PhysicCar::ScaleTorqueCurve(float factor) {
  for (int i = 0; i < m_torqueSampleCount; ++i) m_torqueCurve[i] = toInt(static_cast<float>(m_torqueCurve[i]) * factor);
}

// Tuning comes first and sponsor bonuses go on top. Attributes are multiplied in place, so a
// second call on the same values would upgrade them twice. Init sets both speed factors back to 1,
// so it has to run before this; ComputeTopSpeed reads the torque curve, so it has to run after.
// Null tuningLevels skips the tuning part but still allows the sponsor part.
void PhysicCar::ApplyUpgrades(int* tuningLevels, int) {
  if (tuningLevels) {
    float t[6] = {0, 0, 0, 0, 0, 0};
    Game::GetTuningManager()->GetTuningValues(t, tuningLevels);
    if (t[0] != 0) {
      ScaleTorqueCurve(1.0f + t[0]);
      // The same value that raises torque shortens the gear change: 0.25 turns 400 into 300.
      m_rawAttributes[GEAR_CHANGE_TIME] = toInt(static_cast<float>(m_rawAttributes[GEAR_CHANGE_TIME]) * (1.0f - t[0]));
    }
    // This assigns the factor, while the sponsor bonus below is added to it: tuning of 0.10 and a
    // bonus of 0.05 give 1.15, not 1.155.
    if (t[1] != 0) m_speedFactor = 1.0f + t[1];
    if (t[2] != 0) m_attributes[TUNING_KIND_2] *= 1.0f + t[2];
    if (t[3] != 0) m_nitroSpeedFactor = 1.0f + t[3];
    if (t[4] != 0) {
      m_attributes[STEER_HIGH_SPEED] *= 1.0f + t[4];
      m_attributes[DRIFT_STEER_HIGH_SPEED] *= 1.0f + t[4];
    }
    if (t[5] != 0) m_attributes[WALL_CRASH_SCALE] *= 1.0f + t[5];
  }
  SponsorMng* sponsors = Game::GetSponsorMng();
  // Online games keep the tuning applied above but get no sponsor bonus; a sponsor of -1 also ends
  // here.
  if (GetOnline()->IsOnlineGame() || sponsors->GetSponsor() == -1) return;
  float b[5];
  for (int i = 0; i < 5; ++i) b[i] = sponsors->GetBonus(sSponsors::BONUS_PERF_0 + i);
  // Sponsor bonuses count only when positive, whereas tuning values apply whenever they are not
  // zero.
  if (b[0] > 0) {
    m_attributes[DRIFT_STEER_HIGH_SPEED] *= 1.0f + b[0];
    m_attributes[STEER_HIGH_SPEED] *= 1.0f + b[0];
  }
  if (b[1] > 0) {
    ScaleTorqueCurve(1.0f + b[1]);
    m_rawAttributes[GEAR_CHANGE_TIME] = toInt(static_cast<float>(m_rawAttributes[GEAR_CHANGE_TIME]) * (1.0f - b[1]));
  }
  if (b[2] > 0) m_attributes[WALL_CRASH_SCALE] *= 1.0f + b[2];
  if (b[3] > 0) m_speedFactor += b[3];
  if (b[4] > 0) m_nitroSpeedFactor += b[4];
}

// Derives the constants from the attributes as they stand, so it has to be run again after an
// attribute changes. WHEEL_RADIUS and WHEELBASE are divisors and must not be zero.
void PhysicCar::InitPhysics() {
  const float* A = m_attributes;
  // Wheel rpm for each metre per second: a radius of 0.3 gives about 31.8. With a final drive of 4
  // and a gear ratio of 3, the engine factor below becomes about 382.
  const float rpmPerMetre = 60.0f / (TWO_PI * A[WHEEL_RADIUS]);
  for (int i = 0; i < 8; ++i) {
    m_gearTorque[i] = A[FINAL_DRIVE] * A[GEAR_RATIO_0 + i] * A[DRIVETRAIN_EFFICIENCY];
    m_gearRpmFactor[i] = A[FINAL_DRIVE] * rpmPerMetre * A[GEAR_RATIO_0 + i];
  }
  // Inertia of a uniform rectangle about its centre: mass 1200, width 2 and length 4 give 1200 *
  // 20 / 12 = 2000.
  m_yawInertia = A[MASS] * (A[BODY_WIDTH] * A[BODY_WIDTH] + A[BODY_LENGTH] * A[BODY_LENGTH]) / 12.0f;
  m_wheelInertia = A[WHEEL_RADIUS] * A[WHEEL_RADIUS] * A[WHEEL_INERTIA];
  // The centre of gravity lies nearer the heavier axle: a front share of 0.6 on a wheelbase of 2.5
  // puts it 1.0 from the front and 1.5 from the rear.
  m_cgToFrontAxle = (1.0f - A[FRONT_MASS_SHARE]) * A[WHEELBASE];
  m_cgToRearAxle = A[FRONT_MASS_SHARE] * A[WHEELBASE];
  m_halfTrackFront = 0.5f * A[TRACK_FRONT];
  m_halfTrackRear = 0.5f * A[TRACK_REAR];
  m_trackOffset = m_halfTrackRear - m_halfTrackFront;
  m_rearAxleMoment = A[MASS] * m_cgToRearAxle;
  m_frontAxleMoment = A[MASS] * m_cgToFrontAxle;
  m_rollMoment = A[MASS] * (m_cgToRearAxle * m_halfTrackFront + m_cgToFrontAxle * m_halfTrackRear);
  m_invWheelbase = 1.0f / A[WHEELBASE];
  m_frontAxleMass = A[MASS] * A[FRONT_MASS_SHARE];
  m_rearAxleMass = A[MASS] * (1.0f - A[FRONT_MASS_SHARE]);
  // Loads at rest, with wheels 0 and 1 in front and 2 and 3 behind; the four add up to MASS.
  m_wheelLoads[0] = m_wheelLoads[1] = m_frontAxleMass / 2.0f;
  m_wheelLoads[2] = m_wheelLoads[3] = (A[MASS] - m_frontAxleMass) / 2.0f;
  m_finalDrive = A[FINAL_DRIVE];
  m_wheelHop[0] = m_wheelHop[1] = 0;
  // Comes last because it divides by m_wheelInertia, which is set above.
  ComputeTopSpeed();
}

// Walks the torque curve in steps of 100 rpm from 1000, finding peak torque and power over all
// gears' shared curve and the speed in top gear at which drag catches up with drive.
void PhysicCar::ComputeTopSpeed() {
  const float* A = m_attributes;
  m_maxPower = m_maxTorque = m_topSpeed = -1;
  const int32_t maxRpm = m_rawAttributes[MAX_RPM];
  // The curve starts at 1000 rpm, so a lower limit has no sample to read; power and top speed then
  // stay at -1.
  if (maxRpm < 1000) {
    m_maxTorque = 0;
    return;
  }
  // A top gear outside 0..7 is taken as the nearest gear there is.
  int top = m_rawAttributes[TOP_GEAR];
  top = top < 0 ? 0 : top > 7 ? 7 : top;
  const float g = A[GEAR_RATIO_0 + top];
  const float k = 60.0f / (TWO_PI * A[WHEEL_RADIUS]);
  bool stopped = false;
  // The 64-bit counter keeps the step of 100 from overflowing when maxRpm is close to the int
  // maximum.
  for (long long rpm = 1000; rpm <= maxRpm; rpm += 100) {
    // 1000 rpm is sample 0 and 3500 rpm is sample 25.
    const long long sample = (rpm - 1000) / 100;
    if (sample >= m_torqueSampleCount) break;
    const int T = m_torqueCurve[sample];
    if (T >= m_maxTorque) m_maxTorque = T;
    const float r = static_cast<float>(rpm);
    // Newton metres become pound-feet, then horsepower: 300 at 6000 rpm gives 252 after
    // truncation.
    const int power = toInt(static_cast<float>(T) * 0.7375621f * r / 5252.0f);
    if (power >= m_maxPower) m_maxPower = power;
    // Once drag has won, the speed is settled, but the scan goes on because peak torque and power
    // may lie at higher rpm.
    if (stopped) continue;
    // Road speed in metres per second: 6000 rpm with final drive 4, ratio 1 and radius 0.3 gives
    // about 47.1, stored as 169 km/h.
    const float v = r / (A[FINAL_DRIVE] * k * g);
    const float drive = g * A[FINAL_DRIVE] * A[DRIVETRAIN_EFFICIENCY] * static_cast<float>(T) / m_wheelInertia * 1400.0f;
    const float v2 = v * v;
    const float drag = (v2 * A[DOWNFORCE_FRONT] + A[DRAG] * v2 + v2 * A[DOWNFORCE_REAR]) * 42.0f;
    if (drive > drag)
      m_topSpeed = toInt(v * 3.6f);
    else
      stopped = true;
  }
  // Converted after the loop so that the peak is compared in the curve's own units. If no sample
  // was read, the -1 truncates to 0 here.
  m_maxTorque = toInt(static_cast<float>(m_maxTorque) * 0.7375621f);
}

void PhysicCar::ComputeDimensions() {
  m_lengthFront = static_cast<float>(m_rawAttributes[COLLISION_FRONT]);
  m_lengthBack = static_cast<float>(m_rawAttributes[COLLISION_BACK]);
  m_halfWidth = static_cast<float>(m_rawAttributes[COLLISION_WIDTH]) * 0.5f;
  m_frontCornerAngle = cornerAngle(m_halfWidth, m_lengthFront);
  // Measured from the forward axis like the front angle, hence the subtraction from pi: equal half
  // width and back length give 135 degrees.
  m_backCornerAngle = 3.1415927f - cornerAngle(m_halfWidth, m_lengthBack);
  CCollidable& c = m_collidable;
  c.m_extentFront = m_lengthFront;
  c.m_extentBack = m_lengthBack;
  c.m_extentSidePos = c.m_extentSideNeg = c.m_wheelSidePos = c.m_wheelSideNeg = m_halfWidth;
  c.m_extentUp = static_cast<float>(m_rawAttributes[COLLISION_HEIGHT]);
  // The wheels are placed half a wheelbase either side of the centre, whatever the mass share, and
  // converted from metres to world units.
  c.m_wheelFront = c.m_wheelBack = 0.5f * m_attributes[WHEELBASE] * WORLD_UNITS_PER_METRE;
  c.m_dirtyFlags |= CCollidable::DIRTY_SIZE | CCollidable::DIRTY_WHEELS;
}

void PhysicCar::SetDriftConstants() {
  m_driftEntryRatio = 0.5f;
  m_driftSteerGainValue = 0.12f;
  m_driftBaseAngle = 22.0f;
  m_driftCounterAngle = 22.0f;
  m_driftMaxAngle = 45.0f;
  m_driftAngleRate = 85.0f;
  m_driftCounterSteerMs = 266;
  m_driftCounterRatio = 0.1f;
  m_driftEarlyMs = 300;
  m_driftEarlyDamping = 0.12f;
  m_driftDamping = 0.03f;
  m_driftReturnMs = 280;
  m_driftSteerBlendMs = 1500;
  m_driftCounterSteerFactor = 0.0f;
  m_driftMinSpeed = 40.0f;
  // NoteWallImpact ends the player's drift once wall contact has lasted this long.
  m_driftWallMs = 1800;
}

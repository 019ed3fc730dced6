// The car control's automatic gearbox and the AI's reverse-out-of-a-wall state.
#include <algorithm>
#include <cmath>

#include "game/car/CarControl.h"
#include "game/car/CarRandom.h"
#include "game/car/LogicCar.h"

namespace {

const float WALL_ANGLE_LIMIT = 0.87266463f;  // 50 degrees

// The cap of 7 matches the arrays: Setup then fills m_upShiftRPM up to index 6 and the down-shift
// tables up to index 5.
int TopGear(const LogicCar& car) { return std::min(static_cast<int>(car.m_attributes[89]), 7); }

}  // namespace

uint32_t CarControlRandomStep();

void CarControl::Setup() {
  const LogicCar& car = *m_car;
  const int n = TopGear(car);
  const float shiftRPM = static_cast<float>(static_cast<int>(car.m_attributes[85]));
  for (int i = 0; i <= n - 2; ++i) {
    NewUpShiftRPM(i);
    // The engine speed the next gear would land on after an up-shift; entry i serves gear i + 2.
    // With shiftRPM 7000 and a ratio of 0.7 it is 4900, so the car shifts down at 3900 coasting or
    // 4850 braking, never under 2000.
    const float x = shiftRPM * car.m_attributes[90 + i + 2] / car.m_attributes[90 + i + 1];
    m_downShiftRPM[i] = x - 1000 > 2000 ? static_cast<int>(x - 1000) : 2000;
    m_downShiftRPMBraking[i] = x - 50 > 2000 ? static_cast<int>(x - 50) : 2000;
  }
  if (n >= 1) NewUpShiftRPM(n - 1);
}

void CarControl::NewUpShiftRPM(int gear) {
  if (gear < 0 || gear > 6) return;
  // The first step's result is discarded, yet it advances the seed, so removing it changes every
  // later draw.
  CarControlRandomStep();
  const int r = static_cast<int>((CarControlRandomStep() >> 16) % 101);
  // A base of 7000 in gear 2 gives 6860 to 6960, so shifts don't all fall at one engine speed.
  m_upShiftRPM[gear] = static_cast<int>(m_car->m_attributes[85]) - 20 * gear - r;
}

void CarControl::UpdateGearAuto() {
  LogicCar& car = *m_car;
  const float shown = car.GetCurrentSpeed(false);
  const float raw = std::fabs(car.GetCurrentSpeed(true));
  // Wheel speed relative to road speed. Above 1.5 the wheels are spinning, and engine speed is no
  // guide to the gear; a standing car counts as 0 and may shift.
  const float spin = (shown == 0 || raw == 0) ? 0.0f : car.m_wheelSpeed / (raw / 3.6f);
  if (m_gearChangeCooldown > 0 || car.m_shiftTimer != 0 || spin > 1.5f) return;
  const int g = car.m_gear;
  const int n = TopGear(car);
  const int shiftTime = static_cast<int>(car.m_attributes[104]);
  if (g > 1 && g <= 7) {
    bool down = car.m_wheelSpeed * car.m_gearRpmFactor[g - 1] / car.m_attributes[84] < car.m_attributes[108];
    if (!down && car.m_throttle == 0) {
      const int limit = (m_inputFlags & INPUT_BRAKE) ? m_downShiftRPMBraking[g - 2] : m_downShiftRPM[g - 2];
      down = car.m_rpm <= limit;
    }
    if (down) {
      // The sign gives the direction, negative for down. This method only starts the shift and
      // leaves m_gear alone.
      car.m_shiftTimer = -shiftTime;
      m_gearChangeCooldown = shiftTime;
      return;
    }
  }
  if (g >= 0 && g < n && car.m_throttle > 0 && car.m_rpm >= m_upShiftRPM[g]) {
    car.m_shiftTimer = shiftTime;
    m_gearChangeCooldown = shiftTime;
    NewUpShiftRPM(g);
  }
}

// The signed angle between the car's heading and the wall it touches (the wall
// normal turned inward), 0 when the wall has no horizontal normal.
float CarControl::WallAngle() const {
  const LogicCar& car = *m_car;
  const strova::core::vector3df n = car.m_wallResult.m_normal;
  const float len = std::sqrt(n.X * n.X + n.Z * n.Z);
  if (len <= 0) return 0;
  const strova::core::vector3df f = car.GetLocalToWorldVec(strova::core::vector3df(0, 0, 1));
  const float ix = -n.X / len, iz = -n.Z / len;
  // The cross and dot products give 0 when the nose points straight into the wall.
  return std::atan2(f.X * iz - f.Z * ix, f.X * ix + f.Z * iz);
}

// Contact within the angle limit adds up to 1000 ms before a 1200 ms reverse starts. Contact at a
// wider angle pauses the count; only losing the wall clears it.
void CarControl::UpdateAIReverse(int dt) {
  LogicCar& car = *m_car;
  if (m_reverseMode == 1 && m_reverseTime > 0) {
    m_reverseTime -= dt;
    car.m_gear = 0;
  } else {
    m_reverseMode = 0;
    if (!(car.m_collisionFlags & PhysicCar::COLLISION_WALL)) {
      m_stuckTime = 0;
    } else {
      const float angle = WallAngle();
      if (angle >= -WALL_ANGLE_LIMIT && angle <= WALL_ANGLE_LIMIT) {
        m_stuckTime += dt;
        if (m_stuckTime >= 1000) {
          m_reverseMode = 1;
          m_reverseTime = 1200;
          car.m_gear = 0;
        }
      }
    }
  }
  if (car.m_gear != 0) return;
  if (m_reverseMode == 1) {
    m_inputFlags = INPUT_REVERSE | INPUT_ACCELERATE;
    // Throttle fades with speed: 100 at standstill, 60 at 30, 0 at 75.
    car.SetCurrentThrottle((75.0f - std::fabs(car.GetCurrentSpeed(false))) * 100.0f / 75.0f);
  } else {
    // Gear 0 outside the reverse state: brake fully until the speed reads 0 or less, then go back
    // to first gear.
    m_inputFlags = INPUT_REVERSE | INPUT_BRAKE;
    car.SetCurrentBrake(100);
    if (car.GetCurrentSpeed(false) <= 0) {
      car.m_gear = 1;
      car.m_flags &= ~static_cast<uint32_t>(PhysicCar::FLAG_REVERSE);
      m_inputFlags = INPUT_ACCELERATE;
    }
  }
}

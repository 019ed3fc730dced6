// The car's physics attribute block: 134 numbered values read from the car's pack as
// int32, converted to floats by a type per id (integer, 12-bit fixed point, or kept raw).
#pragma once

#include <cstdint>

namespace CarAttributes {

const int ATTRIB_COUNT = 134;
// Type byte of each id: 0 integer, 1 fixed point (raw / 4096), 3 kept raw; id 134 is the
// end mark 255.
enum : uint8_t { TYPE_INTEGER = 0, TYPE_FIXED = 1, TYPE_RAW = 3, TYPE_END = 255 };
extern const uint8_t ATTRIB_TYPES[ATTRIB_COUNT + 1];

// The float of one raw value by its id's type; any other type leaves current.
float Convert(int id, int32_t raw, float current);

// Ids the set-up reads.
enum Id : int {
  BODY_LENGTH = 0,
  BODY_WIDTH = 1,
  WHEELBASE = 3,
  TRACK_FRONT = 4,
  TRACK_REAR = 5,
  FRONT_MASS_SHARE = 6,
  CG_HEIGHT = 7,
  MASS = 8,
  DRAG = 9,
  ROLLING_RESISTANCE = 10,
  ENGINE_BRAKING = 11,
  RATED_TOP_SPEED = 12,
  DOWNFORCE_FRONT = 13,
  DOWNFORCE_REAR = 14,
  COLLISION_FRONT = 15,
  COLLISION_WIDTH = 16,
  COLLISION_BACK = 17,
  COLLISION_HEIGHT = 18,
  WALL_CRASH_SCALE = 19,
  DRIVE_LAYOUT = 20,
  MAX_STEER = 21,
  STEER_HIGH_SPEED = 24,
  DRIFT_STEER_HIGH_SPEED = 28,
  TUNING_KIND_2 = 69,
  MAX_RPM = 84,
  GEAR_CHANGE_DROP = 87,
  DRIVETRAIN_EFFICIENCY = 88,
  TOP_GEAR = 89,
  GEAR_RATIO_0 = 90,
  FINAL_DRIVE = 98,
  WHEEL_RADIUS = 102,
  WHEEL_INERTIA = 103,
  GEAR_CHANGE_TIME = 104,
};

}  // namespace CarAttributes

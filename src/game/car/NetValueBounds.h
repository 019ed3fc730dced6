// What a peer's car values may be: finite and within a bound. A value past its bound is
// no reading of a car on any track, and kept it would carry the car's physics into overflow.
#pragma once

#include <cmath>

// No track reaches this far (units).
const float NET_POSITION_LIMIT = 1.0e6f;
// No car moves this fast (units a second: some 3900 km/h) or turns this fast (radians a
// second); the physics runs away from a car handed such a speed.
const float NET_SPEED_LIMIT = 1.0e5f;
const float NET_YAW_RATE_LIMIT = 100.0f;
// Sensor readings and steering are small numbers.
const float NET_INPUT_LIMIT = 1000.0f;

inline bool NetValueWithin(float value, float limit) { return std::isfinite(value) && std::fabs(value) <= limit; }

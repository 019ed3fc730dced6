// What a peer's car values may be: finite and within a bound. A value past its bound is
// no reading of a car on any track, and kept it would carry the car's physics into overflow.
#pragma once

#include <cmath>

// No track reaches this far and no car moves this fast: positions, speeds, yaw rates.
const float NET_STATE_LIMIT = 1.0e6f;
// Sensor readings and steering are small numbers.
const float NET_INPUT_LIMIT = 1000.0f;

inline bool NetValueWithin(float value, float limit) { return std::isfinite(value) && std::fabs(value) <= limit; }

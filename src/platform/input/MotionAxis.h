// One axis of a motion sensor reading, as the accelerometer and the gyroscope keep it:
// the current value, the one before it and the extremes seen since start.
#pragma once

// The current value becomes the previous one, value the current one, and the extremes
// widen to take it in.
inline void RecordMotionAxis(float value, float& current, float& previous, float& minimum, float& maximum) {
  previous = current;
  current = value;
  if (value < minimum) minimum = value;
  if (value > maximum) maximum = value;
}

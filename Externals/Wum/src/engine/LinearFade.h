// A value moving linearly from a start to a target over a duration, advanced by the passes.
#pragma once

namespace wum {

struct LinearFade {
  float start = 0.0f;
  float target = 1.0f;
  float elapsed = 0.0f;
  float duration = 0.0f;
  bool finished = false;

  float Value() const {
    if (duration > elapsed) return duration > 0.0f ? start + elapsed * (target - start) / duration : start;
    return target;
  }
  // Toward a new target from the current value.
  void Restart(float newTarget, float newDuration) {
    start = Value();
    target = newTarget;
    duration = newDuration;
    elapsed = 0.0f;
    finished = false;
  }
  void Set(float s, float t, float e, float d, bool f) {
    start = s;
    target = t;
    elapsed = e;
    duration = d;
    finished = f;
  }
  void Advance(float dt) {
    if (elapsed < duration)
      elapsed += dt;
    else
      finished = true;
  }
  float Remaining() const { return duration - elapsed; }
};

}  // namespace wum

// A colour transform: one (multiplier, offset) pair per channel, red, green, blue, alpha.
// A channel value c maps to c·multiplier + offset. Results marked guarded store
// infinities and NaNs as 0.
#pragma once

#include "swfcore/rgba.h"

namespace swfcore {

class stream;

struct cxform {
  float m_[4][2];  // [channel][0 multiplier, 1 offset]

  static cxform identity;

  constexpr cxform() : m_{{1, 0}, {1, 0}, {1, 0}, {1, 0}} {}

  // CXFORM without alpha: the alpha pair stays (1, 0).
  void read_rgb(stream* in);
  // CXFORMWITHALPHA.
  void read_rgba(stream* in);
  // this = this after c. Guarded.
  void concatenate(const cxform& c);
  // Per channel c·multiplier + offset, clamped to [0, 255] and truncated.
  rgba transform(const rgba& in) const;
  // Multipliers to [0, 1], offsets to [-255, 255]. Guarded.
  void clamp();
  void print() const;
};

}  // namespace swfcore

// Display effects of a placement: its blend mode and its filters (drop shadow, blur, glow),
// and the reader of the SWF filter list that fills them.
#pragma once

#include <cstdint>

#include "base/array.h"

namespace swfcore {

class stream;

struct blend_mode {
  // The SWF blend-mode number; 0 when a placement gives none.
  typedef int id;
};

// A filter colour as it lies in memory: blue, green, red, alpha.
struct filter_color {
  uint8_t m_b;
  uint8_t m_g;
  uint8_t m_r;
  uint8_t m_a;
};

struct filter {
  enum kind { DROP_SHADOW = 0, BLUR = 1, GLOW = 2 };

  int m_id = BLUR;

  // Drop shadow and glow: only the members of m_id's kind are meaningful.
  filter_color m_color = {0, 0, 0, 0};
  float m_angle = 0.0f;     // drop shadow, radians
  float m_distance = 0.0f;  // drop shadow, pixels
  float m_strength_low = 0.0f;
  bool m_inner = false;
  bool m_knockout = false;
  bool m_composite = false;
  int m_flags = 0;  // drop shadow
  int m_strength = 0;

  float m_blur_x = 0.0f;
  float m_blur_y = 0.0f;
  int m_passes = 0;  // blur: from the file; glow: 1
};

struct effect {
  blend_mode::id m_blend_mode = 0;
  array<filter> m_filters;

  // Blend mode 0 and no filters: what every instance without an effect of its own shows.
  static const effect identity;

  effect() = default;
  effect(const effect&) = default;
  effect& operator=(const effect&) = default;
  ~effect() {
    m_filters.clear();
    m_filters.reserve(0);
  }
};

// Reads one FILTERLIST and appends the drop shadows, blurs and glows it holds to
// fx->m_filters (expected empty: its capacity becomes the list's count). Bevels and the
// gradient, convolution and colour-matrix filters are read past and dropped; an id of 8
// or more reads nothing further.
void read_filter_list(stream* in, effect* fx);

}  // namespace swfcore

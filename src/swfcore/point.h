// A point in twips (1/20 pixel) unless converted.
#pragma once

namespace swfcore {

struct point {
  float m_x;
  float m_y;

  point() : m_x(0), m_y(0) {}
  point(float x, float y) : m_x(x), m_y(y) {}

  void twips_to_pixels();
  void pixels_to_twips();
  float get_length() const;
  // The two points' bytes are identical (0.0 and -0.0 differ).
  bool bitwise_equal(const point& other) const;
};

}  // namespace swfcore

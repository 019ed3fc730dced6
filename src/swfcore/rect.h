// A rectangle: x_min, x_max, y_min, y_max, the order of the SWF RECT record.
#pragma once

namespace swfcore {

class stream;
struct matrix;
struct point;

struct rect {
  float m_x_min;
  float m_x_max;
  float m_y_min;
  float m_y_max;

  rect() : m_x_min(0), m_x_max(0), m_y_min(0), m_y_max(0) {}
  rect(float x_min, float x_max, float y_min, float y_max)
      : m_x_min(x_min), m_x_max(x_max), m_y_min(y_min), m_y_max(y_max) {}

  // Byte-aligned UB[5] n, then SB[n] x_min, x_max, y_min, y_max, in twips.
  void read(stream* in);
  void twips_to_pixels();
  void pixels_to_twips();
  void set_lerp(const rect& a, const rect& b, float t);
  // The bounding box of r's corners mapped through m.
  void enclose_transformed_rect(const matrix& m, const rect& r);
  // Corner 0 (x_min, y_min), 1 (x_max, y_min), 2 (x_max, y_max), 3 (x_min, y_max); another
  // index is a fault, logged, and gives corner 0.
  point get_corner(int i) const;
  void print() const;
};

}  // namespace swfcore

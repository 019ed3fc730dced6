// A colour of four bytes in the order red, green, blue, alpha; opaque white by default.
#pragma once

#include <cstdint>

namespace swfcore {

class stream;

struct rgba {
  uint8_t m_r;
  uint8_t m_g;
  uint8_t m_b;
  uint8_t m_a;

  rgba() : m_r(255), m_g(255), m_b(255), m_a(255) {}
  rgba(uint8_t r, uint8_t g, uint8_t b, uint8_t a) : m_r(r), m_g(g), m_b(b), m_a(a) {}

  // Tag types up to 22 store RGB, later ones RGBA.
  void read(stream* in, int tag_type);
  void read_rgb(stream* in);  // alpha becomes 255
  void read_rgba(stream* in);
  // Each channel a + t·(b - a) + 0.5, truncated.
  void set_lerp(const rgba& a, const rgba& b, float t);
  void print() const;
};

}  // namespace swfcore

// One vertex as the engine render handler's batch holds it and the driver reads it: 24
// bytes, texture coordinates, colour bytes, then the position in movie coordinates.
#pragma once

#include <cstdint>

namespace swfcore {

struct batch_vertex {
  float m_u, m_v;
  uint8_t m_r, m_g, m_b, m_a;
  float m_x, m_y;  // movie coordinates (twips)
  float m_z;       // the mask depth value
};

}  // namespace swfcore

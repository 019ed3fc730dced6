#include "swfcore/tessellate/shape_path.h"

#include <cmath>
#include <cstdint>

#include "base/bx_assert.h"

namespace swfcore {

namespace {

// Crossings of the ray from (x, y) toward +x with the quadratic (x0, y0), (cx, cy), (x1, y1):
// the roots t of y(t) = y with 0 <= t < 1 that lie right of the point.
int curve_crossings(float x, float y, float x0, float y0, float cx, float cy, float x1, float y1) {
  if (y0 < y && y1 < y && cy < y) return 0;
  if (y0 > y && y1 > y && cy > y) return 0;
  if (x0 < x && x1 < x && cx < x) return 0;
  const float p2 = y0 - 2 * cy + y1;
  const float p1 = 2 * (cy - y0);
  const float p0 = y0 - y;
  const float disc = p1 * p1 - 4 * p2 * p0;
  if (disc < 0) return 0;
  const float root = std::sqrt(disc);
  const float q = p1 < 0 ? -0.5f * (p1 - root) : -0.5f * (p1 + root);
  int crossings = 0;
  auto count = [&](float t) {
    if (t >= 0 && t < 1 && x < x0 + 2 * (cx - x0) * t + (x1 - 2 * cx + x0) * t * t) ++crossings;
  };
  if (p2 != 0) count(q / p2);
  if (q != 0) count(p0 / q);
  return crossings;
}

}  // namespace

bool path::point_test(float x, float y) const {
  if (m_edges.size() == 0 || m_left_fill < 0) return false;
  // Only the parity of the count matters.
  uint8_t crossings = 0;
  float x0 = m_start_x;
  float y0 = m_start_y;
  for (int i = 0; i < m_edges.size(); ++i) {
    const edge& e = m_edges[i];
    const float x1 = e.m_anchor_x;
    const float y1 = e.m_anchor_y;
    if (e.is_straight()) {
      if (y0 < y && y1 >= y) {
        const float dy = y1 - y0;
        BX_ASSERT(dy > 0);
        if (x * dy < (x1 - x0) * (y - y0) + x0 * dy) ++crossings;
      } else if (y0 > y && y1 <= y) {
        const float dy = y1 - y0;
        BX_ASSERT(dy < 0);
        if (x * dy > (x1 - x0) * (y - y0) + x0 * dy) ++crossings;
      }
    } else {
      crossings = static_cast<uint8_t>(crossings + curve_crossings(x, y, x0, y0, e.m_control_x, e.m_control_y, x1, y1));
    }
    x0 = x1;
    y0 = y1;
  }
  return (crossings & 1) != 0;
}

}  // namespace swfcore

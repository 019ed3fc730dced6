// Flattening of a quadratic Bezier (start, control, anchor) by recursive midpoint
// subdivision, shared by every tessellator. Points come out from start to anchor, the anchor
// last; the start itself is not emitted.
#pragma once

#include <cmath>

namespace swfcore {

// Subdivision stops here whatever the tolerance: at this depth a half is already below the
// precision of a float coordinate, and non-finite or huge coordinates would never get flat.
const int k_max_curve_depth = 16;

// A tolerance that is not a number counts as 1.0.
inline float curve_tolerance(float tolerance) { return std::isnan(tolerance) ? 1.0f : tolerance; }

// The chord's midpoint lies closer than the tolerance (Manhattan distance, strictly) to the
// curve's point at t = 0.5.
inline bool curve_is_flat(float x0, float y0, float cx, float cy, float x1, float y1, float tolerance) {
  float mx = (x0 + x1) * 0.5f;
  float my = (y0 + y1) * 0.5f;
  float sx = (cx + mx) * 0.5f;
  float sy = (cy + my) * 0.5f;
  return std::fabs(mx - sx) + std::fabs(my - sy) < tolerance;
}

// emit(x, y) receives every point; depth counts the halvings already made.
template <class Emit>
void flatten_curve(float x0, float y0, float cx, float cy, float x1, float y1, float tolerance, Emit& emit,
                   int depth = 0) {
  if (depth >= k_max_curve_depth || curve_is_flat(x0, y0, cx, cy, x1, y1, tolerance)) {
    emit(x1, y1);
    return;
  }
  float mx = (x0 + x1) * 0.5f;
  float my = (y0 + y1) * 0.5f;
  float sx = (cx + mx) * 0.5f;
  float sy = (cy + my) * 0.5f;
  flatten_curve(x0, y0, (x0 + cx) * 0.5f, (y0 + cy) * 0.5f, sx, sy, tolerance, emit, depth + 1);
  flatten_curve(sx, sy, (cx + x1) * 0.5f, (cy + y1) * 0.5f, x1, y1, tolerance, emit, depth + 1);
}

}  // namespace swfcore

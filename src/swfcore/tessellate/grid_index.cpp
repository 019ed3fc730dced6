/*
 * Picks cell counts whose product, before truncation and clamping, is the item count times the
 * squared grid scale, divided between the axes by the bound's proportions.
 */
#include "swfcore/tessellate/grid_index.h"

#include <cmath>

namespace swfcore {

namespace {

// Truncation toward zero, clamped to 1 ... 256 before the conversion so that huge and
// non-finite products stay defined.
int clamp_cells(float cells) {
  if (!(cells >= 1.0f)) return 1;
  if (cells >= 256.0f) return 256;
  return static_cast<int>(cells);
}

}  // namespace

void grid_index_pick_good_grid_size(int* x_cells, int* y_cells, const index_box& bound, int item_count,
                                    float grid_scale) {
  *x_cells = 1;
  *y_cells = 1;
  if (item_count <= 0) return;
  float w = bound.max.x - bound.min.x;
  float h = bound.max.y - bound.min.y;
  float area = w * h;
  if (area > 0) {
    // w * w / area equals w / h: 100 items on a 200 by 100 bound at scale 0.707 give about 14.1
    // and 3.5, so 14 by 3 cells.
    float s = static_cast<float>(std::sqrt(static_cast<double>(item_count)));
    *x_cells = clamp_cells(s * ((w * w / area) * grid_scale));
    *y_cells = clamp_cells(s * ((h * h / area) * grid_scale));
  } else if (w > 0) {
    *x_cells = clamp_cells(static_cast<float>(item_count) * (grid_scale * grid_scale));
  } else {
    *y_cells = clamp_cells(static_cast<float>(item_count) * (grid_scale * grid_scale));
  }
}

}  // namespace swfcore

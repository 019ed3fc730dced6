/*
 * Converts a shape's paths into mesh layers by gathering their points in one collector per style
 * and flushing the collectors into the mesh set. A path goes separately to its left fill, its
 * right fill and its line style. Fills wait until their sub-shape ends, so that pieces from
 * several paths can join into outlines, while lines are flushed after each path that has edges.
 * The order of flushing and new_layer decides which layer a mesh belongs to.
 */
#include "swfcore/shape/execute_tesselate.h"

#include "base/bx_assert.h"
#include "swfcore/shape/final_shape.h"
#include "swfcore/shape/mesh_set.h"
#include "swfcore/shape/tesselator_accepter.h"

namespace swfcore {

namespace {

// Appends the points of one path to the collector of one style.
void collect_path(final_shape& shape, const path& p) {
  point start(p.m_start_x, p.m_start_y);
  shape.m_last_point = start;
  shape.m_current.m_points.push_back(start);
  for (int i = 0; i < p.m_edges.size(); ++i) {
    const edge& e = p.m_edges[i];
    if (e.is_straight()) {
      shape.add_point(point(e.m_anchor_x, e.m_anchor_y));
      continue;
    }
    shape.add_curve(shape.m_last_point.m_x, shape.m_last_point.m_y, e.m_control_x, e.m_control_y, e.m_anchor_x,
                    e.m_anchor_y);
  }
}

// The collector of a 1-based path style, or null for 0; a style that names nothing
// (beyond the array, or negative) is reported and skipped.
final_shape* style_shape(array<final_shape>& shapes, int style) {
  if (style == 0) return nullptr;
  BX_ASSERT(style >= 1 && style <= shapes.size());
  if (style < 1 || style > shapes.size()) return nullptr;
  return &shapes[style - 1];
}

void finish_current(final_shape& shape) {
  if (shape.m_current.m_points.size() == 0) return;
  // Fill pieces are joined to an earlier segment when merge_segment accepts them; strokes are kept
  // apart, one segment per path.
  if (shape.m_is_line || !shape.merge_segment(&shape.m_current)) shape.m_segments.push_back(shape.m_current);
  shape.m_current.m_points.clear();
}

}  // namespace

void execute_tesselate(mesh_set* set, int fill_style_count, int line_style_count, const array<path>& paths,
                       float error_tolerance) {
  tesselator_accepter fill_accepter(false, false, false);
  tesselator_accepter line_accepter(false, true, false);
  const float tolerance = error_tolerance > 0 ? error_tolerance : 1.0f;

  // There is at least one fill collector even for a count of 0, while lines may have none.
  array<final_shape> fills(fill_style_count > 0 ? fill_style_count : 1);
  array<final_shape> lines(line_style_count > 0 ? line_style_count : 0);
  for (int i = 0; i < fills.size(); ++i) {
    fills[i].m_style = i;
    fills[i].m_is_line = false;
    fills[i].m_tolerance = tolerance;
  }
  for (int i = 0; i < lines.size(); ++i) {
    lines[i].m_style = i;
    lines[i].m_is_line = true;
    lines[i].m_tolerance = tolerance;
  }

  set->new_layer();
  const int count = paths.size();
  for (int i = 0; i < count; ++i) {
    const path& p = paths[i];
    if (p.is_empty()) continue;
    // The next path with edges decides the flags; a marker on the way ends the sub-shape.
    bool ends_sub_shape = false;
    bool is_last = true;
    // The outer loop skips empty paths, so their markers are picked up here: for A, an empty
    // marker, then B, the pass for A ends the sub-shape.
    for (int j = i + 1; j < count; ++j) {
      if (paths[j].m_new_shape) ends_sub_shape = true;
      if (!paths[j].is_empty()) {
        is_last = false;
        break;
      }
    }
    const bool flush_fills = ends_sub_shape || is_last;

    // A path between two fills is collected for both, so each gets the shared edge in its outline.
    final_shape* targets[3] = {style_shape(fills, p.m_left_fill), style_shape(fills, p.m_right_fill),
                               style_shape(lines, p.m_line_style)};
    for (final_shape* shape : targets) {
      if (shape == nullptr) continue;
      collect_path(*shape, p);
      finish_current(*shape);
    }

    if (flush_fills) {
      for (int k = 0; k < fills.size(); ++k) fills[k].flush(set, fill_accepter);
    }
    // Strokes must reach the set before new_layer, so that they stay in the layer of their own
    // sub-shape.
    for (int k = 0; k < lines.size(); ++k) lines[k].flush(set, line_accepter);
    if (ends_sub_shape) set->new_layer();
  }
}

}  // namespace swfcore

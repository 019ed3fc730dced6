/*
 * Collects the flattened outline of one style and turns it into contours for a GLU tessellator.
 * Curves and points gather in m_current, while merge_segment links a chain to the stored ones
 * wherever two ends coincide, so that scattered edges grow into closed outlines. flush feeds the
 * stored chains to the accepter, lets it deliver the result to the mesh set and empties m_segments
 * for the next round.
 */
#include "swfcore/shape/final_shape.h"

#include "swfcore/tessellate/curve_flatten.h"
#include "swfcore/shape/tesselator_accepter.h"

namespace swfcore {

namespace {

// The comparison is exact, with no tolerance: ends that differ by a single rounding step stay
// unjoined.
bool same_point(const point& a, const point& b) { return a.m_x == b.m_x && a.m_y == b.m_y; }

void append_points(array<point>& to, const array<point>& from) {
  for (int i = 0; i < from.size(); ++i) to.push_back(from[i]);
}

}  // namespace

void final_shape::segment::reverse() {
  int count = m_points.size();
  for (int i = 0; i < count / 2; ++i) {
    point t = m_points[i];
    m_points[i] = m_points[count - 1 - i];
    m_points[count - 1 - i] = t;
  }
}

void final_shape::add_point(const point& p) {
  m_current.m_points.push_back(p);
  m_last_point = p;
}

void final_shape::add_curve(float x0, float y0, float cx, float cy, float x1, float y1) {
  auto emit = [this](float x, float y) { add_point(point(x, y)); };
  flatten_curve(x0, y0, cx, cy, x1, y1, curve_tolerance(m_tolerance), emit);
}

bool final_shape::merge_segment(segment* s) {
  int grown = join_once(s);
  if (grown < 0) return false;
  // A chain that grew open may now meet another one: outlines whose edges arrive out of
  // order are joined until they close. The absorbed chain is left empty.
  while (true) {
    // With stored chains A-B and C-D, merging B-C first gives A-B-C in slot 0; the second pass
    // joins that to C-D in slot 1 and empties slot 0. Each pass empties one chain, so the loop
    // ends.
    segment* g = &m_segments[grown];
    const array<point>& gp = g->m_points;
    if (gp.size() == 0 || same_point(gp[0], gp.back())) break;
    int next = join_once(g);
    if (next < 0) break;
    g->m_points.clear();
    grown = next;
  }
  return true;
}

int final_shape::join_once(segment* s) {
  array<point>& sp = s->m_points;
  if (sp.size() == 0) return -1;
  for (int i = 0; i < m_segments.size(); ++i) {
    segment& t = m_segments[i];
    array<point>& tp = t.m_points;
    // A grown chain is itself an element of m_segments and must not be matched against its own
    // ends.
    if (&t == s || tp.size() == 0) continue;
    if (same_point(tp[0], sp.back())) {
      // In all four cases one copy of the shared point is dropped before appending, so the joined
      // chain holds it once. s is used as scratch space and may come back reversed or extended.
      sp.pop_back();
      append_points(sp, tp);
      tp = sp;
      return i;
    }
    if (same_point(tp.back(), sp.back())) {
      sp.pop_back();
      s->reverse();
      append_points(tp, sp);
      return i;
    }
    if (same_point(tp.back(), sp[0])) {
      tp.pop_back();
      append_points(tp, sp);
      return i;
    }
    if (same_point(tp[0], sp[0])) {
      s->reverse();
      sp.pop_back();
      append_points(sp, tp);
      tp = sp;
      return i;
    }
  }
  return -1;
}

void final_shape::flush(mesh_set* set, tesselator_accepter& accepter) {
  s_tesselator_accepter_allocator.reset();
  accepter.clear_output();
  if (accepter.m_tess == nullptr) {
    m_segments.clear();
    return;
  }
  gluTessBeginPolygon(accepter.m_tess, &accepter);
  if (accepter.m_boundary_only) {
    accepter.m_primitive = GL_LINE_STRIP;
    accepter.m_run_points.clear();
  }
  gluTessBeginContour(accepter.m_tess);
  for (int i = 0; i < m_segments.size(); ++i) {
    const array<point>& pts = m_segments[i].m_points;
    int count = pts.size();
    if (count == 0) continue;
    bool closed = same_point(pts[0], pts[count - 1]);
    // GLU closes a contour by itself, so a fill leaves out the repeated end point; a line keeps
    // it, or its stroke would stop short of the start.
    if (closed && !m_is_line) --count;
    for (int j = 0; j < count; ++j) {
      // GLU keeps the vertex pointer until the polygon ends, so these coordinates live in the
      // allocator, which is reset only when a flush begins.
      double* v = s_tesselator_accepter_allocator.allocate(pts[j].m_x, pts[j].m_y, 0.0);
      if (v == nullptr) continue;
      if (accepter.m_boundary_only) {
        accepter.m_run_points.push_back(point(static_cast<float>(v[0]), static_cast<float>(v[1])));
      } else {
        gluTessVertex(accepter.m_tess, v, v);
      }
    }
    if (closed) {
      gluTessEndContour(accepter.m_tess);
      gluTessBeginContour(accepter.m_tess);
    }
  }
  gluTessEndContour(accepter.m_tess);
  accepter.end_shape(set, m_style);
  m_segments.clear();
}

}  // namespace swfcore

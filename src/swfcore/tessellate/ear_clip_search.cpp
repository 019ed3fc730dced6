// The ear search of an ear-clip call: find a vertex whose corner can be cut off, cut it and
// write its triangle; the marks of rejected ears for debugging.
#include <algorithm>

#include "swfcore/tessellate/ear_clip_wrapper.h"

namespace swfcore {
namespace ear_clip_wrapper {

namespace {

const double k_mark_half_size = 200.0;

index_point as_point(const vec2& v) { return index_point(v.x, v.y); }

}  // namespace

bool tristate::find_and_clip_ear() {
  const int count = m_verts.size();
  while (m_scan < count) {
    const int v = m_scan;
    const int a = m_verts[v].m_prev;
    ++m_scan;
    if (m_verts[v].m_state == k_clipped) continue;
    BX_ASSERT(m_verts[a].m_state != k_clipped);
    if (a == v) continue;
    const int b = find_ear_vertex(a, v);
    if (b < 0) continue;
    BX_ASSERT(b != a && b != v);
    BX_ASSERT(m_verts[a].m_next == v && m_verts[v].m_prev == a);
    BX_ASSERT(m_verts[m_verts[b].m_prev].m_next == b);
    if (b == v) continue;

    const int c = m_verts[b].m_prev;
    if (c != v) {
      // b was reached through another vertex at v's position: the chain from v's successor
      // to c becomes a loop of its own and v leads straight to b.
      const int d = m_verts[v].m_next;
      m_verts[c].m_next = d;
      m_verts[d].m_prev = c;
      m_verts[v].m_next = b;
      m_verts[b].m_prev = v;
    }
    m_verts[v].m_state = k_clipped;
    m_verts[v].m_next = v;
    m_verts[v].m_prev = v;
    m_verts[a].m_next = b;
    m_verts[b].m_prev = a;

    // Resume just before the cut, at the first of the vertices sharing that position.
    m_scan = std::min(std::min(m_scan, a), std::min(v, b));
    while (m_scan > 0 && m_verts[m_scan - 1].m_pos == m_verts[m_scan].m_pos) --m_scan;

    BX_ASSERT(m_verts[m_verts[a].m_prev].m_next == a && m_verts[a].m_next == b);
    BX_ASSERT(m_verts[m_verts[b].m_next].m_prev == b && m_verts[b].m_prev == a);
    if (a == b) return true;
    const vec2& pa = m_verts[a].m_pos;
    const vec2& pv = m_verts[v].m_pos;
    const vec2& pb = m_verts[b].m_pos;
    m_io->add_triangle(pa.x, pa.y, pv.x, pv.y, pb.x, pb.y);
    return true;
  }
  return false;
}

int tristate::find_ear_vertex(int p, int t) {
  BX_ASSERT(p != t);
  const vec2 pp = m_verts[p].m_pos;
  const vec2 tp = m_verts[t].m_pos;
  if (pp == tp) {
    const int s = m_verts[t].m_next;
    return s == p ? -1 : s;
  }
  BX_ASSERT(m_verts[t].m_state != k_clipped);

  // The run of vertices at the tip's position: j ... i - 1 in sorted order.
  int j = t;
  while (j > 0 && m_verts[j - 1].m_pos == tp) --j;
  int i = t + 1;
  while (i < m_verts.size() && m_verts[i].m_pos == tp) ++i;

  // The third corner: of the successors that make a convex corner, the one turning least.
  int r = -1;
  vec2 rp;
  for (int k = j; k < i; ++k) {
    const int c = m_verts[k].m_next;
    if (m_verts[c].m_state == k_clipped) continue;
    const vec2& cp = m_verts[c].m_pos;
    if (cross(pp, tp, cp) <= 0) continue;
    if (r < 0 || cross(tp, rp, cp) >= 0) {
      r = c;
      rp = cp;
    }
  }
  if (r < 0) return -1;

  // Another edge enters the ear at the tip.
  for (int k = j; k < i; ++k) {
    const int c = m_verts[k].m_prev;
    if (m_verts[c].m_state == k_clipped) continue;
    const vec2& cp = m_verts[c].m_pos;
    if (cp == pp || cp == rp) continue;
    if (cross(pp, tp, cp) > 0 && cross(tp, rp, cp) >= 0) {
      debug_mark_square(pp, tp, rp);
      return -1;
    }
  }

  // The ear's edges are cancelled by edges running the opposite way.
  int to_r = 0, from_p = 0;
  for (int k = j; k < i; ++k) {
    const int q = m_verts[k].m_prev;
    if (m_verts[q].m_state == k_clipped) continue;
    const vec2& qp = m_verts[q].m_pos;
    if (qp == rp) {
      --to_r;
    } else if (qp == pp) {
      ++from_p;
    }
    const vec2& sp = m_verts[m_verts[k].m_next].m_pos;
    if (sp == rp) {
      ++to_r;
    } else if (sp == pp) {
      --from_p;
    }
  }
  if (to_r <= 0 && from_p <= 0) {
    debug_mark_x(pp, tp, rp);
    return -1;
  }

  if (any_reflex_vert_in_triangle(pp, tp, rp)) {
    debug_mark_cross(pp, tp, rp);
    return -1;
  }
  return r;
}

bool tristate::any_reflex_vert_in_triangle(const vec2& a, const vec2& b, const vec2& c) const {
  if (!m_reflex_index) return false;
  index_box query(as_point(a), as_point(b));
  query.expand_to_enclose(as_point(c));
  for (grid_index_point<bool>::iterator it = m_reflex_index->begin(query); !it.at_end(); it.advance()) {
    const vec2 p(it->m_location.x, it->m_location.y);
    if (p == a || p == b || p == c) continue;
    if (p.x < query.min.x || p.x > query.max.x || p.y < query.min.y || p.y > query.max.y) continue;
    if (cross(a, b, p) >= 0 && cross(b, c, p) >= 0 && cross(c, a, p) >= 0) return true;
  }
  return false;
}

void tristate::debug_line(double x0, double y0, double x1, double y1) {
  m_debug_lines->push_back(static_cast<float>(x0));
  m_debug_lines->push_back(static_cast<float>(y0));
  m_debug_lines->push_back(static_cast<float>(x1));
  m_debug_lines->push_back(static_cast<float>(y1));
}

namespace {

void debug_centroid(const vec2& a, const vec2& b, const vec2& c, double* x, double* y) {
  *x = (static_cast<double>(a.x) + b.x + c.x) / 3.0;
  *y = (static_cast<double>(a.y) + b.y + c.y) / 3.0;
}

}  // namespace

void tristate::debug_mark_square(const vec2& a, const vec2& b, const vec2& c) {
  if (!m_debug_lines) return;
  double x, y;
  debug_centroid(a, b, c, &x, &y);
  const double s = k_mark_half_size;
  debug_line(x - s, y - s, x + s, y - s);
  debug_line(x + s, y - s, x + s, y + s);
  debug_line(x + s, y + s, x - s, y + s);
  debug_line(x - s, y + s, x - s, y - s);
}

void tristate::debug_mark_x(const vec2& a, const vec2& b, const vec2& c) {
  if (!m_debug_lines) return;
  double x, y;
  debug_centroid(a, b, c, &x, &y);
  const double s = k_mark_half_size;
  debug_line(x - s, y - s, x + s, y + s);
  debug_line(x - s, y + s, x + s, y - s);
}

void tristate::debug_mark_cross(const vec2& a, const vec2& b, const vec2& c) {
  if (!m_debug_lines) return;
  double x, y;
  debug_centroid(a, b, c, &x, &y);
  const double s = k_mark_half_size;
  debug_line(x, y - s, x, y + s);
  debug_line(x - s, y, x + s, y);
}

void tristate::fill_debug_out() {
  if (!m_debug_lines) return;
  for (int i = 0; i < m_verts.size(); ++i) {
    const poly_vert& v = m_verts[i];
    if (v.m_state == k_clipped) continue;
    const vec2& n = m_verts[v.m_next].m_pos;
    const vec2& p = m_verts[v.m_prev].m_pos;
    debug_line(v.m_pos.x, v.m_pos.y, n.x, n.y);
    debug_line(v.m_pos.x, v.m_pos.y, p.x, p.y);
  }
}

}  // namespace ear_clip_wrapper
}  // namespace swfcore

// Loading the outlines of an ear-clip call and joining the holes to the polygon.
#include <algorithm>
#include <cmath>

#include "swfcore/tessellate/ear_clip_wrapper.h"

namespace swfcore {
namespace ear_clip_wrapper {

namespace {

const float k_grid_scale = 0.707f;

// A total order on floats, a value that is not a number after all others, so that the sort
// stays well defined on any input.
bool coord_less(float a, float b) {
  if (std::isnan(a)) return false;
  if (std::isnan(b)) return true;
  return a < b;
}

// Vertex indices by position: x, then y.
struct vert_index_sorter {
  const array<poly_vert>* m_verts;
  // Vertices at one position compare equal, so std::sort leaves their mutual order open, but they
  // end up side by side, as the ear search needs when it gathers the run around a tip.
  bool operator()(int a, int b) const {
    const vec2& pa = (*m_verts)[a].m_pos;
    const vec2& pb = (*m_verts)[b].m_pos;
    if (coord_less(pa.x, pb.x)) return true;
    if (coord_less(pb.x, pa.x)) return false;
    return coord_less(pa.y, pb.y);
  }
};

// Comparing indices compares positions here, because the joining runs after sort_and_remap has
// made index order follow x, then y.
bool leftmost_less(const path_info& a, const path_info& b) {
  BX_ASSERT(a.m_leftmost >= 0 && b.m_leftmost >= 0);
  return a.m_leftmost < b.m_leftmost;
}

int sign(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

index_point as_point(const vec2& v) { return index_point(v.x, v.y); }

}  // namespace

tristate::tristate(ear_clip_triangulate::ear_clip_array_io* io, int halt_step, array<float>* debug_lines)
    : m_halt_step(halt_step),
      m_debug_lines(debug_lines),
      m_io(io),
      m_vert_estimate(0),
      m_scan(0),
      m_reflex_index(nullptr) {}

// The grid belongs to this record; the adapter and the debug array stay the caller's.
tristate::~tristate() { delete m_reflex_index; }

bool tristate::init() {
  BX_ASSERT(m_io);
  if (!m_io) return false;
  load_outlines();
  if (m_verts.size() == 0) return false;
  // Must precede the first sort: it walks m_begin to m_end, and sorting scatters those ranges. The
  // grid keeps positions, not indices, so later reordering does not disturb it.
  build_reflex_index();
  sort_and_remap();
  if (m_path_infos.size() > 1) {
    join_paths_into_one_poly();
    // Joining appends vertex copies at the end, so a second sort brings them next to the vertices
    // they repeat.
    sort_and_remap();
  }
  // A loop of n vertices is cut into at most n - 2 triangles: a square with one triangular hole
  // has 4 + 3 + 2 = 9 vertices after the bridge, so room for 7 is reserved.
  if (m_verts.size() >= 3) m_io->reserve_triangles(m_verts.size() - 2);
  return true;
}

void tristate::load_outlines() {
  int count = m_io->get_path_count();
  // Two floats make a vertex, and each hole adds two copies for its bridge: 14 floats in 2
  // outlines give 7 + 2 = 9.
  long long estimate = m_io->get_total_float_count() / 2 + 2LL * (count > 1 ? count - 1 : 0);
  m_vert_estimate = estimate < 0x10000000 ? static_cast<int>(estimate) : 0x10000000;
  m_verts.reserve(m_vert_estimate);
  m_path_infos.reserve(count);
  bool bound_set = false;
  while (const array<float>* coords = m_io->read_next_path()) {
    BX_ASSERT((coords->size() & 1) == 0);
    // An unpaired last coordinate is left out.
    const int pairs = coords->size() / 2;
    if (pairs == 0) continue;
    path_info info;
    info.m_begin = m_verts.size();
    for (int i = 0; i < pairs; ++i) {
      const int index = m_verts.size();
      poly_vert v((*coords)[2 * i], (*coords)[2 * i + 1]);
      // Links follow load order; the first prev and the last next point outside the outline until
      // the ring is closed after the loop.
      v.m_next = index + 1;
      v.m_prev = index - 1;
      index_point p(v.m_pos.x, v.m_pos.y);
      if (!bound_set) {
        m_bound = index_box(p);
        bound_set = true;
      } else {
        m_bound.expand_to_enclose(p);
      }
      if (info.m_leftmost < 0) {
        info.m_leftmost = index;
      } else {
        const vec2& l = m_verts[info.m_leftmost].m_pos;
        if (v.m_pos.x < l.x || (v.m_pos.x == l.x && v.m_pos.y < l.y)) info.m_leftmost = index;
      }
      m_verts.push_back(v);
    }
    if (m_verts.size() != info.m_begin + pairs) break;  // out of memory
    m_verts.back().m_next = info.m_begin;
    m_verts[info.m_begin].m_prev = m_verts.size() - 1;
    info.m_end = m_verts.size();
    m_path_infos.push_back(info);
  }
}

void tristate::build_reflex_index() {
  int x_cells = 0, y_cells = 0;
  grid_index_pick_good_grid_size(&x_cells, &y_cells, m_bound, m_verts.size() / 2, k_grid_scale);
  BX_ASSERT(x_cells >= 1 && y_cells >= 1 && m_bound.is_valid());
  m_reflex_index = new (swf::MEMHINT_DEFAULT) grid_index_point<bool>(m_bound, x_cells, y_cells);
  if (!m_reflex_index) return;
  for (int p = 0; p < m_path_infos.size(); ++p) {
    const path_info& info = m_path_infos[p];
    if (info.m_end - info.m_begin <= 2) continue;
    for (int d = info.m_begin; d < info.m_end; ++d) {
      const poly_vert& v = m_verts[d];
      // Straight corners count as reflex too. In (0,0), (10,0), (10,10) the middle corner gives 10
      // * 10 - 0 * 10 = 100 and is left out; walked in reverse it gives -100 and goes in.
      if (cross(m_verts[v.m_prev].m_pos, v.m_pos, m_verts[v.m_next].m_pos) <= 0) {
        m_reflex_index->add(as_point(v.m_pos), false);
      }
    }
  }
}

// Reorders the storage without changing any loop. Of the outline records only m_leftmost is
// translated, so m_begin and m_end no longer name ranges afterwards.
void tristate::sort_and_remap() {
  const int n = m_verts.size();
  array<int> order(n);
  if (order.size() != n) return;
  for (int i = 0; i < n; ++i) order[i] = i;
  vert_index_sorter sorter;
  sorter.m_verts = &m_verts;
  std::sort(order.data(), order.data() + n, sorter);

  array<int> old_to_new(n);
  array<poly_vert> sorted(n);
  if (old_to_new.size() != n || sorted.size() != n) return;
  for (int i = 0; i < n; ++i) {
    // old_to_new is the inverse of order: 2, 0, 1 becomes 1, 2, 0. The copied vertices still link
    // by old indices, which can be translated only once this map is complete.
    old_to_new[order[i]] = i;
    sorted[i] = m_verts[order[i]];
  }
  for (int i = 0; i < n; ++i) {
    sorted[i].m_next = old_to_new[sorted[i].m_next];
    sorted[i].m_prev = old_to_new[sorted[i].m_prev];
  }
  m_verts = sorted;
  for (int i = 0; i < m_path_infos.size(); ++i) {
    int& leftmost = m_path_infos[i].m_leftmost;
    if (leftmost >= 0) leftmost = old_to_new[leftmost];
  }
}

void tristate::add_edge(grid_index_box<bool>* edges, int from, int to) {
  const vec2& a = m_verts[from].m_pos;
  const vec2& b = m_verts[to].m_pos;
  // The flag tells which corners of the box are the end points.
  const bool rising = (static_cast<double>(b.x) - a.x) * (static_cast<double>(b.y) - a.y) > 0;
  // A box forgets which diagonal the edge was. From (0,10) to (10,0) the product is -100, so the
  // flag is false and the ends are later read back as (min.x, max.y) and (max.x, min.y).
  edges->add(index_box(as_point(a), as_point(b)), rising);
}

void tristate::join_paths_into_one_poly() {
  if (m_path_infos.size() < 2) return;
  // Outlines are taken from left to right, the first serving as the polygon, so vertices strictly
  // left of a hole's leftmost vertex belong to outlines taken earlier.
  std::sort(m_path_infos.data(), m_path_infos.data() + m_path_infos.size(), leftmost_less);
  BX_ASSERT(m_path_infos[0].m_leftmost <= m_path_infos[1].m_leftmost);

  int x_cells = 0, y_cells = 0;
  grid_index_pick_good_grid_size(&x_cells, &y_cells, m_bound, m_verts.size(), k_grid_scale);
  BX_ASSERT(x_cells >= 1 && y_cells >= 1 && m_bound.is_valid());
  grid_index_box<bool> edges(m_bound, x_cells, y_cells);
  for (int i = 0; i < m_verts.size(); ++i) add_edge(&edges, i, m_verts[i].m_next);

  for (int p = 1; p < m_path_infos.size(); ++p) {
    const int v = m_path_infos[p].m_leftmost;
    BX_ASSERT(v >= 0);
    if (v <= 0) continue;
    const int b = find_valid_bridge_vert(v, &edges);
    BX_ASSERT(b != v);
    if (b < 0 || b == v) continue;

    const int n = m_verts.size();
    // Copies go to the end, so the indices held in m_leftmost stay valid while the loop runs.
    m_verts.push_back(m_verts[v]);
    m_verts.push_back(m_verts[b]);
    if (m_verts.size() != n + 2) return;  // out of memory
    // Both old links must be read before the rewiring overwrites them. With b = 0 leading to 3, a
    // hole 4, 5, 6 and n = 7, the loop becomes 0, 4, 5, 6, 7, 8, 3.
    const int v_prev = m_verts[v].m_prev;
    const int b_next = m_verts[b].m_next;
    // b -> v, around the hole to v's old predecessor -> n (v again) -> n + 1 (b again) -> on.
    m_verts[v].m_prev = b;
    m_verts[b].m_next = v;
    m_verts[n].m_next = n + 1;
    m_verts[n + 1].m_prev = n;
    m_verts[v_prev].m_next = n;
    m_verts[n].m_prev = v_prev;
    m_verts[n + 1].m_next = b_next;
    m_verts[b_next].m_prev = n + 1;
    // The bridge joins the grid so that later holes are tested against it; one entry serves both
    // directions.
    add_edge(&edges, v, b);

    BX_ASSERT(m_verts[m_verts[v].m_prev].m_next == v && m_verts[m_verts[v].m_next].m_prev == v);
    BX_ASSERT(m_verts[m_verts[b].m_prev].m_next == b && m_verts[m_verts[b].m_next].m_prev == b);
    BX_ASSERT(m_verts[v_prev].m_next == n && m_verts[b_next].m_prev == n + 1);
    BX_ASSERT(m_verts[m_verts[n].m_prev].m_next == n && m_verts[m_verts[n + 1].m_next].m_prev == n + 1);
  }
}

int tristate::find_valid_bridge_vert(int v, grid_index_box<bool>* edges) {
  BX_ASSERT(v > 0);
  // Walking down from v tries the nearest vertices in sort order first. If all are blocked, v - 1
  // is returned regardless.
  for (int b = v - 1; b >= 0; --b) {
    if (!any_edge_intersects(m_verts[v].m_pos, m_verts[b].m_pos, edges)) return b;
  }
  return v - 1;
}

// Edges that merely share a or b do not block, since one of e0 and e1 is then zero. An edge ending
// on the open segment does block.
bool tristate::any_edge_intersects(const vec2& a, const vec2& b, grid_index_box<bool>* edges) {
  for (grid_index_box<bool>::iterator it = edges->begin(index_box(as_point(a), as_point(b))); !it.at_end();
       it.advance()) {
    const index_box& box = it->m_bound;
    const vec2 p0 = it->m_value ? vec2(box.min.x, box.min.y) : vec2(box.min.x, box.max.y);
    const vec2 p1 = it->m_value ? vec2(box.max.x, box.max.y) : vec2(box.max.x, box.min.y);
    if (a == b && a == p0 && a == p1) continue;
    const int c0 = sign(cross(a, b, p0));
    const int c1 = sign(cross(a, b, p1));
    const int e0 = sign(cross(p0, p1, a));
    const int e1 = sign(cross(p0, p1, b));
    // a and b strictly on both sides of the entry's line, and the entry's end points not
    // strictly on one side of a b.
    if (e0 != 0 && e1 != 0 && e0 != e1 && !(c0 == c1 && c0 != 0)) return true;
  }
  return false;
}

}  // namespace ear_clip_wrapper
}  // namespace swfcore

/*
 * Decodes shape records into style arrays and paths, answers bounds and hit tests from them, and
 * looks after the cached mesh sets. read() carries a pen position and one current path through the
 * records; a style change stores that path, so its edges share one pair of fills and one line
 * style. Style lists met midway are appended to the same arrays, with indices shifted to match,
 * and a marker path separates the layers for the tessellators. The shape owns its mesh sets:
 * flush_cache deletes them and sort_and_clean_meshes puts the coarsest first.
 */
#include "swfcore/shape/shape_character_def.h"

#include "base/bx_assert.h"
#include "swfcore/shape/execute_tesselate.h"
#include "swfcore/shape/mesh_set.h"
#include "swfcore/stream.h"

namespace swfcore {

namespace {

// Count UI8; 255 announces a UI16 count, for fill styles only after DefineShape.
int read_style_count(stream* in, bool extended) {
  int count = in->read_u8();
  if (count == 255 && extended) count = in->read_u16();
  return count;
}

// Appends to what the array already holds, so a list met midway lands after the earlier ones. Up
// to tag type 2 a count byte of 255 means 255 styles.
void read_fill_styles(array<fill_style>* styles, stream* in, int tag_type, movie_definition_sub* m) {
  const int count = read_style_count(in, tag_type > 2);
  for (int i = 0; i < count; ++i) {
    styles->push_back(fill_style());
    styles->back().read(in, tag_type, m);
  }
}

void read_line_styles(array<line_style>* styles, stream* in, int tag_type, movie_definition_sub* m) {
  const int count = read_style_count(in, true);
  for (int i = 0; i < count; ++i) {
    styles->push_back(line_style());
    styles->back().read(in, tag_type, m);
  }
}

// A style record that changes the current path stores what it has drawn so far and lets
// the rest begin at the pen.
void store_and_restart(array<path>* paths, path* current, float x, float y) {
  // Only the edges are cleared: fills and line style stay until a record changes them. When one
  // record changes several styles, the first change stores the path and the later ones find it
  // empty and just set the start again.
  if (!current->is_empty()) {
    paths->push_back(*current);
    current->m_edges.clear();
  }
  current->m_start_x = x;
  current->m_start_y = y;
}

// Zero means no style and must not be shifted. With 3 fills already read, index 2 of the next list
// becomes 5.
int with_base(int value, int base) { return value > 0 ? value + base : value; }

}  // namespace

// Both bounds start inside out, so point_test_local rejects points until a real bound is read.
shape_character_def::shape_character_def(player* owner)
    : character_def(owner),
      m_bound(1e10f, -1e10f, 1e10f, -1e10f),
      m_edge_bound(1e10f, -1e10f, 1e10f, -1e10f),
      m_uses_non_scaling_strokes(false),
      m_uses_scaling_strokes(false) {}

shape_character_def::~shape_character_def() { flush_cache(); }

// Appends to the styles and paths present and resets none. Without with_style the caller supplies
// bound and styles itself, as the morph does before reading its two outlines.
void shape_character_def::read(stream* in, int tag_type, bool with_style, movie_definition_sub* m) {
  if (with_style) {
    m_bound.read(in);
    if (tag_type == 83) {
      m_edge_bound.read(in);
      const int flags = in->read_u8();
      BX_ASSERT((flags & 0xfc) == 0);
      m_uses_non_scaling_strokes = (flags & 0x02) != 0;
      m_uses_scaling_strokes = (flags & 0x01) != 0;
    }
    read_fill_styles(&m_fill_styles, in, tag_type, m);
    read_line_styles(&m_line_styles, in, tag_type, m);
  }

  int fill_bits = static_cast<int>(in->read_uint(4));
  int line_bits = static_cast<int>(in->read_uint(4));
  int fill_base = 0;
  int line_base = 0;
  float x = 0;
  float y = 0;
  path current;

  // Past the end of the input the stream gives zero bits, which read as the end record.
  for (;;) {
    if (in->read_uint(1) == 0) {
      const int flags = static_cast<int>(in->read_uint(5));
      if (flags == 0) {
        if (!current.is_empty()) m_paths.push_back(current);
        break;
      }
      // The fields follow each other in the bit stream, so the order of these tests is fixed. The
      // move is absolute, not relative to the pen.
      if (flags & 0x01) {
        const int bits = static_cast<int>(in->read_uint(5));
        const float move_x = static_cast<float>(in->read_sint(bits));
        const float move_y = static_cast<float>(in->read_sint(bits));
        x = move_x;
        y = move_y;
        store_and_restart(&m_paths, &current, x, y);
      }
      // A width of 0 leaves no index in the stream, so the change is ignored.
      if ((flags & 0x02) && fill_bits > 0) {
        store_and_restart(&m_paths, &current, x, y);
        current.m_left_fill = with_base(static_cast<int>(in->read_uint(fill_bits)), fill_base);
      }
      if ((flags & 0x04) && fill_bits > 0) {
        store_and_restart(&m_paths, &current, x, y);
        current.m_right_fill = with_base(static_cast<int>(in->read_uint(fill_bits)), fill_base);
      }
      if ((flags & 0x08) && line_bits > 0) {
        store_and_restart(&m_paths, &current, x, y);
        current.m_line_style = with_base(static_cast<int>(in->read_uint(line_bits)), line_base);
      }
      if (flags & 0x10) {
        BX_ASSERT(tag_type >= 22);
        if (!current.is_empty()) {
          m_paths.push_back(current);
          current.reset(x, y, -1, -1, -1);
        }
        // The marker has no edges; the tessellation walks end one layer and begin the next when
        // they meet it.
        path marker;
        marker.m_new_shape = true;
        m_paths.push_back(marker);
        // The bases are the sizes before the new lists are appended. The index widths are read
        // again after the lists because they apply to the records that follow.
        fill_base = m_fill_styles.size();
        line_base = m_line_styles.size();
        read_fill_styles(&m_fill_styles, in, tag_type, m);
        read_line_styles(&m_line_styles, in, tag_type, m);
        fill_bits = static_cast<int>(in->read_uint(4));
        line_bits = static_cast<int>(in->read_uint(4));
      }
      continue;
    }

    const bool straight = in->read_uint(1) != 0;
    // Field values 0 to 15 give widths of 2 to 17 bits.
    const int bits = static_cast<int>(in->read_uint(4)) + 2;
    if (straight) {
      float dx = 0;
      float dy = 0;
      if (in->read_uint(1) != 0) {
        dx = static_cast<float>(in->read_sint(bits));
        dy = static_cast<float>(in->read_sint(bits));
      } else if (in->read_uint(1) != 0) {
        dy = static_cast<float>(in->read_sint(bits));
      } else {
        dx = static_cast<float>(in->read_sint(bits));
      }
      x += dx;
      y += dy;
      // A straight edge is kept as a curve whose control point equals its anchor.
      current.m_edges.push_back(edge(x, y, x, y));
    } else {
      // The deltas chain: from a pen at (100, 100), deltas (20, 0) and (0, 30) give control (120,
      // 100) and anchor (120, 130).
      const float cx = x + static_cast<float>(in->read_sint(bits));
      const float cy = y + static_cast<float>(in->read_sint(bits));
      const float ax = cx + static_cast<float>(in->read_sint(bits));
      const float ay = cy + static_cast<float>(in->read_sint(bits));
      current.m_edges.push_back(edge(cx, cy, ax, ay));
      x = ax;
      y = ay;
    }
  }
}

void shape_character_def::get_bound(rect* bound) {
  if (bound) *bound = m_bound;
}

void shape_character_def::compute_bound(rect* bound) const {
  if (!bound) return;
  bound->m_x_min = 1e10f;
  bound->m_y_min = 1e10f;
  bound->m_x_max = -1e10f;
  bound->m_y_max = -1e10f;
  auto fold = [bound](float px, float py) {
    if (px < bound->m_x_min) bound->m_x_min = px;
    if (px > bound->m_x_max) bound->m_x_max = px;
    if (py < bound->m_y_min) bound->m_y_min = py;
    if (py > bound->m_y_max) bound->m_y_max = py;
  };
  for (int i = 0; i < m_paths.size(); ++i) {
    const path& p = m_paths[i];
    fold(p.m_start_x, p.m_start_y);
    for (int j = 0; j < p.m_edges.size(); ++j) fold(p.m_edges[j].m_anchor_x, p.m_edges[j].m_anchor_y);
  }
}

// The bound is a cheap first rejection, its borders counting as inside; after it the first path
// that reports a hit ends the search.
bool shape_character_def::point_test_local(float x, float y) {
  if (x < m_bound.m_x_min || x > m_bound.m_x_max || y < m_bound.m_y_min || y > m_bound.m_y_max) return false;
  for (int i = 0; i < m_paths.size(); ++i) {
    if (m_paths[i].point_test(x, y)) return true;
  }
  return false;
}

character* shape_character_def::create_character_instance(character* parent, int id) {
  // Without a living player the base still makes a plain instance that draws this shape.
  return character_def::create_character_instance(parent, id);
}

void shape_character_def::flush_cache() {
  for (int i = 0; i < m_cached_meshes.size(); ++i) delete m_cached_meshes[i];
  m_cached_meshes.clear();
}

int shape_character_def::sort_by_decreasing_error(const mesh_set* a, const mesh_set* b) {
  const float ta = a->get_error_tolerance();
  const float tb = b->get_error_tolerance();
  if (ta < tb) return 1;
  if (ta > tb) return -1;
  return 0;
}

void shape_character_def::sort_and_clean_meshes() const {
  // Insertion sort: the cache holds a handful of sets and is nearly sorted after one append.
  for (int i = 1; i < m_cached_meshes.size(); ++i) {
    mesh_set* moving = m_cached_meshes[i];
    int j = i;
    // Strictly greater, so sets of equal tolerance keep their order. Tolerances 8, 2, 4 become 8,
    // 4, 2: the 4 passes the 2 and stops at the 8.
    while (j > 0 && sort_by_decreasing_error(m_cached_meshes[j - 1], moving) > 0) {
      m_cached_meshes[j] = m_cached_meshes[j - 1];
      --j;
    }
    m_cached_meshes[j] = moving;
  }
}

shape_character_def& shape_character_def::operator=(const shape_character_def& other) {
  if (this == &other) return *this;
  m_fill_styles = other.m_fill_styles;
  m_line_styles = other.m_line_styles;
  m_paths = other.m_paths;
  m_bound = other.m_bound;
  m_edge_bound = other.m_edge_bound;
  m_uses_non_scaling_strokes = other.m_uses_non_scaling_strokes;
  m_uses_scaling_strokes = other.m_uses_scaling_strokes;
  return *this;
}

// Hands over only the number of styles, not the styles themselves.
void execute_tesselate(mesh_set* set, const shape_character_def* shape, float error_tolerance) {
  if (!set || !shape) return;
  execute_tesselate(set, shape->m_fill_styles.size(), shape->m_line_styles.size(), shape->m_paths,
                    error_tolerance);
}

}  // namespace swfcore

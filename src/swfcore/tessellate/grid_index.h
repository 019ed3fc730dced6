// Uniform grids over a bound that answer "what lies near here" for the ear clip: one holds
// points, the other boxes. Each cell keeps the entries that touch it; a query names a box,
// and its iterator walks the cells under that box row by row, x fastest.
//
//   grid_index_box<bool> grid(bound, x_cells, y_cells);
//   grid.add(box, value);
//   for (grid_index_box<bool>::iterator it = grid.begin(query); !it.at_end(); it.advance()) ... it->m_bound
//
// A point query returns every entry of the visited cells (the caller tests the position);
// a box query returns each entry once, however many visited cells hold it.
#pragma once

#include <climits>

#include "base/array.h"
#include "base/bx_alloc.h"
#include "base/bx_assert.h"

namespace swfcore {

struct index_point {
  float x;
  float y;
  index_point() : x(0), y(0) {}
  index_point(float x_, float y_) : x(x_), y(y_) {}
};

struct index_box {
  index_point min;
  index_point max;
  index_box() {}
  index_box(const index_point& a) : min(a), max(a) {}
  index_box(const index_point& a, const index_point& b) : min(a), max(a) { expand_to_enclose(b); }
  bool is_valid() const { return min.x <= max.x && min.y <= max.y; }
  void expand_to_enclose(const index_point& p) {
    if (p.x < min.x) min.x = p.x;
    if (p.y < min.y) min.y = p.y;
    if (p.x > max.x) max.x = p.x;
    if (p.y > max.y) max.y = p.y;
  }
};

// Cell counts along x and y for item_count items over the bound, each 1 ... 256. The grid
// scale is 0.707 for every grid of the ear clip.
void grid_index_pick_good_grid_size(int* x_cells, int* y_cells, const index_box& bound, int item_count,
                                    float grid_scale);

// The cell of v on an axis of n cells over [lo, hi]: truncated toward zero, clamped to
// 0 ... n - 1; a zero extent (and a coordinate that is not a number) maps to cell 0.
inline int grid_cell_coord(float v, float lo, float hi, int n) {
  float extent = hi - lo;
  if (extent == 0) return 0;
  float f = (v - lo) * static_cast<float>(n) / extent;
  if (!(f >= 0)) return 0;
  if (f >= static_cast<float>(n - 1)) return n - 1;
  return static_cast<int>(f);
}

// The inclusive cell range under a query box; empty when the box runs backwards.
struct grid_cell_range {
  int x0, y0, x1, y1;
  bool empty() const { return x1 < x0 || y1 < y0; }
};

inline grid_cell_range grid_cells_under(const index_box& bound, int x_cells, int y_cells, const index_box& query) {
  grid_cell_range r;
  r.x0 = grid_cell_coord(query.min.x, bound.min.x, bound.max.x, x_cells);
  r.y0 = grid_cell_coord(query.min.y, bound.min.y, bound.max.y, y_cells);
  r.x1 = grid_cell_coord(query.max.x, bound.min.x, bound.max.x, x_cells);
  r.y1 = grid_cell_coord(query.max.y, bound.min.y, bound.max.y, y_cells);
  BX_ASSERT(r.x1 >= r.x0);
  BX_ASSERT(r.y1 >= r.y0);
  return r;
}

// Points, each pushed at the head of its cell's list.
template <class payload_t>
class grid_index_point {
 public:
  SWF_PLAYER_ALLOCATED
  struct entry {
    index_point m_location;
    payload_t m_value;
    int m_next;  // next entry of the same cell, -1 at the end
  };

  class iterator {
   public:
    bool at_end() const { return m_current < 0; }
    const entry& operator*() const { return m_index->m_entries[m_current]; }
    const entry* operator->() const { return &m_index->m_entries[m_current]; }
    void advance() {
      m_current = m_index->m_entries[m_current].m_next;
      if (m_current < 0) next_cell();
    }

   private:
    friend class grid_index_point;
    iterator(const grid_index_point* index, const grid_cell_range& range)
        : m_index(index), m_range(range), m_cx(range.x0), m_cy(range.y0), m_current(-1) {
      if (m_range.empty()) return;
      m_current = m_index->head(m_cx, m_cy);
      if (m_current < 0) next_cell();
    }
    // Moves to the first entry of the next non-empty cell of the range.
    void next_cell() {
      while (m_current < 0) {
        if (++m_cx > m_range.x1) {
          m_cx = m_range.x0;
          if (++m_cy > m_range.y1) return;
        }
        m_current = m_index->head(m_cx, m_cy);
      }
    }
    const grid_index_point* m_index;
    grid_cell_range m_range;
    int m_cx, m_cy;
    int m_current;
  };

  grid_index_point(const index_box& bound, int x_cells, int y_cells)
      : m_bound(bound), m_x_cells(x_cells < 1 ? 1 : x_cells), m_y_cells(y_cells < 1 ? 1 : y_cells) {
    BX_ASSERT(x_cells >= 1 && y_cells >= 1);
    BX_ASSERT(bound.is_valid());
    m_cells.resize(m_x_cells * m_y_cells);
    for (int i = 0; i < m_cells.size(); ++i) m_cells[i] = -1;
  }

  void add(const index_point& location, payload_t value) {
    int cx = grid_cell_coord(location.x, m_bound.min.x, m_bound.max.x, m_x_cells);
    int cy = grid_cell_coord(location.y, m_bound.min.y, m_bound.max.y, m_y_cells);
    entry e;
    e.m_location = location;
    e.m_value = value;
    e.m_next = m_cells[cx + cy * m_x_cells];
    m_cells[cx + cy * m_x_cells] = m_entries.size();
    m_entries.push_back(e);
  }

  iterator begin(const index_box& query) const {
    return iterator(this, grid_cells_under(m_bound, m_x_cells, m_y_cells, query));
  }

  index_box m_bound;
  int m_x_cells;
  int m_y_cells;
  array<int> m_cells;  // head entry of each cell, row by row; -1 when empty
  array<entry> m_entries;

 private:
  int head(int cx, int cy) const { return m_cells[cx + cy * m_x_cells]; }
};

// Boxes, each recorded in every cell its box covers. Queries stamp the entries they return
// with m_query_counter so that an entry met in several cells comes back once.
template <class payload_t>
class grid_index_box {
 public:
  SWF_PLAYER_ALLOCATED
  struct entry {
    index_box m_bound;
    payload_t m_value;
    int m_stamp;
  };

  class iterator {
   public:
    bool at_end() const { return m_current < 0; }
    entry& operator*() const { return m_index->m_entries[m_current]; }
    entry* operator->() const { return &m_index->m_entries[m_current]; }
    void advance() { find_next(); }

   private:
    friend class grid_index_box;
    iterator(grid_index_box* index, const grid_cell_range& range)
        : m_index(index), m_range(range), m_cx(range.x0), m_cy(range.y0), m_slot(0), m_current(-1) {
      if (!m_range.empty()) find_next();
    }
    void find_next() {
      m_current = -1;
      while (m_cy <= m_range.y1) {
        const array<int>& cell = m_index->m_cells[m_cx + m_cy * m_index->m_x_cells];
        while (m_slot < cell.size()) {
          entry& e = m_index->m_entries[cell[m_slot++]];
          if (e.m_stamp == m_index->m_query_counter) continue;
          e.m_stamp = m_index->m_query_counter;
          m_current = cell[m_slot - 1];
          return;
        }
        m_slot = 0;
        if (++m_cx > m_range.x1) {
          m_cx = m_range.x0;
          ++m_cy;
        }
      }
    }
    grid_index_box* m_index;
    grid_cell_range m_range;
    int m_cx, m_cy;
    int m_slot;
    int m_current;
  };

  grid_index_box(const index_box& bound, int x_cells, int y_cells)
      : m_bound(bound),
        m_x_cells(x_cells < 1 ? 1 : x_cells),
        m_y_cells(y_cells < 1 ? 1 : y_cells),
        m_query_counter(0) {
    BX_ASSERT(x_cells >= 1 && y_cells >= 1);
    BX_ASSERT(bound.is_valid());
    m_cells.resize(m_x_cells * m_y_cells);
  }

  void add(const index_box& box, payload_t value) {
    entry e;
    e.m_bound = box;
    e.m_value = value;
    e.m_stamp = 0;
    int index = m_entries.size();
    m_entries.push_back(e);
    grid_cell_range r = grid_cells_under(m_bound, m_x_cells, m_y_cells, box);
    for (int cy = r.y0; cy <= r.y1; ++cy) {
      for (int cx = r.x0; cx <= r.x1; ++cx) m_cells[cx + cy * m_x_cells].push_back(index);
    }
  }

  // Starts a query. When the counter would come round to -1 again, every stamp is cleared
  // first so that no old stamp can match a new query.
  iterator begin(const index_box& query) {
    if (m_query_counter == -1) {
      for (int i = 0; i < m_entries.size(); ++i) m_entries[i].m_stamp = 0;
      m_query_counter = 1;
    } else {
      m_query_counter = static_cast<int>(static_cast<unsigned>(m_query_counter) + 1u);
    }
    return iterator(this, grid_cells_under(m_bound, m_x_cells, m_y_cells, query));
  }

  index_box m_bound;
  int m_x_cells;
  int m_y_cells;
  int m_query_counter;
  array<array<int> > m_cells;  // entry indices of each cell, row by row
  array<entry> m_entries;
};

}  // namespace swfcore

// Buckets floor sections into a regular grid over the horizontal plane, so that the
// sections under a point (x, z) are listed without searching the whole array.
//
//   GridManager<TriangleSection> grid;
//   grid.Convert(sections, count);             // count / 4 + 1 cells a side
//   const GridManager<TriangleSection>::IndexList* near = grid.Get(x, z);   // null: empty cell
//
// A section is listed in every cell its bounding rectangle touches; points outside the
// covered rectangle fall into the border cells. A grid over a zero width or depth answers
// cell 0 on that axis. The table and lists Convert makes belong to the grid; a table
// given to Load stays the caller's.
#pragma once

#include <cstdint>
#include <new>

#include "core/SAllocator.h"
#include "kestrbase/memory/CustomAlloc.h"

template <typename Section>
class GridManager {
 public:
  typedef strova::core::vector<int> IndexList;
  typedef strova::core::vector<IndexList*> CellTable;

  GridManager()
      : m_sections(nullptr), m_minX(0), m_maxX(0), m_minZ(0), m_maxZ(0), m_cellsX(0), m_cellsZ(0),
        m_cells(nullptr), m_ownsCells(false) {}
  ~GridManager() { releaseCells(); }
  GridManager(const GridManager&) = delete;
  GridManager& operator=(const GridManager&) = delete;

  void Load(Section* sections, float minX, float maxX, float minZ, float maxZ, int cellsX, int cellsZ,
            CellTable* cells) {
    releaseCells();
    m_sections = sections;
    m_minX = minX;
    m_maxX = maxX;
    m_minZ = minZ;
    m_maxZ = maxZ;
    m_cellsX = cellsX;
    m_cellsZ = cellsZ;
    m_cells = cells;
  }

  Section* operator[](int i) { return m_sections + i; }

  const IndexList* Get(float x, float z) const {
    if (!m_cells) return nullptr;
    const size_t at = static_cast<size_t>(CellX(x)) * static_cast<size_t>(m_cellsZ) + static_cast<size_t>(CellZ(z));
    return at < m_cells->size() ? (*m_cells)[at] : nullptr;
  }

  void Convert(Section* sections, int count) {
    releaseCells();
    m_sections = sections;
    m_cellsX = m_cellsZ = count / 4 + 1;
    void* block = CustomAlloc(sizeof(CellTable));
    if (!block) return;
    m_cells = new (block) CellTable();
    m_ownsCells = true;
    m_cells->resize(static_cast<size_t>(m_cellsX) * static_cast<size_t>(m_cellsZ), nullptr);
    m_minX = m_minZ = 3.4028235e38f;
    m_maxX = m_maxZ = -3.4028235e38f;
    for (int j = 0; j < count; ++j) {
      const auto& t = sections[j].m_triangle;
      grow(t.pointA.X, t.pointA.Z);
      grow(t.pointB.X, t.pointB.Z);
      grow(t.pointC.X, t.pointC.Z);
    }
    for (int j = 0; j < count; ++j) addSection(j);
  }

  // The cell of a coordinate, clamped into the grid; 0 on an axis of no extent.
  int CellX(float x) const { return cellOf(x, m_minX, m_maxX, m_cellsX); }
  int CellZ(float z) const { return cellOf(z, m_minZ, m_maxZ, m_cellsZ); }

  Section* m_sections;
  float m_minX;
  float m_maxX;
  float m_minZ;
  float m_maxZ;
  int m_cellsX;
  int m_cellsZ;
  CellTable* m_cells;

 private:
  static int cellOf(float v, float lo, float hi, int cells) {
    const float extent = hi - lo;
    if (!(extent > 0) || cells <= 0) return 0;
    const float scaled = static_cast<float>(cells) * (v - lo) / extent;
    if (!(scaled >= 0)) return 0;
    if (scaled >= static_cast<float>(cells)) return cells - 1;
    return static_cast<int>(scaled);
  }

  void grow(float x, float z) {
    if (x < m_minX) m_minX = x;
    if (z < m_minZ) m_minZ = z;
    if (x > m_maxX) m_maxX = x;
    if (z > m_maxZ) m_maxZ = z;
  }

  static float min3(float a, float b, float c) { return a < b ? (a < c ? a : c) : (b < c ? b : c); }
  static float max3(float a, float b, float c) { return a > b ? (a > c ? a : c) : (b > c ? b : c); }

  void addSection(int j) {
    const auto& t = m_sections[j].m_triangle;
    const int ix0 = CellX(min3(t.pointA.X, t.pointB.X, t.pointC.X));
    const int ix1 = CellX(max3(t.pointA.X, t.pointB.X, t.pointC.X));
    const int iz0 = CellZ(min3(t.pointA.Z, t.pointB.Z, t.pointC.Z));
    const int iz1 = CellZ(max3(t.pointA.Z, t.pointB.Z, t.pointC.Z));
    for (int ix = ix0; ix <= ix1; ++ix) {
      for (int iz = iz0; iz <= iz1; ++iz) {
        IndexList*& cell = (*m_cells)[static_cast<size_t>(ix) * static_cast<size_t>(m_cellsZ) + static_cast<size_t>(iz)];
        if (!cell) {
          void* block = CustomAlloc(sizeof(IndexList));
          if (!block) continue;
          cell = new (block) IndexList();
        }
        cell->push_back(j);
      }
    }
  }

  void releaseCells() {
    if (m_cells && m_ownsCells) {
      for (IndexList* list : *m_cells) {
        if (!list) continue;
        list->~IndexList();
        CustomFree(list);
      }
      m_cells->~CellTable();
      CustomFree(m_cells);
    }
    m_cells = nullptr;
    m_ownsCells = false;
  }

  bool m_ownsCells;
};

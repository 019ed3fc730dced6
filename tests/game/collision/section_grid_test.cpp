// The section grid: its size from the count, the covered rectangle, the cells a section's
// rectangle touches, border cells, flat grids, and a table given to Load.
#include <gtest/gtest.h>

#include <vector>

#include "game/collision/GridManager.h"
#include "game/collision/TriangleSection.h"

using strova::core::vector3df;

namespace {

TriangleSection section(float x0, float z0, float x1, float z1) {
  TriangleSection s = {};
  s.m_triangle.pointA.set(x0, 0, z0);
  s.m_triangle.pointB.set(x1, 0, z0);
  s.m_triangle.pointC.set(x0, 0, z1);
  return s;
}

std::vector<int> list(const GridManager<TriangleSection>::IndexList* cell) {
  return cell ? std::vector<int>(cell->begin(), cell->end()) : std::vector<int>();
}

}  // namespace

TEST(SectionGrid, SizeAndCellsByTheCountRule) {
  std::vector<TriangleSection> three = {section(0, 0, 1, 1), section(2, 2, 3, 3), section(5, 5, 6, 6)};
  GridManager<TriangleSection> small;
  small.Convert(three.data(), 3);
  EXPECT_EQ(small.m_cellsX, 1);
  EXPECT_EQ(small.m_cellsZ, 1);
  EXPECT_EQ(list(small.Get(3, 3)), (std::vector<int>{0, 1, 2}));
  EXPECT_EQ(small[2], &three[2]);

  std::vector<TriangleSection> eight;
  for (int i = 0; i < 8; ++i) eight.push_back(section(float(i), float(i), float(i) + 0.5f, float(i) + 0.5f));
  eight.push_back(section(0, 0, 7.5f, 7.5f));  // spans the whole covered area
  GridManager<TriangleSection> grid;
  grid.Convert(eight.data(), 8);
  EXPECT_EQ(grid.m_cellsX, 3);
  EXPECT_FLOAT_EQ(grid.m_minX, 0);
  EXPECT_FLOAT_EQ(grid.m_maxX, 7.5f);
  // Cells that no section touches stay null; the diagonal ones list their sections.
  EXPECT_EQ(grid.Get(7, 0.2f), nullptr);
  EXPECT_EQ(list(grid.Get(0.1f, 0.1f)), (std::vector<int>{0, 1, 2}));
  // Left of the area: column 0; at the maximum exactly: the last column.
  EXPECT_EQ(grid.CellX(-50), 0);
  EXPECT_EQ(grid.CellX(7.5f), 2);
  EXPECT_EQ(list(grid.Get(100, 100)), (std::vector<int>{5, 6, 7}));

  GridManager<TriangleSection> whole;
  whole.Convert(eight.data(), 9);
  for (float x : {0.1f, 3.7f, 7.4f})
    for (float z : {0.1f, 3.7f, 7.4f}) {
      const std::vector<int> cell = list(whole.Get(x, z));
      ASSERT_FALSE(cell.empty());
      EXPECT_EQ(cell.back(), 8) << x << " " << z;
    }
}

TEST(SectionGrid, EmptyAndFlatGridsAnswerCellZero) {
  GridManager<TriangleSection> empty;
  EXPECT_EQ(empty.Get(0, 0), nullptr);  // never filled
  empty.Convert(nullptr, 0);
  EXPECT_EQ(empty.m_cellsX, 1);
  EXPECT_FLOAT_EQ(empty.m_minX, 3.4028235e38f);
  EXPECT_FLOAT_EQ(empty.m_maxZ, -3.4028235e38f);
  EXPECT_EQ(empty.Get(5, 5), nullptr);

  // All vertices on the line x = 2: zero width; cell 0 on that axis, no division by zero.
  std::vector<TriangleSection> line;
  for (int i = 0; i < 8; ++i) {
    TriangleSection s = {};
    s.m_triangle.pointA.set(2, 0, float(i));
    s.m_triangle.pointB.set(2, 1, float(i) + 0.5f);
    s.m_triangle.pointC.set(2, 0, float(i) + 0.25f);
    line.push_back(s);
  }
  GridManager<TriangleSection> flat;
  flat.Convert(line.data(), 8);
  EXPECT_EQ(flat.CellX(2), 0);
  EXPECT_EQ(flat.CellX(1e9f), 0);
  EXPECT_EQ(list(flat.Get(2, 0)), (std::vector<int>{0, 1, 2}));
}

TEST(SectionGrid, LoadAdoptsACallersTable) {
  std::vector<TriangleSection> sections = {section(0, 0, 1, 1)};
  GridManager<TriangleSection>::IndexList cell;
  cell.push_back(0);
  GridManager<TriangleSection>::CellTable table;
  table.push_back(nullptr);
  table.push_back(&cell);
  {
    GridManager<TriangleSection> grid;
    grid.Load(sections.data(), 0, 10, 0, 10, 1, 2, &table);
    EXPECT_EQ(grid.Get(1, 1), nullptr);
    EXPECT_EQ(grid.Get(1, 9), &cell);
  }
  // The grid left the caller's table alone.
  EXPECT_EQ(table[1], &cell);
}

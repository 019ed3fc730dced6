/*
 * Pins the display names of the render-state, primitive and index enums to their numeric values,
 * and checks the arithmetic that goes with primitives and indices. Each name table is fetched
 * through an overload chosen by a typed null pointer, then handed to one helper that compares it
 * entry by entry up to its terminator. The position of a name in an expected list is the enum
 * value it stands for, so reordering an enum or its names shows up as a mismatch.
 */
#include <gtest/gtest.h>

#include <vector>

#include "video/EPrimitiveTypes.h"
#include "video/ERenderStates.h"

using namespace strova::video;

namespace {
// Compares the entries in order and then requires a null right behind the last one. Without that
// last check a table with extra names would still pass.
void expectTable(const char* const* table, const std::vector<const char*>& names) {
  for (size_t i = 0; i < names.size(); ++i) EXPECT_STREQ(table[i], names[i]) << i;
  EXPECT_EQ(table[names.size()], nullptr);
}
}  // namespace

TEST(RenderStateNames, TablesInValueOrder) {
  expectTable(getStringsInternal(static_cast<E_BLEND_FACTOR*>(nullptr)),
              {"Zero", "One", "Source Color", "1 - Source Color", "Source Alpha", "1 - Source Alpha",
               "Destination Color", "1 - Destination Color", "Destination Alpha", "1 - Destination Alpha",
               "Constant Color", "1 - Constant Color", "Constant Alpha", "1 - Constant Alpha",
               "Source Alpha Saturate", "Separate"});
  expectTable(getStringsInternal(static_cast<E_BLEND_EQUATION*>(nullptr)),
              {"Add", "Subtract", "Reverse Subtract", "Min", "Max", "Separate"});
  expectTable(getStringsInternal(static_cast<E_FACE_SIDE*>(nullptr)), {"Back", "Front", "Front and Back"});
  expectTable(getStringsInternal(static_cast<E_FACE_WINDING*>(nullptr)), {"Counterclockwise", "Clockwise"});
  expectTable(getStringsInternal(static_cast<E_COMPARE_FUNC*>(nullptr)),
              {"Never", "Less", "Equal", "Less or Equal", "Greater", "Not Equal", "Greater or Equal", "Always",
               "Separate"});
  expectTable(getStringsInternal(static_cast<E_POLYGON_MODE*>(nullptr)), {"Fill", "Line", "Point"});
  expectTable(getStringsInternal(static_cast<E_STENCIL_OP*>(nullptr)),
              {"Keep", "Zero", "Replace", "Increment", "Increment Wrap", "Decrement", "Decrement Wrap", "Invert",
               "Separate"});
}

TEST(PrimitiveTypes, NamesAndCounts) {
  expectTable(getStringsInternal(static_cast<E_PRIMITIVE_TYPE*>(nullptr)),
              {"Points", "Line Strip", "Line Loop", "Lines", "Triangle Strip", "Triangle Fan", "Triangles",
               "Quad Strip", "Quads"});
  expectTable(getStringsInternal(static_cast<E_INDEX_TYPE*>(nullptr)), {"u8", "u16", "u32"});
  // Sizes are in bytes per index.
  EXPECT_EQ(getIndexTypeSize(EIT_8BIT), 1u);
  EXPECT_EQ(getIndexTypeSize(EIT_16BIT), 2u);
  EXPECT_EQ(getIndexTypeSize(EIT_32BIT), 4u);

  // The n column is the number of vertices or indices drawn, count the number of whole primitives
  // they form.
  const struct {
    E_PRIMITIVE_TYPE type;
    unsigned n;
    unsigned count;
  } cases[] = {
      {EPT_TRIANGLES, 7, 2},      {EPT_TRIANGLE_STRIP, 1, 0}, {EPT_LINES, 5, 2},        {EPT_QUAD_STRIP, 3, 0},
      {EPT_QUAD_STRIP, 6, 2},     {EPT_QUAD_STRIP, 0, 0},     {EPT_LINE_LOOP, 5, 5},    {EPT_POINTS, 4, 4},
      {EPT_LINE_STRIP, 0, 0},     {EPT_LINE_STRIP, 4, 3},     {EPT_TRIANGLE_FAN, 5, 3}, {EPT_QUADS, 9, 2},
      {static_cast<E_PRIMITIVE_TYPE>(9), 12, 0},
  };
  // Leftover vertices are dropped: 7 make 2 triangles, 9 make 2 quads. Strips and fans spend their
  // first vertices on the start, so a triangle fan of 5 gives 3 and a quad strip of 6 gives (6 -
  // 2) / 2 = 2. Inputs too short give 0 instead of wrapping below zero, and so does type 9, one
  // past Quads.
  for (const auto& c : cases) EXPECT_EQ(getPrimitiveCount(c.type, c.n), c.count) << c.type << " " << c.n;
}

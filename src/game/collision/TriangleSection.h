// A floor triangle as the floor selectors hand it out: the triangle with what a wheel needs
// to know about the surface under it (its surface group, its vertex colour and the
// navigation line its floor mesh names).
//
// The group is the row of the floor buffer's material name in MATERIAL_NAMES, matched
// exactly; a name missing from the table (or no name) is group 0.
#pragma once

#include <cstdint>

#include "core/triangle3d.h"
#include "core/vector3d.h"

struct TriangleSection {
  strova::core::triangle3df m_triangle;  // vertices (i2, i1, i0) of the mesh's triple
  uint32_t m_groupId;
  strova::core::vector3df m_color;  // red, green, blue, 0 to 1
  int32_t m_navLineIndex;
};

const int MATERIAL_NAME_COUNT = 15;
extern const char* const MATERIAL_NAMES[MATERIAL_NAME_COUNT];

// The value kinds of attribute sets, with their type names (the element names of XML
// attribute files).
#pragma once

namespace strova {
namespace io {

enum E_ATTRIBUTE_VALUE_TYPE {
  EAVT_INT = 0,
  EAVT_FLOAT = 1,
  EAVT_STRING = 2,
  EAVT_BOOL = 3,
  EAVT_ENUM = 4,
  EAVT_COLOR = 5,
  EAVT_COLORF = 6,
  EAVT_VECTOR2D = 7,
  EAVT_VECTOR3D = 8,
  EAVT_VECTOR4D = 9,
  EAVT_VECTOR2DI = 10,
  EAVT_VECTOR3DI = 11,
  EAVT_VECTOR4DI = 12,
  EAVT_POSITION = 13,
  EAVT_RECT = 14,
  EAVT_MATRIX = 15,
  EAVT_QUATERNION = 16,
  EAVT_BOX3D = 17,
  EAVT_PLANE = 18,
  EAVT_TRIANGLE = 19,
  EAVT_LINE2D = 20,
  EAVT_LINE3D = 21,
  EAVT_STRINGWARRAY = 22,
  EAVT_FLOATLIST = 23,
  EAVT_INTLIST = 24,
  EAVT_BINARY = 25,
  EAVT_TEXTURE = 26,
  EAVT_LIGHT = 27,
  EAVT_USERPOINTER = 28,
  // 29 is unassigned.
  EAVT_UNKNOWN = 30,
};

}  // namespace io
}  // namespace strova

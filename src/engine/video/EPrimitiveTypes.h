// Primitive and index types of a primitive stream, with their display names.
#pragma once

namespace strova {
namespace video {

enum E_PRIMITIVE_TYPE {
  EPT_POINTS = 0,
  EPT_LINE_STRIP,
  EPT_LINE_LOOP,
  EPT_LINES,
  EPT_TRIANGLE_STRIP,
  EPT_TRIANGLE_FAN,
  EPT_TRIANGLES,
  EPT_QUAD_STRIP,
  EPT_QUADS,
  EPT_COUNT
};

enum E_INDEX_TYPE {
  EIT_8BIT = 0,
  EIT_16BIT,
  EIT_32BIT,
  EIT_COUNT,
  // A stream without indices (as geometry stream files store it).
  EIT_NONE = 255
};

const char* const* getStringsInternal(E_PRIMITIVE_TYPE*);
const char* const* getStringsInternal(E_INDEX_TYPE*);

// 1, 2 or 4 bytes; 0 for any other value.
inline unsigned int getIndexTypeSize(E_INDEX_TYPE type) {
  return type == EIT_8BIT ? 1u : type == EIT_16BIT ? 2u : type == EIT_32BIT ? 4u : 0u;
}

// Primitives formed by count indices (never below 0; 0 for an unknown primitive type).
unsigned int getPrimitiveCount(E_PRIMITIVE_TYPE type, unsigned int count);

}  // namespace video
}  // namespace strova

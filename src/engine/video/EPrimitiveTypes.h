// Primitive and index types of a primitive stream, with their display names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace strova {
namespace video {

enum E_PRIMITIVE_TYPE : int {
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

enum E_INDEX_TYPE : int {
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

// Index i of indices of size bytes each (1, 2 or 4, native byte order), unaligned.
inline unsigned int readIndex(const unsigned char* indices, unsigned int size, unsigned int i) {
  const unsigned char* p = indices + static_cast<std::size_t>(i) * size;
  if (size == 1) return *p;
  if (size == 2) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
  }
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// Primitives formed by count indices (never below 0; 0 for an unknown primitive type).
// Inline: every draw counts its primitives.
inline unsigned int getPrimitiveCount(E_PRIMITIVE_TYPE type, unsigned int count) {
  switch (type) {
    case EPT_POINTS:
    case EPT_LINE_LOOP:
      return count;
    case EPT_LINE_STRIP:
      return count < 1 ? 0u : count - 1;
    case EPT_LINES:
      return count / 2;
    case EPT_TRIANGLE_STRIP:
    case EPT_TRIANGLE_FAN:
      return count < 2 ? 0u : count - 2;
    case EPT_TRIANGLES:
      return count / 3;
    case EPT_QUAD_STRIP:
      return count < 2 ? 0u : (count - 2) / 2;
    case EPT_QUADS:
      return count / 4;
    default:
      return 0;
  }
}

}  // namespace video
}  // namespace strova

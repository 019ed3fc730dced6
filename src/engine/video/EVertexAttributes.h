// The engine's vertex attributes: what each stream of a vertex set carries and what a
// shader reads. Masks are 32 bits wide with bit n for attribute n.
#pragma once

#include "video/EVertexAttributeValueType.h"

namespace strova {
namespace video {

enum E_VERTEX_ATTRIBUTE {
  EVA_POSITION = 0,
  EVA_TEXCOORD0,
  EVA_TEXCOORD1,
  EVA_TEXCOORD2,
  EVA_TEXCOORD3,
  EVA_TEXCOORD4,
  EVA_TEXCOORD5,
  EVA_TEXCOORD6,
  EVA_TEXCOORD7,
  EVA_TEXCOORD8,
  EVA_TEXCOORD9,
  EVA_TEXCOORD10,
  EVA_TEXCOORD11,
  EVA_TEXCOORD12,
  EVA_TEXCOORD13,
  EVA_TEXCOORD14,
  EVA_TEXCOORD15,
  EVA_NORMAL,
  EVA_COLOR0,
  EVA_COLOR1,
  EVA_TANGENT0,
  EVA_TANGENT1,
  EVA_TANGENT2,
  EVA_TANGENT3,
  EVA_BINORMAL0,
  EVA_BINORMAL1,
  EVA_BINORMAL2,
  EVA_BINORMAL3,
  EVA_SKIN_WEIGHTS,
  EVA_SKIN_INDICES,
  EVA_COUNT,
  EVA_NONE = EVA_COUNT,
  // Stored in 16 bits: "none or unknown".
  EVA_UNKNOWN = 255
};


// Mask of the sixteen texture coordinate attributes (bits 1 to 16).
const unsigned int EVAM_TEXCOORDS = 0x1fffeu;

const char* const* getStringsInternal(E_VERTEX_ATTRIBUTE*);
const char* const* getStringsInternal(E_VERTEX_ATTRIBUTE_VALUE_TYPE*);

// The engine attribute that a shader's attribute name stands for, EVA_UNKNOWN when the
// name is not one of the conventional spellings.
E_VERTEX_ATTRIBUTE guessShaderVertexAttribute(const char* name);

namespace detail {

struct SVertexAttributeTypeInspection {
  // Byte size of one component; 0 for "None" (EVAVT_COUNT) and unknown values.
  static unsigned int ValueTypeSize(unsigned int valueType) {
    static const unsigned char sizes[EVAVT_COUNT] = {1, 1, 2, 2, 4, 4, 4};
    return valueType < EVAVT_COUNT ? sizes[valueType] : 0;
  }
};

}  // namespace detail
}  // namespace video
}  // namespace strova

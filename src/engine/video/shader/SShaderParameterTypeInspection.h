// What each parameter value type occupies in a value block and what it converts with.
//
// Elements of "float4x4", the samplers and "light" are references (a pooled matrix, a
// counted texture, a counted light) and take the size of a pointer; every other element
// is stored by value. Blocks have no alignment: an element may start at any byte.
#pragma once

#include <cstdint>

#include "video/EShaderParameterTypes.h"

namespace strova {
namespace video {
namespace detail {

struct SShaderParameterTypeInspection {
  // Bytes of one element in a value block.
  static const uint8_t ValueTypeSize[ESPVT_COUNT];
  // The value type of one component.
  static const uint8_t ValueTypeBaseType[ESPVT_COUNT];
  // Components in one element.
  static const uint8_t ValueTypeArraySize[ESPVT_COUNT];
  // Bit n set: a value of value type n converts to and from this value type.
  static const uint32_t Convertions[ESPVT_COUNT];

  static bool isValueType(unsigned valueType) { return valueType < ESPVT_COUNT; }
  static bool converts(unsigned storedType, unsigned valueType) {
    return storedType < ESPVT_COUNT && valueType < ESPVT_COUNT && (Convertions[storedType] >> valueType) & 1u;
  }
  static bool isReference(unsigned valueType) {
    return valueType == ESPVT_FLOAT4X4 || isSamplerValueType(valueType) || valueType == ESPVT_LIGHT;
  }
};

// Converts one element between two value types that convert with each other: int and
// float (truncation toward zero, saturating; NaN gives 0), float4 and colorf (copied),
// color to float4 or colorf (byte times 1/255), float4 or colorf to color (component
// times 255, truncated to unsigned and saturating, low 8 bits). Same types are copied.
// Neither may be a reference type. Both pointers may be unaligned.
void convertElement(unsigned fromType, const void* from, unsigned toType, void* to);

// Whether two stored elements of a value type differ: float components as IEEE floats
// (0.0 equals -0.0, NaN always differs), or within 1e-6 each with tolerance; everything
// else byte for byte.
bool elementsDiffer(unsigned valueType, const void* a, const void* b, bool tolerance);

}  // namespace detail
}  // namespace video
}  // namespace strova

/*
 * Describes the value types in tables indexed by type number, and converts and compares single
 * elements with their help. Elements are read and written through memcpy or memmove, since they
 * may start at any byte. A new value type needs an entry in all four tables, at the position of
 * its number.
 */
#include "video/shader/SShaderParameterTypeInspection.h"

#include <cmath>
#include <cstring>

namespace strova {
namespace video {
namespace detail {

namespace {

const uint8_t Ref = static_cast<uint8_t>(sizeof(void*));

uint32_t bit(unsigned valueType) { return 1u << valueType; }

bool isFloatBased(unsigned valueType) {
  return SShaderParameterTypeInspection::ValueTypeBaseType[valueType] == ESPVT_FLOAT;
}

float loadFloat(const unsigned char* p) {
  float f;
  std::memcpy(&f, p, 4);
  return f;
}

void storeFloat(unsigned char* p, float f) { std::memcpy(p, &f, 4); }

// Casting a float that is out of the integer's range is undefined, so NaN and both ends are dealt
// with before the cast.
int32_t truncateToInt(float f) {
  if (!(f == f)) return 0;
  // INT32_MAX has no exact float; 2147483648.0f is the first float above the range. The lower
  // limit is exact and still fits, hence the strict comparison below.
  if (f >= 2147483648.0f) return INT32_MAX;
  if (f < -2147483648.0f) return INT32_MIN;
  return static_cast<int32_t>(f);
}

// The negated test sends NaN to 0 together with zero and negative values.
uint32_t truncateToUnsigned(float f) {
  if (!(f > 0.0f)) return 0;
  if (f >= 4294967296.0f) return 0xFFFFFFFFu;
  return static_cast<uint32_t>(f);
}

}  // namespace

// For types stored by value this is components times component size: float3x3 is 9 * 4 = 36, color
// is 4 * 1 = 4. A float4x4 has 16 components but takes only a pointer here.
const uint8_t SShaderParameterTypeInspection::ValueTypeSize[ESPVT_COUNT] = {
    1, 4, 8, 12, 16, 4, 8, 12, 16, 16, 36, Ref, Ref, Ref, Ref, Ref, 4, 16, Ref};

const uint8_t SShaderParameterTypeInspection::ValueTypeBaseType[ESPVT_COUNT] = {
    ESPVT_UBYTE,     ESPVT_INT,       ESPVT_INT,         ESPVT_INT,         ESPVT_INT,     ESPVT_FLOAT,
    ESPVT_FLOAT,     ESPVT_FLOAT,     ESPVT_FLOAT,       ESPVT_FLOAT,       ESPVT_FLOAT,   ESPVT_FLOAT,
    ESPVT_SAMPLER2D, ESPVT_SAMPLER3D, ESPVT_SAMPLERCUBE, ESPVT_SAMPLERRECT, ESPVT_UBYTE,   ESPVT_FLOAT,
    ESPVT_LIGHT};

const uint8_t SShaderParameterTypeInspection::ValueTypeArraySize[ESPVT_COUNT] = {
    1, 1, 2, 3, 4, 1, 2, 3, 4, 4, 9, 16, 1, 1, 1, 1, 4, 4, 1};

// Each row includes its own type, and the relation must stay symmetric: a bit added to one row
// needs its partner in the other.
const uint32_t SShaderParameterTypeInspection::Convertions[ESPVT_COUNT] = {
    bit(ESPVT_UBYTE),
    bit(ESPVT_INT) | bit(ESPVT_FLOAT),
    bit(ESPVT_INT2),
    bit(ESPVT_INT3),
    bit(ESPVT_INT4),
    bit(ESPVT_INT) | bit(ESPVT_FLOAT),
    bit(ESPVT_FLOAT2),
    bit(ESPVT_FLOAT3),
    bit(ESPVT_FLOAT4) | bit(ESPVT_COLOR) | bit(ESPVT_COLORF),
    bit(ESPVT_FLOAT2X2),
    bit(ESPVT_FLOAT3X3),
    bit(ESPVT_FLOAT4X4),
    bit(ESPVT_SAMPLER2D),
    bit(ESPVT_SAMPLER3D),
    bit(ESPVT_SAMPLERCUBE),
    bit(ESPVT_SAMPLERRECT),
    bit(ESPVT_FLOAT4) | bit(ESPVT_COLOR) | bit(ESPVT_COLORF),
    bit(ESPVT_FLOAT4) | bit(ESPVT_COLOR) | bit(ESPVT_COLORF),
    bit(ESPVT_LIGHT)};

// The color branches test only one side, so the pair must have passed converts() first: int to
// color would read 16 bytes from a 4-byte element.
void convertElement(unsigned fromType, const void* from, unsigned toType, void* to) {
  const unsigned char* src = static_cast<const unsigned char*>(from);
  unsigned char* dst = static_cast<unsigned char*>(to);
  if (fromType == toType || (fromType == ESPVT_FLOAT4 && toType == ESPVT_COLORF) ||
      (fromType == ESPVT_COLORF && toType == ESPVT_FLOAT4)) {
    std::memmove(dst, src, SShaderParameterTypeInspection::ValueTypeSize[toType]);
  } else if (fromType == ESPVT_INT && toType == ESPVT_FLOAT) {
    int32_t i;
    std::memcpy(&i, src, 4);
    storeFloat(dst, static_cast<float>(i));
  } else if (fromType == ESPVT_FLOAT && toType == ESPVT_INT) {
    const int32_t i = truncateToInt(loadFloat(src));
    std::memcpy(dst, &i, 4);
  } else if (fromType == ESPVT_COLOR) {
    unsigned char bytes[4];
    std::memcpy(bytes, src, 4);
    for (int k = 0; k < 4; ++k) storeFloat(dst + 4 * k, bytes[k] * 0.003921569f);
  } else if (toType == ESPVT_COLOR) {
    unsigned char bytes[4];
    // 0.5 gives 127.5 and is stored as 127; 1.5 gives 382, of which the low 8 bits are 126.
    for (int k = 0; k < 4; ++k) bytes[k] = static_cast<unsigned char>(truncateToUnsigned(loadFloat(src + 4 * k) * 255.0f));
    std::memcpy(dst, bytes, 4);
  }
}

bool elementsDiffer(unsigned valueType, const void* a, const void* b, bool tolerance) {
  const unsigned size = SShaderParameterTypeInspection::ValueTypeSize[valueType];
  // A float4x4 has a float base type but is stored as a pointer, so it must be caught here: two
  // matrices at different addresses differ even with equal contents.
  if (!isFloatBased(valueType) || SShaderParameterTypeInspection::isReference(valueType))
    return std::memcmp(a, b, size) != 0;
  const unsigned char* pa = static_cast<const unsigned char*>(a);
  const unsigned char* pb = static_cast<const unsigned char*>(b);
  for (unsigned offset = 0; offset < size; offset += 4) {
    const float fa = loadFloat(pa + offset), fb = loadFloat(pb + offset);
    // Written as a negated "within" test so that NaN, which fails every comparison, counts as a
    // difference.
    if (tolerance ? !(std::fabs(fa - fb) <= 1e-6f) : fa != fb) return true;
  }
  return false;
}

}  // namespace detail
}  // namespace video
}  // namespace strova

// Default and material values from asset parameter values.
#include <cmath>
#include <cstring>

#include "collada/database/CColladaDatabase.h"
#include "collada/effects/EffectRenderers.h"
#include "collada/file/SceneRecords.h"
#include "os/Printer.h"
#include "collada/nodes/CRootSceneNode.h"
#include "video/material/CMaterial.h"
#include "video/material/CMaterialRenderer.h"
#include "video/shader/SShaderParameterTypeInspection.h"

namespace strova {
namespace collada {

namespace {

// Indexed by the asset type number, so the order is fixed by the data: "int" is 0 and "light" is
// 17. Inserting a name in the middle would shift all those after it.
const char* const kAssetTypeNames[] = {"int",       "int2",      "int3",        "int4",        "float",    "float2",
                                       "float3",    "float4",    "float2x2",    "float3x3",    "float4x4", "sampler2D",
                                       "sampler3D", "samplerCube", "samplerRect", "color",     "colorf",   "light",
                                       "surface",   "url",       "technique"};
const uint32_t kAssetTypeCount = sizeof(kAssetTypeNames) / sizeof(kAssetTypeNames[0]);
// The asset value types of the last with an engine value type.
const uint32_t kLastEngineBacked = 17;

// Bit n: asset type n feeds a parameter of the engine value type (by index).
const uint32_t kAccepted[video::ESPVT_COUNT] = {
    0x0,      // ubyte
    0x1f,     // int: int, int2, int3, int4, float
    0xe,      // int2
    0xc,      // int3
    0x8,      // int4
    0xf1,     // float: int, float, float2, float3, float4
    0xe0,     // float2
    0xc0,     // float3
    0x18080,  // float4: float4, color, colorf
    0x100,    // float2x2
    0x200,    // float3x3
    0x400,    // float4x4
    0x800,    // sampler2D
    0x1000,   // sampler3D
    0x2000,   // samplerCUBE
    0x4000,   // samplerRECT
    0x180cc,  // color: int3, int4, float3, float4, color, colorf
    0x180cc,  // colorf
    0xa0000,  // light: light, url
};

// Takes the engine's numbering, which is one ahead of the asset's because it starts with ubyte:
// int is 1 here and 0 in the asset table.
const char* engineTypeName(unsigned valueType) {
  if (valueType >= video::ESPVT_COUNT) return "unknown";
  return video::getStringsInternal(static_cast<video::E_SHADER_PARAMETER_VALUE_TYPE*>(nullptr))[valueType];
}

bool isIdentity(const float* m) {
  for (int i = 0; i < 16; ++i) {
    // In a 4 by 4 array the diagonal sits at indices 0, 5, 10 and 15, the multiples of 5.
    const float want = (i % 5 == 0) ? 1.0f : 0.0f;
    if (std::fabs(m[i] - want) > 1e-6f) return false;
  }
  return true;
}

// Serves renderers and materials alike, since both offer the same parameter calls. The checks run
// from cheap to costly: definition, element count, type, then the size of the value array. The
// switch relies on all but the last having passed, and its cases check the array themselves.
template <typename TOwner>
bool assign(TOwner& owner, const char* ownerName, uint16_t id, const SAssetValue& v, CRootSceneNode* root) {
  typedef video::detail::SShaderParameterTypeInspection Inspect;
  const video::SShaderParameterDef* def = owner.getParameterDef(id);
  if (!def || !def->isValid()) return false;
  const char* name = v.Name ? v.Name : "";
  uint32_t count = 0;
  if (!getParameterElementCount(v.Param, v.DimensionCountOffset, v.DimensionsOffset, count)) {
    os::Printer::logf(ELOG_ERROR, "parameter \"%s/%s\": unreadable dimensions", ownerName, name);
    return false;
  }
  // Extra elements are allowed and ignored. A parameter of 3 takes the first 3 of 4 values, while
  // 2 values are refused as a whole.
  if (count < def->ArraySize) {
    os::Printer::logf(ELOG_ERROR, "Not enough elements in parameter array \"%s/%s\"", ownerName, name);
    return false;
  }
  if (!isAssetValueTypeAccepted(def->ValueType, v.ValueType)) {
    os::Printer::logf(ELOG_ERROR, "parameter type mismatch when setting \"%s/%s\": want %s, got %s", ownerName, name,
                      engineTypeName(def->ValueType), assetValueTypeName(v.ValueType));
    return false;
  }
  const res::Record values = v.Param.ref(v.ValuesOffset);
  const uint32_t elements = def->ArraySize;
  // The value array must hold what is read from it.
  auto valueBytes = [&](uint32_t elementSize) -> const uint8_t* {
    // Multiplied in 64 bits because a 32-bit product can wrap: 0x10000001 elements of 64 bytes
    // would come out as 64 and pass the check.
    const uint64_t size = static_cast<uint64_t>(elements) * elementSize;
    const uint8_t* bytes = size <= 0xffffffffu ? values.bytes(0, static_cast<uint32_t>(size)) : nullptr;
    // Zero bytes asked for is not an error, so nothing is logged. The callers treat a null result
    // with no elements as success.
    if (!bytes && size)
      os::Printer::logf(ELOG_ERROR, "parameter \"%s/%s\": values leave their region", ownerName, name);
    return bytes;
  };
  switch (def->ValueType) {
    case video::ESPVT_FLOAT2X2:
    case video::ESPVT_FLOAT3X3:
      return true;
    case video::ESPVT_FLOAT4X4: {
      const uint8_t* bytes = valueBytes(64);
      if (!bytes) return elements == 0;
      for (uint32_t i = 0; i < elements; ++i) {
        float m[16];
        // Copied out rather than cast, because the bytes in the region need not be aligned for
        // floats.
        std::memcpy(m, bytes + 64u * i, sizeof(m));
        if (isIdentity(m)) continue;
        core::CMatrix4<float> matrix;
        std::memcpy(matrix.pointer(), m, sizeof(m));
        owner.setParameter(id, i, matrix);
      }
      return true;
    }
    case video::ESPVT_SAMPLER2D:
    case video::ESPVT_SAMPLER3D:
    case video::ESPVT_SAMPLERCUBE:
    case video::ESPVT_SAMPLERRECT: {
      // Each element is a 4-byte reference. The whole array is checked here, before the loop
      // follows any of them.
      if (!valueBytes(4) && elements) return false;
      for (uint32_t i = 0; i < elements; ++i) {
        const res::Record image = CColladaDatabase::getReferencedImage(values.ref(4 * i));
        const res::SRuntimeField* field = image ? image.runtime(rec::image::Texture, false) : nullptr;
        // An image that is not found or has no texture yet leaves its element untouched, and the
        // assignment still counts as done.
        if (field && field->Texture) owner.setParameterCvt(id, i, field->Texture);
      }
      return true;
    }
    case video::ESPVT_LIGHT: {
      // Without a root there is nowhere to record the reference, so the light is left unset and
      // this is not a failure.
      if (!root) return true;
      if (!valueBytes(4) && elements) return false;
      for (uint32_t i = 0; i < elements; ++i) {
        const char* url = values.string(4 * i).text();
        // An empty reference or a bare "#" ends the whole list, not just this element: "#a", "#",
        // "#b" records only the first.
        if (!*url || std::strcmp(url, "#") == 0) break;
        root->addURLToResolve(&owner, id, i, url);
      }
      return true;
    }
    default: {
      // Asset types past light have no engine value type, so the step to the engine's numbering
      // below would not hold for them.
      if (v.ValueType > kLastEngineBacked) return false;
      // Asset float4 is 7 and engine float4 is 8, hence the 1. The size is that of the source
      // type, since the bytes are laid out as the asset wrote them and setParameterCvt is told
      // both.
      const unsigned source = v.ValueType + 1;
      const uint8_t size = Inspect::ValueTypeSize[source];
      const uint8_t* bytes = valueBytes(size);
      if (!bytes) return elements == 0;
      return owner.setParameterCvt(id, static_cast<video::E_SHADER_PARAMETER_VALUE_TYPE>(source), bytes, size);
    }
  }
}

}  // namespace

const char* assetValueTypeName(uint32_t type) { return type < kAssetTypeCount ? kAssetTypeNames[type] : "unknown"; }

// Looks up one bit of the parameter type's mask. For a float parameter the mask is 0xf1: asset
// type 4 (float) hits a set bit, type 1 (int2) does not. Asset types from 32 up are refused first,
// because shifting a 32-bit word that far is undefined.
bool isAssetValueTypeAccepted(uint32_t parameterValueType, uint32_t assetType) {
  if (parameterValueType >= video::ESPVT_COUNT || assetType >= 32) return false;
  return (kAccepted[parameterValueType] >> assetType) & 1u;
}

// Sets count to 1 before any check, so it is defined even when the result is false. Only the first
// dimension is read: a value of 4 by 3 gives 4.
bool getParameterElementCount(const res::Record& param, uint32_t dimensionCountOffset, uint32_t dimensionsOffset,
                              uint32_t& count) {
  count = 1;
  if (param.u32(dimensionCountOffset) == 0) return true;
  const res::Record dimensions = param.ref(dimensionsOffset);
  // The four bytes of the first dimension must lie within the region before they are read.
  if (!dimensions || !dimensions.bytes(0, 4)) return false;
  count = dimensions.u32(0);
  return true;
}

bool assignParameterValue(video::CMaterialRenderer& owner, const char* ownerName, uint16_t id,
                          const SAssetValue& value, CRootSceneNode* root) {
  return assign(owner, ownerName, id, value, root);
}

bool assignParameterValue(video::CMaterial& owner, const char* ownerName, uint16_t id, const SAssetValue& value,
                          CRootSceneNode* root) {
  return assign(owner, ownerName, id, value, root);
}

}  // namespace collada
}  // namespace strova

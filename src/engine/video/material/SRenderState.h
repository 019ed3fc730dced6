// The fixed pipeline state a render pass draws with: blending, culling, winding, depth,
// line width and point size, polygon modes and offset, multisample coverage.
//
// The block is seven 32-bit words with one exact byte image: two passes have the same
// state exactly when their 28 bytes are equal, the material renderer hashes those bytes
// into every material's draw-sort key, and the driver applies the block as one unit.
// Floats compare by bit pattern, so 0.0 and -0.0 are different states. Bit 31 of the
// first word is always 0.
#pragma once

#include <cstdint>
#include <cstring>

#include "video/ERenderStates.h"
#include "video/SColor.h"

namespace strova {
namespace io {
class IAttributes;
}

namespace video {
namespace detail {
namespace renderpass {

struct SRenderState {
  // Word 0, from the least significant bit.
  uint32_t BlendFactorSrc : 4;        // E_BLEND_FACTOR
  uint32_t BlendFactorDest : 4;       // E_BLEND_FACTOR
  uint32_t BlendEquation : 3;         // E_BLEND_EQUATION
  uint32_t DepthFunc : 3;             // E_COMPARE_FUNC, 0 to 7
  uint32_t CullFace : 2;              // E_FACE_SIDE
  uint32_t PolygonModeFront : 2;      // E_POLYGON_MODE
  uint32_t PolygonModeBack : 2;       // E_POLYGON_MODE
  uint32_t BlendEnable : 1;
  uint32_t CullFaceEnable : 1;
  uint32_t FrontFace : 1;             // E_FACE_WINDING
  uint32_t DepthTestEnable : 1;
  uint32_t DepthMask : 1;
  uint32_t PolygonOffsetFillEnable : 1;
  uint32_t PolygonOffsetLineEnable : 1;
  uint32_t PolygonOffsetPointEnable : 1;
  uint32_t SampleAlphaToCoverageEnable : 1;
  uint32_t SampleCoverageEnable : 1;
  uint32_t SampleCoverageInvert : 1;
  uint32_t Reserved : 1;
  SColor BlendColor;
  float LineWidth;
  float PointSize;
  float PolygonOffsetFactor;
  float PolygonOffsetUnits;
  float SampleCoverageValue;

  // Word 0 = 0x01801801: blend One/Zero, Add, depth test on with Less or Equal, depth
  // writes on, back faces, fill; widths 1, offset units 1 (not 0), coverage 1.
  SRenderState()
      : BlendFactorSrc(EBF_ONE),
        BlendFactorDest(EBF_ZERO),
        BlendEquation(EBE_ADD),
        DepthFunc(ECF_LEQUAL),
        CullFace(EFS_BACK),
        PolygonModeFront(EPM_FILL),
        PolygonModeBack(EPM_FILL),
        BlendEnable(0),
        CullFaceEnable(0),
        FrontFace(EFW_CCW),
        DepthTestEnable(1),
        DepthMask(1),
        PolygonOffsetFillEnable(0),
        PolygonOffsetLineEnable(0),
        PolygonOffsetPointEnable(0),
        SampleAlphaToCoverageEnable(0),
        SampleCoverageEnable(0),
        SampleCoverageInvert(0),
        Reserved(0),
        BlendColor(0),
        LineWidth(1.0f),
        PointSize(1.0f),
        PolygonOffsetFactor(0.0f),
        PolygonOffsetUnits(1.0f),
        SampleCoverageValue(1.0f) {}

  // The block as its seven words, for hashing and byte comparison.
  const unsigned char* bytes() const { return reinterpret_cast<const unsigned char*>(this); }
  bool operator==(const SRenderState& o) const { return std::memcmp(this, &o, sizeof(SRenderState)) == 0; }
  bool operator!=(const SRenderState& o) const { return !(*this == o); }

  // The 24 states as attributes of the current group, and back: every field is replaced;
  // an absent or unknown enumeration literal gives that field's default.
  void serializeAttributes(io::IAttributes* attributes) const;
  void deserializeAttributes(io::IAttributes* attributes);
};

static_assert(sizeof(SRenderState) == 28, "the render-state block is seven words without padding");

}  // namespace renderpass

namespace material {
// Per-material render states: this system has none.
struct SRenderState {};
}  // namespace material

}  // namespace detail
}  // namespace video
}  // namespace strova

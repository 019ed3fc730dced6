// The driver render state block: the device state outside the render passes (stencil,
// colour mask, clear values, dither, depth range, scissor) as ten 32-bit words. Drivers
// fill it from their state cache (getRenderState) and apply one (setRenderState).
#pragma once

#include <cstdint>

#include "video/SColor.h"

namespace strova {
namespace video {
namespace detail {
namespace driver {

struct SRenderState {
  // Word 0.
  uint32_t StencilRef : 8;
  uint32_t StencilReadMask : 8;
  uint32_t StencilWriteMask : 8;
  uint32_t ClearStencil : 8;
  // Word 1.
  uint32_t ColorMaskRed : 1;
  uint32_t ColorMaskGreen : 1;
  uint32_t ColorMaskBlue : 1;
  uint32_t ColorMaskAlpha : 1;
  uint32_t StencilFunc : 3;       // E_COMPARE_FUNC
  uint32_t StencilOpFail : 3;     // E_STENCIL_OP
  uint32_t StencilOpZFail : 3;
  uint32_t StencilOpZPass : 3;
  uint32_t DitherEnable : 1;
  uint32_t ScissorEnable : 1;
  uint32_t StencilTestEnable : 1;
  uint32_t Unused : 13;
  // Words 2 to 9.
  SColor ClearColor;
  float ClearDepth;
  float DepthRangeNear;
  float DepthRangeFar;
  int32_t ScissorLeft;
  int32_t ScissorTop;
  int32_t ScissorRight;
  int32_t ScissorBottom;
};

static_assert(sizeof(SRenderState) == 40, "the driver render state block is ten words");

}  // namespace driver
}  // namespace detail
}  // namespace video
}  // namespace strova

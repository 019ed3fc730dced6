// The render-state block's byte image, its defaults and byte equality.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "video/material/SRenderState.h"

using strova::video::detail::renderpass::SRenderState;
using namespace strova::video;

namespace {
std::vector<unsigned char> bytesOf(const SRenderState& state) {
  return std::vector<unsigned char>(state.bytes(), state.bytes() + sizeof(SRenderState));
}
std::vector<unsigned char> floatBytes(float f) {
  unsigned char b[4];
  std::memcpy(b, &f, 4);
  return std::vector<unsigned char>(b, b + 4);
}
}  // namespace

TEST(RenderStateBlock, DefaultByteImage) {
  std::vector<unsigned char> expected = {0x01, 0x18, 0x80, 0x01, 0, 0, 0, 0};
  for (float f : {1.0f, 1.0f, 0.0f, 1.0f, 1.0f}) {
    std::vector<unsigned char> b = floatBytes(f);
    expected.insert(expected.end(), b.begin(), b.end());
  }
  EXPECT_EQ(bytesOf(SRenderState()), expected);
}

TEST(RenderStateBlock, FieldsLandInTheirBits) {
  SRenderState state;
  std::memset(static_cast<void*>(&state), 0, sizeof(state));
  state.BlendFactorDest = EBF_ONE_MINUS_SRC_ALPHA;  // 5 in bits 4-7
  state.DepthFunc = ECF_ALWAYS;                      // 7 in bits 11-13
  state.PolygonModeBack = EPM_POINT;                 // 2 in bits 18-19
  state.SampleCoverageInvert = 1;                    // bit 30
  uint32_t word0;
  std::memcpy(&word0, state.bytes(), 4);
  EXPECT_EQ(word0, (5u << 4) | (7u << 11) | (2u << 18) | (1u << 30));
  // A value wider than its field cannot spill into the neighbours.
  state.DepthFunc = ECF_SEPARATE & 7;
  std::memcpy(&word0, state.bytes(), 4);
  EXPECT_EQ(word0 & (1u << 14), 0u);
  EXPECT_EQ(word0 >> 31, 0u);
}

TEST(RenderStateBlock, EqualityIsByteEquality) {
  SRenderState a, b;
  EXPECT_TRUE(a == b);
  b.PolygonOffsetFactor = -0.0f;  // equal as floats, a different state
  EXPECT_FALSE(a == b);
  b = a;
  b.BlendColor = SColor(1, 0, 0, 0);
  EXPECT_TRUE(a != b);
}

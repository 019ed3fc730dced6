/*
 * Feeds raw vertex bytes to computeBoundingBox and checks the edges it writes into the box. A
 * packing helper builds records that start at an odd address, and a table pairs each buffer with
 * its expected corners. The second test covers two and four components, a vertex count of zero and
 * a type value that leaves the box alone.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/computeBoundingBox.h"

using strova::core::aabbox3d;
using strova::core::computeBoundingBox;
using strova::core::vector3d;
using namespace strova::video;
typedef vector3d<float> V;

namespace {

// Vertices of 3 components of T, each record padded to `stride` bytes.
template <typename T>
std::vector<unsigned char> pack(const std::vector<T>& values, unsigned int components, unsigned int stride) {
  const size_t count = values.size() / components;
  // The 0xAB filler shows up as wrong edges if padding is read as data. The byte case has 2
  // records of 5 bytes, so 11 bytes in all.
  std::vector<unsigned char> out(count * stride + 1, 0xAB);
  for (size_t v = 0; v < count; ++v)
    std::memcpy(out.data() + 1 + v * stride, &values[v * components], components * sizeof(T));
  return out;  // starts at an odd address on purpose
}

}  // namespace

TEST(ComputeBoundingBox, EveryValueType) {
  struct Case {
    const char* name;
    E_VERTEX_ATTRIBUTE_VALUE_TYPE type;
    std::vector<unsigned char> data;
    V min, max;
  } cases[] = {
      {"byte", EVAVT_BYTE, pack<int8_t>({-5, 3, 0, 100, -128, 7}, 3, 5), V(-5, -128, 0), V(100, 3, 7)},
      {"ubyte", EVAVT_UBYTE, pack<uint8_t>({250, 3, 0, 100, 128, 7}, 3, 3), V(100, 3, 0), V(250, 128, 7)},
      {"short", EVAVT_SHORT, pack<int16_t>({-300, 3, 9, 300, -32768, 7}, 3, 8), V(-300, -32768, 7), V(300, 3, 9)},
      {"ushort", EVAVT_USHORT, pack<uint16_t>({65535, 3, 9, 1, 2, 7}, 3, 6), V(1, 2, 7), V(65535, 3, 9)},
      {"int", EVAVT_INT, pack<int32_t>({-70000, 3, 9, 70000, 2, -7}, 3, 12), V(-70000, 2, -7), V(70000, 3, 9)},
      {"uint", EVAVT_UINT, pack<uint32_t>({4000000000u, 3, 9, 1, 2, 7}, 3, 16), V(1, 2, 7), V(4e9f, 3, 9)},
      {"float", EVAVT_FLOAT, pack<float>({-1.5f, 2, 3, 4, -2.5f, 0.25f, 0, 0, 9}, 3, 12), V(-1.5f, -2.5f, 0.25f),
       V(4, 2, 9)},
  };
  for (Case& c : cases) {
    aabbox3d<float> box;
    // The float case holds nine values, so three vertices; the others hold six values.
    const unsigned int count = 2 + (c.type == EVAVT_FLOAT ? 1 : 0);
    // Gives back the stride passed to pack: (11 - 1) / 2 = 5 for the byte case.
    const unsigned int stride = static_cast<unsigned int>((c.data.size() - 1) / count);
    computeBoundingBox(c.data.data() + 1, c.type, 3, stride, count, box);
    EXPECT_EQ(box.MinEdge, c.min) << c.name;
    EXPECT_EQ(box.MaxEdge, c.max) << c.name;
  }
}

TEST(ComputeBoundingBox, ComponentCountsAndEmptyInput) {
  const std::vector<float> four = {1, 2, 3, 4, -1, -2, -3, -4};
  aabbox3d<float> box;
  computeBoundingBox(four.data(), EVAVT_FLOAT, 4, 16, 2, box);  // the fourth component is ignored
  EXPECT_EQ(box.MinEdge, V(-1, -2, -3));
  EXPECT_EQ(box.MaxEdge, V(1, 2, 3));

  // The same eight floats now read as (1, 2), (3, 4), (-1, -2) and (-3, -4).
  computeBoundingBox(four.data(), EVAVT_FLOAT, 2, 8, 4, box);  // z from 0 to 0
  EXPECT_EQ(box.MinEdge, V(-3, -4, 0));
  EXPECT_EQ(box.MaxEdge, V(3, 4, 0));

  // The box still holds the previous result, so this call itself must write the zeros.
  computeBoundingBox(four.data(), EVAVT_FLOAT, 3, 12, 0, box);  // no vertices: all zero
  EXPECT_EQ(box.MinEdge, V(0, 0, 0));
  EXPECT_EQ(box.MaxEdge, V(0, 0, 0));

  // Unlike a zero count, EVAVT_COUNT must not write to the box.
  aabbox3d<float> untouched(V(5, 5, 5), V(6, 6, 6));
  computeBoundingBox(four.data(), EVAVT_COUNT, 3, 12, 2, untouched);
  EXPECT_EQ(untouched.MinEdge, V(5, 5, 5));
  EXPECT_EQ(untouched.MaxEdge, V(6, 6, 6));
}

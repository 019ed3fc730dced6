// Float-vector blends, dequantised keys and byte blends of the tracks over random tables,
// recomputed by numpy in single precision (animation_oracle.py).
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <random>

#include "engine/collada/AnimationTestSupport.h"
#include "support/TempDataFolder.h"

namespace strova {
namespace collada {
namespace test {
namespace {

using kestrtest::AnimationDataBlock;

// Each row of the table carries its inputs followed by the engine's result, so the script can
// recompute the row by itself. The fixed seed gives the same rows in each run with the same
// library.
TEST(AnimationTracksAgainstNumpy, BlendsDequantisationAndBytes) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> unit(-2.0f, 2.0f);
  std::uniform_int_distribution<int> byte(0, 255), count(1, 5);
  kestrtest::TempDataFolder folder;
  const std::string table = folder.file("table.txt");
  std::ofstream out(table);
  char text[64];
  auto put = [&](double v) {
    // Nine significant digits are enough to bring a float back from text without changing it.
    std::snprintf(text, sizeof(text), " %.9g", v);
    out << text;
  };

  // The single zero keys only let finish() succeed and supply a track; the blends below take their
  // input from the arrays.
  MemoryAnimation position(10), light(16);
  AnimationDataBlock keys;
  keys.addS32({0});
  keys.addFloats({0, 0, 0});
  ASSERT_TRUE(position.finish(keys));
  AnimationDataBlock bytes;
  bytes.addS32({0});
  bytes.addU8({0, 0, 0});
  ASSERT_TRUE(light.finish(bytes));
  for (int row = 0; row < 200; ++row) {
    const int n = count(random);
    std::vector<float> w(n), v(3 * n), r(3);
    std::vector<uint8_t> b(3 * n), rb(3);
    // The weights are not normalised: they may be negative and need not add up to one.
    for (float& x : w) x = unit(random);
    for (float& x : v) x = unit(random) * 100;
    for (uint8_t& x : b) x = static_cast<uint8_t>(byte(random));
    position.track()->getBlendedValue(v.data(), w.data(), n, r.data());
    out << "F " << n;
    for (float x : w) put(x);
    for (float x : v) put(x);
    for (float x : r) put(x);
    out << "\nB " << n;
    light.track()->getBlendedValue(b.data(), w.data(), n, rb.data());
    for (float x : w) put(x);
    for (uint8_t x : b) out << ' ' << int(x);
    for (uint8_t x : rb) out << ' ' << int(x);
    out << "\n";
  }
  for (int row = 0; row < 100; ++row) {
    const float scale = unit(random) / 100, offset = unit(random) * 10;
    // Even rows test 16-bit keys and odd rows 8-bit keys, and the first argument of
    // setQuantisation has to match the source added below.
    const bool sixteen = row % 2 == 0;
    const int q = sixteen ? std::uniform_int_distribution<int>(-32768, 32767)(random)
                          : std::uniform_int_distribution<int>(-128, 127)(random);
    MemoryAnimation m(1);
    m.setQuantisation(sixteen ? 1 : 0, {scale, scale, scale}, {offset, offset, offset});
    AnimationDataBlock k;
    k.addS32({0});
    if (sixteen)
      k.addS16({static_cast<int16_t>(q), 0, 0});
    else
      k.addS8({static_cast<int8_t>(q), 0, 0});
    ASSERT_TRUE(m.finish(k));
    float value[3];
    m.track()->getKeyBasedValue(m.accessor(), 0, value);
    out << "Q " << q;
    put(scale);
    put(offset);
    // Only X is written out, as the other two components have the raw key 0.
    put(value[0]);
    out << "\n";
  }
  // Closing flushes the table, which has to be complete before the script reads it.
  out.close();
  EXPECT_EQ(0, kestrtest::runCommand("/usr/bin/python3 " KESTR_SOURCE_DIR "/tests/engine/collada/animation_oracle.py '" +
                                     table + "'"));
}

}  // namespace
}  // namespace test
}  // namespace collada
}  // namespace strova

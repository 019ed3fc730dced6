/*
 * Checks the packed byte order of SColor and its conversion to and from float channels, including
 * values outside 0 to 1.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "video/SColor.h"

using strova::video::SColor;
using strova::video::SColorf;

TEST(SColor, RedIsFirstInMemory) {
  const SColor c(0x11, 0x22, 0x33, 0x44);
  EXPECT_EQ(c.color, 0x44332211u);
  unsigned char bytes[4];
  std::memcpy(bytes, &c, 4);
  EXPECT_EQ(bytes[0], 0x11);
  EXPECT_EQ(bytes[1], 0x22);
  EXPECT_EQ(bytes[2], 0x33);
  EXPECT_EQ(bytes[3], 0x44);
  EXPECT_EQ(SColor(0x96000000u).getAlpha(), 0x96u);

  SColor d(0xffffffffu);
  // Only bits 8 to 15 may change.
  d.setGreen(0x80);
  EXPECT_EQ(d.color, 0xffff80ffu);
  EXPECT_EQ(d.getRed(), 0xffu);
  EXPECT_EQ(d.getGreen(), 0x80u);
}

TEST(SColorf, ChannelConversions) {
  const SColorf f(SColor(255, 0, 128, 255));
  EXPECT_FLOAT_EQ(f.r, 1.0f);
  EXPECT_FLOAT_EQ(f.g, 0.0f);
  EXPECT_FLOAT_EQ(f.b, 0.5019608f);
  EXPECT_FLOAT_EQ(f.a, 1.0f);
  EXPECT_EQ(f.toSColor(), SColor(255, 0, 128, 255));  // every byte survives the round trip

  struct Case {
    float value;
    unsigned int byte;
  } cases[] = {
      {0.0f, 0}, {1.0f, 255}, {0.5f, 127}, {1.2f, 50},  // 306 keeps its low 8 bits
      {-1.0f, 0}, {NAN, 0}, {1e12f, 255},
  };
  for (const Case& c : cases) {
    const SColor s = SColorf(c.value, 0, 0, 0).toSColor();
    EXPECT_EQ(s.getRed(), c.byte) << c.value;
  }
  // Truncation would turn b into b - 1 if b / 255 * 255 fell just short, so all 256 values are
  // tried.
  for (unsigned int b = 0; b < 256; ++b) EXPECT_EQ(SColorf(SColor(b, b, b, b)).toSColor(), SColor(b, b, b, b));
}

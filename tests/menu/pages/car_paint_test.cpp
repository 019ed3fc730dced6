// The paint page's colour conversions against python3's colorsys over the whole RGB cube
// in steps of 5, the Part's ties, hues outside 0-360, and the page's guards.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "menu/pages/GP_CarCustom.h"
#include "support/TempDataFolder.h"

namespace {

TEST(CarPaintColours, BothConversionsMatchColorsysOverTheCube) {
  kestrtest::TempDataFolder folder;
  const std::string path = folder.path() + "/cube.txt";
  {
    std::ofstream out(path);
    for (int r = 0; r <= 255; r += 5)
      for (int g = 0; g <= 255; g += 5)
        for (int b = 0; b <= 255; b += 5) {
          float h, s, v, r2, g2, b2;
          ConvertRGBtoHSV(r, g, b, h, s, v);
          ConvertHSVtoRGB(h, s / 100, v / 255, r2, g2, b2);
          char line[160];
          std::snprintf(line, sizeof line, "%d %d %d %.6f %.6f %.6f %.6f %.6f %.6f\n", r, g, b, h, s, v, r2, g2, b2);
          out << line;
        }
  }
  EXPECT_EQ(0, kestrtest::runCommand("/usr/bin/python3 " KESTR_SOURCE_DIR "/tests/menu/pages/colorsys_check.py '" + path + "'"));
}

TEST(CarPaintColours, TiesHueTurnsAndOutOfRangeHues) {
  struct Case {
    float r, g, b, h, s, v;
  } cases[] = {{255, 0, 0, 0, 100, 255}, {128, 128, 128, 0, 0, 128}, {0, 255, 255, 180, 100, 255}, {0, 0, 0, 0, 0, 0}};
  for (const Case& c : cases) {
    float h, s, v;
    ConvertRGBtoHSV(c.r, c.g, c.b, h, s, v);
    EXPECT_FLOAT_EQ(h, c.h) << c.r << "," << c.g << "," << c.b;
    EXPECT_FLOAT_EQ(s, c.s);
    EXPECT_FLOAT_EQ(v, c.v);
  }
  // h 360 converts like h 0; hues above 420 or below 0 are taken modulo 360 (they matched
  // no sector and left the outputs unset).
  const float hues[][2] = {{360, 0}, {450, 90}, {-30, 330}, {725, 5}};
  for (const auto& hue : hues) {
    float r = -1, g = -1, b = -1, er, eg, eb;
    ConvertHSVtoRGB(hue[0], 0.8f, 0.5f, r, g, b);
    ConvertHSVtoRGB(hue[1], 0.8f, 0.5f, er, eg, eb);
    EXPECT_NEAR(r, er, 1e-3) << hue[0];
    EXPECT_NEAR(g, eg, 1e-3) << hue[0];
    EXPECT_NEAR(b, eb, 1e-3) << hue[0];
  }
}

}  // namespace

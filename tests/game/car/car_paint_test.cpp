// The paint maths of the race car: body and rim pixels against a numpy transcription over
// random triples, the colour conversions against colorsys and numpy, and the edge cases.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "game/car/RaceCar.h"
#include "platform/Application.h"
#include "support/TempDataFolder.h"

namespace {

struct DriverType {
  explicit DriverType(int type) : saved(Application::m_DriverType) { Application::m_DriverType = type; }
  ~DriverType() { Application::m_DriverType = saved; }
  int saved;
};

std::vector<unsigned char> bytesOf(const std::vector<uint32_t>& words) {
  std::vector<unsigned char> bytes(words.size() * 4);
  std::memcpy(bytes.data(), words.data(), bytes.size());
  return bytes;
}

CarCustomizeColor colourOf(const uint32_t words[3]) {
  CarCustomizeColor c;
  std::memcpy(&c, words, sizeof(c));
  return c;
}

// Random words with the values that matter over-represented: the keep mask, equal
// channels (ties of the colour choice) and full and empty alpha.
uint32_t maskWord(std::mt19937& rng) {
  switch (rng() % 8) {
    case 0: return 0xFF000000u;
    case 1: {
      const uint32_t v = rng() & 0xFF;
      return v | (v << 8) | (v << 16) | ((255 - v) << 24);
    }
    case 2: return rng() & 0x00FFFFFFu;
    default: return rng();
  }
}

}  // namespace

TEST(CarPaint, PixelsAndConversionsEqualNumpy) {
  kestrtest::TempDataFolder folder;
  std::mt19937 rng(1);
  std::vector<uint32_t> overlay, rims, hsl, rgb;
  for (int i = 0; i < 100000; ++i) {
    const uint32_t base = (rng() % 4 == 0) ? (rng() | 0xFF000000u) : rng();
    const uint32_t mask = maskWord(rng);
    const uint32_t words[3] = {static_cast<uint32_t>(rng()), static_cast<uint32_t>(rng()), static_cast<uint32_t>(rng())};
    const CarCustomizeColor colour = colourOf(words);
    int fixed, shader;
    {
      DriverType type(0);
      fixed = CalculateOverlayColor(static_cast<int>(base), static_cast<int>(mask), &colour);
    }
    {
      DriverType type(1);
      shader = CalculateOverlayColor(static_cast<int>(base), static_cast<int>(mask), &colour);
    }
    overlay.insert(overlay.end(), {base, mask, words[0], words[1], words[2], static_cast<uint32_t>(fixed),
                                   static_cast<uint32_t>(shader)});
    const uint32_t r = rng() & 0xFF, g = rng() & 0xFF, b = rng() & 0xFF;
    rims.insert(rims.end(), {base, mask, r, g, b,
                             static_cast<uint32_t>(CalculateRimsColor(static_cast<int>(base), static_cast<int>(mask),
                                                                      static_cast<int>(r), static_cast<int>(g),
                                                                      static_cast<int>(b)))});
  }
  for (int r = 0; r < 256; r += 17)
    for (int g = 0; g < 256; g += 17)
      for (int b = 0; b < 256; b += 17) {
        unsigned h, s, l;
        RGBtoHSL(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), h, s, l);
        hsl.insert(hsl.end(), {static_cast<uint32_t>(r), static_cast<uint32_t>(g), static_cast<uint32_t>(b), h, s, l});
      }
  for (unsigned h = 0; h < 360; h += 7)
    for (unsigned s = 0; s <= 100; s += 5)
      for (unsigned l = 0; l <= 110; l += 5) {
        unsigned hh = h, ss = s, ll = l;
        uint8_t r, g, b;
        HSLtoRGB(hh, ss, ll, r, g, b);
        rgb.insert(rgb.end(), {h, s, l, r, g, b});
      }
  folder.write("overlay.bin", bytesOf(overlay));
  folder.write("rims.bin", bytesOf(rims));
  folder.write("hsl.bin", bytesOf(hsl));
  folder.write("rgb.bin", bytesOf(rgb));
  EXPECT_EQ(0, kestrtest::runCommand("/usr/bin/python3 " KESTR_SOURCE_DIR "/tests/game/car/oracles/paint.py '" +
                                     folder.path() + "'"));
}

TEST(CarPaint, EdgeCases) {
  DriverType type(0);
  const uint32_t colours[3] = {0x0A141E28u, 0x323C4650u, 0x5A646E78u};  // first 28 1E 14, ...
  CarCustomizeColor colour = colourOf(colours);
  colour.rgb[3][0] = 7, colour.rgb[3][1] = 8, colour.rgb[3][2] = 9;
  struct Case {
    const char* what;
    uint32_t base, mask, expected;
  } cases[] = {
      {"keep mask", 0x12345678u, 0xFF000000u, 0x12345678u},
      // Four equal channels (128, alpha 127): the fourth colour at 128 / 255.
      {"tie picks the fourth colour", 0xFF808080u, 0x7F808080u, 0xFF030404u},
      // Alpha 0: c3 = 255, the fourth colour at full strength: 7 + 0x80 - 128 = 7 into byte 2.
      {"transparent mask paints the fourth colour", 0xFF808080u, 0x00000000u, 0xFF070809u},
      // Only byte 1 lit: the first colour (0x28 0x1E 0x14) at t = 1.
      {"byte 1 selects the first colour", 0xFF808080u, 0xFF00FF00u, 0xFF281E14u},
      // At t = 0 every channel loses 128, held at 0.
      {"t of zero drops by 128", 0xFF90A0B0u, 0xFF000001u, 0xFF302010u},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.expected, static_cast<uint32_t>(CalculateOverlayColor(static_cast<int>(c.base),
                                                                       static_cast<int>(c.mask), &colour)))
        << c.what;
  // Paint (128, 128, 128) at full strength keeps the body (bytes move from 0..2 to 2..0).
  CarCustomizeColor grey;
  std::memset(&grey, 128, sizeof(grey));
  EXPECT_EQ(0xFF302010u, static_cast<uint32_t>(CalculateOverlayColor(static_cast<int>(0xFF102030u),
                                                                     static_cast<int>(0xFFFFFFFFu), &grey)));
  {
    DriverType shader(1);
    // Premultiplied by alpha 0x80: 0x30 x 128 / 255 = 24.
    EXPECT_EQ(0x80181008u, static_cast<uint32_t>(CalculateOverlayColor(static_cast<int>(0x80102030u),
                                                                       static_cast<int>(0xFFFFFFFFu), &grey)));
  }
  EXPECT_EQ(0x40302010u, static_cast<uint32_t>(CalculateRimsColor(static_cast<int>(0x40102030u),
                                                                  static_cast<int>(0x0000FF00u), 128, 128, 128)));

  unsigned h, s, l;
  RGBtoHSL(255, 0, 0, h, s, l);
  EXPECT_EQ((std::vector<unsigned>{0, 100, 50}), (std::vector<unsigned>{h, s, l}));
  RGBtoHSL(0, 0, 255, h, s, l);
  EXPECT_EQ((std::vector<unsigned>{240, 100, 50}), (std::vector<unsigned>{h, s, l}));
}

TEST(CarPaint, SchemeAdjustment) {
  // A grey (saturation 0) is left as it is; a colour is desaturated and lightened.
  uint8_t grey[3] = {90, 90, 90};
  AdjustSchemeColor(grey);
  EXPECT_EQ((std::vector<int>{89, 89, 89}), (std::vector<int>{grey[0], grey[1], grey[2]}));
  uint8_t red[3] = {200, 30, 30};
  unsigned h, s, l;
  RGBtoHSL(200, 30, 30, h, s, l);
  unsigned hh = h, ss = static_cast<unsigned>(s * 0.62f), ll = static_cast<unsigned>(l * 1.05f);
  uint8_t want[3];
  HSLtoRGB(hh, ss, ll, want[0], want[1], want[2]);
  AdjustSchemeColor(red);
  EXPECT_EQ((std::vector<int>{want[0], want[1], want[2]}), (std::vector<int>{red[0], red[1], red[2]}));
}

// A lightness pushed past 100 (97 x 1.05 = 101) would give channels above 255 that wrap in
// a byte: a near-white stays white.
TEST(CarPaint, LightnessAbove100IsHeldAtWhite) {
  unsigned h = 0, s = 0, l = 105;
  uint8_t r, g, b;
  HSLtoRGB(h, s, l, r, g, b);
  EXPECT_EQ((std::vector<int>{255, 255, 255}), (std::vector<int>{r, g, b}));
  uint8_t white[3] = {250, 250, 250};  // grey: not adjusted
  AdjustSchemeColor(white);
  EXPECT_EQ(249, white[0]);
  uint8_t pale[3] = {255, 246, 246};  // hue 0, saturation 100, lightness 98 -> 102
  AdjustSchemeColor(pale);
  EXPECT_EQ(255, pale[0]);
  EXPECT_GT(pale[1], 200);
}

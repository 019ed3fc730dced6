// Pixel conversion: the packed channel kernels, copies and flips, swizzles, luminance, the
// three-byte RGB path, PVRTC decoding, palettes, and every refusal with its log line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/video/RecordingLogger.h"
#include "video/image/PixelConversion.h"
#include "video/PixelFormat.h"

using namespace strova::video;
using strova::video::pixel_format::convert;
using strova::video::pixel_format::unpackPalettized;
using strova::video::test::ScopedRecordingLogger;

namespace {

typedef std::vector<unsigned char> Bytes;

// Writes the low byte first, so the tables can give a packed pixel as one number: le(0x8410, 2) is
// {0x10, 0x84}.
Bytes le(uint32_t value, int bytes) {
  Bytes out;
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<unsigned char>(value >> (8 * i)));
  return out;
}

// One pixel through convert.
Bytes convertOne(E_PIXEL_FORMAT from, const Bytes& pixel, E_PIXEL_FORMAT to, bool* ok = nullptr) {
  // The buffer starts as 0xEE so that a destination byte the conversion leaves alone shows up when
  // the result is compared. Its length is exactly one destination pixel.
  Bytes out(pixel_format::getSize(to), 0xEE);
  const bool result = convert(from, pixel.data(), 0, to, out.data(), 0, 1, 1, false);
  // Callers that pass no ok depend on the bytes alone. A refusal that writes nothing then returns
  // the 0xEE filling and fails the comparison.
  if (ok) *ok = result;
  return out;
}

// Passes if at least one recorded line has this level and exactly this text. It checks neither
// order nor count, so a line left by an earlier call also matches unless the log is cleared in
// between.
bool hasLine(const ScopedRecordingLogger& log, int level, const std::string& text) {
  for (const auto& line : log.lines())
    if (line.first == level && line.second == text) return true;
  return false;
}

}  // namespace

TEST(PackedConversionTest, ChannelRules) {
  struct SCase {
    const char* name;
    E_PIXEL_FORMAT from;
    Bytes pixel;
    E_PIXEL_FORMAT to;
    Bytes expected;
  };
  // Narrow channels widen by repeating their top bits. 565 word 0x8410 holds red 16, green 32,
  // blue 16: (16 << 3) | (16 >> 2) = 0x84 and (32 << 2) | (32 >> 4) = 0x82. In the same way 192
  // becomes (192 << 2) | (192 >> 6) = 771 in ten bits, and 4-bit 10 becomes 1010101010b = 682.
  // Narrowing drops the low bits: 10-bit 512 becomes 128, 4-bit alpha 5 becomes 2-bit 1. Byte
  // formats are listed in memory order, so A8R8G8B8 starts with alpha. Depth widens by a plain
  // shift, with zeros below.
  const SCase cases[] = {
      {"565 white adds opaque alpha", EPF_R5G6B5, le(0xFFFF, 2), EPF_A8R8G8B8, {0xFF, 0xFF, 0xFF, 0xFF}},
      {"565 widened by replication", EPF_R5G6B5, le(0x8410, 2), EPF_R8G8B8A8, {0x84, 0x82, 0x84, 0xFF}},
      {"1-bit alpha set, black", EPF_A1R5G5B5, le(0x8000, 2), EPF_A8R8G8B8, {0xFF, 0, 0, 0}},
      {"1-bit alpha clear, white", EPF_A1R5G5B5, le(0x7FFF, 2), EPF_A8R8G8B8, {0, 0xFF, 0xFF, 0xFF}},
      {"4-bit channels times 17", EPF_A4R4G4B4, le(0x5A3C, 2), EPF_A8R8G8B8, {85, 170, 51, 204}},
      {"10-bit red and 2-bit alpha narrowed", EPF_A2B10G10R10, le(0x80000200u, 4), EPF_A8R8G8B8, {170, 128, 0, 0}},
      {"10-bit red full", EPF_A2B10G10R10, le(0x3FF, 4), EPF_A8R8G8B8, {0, 255, 0, 0}},
      {"8 to 10 bits repeats the top bits", EPF_R8G8B8A8, {192, 64, 128, 255}, EPF_A2B10G10R10,
       le((3u << 30) | (514u << 20) | (257u << 10) | 771u, 4)},
      {"4 to 10 bits by the table, alpha cut", EPF_A4R4G4B4, le(0x5A3C, 2), EPF_A2B10G10R10,
       le((1u << 30) | (819u << 20) | (204u << 10) | 682u, 4)},
      {"4-bit alpha to A8", EPF_A4R4G4B4, le(0x5000, 2), EPF_A8, {85}},
      {"4-bit alpha 15 to A8", EPF_A4R4G4B4, le(0xF000, 2), EPF_A8, {255}},
      {"2-bit alpha 3 to 4 bits", EPF_A2B10G10R10, le(0xC0000000u, 4), EPF_A4R4G4B4, le(0xF000, 2)},
      {"2-bit alpha 1 to 4 bits", EPF_A2B10G10R10, le(0x40000000u, 4), EPF_A4R4G4B4, le(0x5000, 2)},
      {"5-bit green to 6 bits", EPF_A1R5G5B5, le(0x4210, 2), EPF_R5G6B5, le(0x8430, 2)},
      {"6-bit green to 5 bits, alpha opaque", EPF_R5G6B5, le(0x8410, 2), EPF_A1R5G5B5, le(0xC210, 2)},
      {"L8 to L16", EPF_L8, {0x80}, EPF_L16, le(0x8080, 2)},
      {"L16 to L8", EPF_L16, le(0x1234, 2), EPF_L8, {0x12}},
      {"L16 to A8L8", EPF_L16, le(0x1234, 2), EPF_A8L8, le(0x12FF, 2)},
      {"L8 to A8 is opaque", EPF_L8, {0x12}, EPF_A8, {0xFF}},
      {"A8 fans out", EPF_A8, {0x40}, EPF_R8G8B8A8, {0x40, 0x40, 0x40, 0x40}},
      {"A8 to stencil", EPF_A8, {0x40}, EPF_STENCIL8, {0x40}},
      {"A8L8 luminance to 565", EPF_A8L8, le(0x803F, 2), EPF_R5G6B5, le(0x8410, 2)},
      {"L8A8 luminance to 565", EPF_L8A8, le(0x3F80, 2), EPF_R5G6B5, le(0x8410, 2)},
      {"depth 16 to 24", EPF_DEPTH16, le(0x1234, 2), EPF_DEPTH24, le(0x12340000u, 4)},
      {"depth 24 to 16", EPF_DEPTH24, le(0xABCDEF00u, 4), EPF_DEPTH16, le(0xABCD, 2)},
      {"565 to three bytes", EPF_R5G6B5, le(0xF800, 2), EPF_B8G8R8, {0, 0, 0xFF}},
  };
  for (const SCase& c : cases) {
    bool ok = false;
    // The name is streamed because the failing line number is the same for every case.
    EXPECT_EQ(convertOne(c.from, c.pixel, c.to, &ok), c.expected) << c.name;
    EXPECT_TRUE(ok) << c.name;
  }
}

TEST(PackedConversionTest, RowsFlipsAndInPlace) {
  // 565 white to R8G8B8 at width 5: 15 bytes a row, nothing beyond.
  Bytes white(10, 0xFF), rgb(16, 0x11);
  ASSERT_TRUE(convert(EPF_R5G6B5, white.data(), 0, EPF_R8G8B8, rgb.data(), 0, 5, 1, false));
  EXPECT_EQ(Bytes(rgb.begin(), rgb.begin() + 15), Bytes(15, 0xFF));
  EXPECT_EQ(rgb[15], 0x11);

  // Three rows between buffers with flip: source row 0 lands in row 2.
  const Bytes rows = {0x00, 0x80, 0x00, 0x04, 0x10, 0x00};  // 565: red, green, blue
  Bytes out(12);
  // The pitches differ, 2 bytes for the source and 4 for the destination, so an offset computed
  // with the wrong one lands in another row.
  ASSERT_TRUE(convert(EPF_R5G6B5, rows.data(), 2, EPF_R8G8B8A8, out.data(), 4, 1, 3, true));
  // Red 16 of the first source word, 0x8000, widens to 0x84. The next check finds the blue of the
  // last word, 0x0010, in the first output row.
  EXPECT_EQ(Bytes(out.begin() + 8, out.end()), (Bytes{0x84, 0, 0, 0xFF}));
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 4), (Bytes{0, 0, 0x84, 0xFF}));

  // In place 565 to 1-5-5-5 with flip: rows 0 and 2 swap, row 1 converts once.
  Bytes inPlace = {0x00, 0xF8, 0xE0, 0x07, 0x1F, 0x00};
  ASSERT_TRUE(convert(EPF_R5G6B5, inPlace.data(), 2, EPF_A1R5G5B5, inPlace.data(), 2, 1, 3, true));
  // Row 0 was 0xF800 and ends in row 2 as 0xFC00; row 2 was 0x001F and ends in row 0 as 0x801F.
  // The middle word 0x07E0 becomes 0x83E0. Converting it a second time would read that result as
  // 565 again and give 0xC1E0, which is why an odd number of rows is used.
  EXPECT_EQ(inPlace, (Bytes{0x1F, 0x80, 0xE0, 0x83, 0x00, 0xFC}));

  // Width 0 or height 0: true, nothing written.
  Bytes untouched(8, 0x5A);
  EXPECT_TRUE(convert(EPF_R5G6B5, white.data(), 0, EPF_A8R8G8B8, untouched.data(), 0, 0, 2, false));
  EXPECT_TRUE(convert(EPF_R5G6B5, white.data(), 0, EPF_A8R8G8B8, untouched.data(), 0, 2, 0, false));
  EXPECT_EQ(untouched, Bytes(8, 0x5A));

  // No packed type for the 1- and 4-bit stencils: refused silently.
  ScopedRecordingLogger log;
  EXPECT_FALSE(convert(EPF_STENCIL1, white.data(), 0, EPF_A8R8G8B8, untouched.data(), 0, 1, 1, false));
  EXPECT_FALSE(convert(EPF_A8R8G8B8, white.data(), 0, EPF_STENCIL4, untouched.data(), 0, 1, 1, false));
  // A refusal must leave the destination as it was, not half written.
  EXPECT_EQ(untouched, Bytes(8, 0x5A));
  EXPECT_TRUE(log.lines().empty());
}

TEST(PixelConversionTest, SameFormatCopiesAndFlips) {
  ScopedRecordingLogger log;
  // Rows copied between different pitches, flipped.
  const Bytes src = {1, 2, 3, 4, 5, 6};  // L8, 2 x 3 at pitch 2
  Bytes dst(12, 0);
  ASSERT_TRUE(convert(EPF_L8, src.data(), 2, EPF_L8, dst.data(), 4, 2, 3, true));
  // Each destination row is 4 bytes for 2 pixels. The two bytes after the pixels stay 0, so only
  // the width is copied and not the whole pitch.
  EXPECT_EQ(dst, (Bytes{5, 6, 0, 0, 3, 4, 0, 0, 1, 2, 0, 0}));
  // In place flip through a scratch row.
  Bytes own = src;
  ASSERT_TRUE(convert(EPF_L8, own.data(), 2, EPF_L8, own.data(), 2, 2, 3, true));
  EXPECT_EQ(own, (Bytes{5, 6, 3, 4, 1, 2}));
  // With one buffer and pitches 2 and 3 the rows would overlap at shifting offsets, so a write
  // could destroy a row not yet read. The same format on both sides does not lift this rule.
  EXPECT_FALSE(convert(EPF_L8, own.data(), 2, EPF_L8, own.data(), 3, 2, 3, false));
  EXPECT_TRUE(hasLine(log, 3, "Bad conversion parameters: in-place conversion with different pitch"));

  // Compressed: block rows. Height 6 of DXT1 is two block rows; 2 x 2 one row of 8 bytes.
  Bytes dxt(32);
  // Every byte differs from the others, so a block copied to the wrong place cannot go unnoticed.
  for (size_t i = 0; i < dxt.size(); ++i) dxt[i] = static_cast<unsigned char>(i);
  Bytes copy(32, 0xEE);
  // Width 8 is two blocks of 8 bytes and height 6 rounds up to two block rows, which makes 2 * 2 *
  // 8 = 32 bytes. Rounding the height down would leave the second half at 0xEE.
  ASSERT_TRUE(convert(EPF_COMPRESSED_RGB_S3TC_DXT1, dxt.data(), 0, EPF_COMPRESSED_RGB_S3TC_DXT1, copy.data(), 0, 8, 6,
                      false));
  EXPECT_EQ(copy, dxt);
  Bytes small(16, 0xEE);
  ASSERT_TRUE(convert(EPF_COMPRESSED_RGB_S3TC_DXT1, dxt.data(), 0, EPF_COMPRESSED_RGB_S3TC_DXT1, small.data(), 0, 2, 2,
                      false));
  EXPECT_EQ(Bytes(small.begin(), small.begin() + 8), Bytes(dxt.begin(), dxt.begin() + 8));
  // The first byte after the single block keeps its filling, so the copy does not run on.
  EXPECT_EQ(small[8], 0xEE);
  // A whole PVRTC image keeps its 32-byte minimum, beyond its one row of blocks.
  Bytes pvr(32, 0xEE);
  // 4 x 4 pixels at 4 bits are one block of 8 bytes, yet all 32 must be copied. A copy sized by
  // block rows alone would leave 24 bytes at 0xEE.
  ASSERT_TRUE(convert(EPF_COMPRESSED_RGB_PVRTC_4BPP, dxt.data(), 0, EPF_COMPRESSED_RGB_PVRTC_4BPP, pvr.data(), 0, 4,
                      4, false));
  EXPECT_EQ(pvr, dxt);
  EXPECT_FALSE(convert(EPF_COMPRESSED_RGB_S3TC_DXT1, dxt.data(), 0, EPF_COMPRESSED_RGB_S3TC_DXT1, copy.data(), 0, 8,
                       8, true));
  EXPECT_TRUE(hasLine(log, 3, "flipping compressed pixel format not supported"));
}

// An image without pixels (a file's header can say 0 x 352,321,530) converts to nothing at
// once: no row is walked and no check on its pitches refuses it.
TEST(PixelConversionTest, AnImageWithoutPixelsConvertsToNothing) {
  Bytes own = {1, 2, 3, 4, 5, 6};
  // The same buffer with pitches 2 and 3 is refused when there are pixels; the width of 0 has to
  // be tested before that check.
  EXPECT_TRUE(convert(EPF_L8, own.data(), 2, EPF_L8, own.data(), 3, 0, 3, false));
  // Here the in-place pixel sizes differ, 2 bytes against 4, which is also refused for a real
  // image. The huge height makes a loop over empty rows noticeable as a long run.
  EXPECT_TRUE(convert(EPF_R5G5B5A1, own.data(), 0, EPF_R8G8B8A8, own.data(), 0, 0, 352321530u, false));
  EXPECT_TRUE(convert(EPF_R5G5B5A1, own.data(), 0, EPF_R8G8B8A8, own.data(), 0, 2, 0, true));
  const Bytes palette = {9, 9, 9, 9}, indexes = {0x11};
  // The palette path needs its own early return: one index byte could not supply rows if any were
  // read.
  EXPECT_TRUE(unpackPalettized(indexes.data(), 0, 4, EPF_R8G8B8A8, palette.data(), own.data(), 0, 0, 352321530u, false));
  EXPECT_EQ(own, (Bytes{1, 2, 3, 4, 5, 6}));
}

TEST(PixelConversionTest, SwizzlesAndLuminance) {
  EXPECT_EQ(convertOne(EPF_A8L8, {0x11, 0x22}, EPF_L8A8), (Bytes{0x22, 0x11}));
  EXPECT_EQ(convertOne(EPF_L8, {0x37}, EPF_R8G8B8), (Bytes{0x37, 0x37, 0x37}));
  EXPECT_EQ(convertOne(EPF_B8G8R8A8, {1, 2, 3, 4}, EPF_R8G8B8), (Bytes{3, 2, 1}));
  EXPECT_EQ(convertOne(EPF_R5G6B5, le(0xFFFF, 2), EPF_L8), (Bytes{255}));
  // Grey 128 gives 127, because the weighted sum is cut and not rounded. Alpha is copied
  // unweighted.
  EXPECT_EQ(convertOne(EPF_R8G8B8A8, {128, 128, 128, 64}, EPF_L8A8), (Bytes{127, 64}));
  EXPECT_EQ(convertOne(EPF_R5G6B5, le(0x0000, 2), EPF_A8L8), (Bytes{255, 0}));
  // The three results fit weights of 0.30, 0.59 and 0.11 with the fraction cut: 255 times these is
  // 76.5, 150.45 and 28.05. The cut parts add up to 254, while white as a whole still gives 255.
  EXPECT_EQ(convertOne(EPF_R8G8B8, {255, 0, 0}, EPF_L8), (Bytes{76}));
  EXPECT_EQ(convertOne(EPF_R8G8B8, {0, 255, 0}, EPF_L8), (Bytes{150}));
  EXPECT_EQ(convertOne(EPF_R8G8B8, {0, 0, 255}, EPF_L8), (Bytes{28}));
  // The 16-bit result reaches its full range, and the alpha of 0 does not darken it.
  EXPECT_EQ(convertOne(EPF_R8G8B8A8, {255, 255, 255, 0}, EPF_L16), le(65535, 2));
  // Depth has no green or blue: those weigh nothing.
  EXPECT_EQ(convertOne(EPF_DEPTH24, le(0xFFFFFF00u, 4), EPF_L8), (Bytes{76}));

  // In place with flip on three rows: rows 0 and 2 swap and convert, row 1 converts once.
  Bytes image = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};  // B8G8R8A8, 1 x 3
  ASSERT_TRUE(convert(EPF_B8G8R8A8, image.data(), 4, EPF_R8G8B8A8, image.data(), 4, 1, 3, true));
  // Swapping the first and third byte undoes itself, so a middle row converted twice would come
  // back as {5, 6, 7, 8} instead of {7, 6, 5, 8}.
  EXPECT_EQ(image, (Bytes{11, 10, 9, 12, 7, 6, 5, 8, 3, 2, 1, 4}));

  // Floats: alpha may be dropped, nothing else.
  ScopedRecordingLogger log;
  float rgba[4] = {0.5f, 0.25f, 1.0f, 0.75f};
  float rgb[3] = {0, 0, 0};
  ASSERT_TRUE(convert(EPF_RGBA32F, rgba, 0, EPF_RGB32F, rgb, 0, 1, 1, false));
  EXPECT_EQ(rgb[0], 0.5f);
  EXPECT_EQ(rgb[2], 1.0f);
  // The opposite direction would have to supply an alpha value that the source does not have, so
  // it is refused.
  EXPECT_FALSE(convert(EPF_RGB32F, rgb, 0, EPF_RGBA32F, rgba, 0, 1, 1, false));
  unsigned char bytes[8] = {};
  EXPECT_FALSE(convert(EPF_RGBA16F, bytes, 0, EPF_R8G8B8A8, bytes + 4, 0, 1, 1, false));
  // hasLine is content with one match. The count shows that both refusals logged and that the
  // successful conversion before them, made under the same logger, did not.
  EXPECT_EQ(log.lines().size(), 2u);
  EXPECT_TRUE(hasLine(log, 3,
                      "handling floating point conversion (except swizzle from RGBA to RGB with same component type) "
                      "not implemented yet"));
  // Emptied so that the next search can only find what the A8 refusal logs.
  log.clear();
  EXPECT_FALSE(convert(EPF_A8, bytes, 0, EPF_L8, bytes + 4, 0, 1, 1, false));
  EXPECT_TRUE(hasLine(log, 3, "conversion to luminance from float format not implemented yet"));
  // A one-channel swizzle destination is refused without a message.
  log.clear();
  EXPECT_FALSE(convert(EPF_L16, bytes, 0, EPF_DEPTH16, bytes + 4, 0, 1, 1, false));
  EXPECT_TRUE(log.lines().empty());
}

TEST(PixelConversionTest, ThreeByteSources) {
  // The expected word equals the one for R8G8B8A8 in ChannelRules. The B8G8R8 case below passes
  // the same colour with its bytes reversed and must reach the same word, which shows that the
  // source order is respected.
  EXPECT_EQ(convertOne(EPF_R8G8B8, {0xC0, 0x40, 0x80}, EPF_A2B10G10R10),
            le((3u << 30) | (514u << 20) | (257u << 10) | 771u, 4));
  EXPECT_EQ(convertOne(EPF_B8G8R8, {0x80, 0x40, 0xC0}, EPF_A2B10G10R10),
            le((3u << 30) | (514u << 20) | (257u << 10) | 771u, 4));
  // Depth takes the red byte as its high byte and leaves the low one 0. It is not repeated as
  // 0x1212, unlike the widening of L8 to L16.
  EXPECT_EQ(convertOne(EPF_R8G8B8, {0x12, 0, 0}, EPF_DEPTH16), le(0x1200, 2));
  // Red 0xFF >> 3 = 31, green 0x84 >> 2 = 33 and blue 0x10 >> 3 = 2 pack to 0xF800 | 0x420 | 2 =
  // 0xFC22.
  EXPECT_EQ(convertOne(EPF_R8G8B8, {0xFF, 0x84, 0x10}, EPF_R5G6B5), le(0xFC22, 2));
  EXPECT_EQ(convertOne(EPF_R8G8B8, {0x12, 0x34, 0x56}, EPF_A8R8G8B8), (Bytes{0xFF, 0x12, 0x34, 0x56}));
  EXPECT_EQ(convertOne(EPF_B8G8R8, {0x12, 0x34, 0x56}, EPF_R8G8B8A8), (Bytes{0x56, 0x34, 0x12, 0xFF}));
}

TEST(PixelConversionTest, CompressedSourcesAndDestinations) {
  ScopedRecordingLogger log;
  // The two buffers change roles between the calls. The filling of 0x77 in out makes a write of
  // zeros visible.
  Bytes data(64, 0), out(16 * 16 * 4, 0x77);
  EXPECT_FALSE(convert(EPF_R8G8B8A8, out.data(), 0, EPF_COMPRESSED_RGBA_S3TC_DXT5, data.data(), 0, 4, 4, false));
  EXPECT_TRUE(hasLine(log, 3, "Compressed destination format not supported: COMPRESSED_RGBA_S3TC_DXT5"));
  // The destination is checked before the source is looked at.
  EXPECT_FALSE(convert(EPF_COMPRESSED_RGBA_S3TC_DXT1, data.data(), 0, EPF_COMPRESSED_RGBA_S3TC_DXT5, out.data(), 0, 4,
                       4, false));
  // The last line is compared directly, because the first refusal has already logged the same text
  // and hasLine would find that one.
  EXPECT_EQ(log.lines().back().second, "Compressed destination format not supported: COMPRESSED_RGBA_S3TC_DXT5");
  // Taken before the refused decompressions so that one comparison after them covers them all.
  const Bytes before = out;
  EXPECT_FALSE(convert(EPF_COMPRESSED_RGBA_S3TC_DXT3, data.data(), 0, EPF_R8G8B8A8, out.data(), 0, 4, 4, false));
  EXPECT_TRUE(hasLine(log, 3, "decompression of DXT formats not implemented"));
  // ATC blocks are not PVRTC data.
  EXPECT_FALSE(convert(EPF_COMPRESSED_ATC_RGBA, data.data(), 0, EPF_R8G8B8A8, out.data(), 0, 4, 4, false));
  EXPECT_TRUE(hasLine(log, 3, "decompression of ATC formats not implemented"));
  // An 8 x 8 image at 4 bits has two 8-byte blocks in a row, a natural pitch of 16. An explicit 7
  // does not match it.
  EXPECT_FALSE(convert(EPF_COMPRESSED_RGB_PVRTC_4BPP, data.data(), 7, EPF_R8G8B8A8, out.data(), 0, 8, 8, false));
  EXPECT_TRUE(hasLine(log, 3, "decompressing PVRTC formats with non \"natural\" pitch size not supported"));
  EXPECT_EQ(out, before);

  // All-zero PVRTC blocks: colours A and B translucent black, every pixel 0.
  log.clear();
  // Pitch 0 on the destination means its natural pitch, so this call decodes directly and the log
  // stays empty. The output is 8 * 8 * 4 = 256 bytes from 32 bytes of blocks.
  ASSERT_TRUE(convert(EPF_COMPRESSED_RGBA_PVRTC_4BPP, data.data(), 0, EPF_R8G8B8A8, out.data(), 0, 8, 8, false));
  EXPECT_EQ(Bytes(out.begin(), out.begin() + 256), Bytes(256, 0));
  EXPECT_TRUE(log.lines().empty());
  // Any other destination takes the slow path (logged at level 2) through R8G8B8A8.
  Bytes rgb565(16 * 8 * 2, 0x77);
  // Blocks at 2 bits cover 8 x 4 pixels, so 16 x 8 needs four of them, 32 of the 64 bytes in data.
  // 565 has no alpha, so the transparent black becomes plain 0.
  ASSERT_TRUE(convert(EPF_COMPRESSED_RGBA_PVRTC_2BPP, data.data(), 0, EPF_R5G6B5, rgb565.data(), 0, 16, 8, false));
  EXPECT_EQ(rgb565, Bytes(rgb565.size(), 0));
  EXPECT_TRUE(hasLine(log, 2,
                      "slow path decompression: destination is not R8G8B8A8 or does not have the \"natural\" pitch "
                      "of that format"));

  // In place between pixel sizes.
  log.clear();
  // Source pixels take 4 bytes and destination pixels 2, so rows of the two images would not lie
  // at the same offsets in the shared buffer.
  EXPECT_FALSE(convert(EPF_R8G8B8A8, out.data(), 0, EPF_R5G6B5, out.data(), 0, 4, 4, false));
  EXPECT_TRUE(hasLine(log, 3, "in place conversion with different format pitches not supported"));
  // No format: nothing to address.
  EXPECT_FALSE(convert(EPF_UNKNOWN, data.data(), 0, EPF_R8G8B8A8, out.data(), 0, 4, 4, false));
}

TEST(PixelConversionTest, PalettesExpandIndexesFromTheTopBits) {
  // The first four entries differ from each other and from the zeros after them, so a wrong index
  // shows as a wrong colour.
  const uint16_t palette[256] = {0x1000, 0x1001, 0x1002, 0x1003};
  struct SCase {
    uint8_t bits;
    Bytes row;
    uint32_t width;
    std::vector<uint16_t> expected;
  };
  // The first index sits in the highest bits: 0x1B is 00 01 10 11 and gives 0, 1, 2, 3, while 0xA0
  // at one bit gives 1, 0, 1 and then zeros. In the 4-bit row {0x12, 0x30} the last nibble is
  // padding, since the width is 3. With 0 bits no index is stored and every pixel takes entry 0.
  const SCase cases[] = {
      {1, {0xA0}, 8, {1, 0, 1, 0, 0, 0, 0, 0}},
      {2, {0x1B}, 4, {0, 1, 2, 3}},
      {4, {0x12, 0x30}, 3, {1, 2, 3}},
      {8, {3, 2, 1}, 3, {3, 2, 1}},
      {0, {0xFF}, 3, {0, 0, 0}},
  };
  for (const SCase& c : cases) {
    // 0xEEEE is not in the palette, so a pixel that is never written cannot match.
    std::vector<uint16_t> out(c.width, 0xEEEE);
    ASSERT_TRUE(unpackPalettized(c.row.data(), uint32_t(c.row.size()), c.bits, EPF_R5G5B5A1, palette, out.data(), 0,
                                 c.width, 1, false));
    std::vector<uint16_t> expected;
    for (uint16_t index : c.expected) expected.push_back(palette[index]);
    EXPECT_EQ(out, expected) << int(c.bits);
  }
  // Odd width: every row starts again at the high nibble of its own byte; flipped.
  const Bytes rows = {0x12, 0x30, 0x01, 0x20};
  std::vector<uint16_t> out(6);
  ASSERT_TRUE(unpackPalettized(rows.data(), 2, 4, EPF_R5G5B5A1, palette, out.data(), 6, 3, 2, true));
  // Row 0 reads 1, 2, 3 and row 1 reads 0, 1, 2; the flip puts row 1 first. Reading on from the
  // unused nibble of 0x30 would shift the second row by one pixel.
  EXPECT_EQ(out, (std::vector<uint16_t>{0x1000, 0x1001, 0x1002, 0x1001, 0x1002, 0x1003}));

  ScopedRecordingLogger log;
  // Indexes and pixels share a buffer here. Expanded pixels are larger than their indexes and
  // would overwrite indexes still to be read.
  EXPECT_FALSE(unpackPalettized(out.data(), 2, 4, EPF_R5G5B5A1, palette, out.data(), 0, 1, 1, false));
  EXPECT_TRUE(hasLine(log, 3, "in-place unpacking of palettized image not supported"));
  // Three-bit indexes do not divide a byte evenly, so the accepted widths are 0 and those named in
  // the message.
  EXPECT_FALSE(unpackPalettized(rows.data(), 2, 3, EPF_R5G5B5A1, palette, out.data(), 0, 1, 1, false));
  EXPECT_TRUE(hasLine(log, 3, "invalid bpp value: should be 1, 2, 4 or 8"));
  EXPECT_FALSE(unpackPalettized(rows.data(), 2, 4, EPF_R8G8B8, palette, out.data(), 0, 1, 1, false));
  EXPECT_TRUE(hasLine(log, 3, "palette format not supported: R8G8B8"));
}

// Large images go through per-format kernels (a byte table per source byte, a five-six-five
// kernel): each pixel of a 64 x 64 image must come out as the same pixel converted alone,
// between buffers, flipped, and in place where the sizes match; 565 to RGBA8 for every value.
TEST(PackedConversionTest, LargeImagesMatchSinglePixels) {
  // All ordered pairs are tried, including a format with itself. Pairs that convert refuses are
  // skipped, so a pair that stops converting is not noticed here.
  const E_PIXEL_FORMAT formats[] = {EPF_L8,          EPF_L16,         EPF_A8,          EPF_A8L8,       EPF_L8A8,
                                    EPF_R5G6B5,      EPF_A4R4G4B4,    EPF_R4G4B4A4,    EPF_A1R5G5B5,   EPF_R5G5B5A1,
                                    EPF_A8R8G8B8,    EPF_B8G8R8A8,    EPF_R8G8B8A8,    EPF_A8B8G8R8,   EPF_A2B10G10R10,
                                    EPF_DEPTH16,     EPF_DEPTH24,     EPF_STENCIL8,    EPF_B8G8R8};
  const uint32_t side = 64, count = side * side;
  for (E_PIXEL_FORMAT from : formats) {
    const uint32_t fromSize = pixel_format::getSize(from);
    Bytes source(size_t(count) * fromSize);
    // A xorshift generator restarted with the same nonzero seed for each format gives the same
    // bytes on every run, so a failure can be repeated. The state must not be 0, or it would stay
    // 0.
    uint32_t state = 2463534242u;
    for (size_t i = 0; i < source.size(); ++i) {
      state ^= state << 13;
      state ^= state >> 17;
      state ^= state << 5;
      source[i] = static_cast<unsigned char>(state);
    }
    for (size_t i = 0; i < fromSize; ++i) source[i] = 0xFF;  // all bits of one pixel
    for (E_PIXEL_FORMAT to : formats) {
      const uint32_t toSize = pixel_format::getSize(to);
      bool convertible = false;
      {
        ScopedRecordingLogger quiet;  // refused pairs log their refusal
        // One pixel decides whether the pair is supported. The block ends the logger's life before
        // the real conversions start.
        convertOne(from, Bytes(source.begin(), source.begin() + fromSize), to, &convertible);
      }
      if (!convertible) continue;
      Bytes expected(size_t(count) * toSize);
      for (uint32_t i = 0; i < count; ++i) {
        // The reference comes from convert itself, one pixel at a time, so this test shows
        // agreement between sizes; whether the values are right is the matter of ChannelRules.
        const Bytes one = convertOne(from, Bytes(source.begin() + i * fromSize, source.begin() + (i + 1) * fromSize), to);
        std::memcpy(&expected[size_t(i) * toSize], one.data(), toSize);
      }
      for (bool flip : {false, true}) {
        Bytes out(expected.size());
        ASSERT_TRUE(convert(from, source.data(), 0, to, out.data(), 0, side, side, flip)) << getPixelFormatName(from) << " to " << getPixelFormatName(to);
        for (uint32_t row = 0; row < side; ++row) {
          // With flip, source row 0 is expected in row 63 and row 63 in row 0.
          const uint32_t target = flip ? side - 1 - row : row;
          ASSERT_TRUE(std::equal(expected.begin() + row * side * toSize, expected.begin() + (row + 1) * side * toSize,
                                 out.begin() + target * side * toSize))
              << getPixelFormatName(from) << " to " << getPixelFormatName(to) << " row " << row << " flip " << flip;
        }
        // In place only works when both pixels have the same size; other pairs would be refused
        // and fail the assertion below.
        if (fromSize != toSize) continue;
        Bytes inPlace = source;
        ASSERT_TRUE(convert(from, inPlace.data(), 0, to, inPlace.data(), 0, side, side, flip));
        // out has already been checked row by row for this flip, so it serves as the reference for
        // the in-place result.
        EXPECT_EQ(inPlace, out) << getPixelFormatName(from) << " to " << getPixelFormatName(to) << " in place";
      }
    }
  }

  Bytes every(65536 * 2), wide(65536 * 4);
  // Pixel number v holds the value v, low byte first, so 256 x 256 pixels cover each 16-bit word
  // once.
  for (uint32_t v = 0; v < 65536; ++v) {
    every[2 * v] = static_cast<unsigned char>(v);
    every[2 * v + 1] = static_cast<unsigned char>(v >> 8);
  }
  ASSERT_TRUE(convert(EPF_R5G6B5, every.data(), 0, EPF_R8G8B8A8, wide.data(), 0, 256, 256, false));
  for (uint32_t v = 0; v < 65536; ++v) {
    const uint32_t r = v >> 11, g = (v >> 5) & 63, b = v & 31;
    // The expected bytes are computed here and not by convert, so an error shared by the small and
    // large paths is still caught. For v = 0x8410 they are 132, 130, 132 and 255.
    const Bytes want = {static_cast<unsigned char>((r << 3) | (r >> 2)), static_cast<unsigned char>((g << 2) | (g >> 4)),
                        static_cast<unsigned char>((b << 3) | (b >> 2)), 0xFF};
    // Stops at the first wrong value and prints it, instead of reporting up to 65536 failures.
    ASSERT_EQ(Bytes(wide.begin() + 4 * v, wide.begin() + 4 * v + 4), want) << v;
  }
}

/*
 * Checks image memory layout, pixel access, mip reduction, hashing and TGA output by comparing raw
 * bytes with values worked out by hand or by a second formula. The tests build small images
 * directly, run one operation and look at m_data, m_pitch and the sizes, since the operations
 * share that layout. Calls expected to fail are watched through a LogCapture made beforehand. The
 * TGA test also runs ImageMagick's convert as a separate process, so that command must be
 * available.
 */
#include <gtest/gtest.h>

#include <kestrhost/log_capture.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "base/bx_file.h"
#include "base/image.h"
#include "base/image_tools.h"
#include "base/jpeg.h"
#include "base/membuf.h"
#include "support/TempDataFolder.h"

using namespace swfcore;

TEST(Image, PitchesOfTheThreeKinds) {
  struct Case { int width, rgb, rgba, alpha; };
  // RGB rows are padded to a multiple of 4 bytes: width 5 needs 15 and gets 16, width 7 needs 21
  // and gets 24. Alpha rows are not padded, so width 5 stays 5.
  for (Case c : {Case{5, 16, 20, 5}, Case{1, 4, 4, 1}, Case{4, 12, 16, 4}, Case{7, 24, 28, 7}}) {
    image_rgb rgb(c.width, 2);
    image_rgba rgba(c.width, 2);
    image_alpha alpha(c.width, 2);
    EXPECT_EQ(rgb.m_pitch, c.rgb);
    EXPECT_EQ(rgba.m_pitch, c.rgba);
    EXPECT_EQ(alpha.m_pitch, c.alpha);
    EXPECT_EQ(scanline(&rgb, 1), rgb.m_data + c.rgb);
    EXPECT_EQ(rgb.m_type, image_base::RGB);
    EXPECT_EQ(rgba.m_type, image_base::RGBA);
    EXPECT_EQ(alpha.m_type, image_base::ALPHA);
  }
}

TEST(Image, SizesWithoutABlockAndOutOfRangeAccess) {
  kestrhost::LogCapture capture;
  struct Case { int width, height; };
  // 40000 x 40000 still fits an int as a pixel count, but at 4 bytes each it is 6.4 billion, so
  // the size check has to include the pixel size. An image object is returned even then, without a
  // block, and must still be deleted.
  for (Case c : {Case{0, 4}, Case{4, -1}, Case{-3, -3}, Case{INT_MAX, 2}, Case{40000, 40000}}) {
    image_rgba* image = create_rgba(c.width, c.height);
    EXPECT_EQ(image->m_data, nullptr) << c.width << "x" << c.height;
    EXPECT_EQ(scanline(image, 0), nullptr);
    image->set_pixel(0, 0, 1, 2, 3, 4);
    delete image;
  }
  image_alpha a(3, 3);
  std::memset(a.m_data, 7, 9);
  // x = 3 would land on byte 3, the first pixel of row 1. That is inside the block, so x has to be
  // checked against the width and not against the block size.
  a.set_pixel(3, 0, 1);
  a.set_pixel(0, -1, 1);
  EXPECT_EQ(scanline(&a, 3), nullptr);
  EXPECT_EQ(scanline(static_cast<image_base*>(nullptr), 0), nullptr);
  for (int i = 0; i < 9; ++i) EXPECT_EQ(a.m_data[i], 7);
  EXPECT_GE(capture.lines().size(), 10u);
}

TEST(Image, AlphaEqualityAndHash) {
  image_alpha a(3, 2), b(3, 2), c(2, 3);
  for (image_alpha* i : {&a, &b, &c}) std::memcpy(i->m_data, "abcdef", 6);
  EXPECT_TRUE(a == b);
  EXPECT_EQ(a.compute_hash(), b.compute_hash());
  // The bytes are the same but the shape is 2 x 3 instead of 3 x 2, so equality and hash must both
  // take the dimensions into account.
  EXPECT_FALSE(a == c);
  EXPECT_NE(a.compute_hash(), c.compute_hash());
  unsigned h = 5381;
  auto mix = [&h](int v) {
    for (int shift = 24; shift >= 0; shift -= 8) h = (h * 33) ^ ((static_cast<unsigned>(v) >> shift) & 0xFF);
  };
  mix(3);
  mix(2);
  // After width and height, high byte first, the rows go in from top to bottom, with the bytes of
  // a row taken from last to first.
  for (const char* row : {"cba", "fed"})
    for (const char* p = row; *p; ++p) h = (h * 33) ^ static_cast<unsigned char>(*p);
  EXPECT_EQ(a.compute_hash(), h);
  b.set_pixel(2, 1, 'x');
  EXPECT_FALSE(a == b);
}

TEST(Image, NextMipLevelAveragesEvenImagesOnly) {
  image_rgba four(4, 2);
  const uint8_t pixels[2][4][4] = {{{0, 10, 20, 255}, {3, 11, 21, 255}, {100, 0, 0, 1}, {101, 0, 0, 2}},
                                   {{1, 12, 22, 254}, {2, 13, 23, 254}, {102, 0, 0, 3}, {103, 1, 1, 3}}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) four.set_pixel(x, y, pixels[y][x][0], pixels[y][x][1], pixels[y][x][2], pixels[y][x][3]);
  make_next_miplevel(&four);
  EXPECT_EQ(four.m_width, 2);
  EXPECT_EQ(four.m_height, 1);
  EXPECT_EQ(four.m_pitch, 8);
  // The sums are cut, not rounded. The first alpha is 255 + 255 + 254 + 254 = 1018, which gives
  // 254, and the second green sums to 1 and gives 0.
  const uint8_t expected[8] = {1, 11, 21, 254, 101, 0, 0, 2};  // sums >> 2
  EXPECT_EQ(std::memcmp(four.m_data, expected, 8), 0);

  image_rgba odd(3, 3);
  std::vector<uint8_t> bytes(36);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i);
  std::memcpy(odd.m_data, bytes.data(), 36);
  make_next_miplevel(&odd);
  // With odd sizes the dimensions are halved, 3 to 1, but the pixel bytes stay as they were,
  // without averaging.
  EXPECT_EQ(odd.m_width, 1);
  EXPECT_EQ(odd.m_height, 1);
  EXPECT_EQ(std::memcmp(odd.m_data, bytes.data(), 36), 0);

  image_rgb rgb(6, 2);
  for (int i = 0; i < rgb.m_pitch * 2; ++i) rgb.m_data[i] = static_cast<uint8_t>(i * 3);
  std::vector<uint8_t> before(rgb.m_data, rgb.m_data + rgb.m_pitch * 2);
  // The reduction works in place and changes the pitch from 20 to 12, so the old pitch and a copy
  // of the pixels are kept for the check.
  const int oldPitch = rgb.m_pitch;
  make_next_miplevel(&rgb);
  EXPECT_EQ(rgb.m_width, 3);
  EXPECT_EQ(rgb.m_pitch, 12);
  for (int x = 0; x < 3; ++x)
    for (int c = 0; c < 3; ++c) {
      // a is the byte in the left source pixel and b the same channel one pixel on. For x = 2, c =
      // 1 they are 13 and 16, with 33 and 36 in the row below: 39 + 48 + 99 + 108 = 294, stored as
      // 73.
      int a = 2 * x * 3 + c, b = a + 3;
      int sum = before[a] + before[b] + before[oldPitch + a] + before[oldPitch + b];
      EXPECT_EQ(rgb.m_data[x * 3 + c], sum >> 2);
    }
}

TEST(Image, WriteTgaReadsBackThroughImageMagick) {
  image_rgba image(3, 2);
  const uint8_t pixels[2][3][4] = {{{255, 0, 0, 255}, {0, 255, 0, 128}, {0, 0, 255, 10}},
                                   {{9, 8, 7, 6}, {200, 100, 50, 255}, {1, 2, 3, 0}}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) image.set_pixel(x, y, pixels[y][x][0], pixels[y][x][1], pixels[y][x][2], pixels[y][x][3]);
  bx_file out(bx_file::memory_buffer);
  write_tga(&out, &image);
  // An 18-byte header is followed by 3 x 2 pixels of 4 bytes. Reading shares this position, so it
  // must go back to 0 first.
  EXPECT_EQ(out.get_position(), 18 + 24);
  out.set_position(0);
  std::vector<unsigned char> file(42);
  out.read_bytes(file.data(), 42);
  // The first pixel in the file is the bottom-left one, blue first.
  EXPECT_EQ(file[18], 7);
  EXPECT_EQ(file[19], 8);
  EXPECT_EQ(file[20], 9);
  EXPECT_EQ(file[21], 6);

  kestrtest::TempDataFolder folder;
  folder.write("out.tga", file);
  // ImageMagick keeps the file's row order and records the lower-left origin; -auto-orient applies it.
  ASSERT_EQ(kestrtest::runCommand("convert '" + folder.file("out.tga") + "' -auto-orient -depth 8 'rgba:" +
                                  folder.file("out.rgba") + "'"),
            0);
  std::vector<unsigned char> rgba = folder.read("out.rgba");
  ASSERT_EQ(rgba.size(), 24u);
  // RGBA rows have no padding, 12 bytes for width 3, so the whole block can be compared at once.
  EXPECT_EQ(std::memcmp(rgba.data(), image.m_data, 24), 0);
}

TEST(Image, JpegEntryPointsDecodeNothing) {
  kestrhost::LogCapture capture;
  const unsigned char bytes[] = {0xFF, 0xD8, 0xFF, 0xD9};
  bx_file in(bx_file::memory_buffer, 4, bytes);
  EXPECT_EQ(read_jpeg(&in), nullptr);
  // Counted before the other calls, so this line belongs to the first read_jpeg alone.
  EXPECT_EQ(capture.lines().size(), 1u);
  EXPECT_TRUE(capture.contains("ASSERT", "create"));
  EXPECT_EQ(read_swf_jpeg2(&in), nullptr);
  EXPECT_EQ(read_swf_jpeg3(&in), nullptr);
  EXPECT_TRUE(capture.contains("ASSERT", "create_swf_jpeg2_header_only"));
  EXPECT_EQ(jpeg::output::create(&in, 4, 4, 90), nullptr);
  // A file that cannot be opened gives null as well, so callers have to test the result in either
  // case.
  EXPECT_EQ(read_jpeg("no-such-file.jpg"), nullptr);
}

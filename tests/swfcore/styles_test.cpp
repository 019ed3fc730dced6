// Fill and line styles read from records written by the style writer: solid colours of
// both widths, gradients with their matrices and images (recomputed by numpy in
// gradient_oracle.py), focal gradients skipped, bitmap fills and their wrap modes,
// sampling, interpolation, and LINESTYLE and LINESTYLE2 records.
#include <gtest/gtest.h>

#include <kestrhost/log_capture.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "base/bx_file.h"
#include "script_fixture.h"
#include "support/RecordingRenderHandler.h"
#include "support/SwfStyleWriter.h"
#include "support/TempDataFolder.h"
#include "swfcore/movie/bitmap_character.h"
#include "swfcore/shape/fill_style.h"
#include "swfcore/shape/line_style.h"
#include "swfcore/movie/movie_def_impl.h"
#include "swfcore/point.h"
#include "swfcore/stream.h"

using namespace swfcore;
using kestrtest::RecordedBitmap;
using kestrtest::SwfBitWriter;
using kestrtest::SwfColor;
using kestrtest::SwfFillStyle;
using kestrtest::SwfGradientRecord;
using kestrtest::SwfLineStyle;
using kestrtest::SwfMatrix;
using Bytes = std::vector<unsigned char>;

namespace {

// Bytes read by one stream; position() is how many the reads took.
struct Reader {
  // The parameter is moved into the member first, so the size and the pointer are taken from bytes
  // and not from the emptied data.
  explicit Reader(Bytes data)
      : bytes(std::move(data)), file(bx_file::memory_buffer, static_cast<int>(bytes.size()), bytes.data()),
        in(&file, false) {}
  int position() { return in.get_position(); }
  // The declaration order of these three must stay: members are constructed in this order, and
  // file is built over bytes and in over file.
  Bytes bytes;
  bx_file file;
  stream in;
};

class Styles : public scripttest::ScriptFixture {
 protected:
  // The base fixture goes first because the movie is made from its p.
  void SetUp() override {
    ScriptFixture::SetUp();
    // With 0 as the second argument, gradient fills get real images; the test of the empty image
    // passes 1 there instead.
    movie = new (swf::MEMHINT_DEFAULT) movie_def_impl(p.get_ptr(), 0, 1);
  }
  void TearDown() override {
    // Lets go of the movie before the base fixture takes down what it was made from.
    movie = nullptr;
    ScriptFixture::TearDown();
  }
  // The record read back; *used is how many bytes the read took.
  fill_style read_fill(const SwfFillStyle& written, int tag, int* used = nullptr, Bytes trailer = {}) {
    SwfBitWriter out;
    kestrtest::writeFillStyle(out, written, tag);
    Bytes bytes = out.data();
    bytes.insert(bytes.end(), trailer.begin(), trailer.end());
    Reader r(bytes);
    fill_style style;
    // The same tag goes to the writer and the reader, since it decides the layout of the record,
    // such as whether colours carry alpha.
    style.read(&r.in, tag, movie.get_ptr());
    if (used) *used = r.position();
    return style;
  }
  line_style read_line(const SwfLineStyle& written, int tag, int* used = nullptr) {
    SwfBitWriter out;
    kestrtest::writeLineStyle(out, written, tag);
    Reader r(out.data());
    line_style style;
    style.read(&r.in, tag, movie.get_ptr());
    if (used) *used = r.position();
    return style;
  }
  // The length of the record as written, to compare with what the reader consumed. A reader that
  // stops early or runs on would misplace whatever follows the record in a real stream.
  static int bytes_of(const SwfFillStyle& written, int tag) {
    SwfBitWriter out;
    kestrtest::writeFillStyle(out, written, tag);
    return static_cast<int>(out.data().size());
  }
  // Declared before installed, which takes its address, and so destroyed after it. Both exist
  // before SetUp runs, so the handler is in place when the movie is made.
  kestrtest::RecordingRenderHandler handler;
  kestrtest::InstalledRenderHandler installed{&handler};
  smart_ptr<movie_def_impl> movie;
};

// Leaves the matrix and all other fields at the writer's defaults; tests that need more set it on
// the result.
SwfFillStyle gradient(uint8_t type, std::vector<SwfGradientRecord> records) {
  SwfFillStyle f;
  f.type = type;
  f.records = std::move(records);
  return f;
}

point map(const matrix& m, float x, float y) {
  point out;
  m.transform(&out, point(x, y));
  return out;
}

bool same(const rgba& a, const rgba& b) {
  return a.m_r == b.m_r && a.m_g == b.m_g && a.m_b == b.m_b && a.m_a == b.m_a;
}

TEST_F(Styles, SolidColourIsRgbUpToDefineShape2AndRgbaAfter) {
  // The alpha of 40 is written only where the record has room for it; the two RGB cases must come
  // back opaque instead.
  SwfFillStyle solid;
  solid.color = {10, 20, 30, 40};
  struct Case {
    // used counts the type byte plus the colour: 1 + 3 = 4 for RGB and 1 + 4 = 5 for RGBA.
    int tag, used, alpha;
  } cases[] = {{2, 4, 255}, {22, 4, 255}, {32, 5, 40}, {83, 5, 40}};
  for (const Case& c : cases) {
    int used = 0;
    fill_style style = read_fill(solid, c.tag, &used);
    EXPECT_EQ(c.used, used) << c.tag;
    EXPECT_TRUE(same(rgba(10, 20, 30, static_cast<uint8_t>(c.alpha)), style.m_color)) << c.tag;
    // The handler keeps adding to fills, so it is emptied to leave just the one from this apply.
    handler.fills.clear();
    style.apply(0, 0.0f);
    ASSERT_EQ(1u, handler.fills.size());
    EXPECT_EQ(nullptr, handler.fills[0].bitmap);
    EXPECT_TRUE(same(style.m_color, handler.fills[0].color));
  }
}

// Each row writes its inputs and the results read back as one line of a text file, and the script
// recomputes the results from the inputs. The order of fields in a line is a contract with that
// script, so a change here needs the same change there.
TEST_F(Styles, GradientImagesAndMatricesAgreeWithNumpy) {
  std::mt19937 random(104);
  std::uniform_int_distribution<int> byte(0, 255), count(1, 8), coin(0, 1);
  std::uniform_int_distribution<int> scale(3000, 200000), skew(-60000, 60000), shift(-5000, 5000);
  kestrtest::TempDataFolder folder;
  const std::string table = folder.file("gradients.txt");
  std::ofstream out(table);
  char text[64];
  auto put_matrix = [&](const matrix& m) {
    for (int r = 0; r < 2; ++r)
      for (int c = 0; c < 3; ++c) {
        // Nine significant digits are enough to recover a float exactly, so the text form adds no
        // error to the comparison.
        std::snprintf(text, sizeof(text), " %.9g", m.m_[r][c]);
        out << text;
      }
  };
  for (int row = 0; row < 40; ++row) {
    const bool radial = row % 2 == 1;
    // Kind alternates with each row and the tag with each pair, so four rows cover every
    // combination: rows 0 and 1 use tag 22, rows 2 and 3 use tag 32, each pair with one linear and
    // one radial gradient.
    const int tag = row % 4 < 2 ? 22 : 32;
    SwfFillStyle f;
    f.type = radial ? 0x12 : 0x10;
    std::vector<int> ratios(count(random));
    for (int& r : ratios) r = byte(random);
    if (row % 5 == 0 && ratios.size() > 1) ratios[1] = ratios[0];  // two records at one ratio
    // Records are kept in ascending order of ratio. Sorting comes after the copy above, so two
    // equal ratios end up next to each other.
    std::sort(ratios.begin(), ratios.end());
    for (int r : ratios) {
      SwfGradientRecord g;
      g.ratio = static_cast<uint8_t>(r);
      g.color = {static_cast<uint8_t>(byte(random)), static_cast<uint8_t>(byte(random)),
                 static_cast<uint8_t>(byte(random)), static_cast<uint8_t>(byte(random))};
      f.records.push_back(g);
    }
    // Rows 0 and 1, one linear and one radial, keep the default matrix and so cover a record
    // without scale or rotation.
    if (row > 1) {
      f.matrix.hasScale = true;
      // Scales are 16.16 fixed point, where 65536 is 1.0, so this range runs from about 0.05 to
      // 3.05. The random sign mirrors some of the gradients.
      f.matrix.scaleX = scale(random) * (coin(random) ? 1 : -1);
      f.matrix.scaleY = scale(random);
      f.matrix.hasRotate = coin(random) == 1;
      if (f.matrix.hasRotate) f.matrix.rotateSkew0 = skew(random), f.matrix.rotateSkew1 = skew(random);
      f.matrix.translateX = shift(random);
      f.matrix.translateY = shift(random);
    }
    // Cleared so that the check below sees this read alone: reading makes exactly one image and
    // sets no fill.
    handler.calls.clear();
    fill_style style = read_fill(f, tag);
    ASSERT_EQ(std::vector<std::string>{"create_bitmap_info_rgba"}, handler.calls);
    // The cast relies on the recording handler being installed, as it is the one that made the
    // bitmap.
    RecordedBitmap* image = static_cast<RecordedBitmap*>(style.m_gradient_bitmap_info.get_ptr());
    ASSERT_NE(nullptr, image);
    EXPECT_EQ(radial ? 64 : 256, image->width);
    EXPECT_EQ(radial ? 64 : 1, image->height);
    out << (radial ? "R " : "L ") << tag << ' ' << f.records.size();
    for (const SwfGradientRecord& g : f.records)
      out << ' ' << int(g.ratio) << ' ' << int(g.color.r) << ' ' << int(g.color.g) << ' ' << int(g.color.b) << ' '
          << int(g.color.a);
    const SwfMatrix& m = f.matrix;
    // A record without a scale means 1.0, which is 65536 in fixed point. The six numbers go row by
    // row: scaleX, rotateSkew1 and translateX make x, then rotateSkew0, scaleY and translateY make
    // y.
    out << ' ' << (m.hasScale ? m.scaleX : 65536) << ' ' << m.rotateSkew1 << ' ' << m.rotateSkew0 << ' '
        << (m.hasScale ? m.scaleY : 65536) << ' ' << m.translateX << ' ' << m.translateY;
    put_matrix(style.m_gradient_matrix);
    // Converted to int, as an unsigned char would be written as a raw character.
    for (unsigned char v : image->texels) out << ' ' << int(v);
    out << "\n";
  }
  // Bitmap fills cycle through the four types 0x40 to 0x43. No bitmap with id 7 is added to the
  // movie here, as the matrix alone is compared.
  for (int row = 0; row < 20; ++row) {
    SwfFillStyle f;
    f.type = static_cast<uint8_t>(0x40 + row % 4);
    f.bitmapId = 7;
    f.matrix.hasScale = true;
    // Twenty times the gradient scales, because a bitmap fill's matrix takes pixels to twips and
    // there are 20 twips in a pixel.
    f.matrix.scaleX = scale(random) * 20;
    f.matrix.scaleY = scale(random) * 20;
    f.matrix.hasRotate = row % 2 == 0;
    if (f.matrix.hasRotate) f.matrix.rotateSkew0 = skew(random), f.matrix.rotateSkew1 = skew(random);
    f.matrix.translateX = shift(random);
    f.matrix.translateY = shift(random);
    fill_style style = read_fill(f, 32);
    const SwfMatrix& m = f.matrix;
    out << "B " << m.scaleX << ' ' << m.rotateSkew1 << ' ' << m.rotateSkew0 << ' ' << m.scaleY << ' '
        << m.translateX << ' ' << m.translateY;
    put_matrix(style.m_bitmap_matrix);
    out << "\n";
  }
  // Closing flushes the file; without it the script could read a table that is missing its last
  // rows.
  out.close();
  // The single quotes keep the path one argument even if it has spaces in it. An exit status of 0
  // means that the script accepted every row.
  EXPECT_EQ(0, kestrtest::runCommand("/usr/bin/python3 " KESTR_SOURCE_DIR "/tests/swfcore/gradient_oracle.py '" +
                                     table + "'"));
}

TEST_F(Styles, GradientSquareSpansTheImage) {
  const std::vector<SwfGradientRecord> two = {{0, {0, 0, 0, 255}}, {255, {255, 255, 255, 255}}};
  fill_style linear = read_fill(gradient(0x10, two), 32);
  // The square is 32768 units wide and the image 256, so x is divided by 128 and shifted by 128:
  // -16384 gives -128 + 128 = 0. The two y values differ to show that y has no effect on x.
  EXPECT_FLOAT_EQ(0.0f, map(linear.m_gradient_matrix, -16384, 500).m_x);
  EXPECT_FLOAT_EQ(256.0f, map(linear.m_gradient_matrix, 16384, -500).m_x);
  fill_style radial = read_fill(gradient(0x12, two), 32);
  // The radial image is 64 wide and high, so both axes are divided by 512 and shifted by 32, which
  // takes -16384 to 0 and 16384 to 64.
  EXPECT_FLOAT_EQ(0.0f, map(radial.m_gradient_matrix, -16384, -16384).m_x);
  EXPECT_FLOAT_EQ(0.0f, map(radial.m_gradient_matrix, -16384, -16384).m_y);
  EXPECT_FLOAT_EQ(64.0f, map(radial.m_gradient_matrix, 16384, 16384).m_x);
  EXPECT_FLOAT_EQ(64.0f, map(radial.m_gradient_matrix, 16384, 16384).m_y);
  // The centre pixel samples ratio 5, the corners 255.
  RecordedBitmap* image = static_cast<RecordedBitmap*>(radial.m_gradient_bitmap_info.get_ptr());
  ASSERT_EQ(64u * 64u * 4u, image->texels.size());
  const rgba centre = radial.sample_gradient(5);
  // Four bytes to a texel and 64 texels to a row, so this is the red of column 31 in row 31.
  EXPECT_EQ(centre.m_r, image->texels[(31 * 64 + 31) * 4]);
  // From black at 0 to white at 255 each channel equals its ratio, so the value shows directly
  // which ratio was sampled.
  EXPECT_EQ(5, centre.m_r);
  EXPECT_EQ(255, image->texels[0]);
  EXPECT_EQ(255, image->texels[(63 * 64 + 63) * 4]);
}

TEST_F(Styles, GradientCountIsTheLowFourBits) {
  SwfFillStyle f = gradient(0x10, {});
  for (int i = 0; i < 10; ++i) f.records.push_back({static_cast<uint8_t>(i * 20), {}});
  f.modeBits = 0x8;  // count byte 0x8A
  // Taken whole, the count byte 0x8A would ask for 138 records; its low four bits give 10. The
  // number of bytes used confirms that nothing was read past the tenth.
  int used = 0;
  fill_style style = read_fill(f, 22, &used);
  EXPECT_EQ(10, style.m_gradients.size());
  EXPECT_EQ(bytes_of(f, 22), used);
  EXPECT_EQ(180, style.m_gradients[9].m_ratio);
}

TEST_F(Styles, GradientImageIsEmptyWhenTheMovieMakesNoBitmaps) {
  const std::vector<SwfGradientRecord> two = {{0, {1, 2, 3, 4}}, {255, {5, 6, 7, 8}}};
  fill_style made = read_fill(gradient(0x10, two), 32);
  // A gradient also sets the plain colour, to that of its first record.
  EXPECT_TRUE(same(rgba(1, 2, 3, 4), made.m_color));
  // The movie lists the image as well, and it is the same object that the style holds.
  ASSERT_EQ(1, movie->get_bitmap_info_count());
  EXPECT_EQ(made.m_gradient_bitmap_info.get_ptr(), movie->get_bitmap_info(0));

  // A fresh movie with 1 in place of the 0 from SetUp. Its list of images starts empty, so the
  // count below is again 1.
  movie = new (swf::MEMHINT_DEFAULT) movie_def_impl(p.get_ptr(), 1, 1);
  handler.calls.clear();
  fill_style empty = read_fill(gradient(0x12, two), 32);
  // The front end's empty bitmap: 2 × 2 alpha texels, only the first opaque.
  EXPECT_EQ(std::vector<std::string>{"create_bitmap_info_alpha"}, handler.calls);
  RecordedBitmap* bitmap = static_cast<RecordedBitmap*>(empty.m_gradient_bitmap_info.get_ptr());
  ASSERT_NE(nullptr, bitmap);
  EXPECT_EQ(2, bitmap->width);
  ASSERT_EQ(1, movie->get_bitmap_info_count());
  EXPECT_EQ(empty.m_gradient_bitmap_info.get_ptr(), movie->get_bitmap_info(0));
  // The empty image stays: it is what apply paints with.
  handler.fills.clear();
  empty.apply(0, 0.0f);
  ASSERT_EQ(1u, handler.fills.size());
  EXPECT_EQ(empty.m_gradient_bitmap_info.get_ptr(), handler.fills[0].bitmap);
  EXPECT_EQ(render_handler::WRAP_CLAMP, handler.fills[0].wrap);
}

TEST_F(Styles, SampleGradientTable) {
  struct Case {
    std::vector<gradient_record> records;
    int ratio;
    rgba want;
  };
  auto rec = [](int ratio, rgba c) {
    gradient_record g;
    g.m_ratio = static_cast<uint8_t>(ratio);
    g.m_color = c;
    return g;
  };
  const rgba black(0, 0, 0, 255), white(255, 255, 255, 255), red(255, 0, 0, 255), blue(0, 0, 255, 0);
  // Ratio 80 lies a quarter of the way from 40 to 200, so red is 255 * 0.75 = 191.25, giving 191,
  // and blue is 63.75, giving 64: results round to nearest. In the last case the position is one
  // third, and 20.67 becomes 21 while 10.33 stays 10.
  const Case cases[] = {
      {{rec(0, black), rec(255, white)}, 128, rgba(128, 128, 128, 255)},
      {{rec(0, black), rec(255, white)}, 0, black},
      {{rec(0, black), rec(255, white)}, 255, white},
      {{rec(40, red), rec(200, blue)}, 10, red},          // below the first record
      {{rec(40, red), rec(200, blue)}, 230, blue},        // past the last record
      {{rec(40, red), rec(200, blue)}, 80, rgba(191, 0, 64, 191)},
      {{rec(0, black), rec(100, red), rec(100, blue)}, 100, red},  // one ratio twice: the earlier colour
      {{rec(100, red), rec(100, blue)}, 100, red},
      {{rec(100, red), rec(100, blue)}, 101, blue},
      {{rec(70, blue)}, 200, blue},
      {{rec(0, rgba(10, 20, 30, 40)), rec(3, rgba(11, 22, 33, 44))}, 1, rgba(10, 21, 31, 41)},
  };
  for (const Case& c : cases) {
    // The style is put together by hand, without a read, so the sampling is tested apart from the
    // record format and the image.
    fill_style style;
    style.m_type = fill_style::LINEAR_GRADIENT;
    for (const gradient_record& g : c.records) style.m_gradients.push_back(g);
    const rgba got = style.sample_gradient(c.ratio);
    EXPECT_TRUE(same(c.want, got)) << c.ratio << ": " << int(got.m_r) << ' ' << int(got.m_g) << ' ' << int(got.m_b)
                                   << ' ' << int(got.m_a);
  }
}

TEST_F(Styles, FocalGradientIsSkippedAndPaintsNothing) {
  SwfFillStyle f = gradient(0x13, {{0, {1, 2, 3, 4}}, {128, {5, 6, 7, 8}}, {255, {9, 9, 9, 9}}});
  f.matrix.hasScale = true;
  f.matrix.scaleX = f.matrix.scaleY = 1 << 16;
  f.focalPoint = -128;
  int used = 0;
  fill_style style = read_fill(f, 83, &used);
  // Skipped does not mean unread: every byte of the record, with its focal point, must be consumed
  // so that the next style starts in the right place.
  EXPECT_EQ(bytes_of(f, 83), used);
  EXPECT_EQ(0x13, style.m_type);
  EXPECT_EQ(0, style.m_gradients.size());
  EXPECT_EQ(nullptr, style.m_gradient_bitmap_info.get_ptr());
  EXPECT_TRUE(same(rgba(), style.m_color));
  handler.calls.clear();
  style.apply(0, 0.0f);
  // With neither records nor an image, apply must neither make a bitmap nor set a fill.
  EXPECT_TRUE(handler.calls.empty());
}

TEST_F(Styles, BitmapFillsRepeatOnlyForTheNonSmoothedRepeatingKind) {
  RecordedBitmap* texture = new (swf::MEMHINT_DEFAULT) RecordedBitmap(8, 4);
  // The movie resolves the id during the read, so the character has to be there before any record
  // that names 9 is read.
  movie->add_bitmap_character(9, new (swf::MEMHINT_DEFAULT) bitmap_character(p.get_ptr(), texture));
  struct Case {
    uint8_t type;
    int wrap;
  } cases[] = {{0x40, render_handler::WRAP_CLAMP},
               {0x41, render_handler::WRAP_CLAMP},
               {0x42, render_handler::WRAP_REPEAT},
               {0x43, render_handler::WRAP_CLAMP}};
  for (const Case& c : cases) {
    SwfFillStyle f;
    f.type = c.type;
    f.bitmapId = 9;
    f.matrix.hasScale = true;
    f.matrix.scaleX = f.matrix.scaleY = 20 << 16;  // one bitmap pixel per movie pixel
    f.matrix.translateX = 100;
    f.matrix.translateY = 200;
    int used = 0;
    fill_style style = read_fill(f, 32, &used);
    EXPECT_EQ(bytes_of(f, 32), used);
    // The style's matrix goes the other way from the record's, from twips to bitmap pixels. The
    // translation (100, 200) is the origin, and (260, 280) gives (160 / 20, 80 / 20) = (8, 4), the
    // far corner of the 8 by 4 texture.
    const point origin = map(style.m_bitmap_matrix, 100, 200), corner = map(style.m_bitmap_matrix, 260, 280);
    EXPECT_FLOAT_EQ(0.0f, origin.m_x);
    EXPECT_FLOAT_EQ(0.0f, origin.m_y);
    EXPECT_FLOAT_EQ(8.0f, corner.m_x);
    EXPECT_FLOAT_EQ(4.0f, corner.m_y);
    handler.fills.clear();
    style.apply(0, 0.5f);
    ASSERT_EQ(1u, handler.fills.size()) << int(c.type);
    EXPECT_EQ(texture, handler.fills[0].bitmap);
    EXPECT_EQ(c.wrap, handler.fills[0].wrap) << int(c.type);
    EXPECT_FLOAT_EQ(style.m_bitmap_matrix.m_[0][2], handler.fills[0].m.m_[0][2]);
  }
  // An id that is not defined keeps no bitmap and sets no fill.
  SwfFillStyle missing;
  missing.type = 0x41;
  missing.bitmapId = 10;
  fill_style style = read_fill(missing, 32);
  EXPECT_EQ(nullptr, style.m_bitmap_character.get_ptr());
  handler.calls.clear();
  style.apply(0, 0.0f);
  EXPECT_TRUE(handler.calls.empty());
}

TEST_F(Styles, UnknownFillTypeReadsOnlyItsTypeByte) {
  SwfBitWriter out;
  // 0x20 is not a fill type the reader knows, and 0x33 stands for whatever follows. The position
  // of 1 below shows that the second byte was left alone.
  out.u8(0x20);
  out.u8(0x33);
  Reader r(out.data());
  fill_style style;
  kestrhost::LogCapture asserts;
  style.read(&r.in, 32, movie.get_ptr());
  EXPECT_EQ(1, r.position());
  EXPECT_EQ(0x20, style.m_type);
  EXPECT_TRUE(asserts.contains("ASSERT", "read"));
}

TEST_F(Styles, TruncatedRecordsReadZerosAndNoMore) {
  // A gradient cut off after its count: the missing records read as zero bytes.
  SwfFillStyle f = gradient(0x12, {{10, {1, 2, 3, 4}}, {20, {5, 6, 7, 8}}, {30, {9, 9, 9, 9}}});
  SwfBitWriter out;
  kestrtest::writeFillStyle(out, f, 32);
  Bytes bytes = out.data();
  // With tag 32 a gradient record is five bytes, a ratio and four colour bytes. Nine bytes less
  // removes the third record and the colour of the second, whose ratio 20 is still there.
  bytes.resize(bytes.size() - 9);
  Reader r(bytes);
  fill_style style;
  style.read(&r.in, 32, movie.get_ptr());
  // The count came before the cut, so three records are still made, and the third has ratio 0
  // instead of the 30 that was written.
  ASSERT_EQ(3, style.m_gradients.size());
  EXPECT_EQ(0, style.m_gradients[2].m_ratio);
  EXPECT_NE(nullptr, style.m_gradient_bitmap_info.get_ptr());
}

// A gradient read without records is painted in the style's colour, with one assertion
// line for the image rather than one for each of its pixels.
TEST_F(Styles, GradientWithoutRecordsPaintsItsOwnColourWithOneAssertion) {
  for (uint8_t type : {0x10, 0x12}) {
    kestrhost::LogCapture asserts;
    fill_style style = read_fill(gradient(type, {}), 32);
    EXPECT_EQ(0, style.m_gradients.size());
    RecordedBitmap* image = static_cast<RecordedBitmap*>(style.m_gradient_bitmap_info.get_ptr());
    ASSERT_NE(nullptr, image);
    ASSERT_EQ(type == 0x10 ? 256u * 4u : 64u * 64u * 4u, image->texels.size());
    // The style was never given a colour and its default is opaque white, so every byte of every
    // texel is 255.
    for (unsigned char v : image->texels) ASSERT_EQ(255, v);
    int lines = 0;
    // Counts the lines, since finding one would not show whether there was one for each pixel.
    for (const kestrhost::LogLine& line : asserts.lines()) lines += line.tag == "ASSERT";
    EXPECT_EQ(1, lines) << int(type);
    EXPECT_TRUE(asserts.contains("ASSERT", "create_gradient_bitmap"));
  }
}

TEST_F(Styles, SetLerpInterpolatesEveryPartAndDropsTheImage) {
  SwfFillStyle fa = gradient(0x10, {{0, {0, 100, 200, 255}}, {100, {50, 50, 50, 0}}});
  SwfFillStyle fb = gradient(0x10, {{200, {255, 0, 100, 255}}, {250, {150, 51, 50, 100}}});
  // Makes the two matrices differ, so that their interpolation has something to show.
  fb.matrix.translateX = 1000;
  fill_style a = read_fill(fa, 32), b = read_fill(fb, 32);
  fill_style mid = a;
  // A copied style shares the image of its source, so without the reset in set_lerp mid would go
  // on painting a's colours.
  EXPECT_EQ(a.m_gradient_bitmap_info.get_ptr(), mid.m_gradient_bitmap_info.get_ptr());
  mid.set_lerp(a, b, 0.25f);
  EXPECT_EQ(0x10, mid.m_type);
  EXPECT_EQ(50, mid.m_gradients[0].m_ratio);  // 0 + 0.25·200 + 0.5
  EXPECT_EQ(138, mid.m_gradients[1].m_ratio);  // 100 + 0.25·150 + 0.5
  // Red goes from 0 to 255: 63.75 + 0.5 is cut to 64. Green is 100 - 25 = 75 and blue is 200 - 25
  // = 175.
  EXPECT_TRUE(same(rgba(64, 75, 175, 255), mid.m_gradients[0].m_color));
  // Green goes from 50 to 51: 50.25 + 0.5 is cut back to 50.
  EXPECT_TRUE(same(rgba(75, 50, 50, 25), mid.m_gradients[1].m_color));
  EXPECT_TRUE(same(mid.m_gradients[0].m_color, mid.m_color));
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 3; ++c)
      EXPECT_FLOAT_EQ(a.m_gradient_matrix.m_[r][c] + 0.25f * (b.m_gradient_matrix.m_[r][c] - a.m_gradient_matrix.m_[r][c]),
                      mid.m_gradient_matrix.m_[r][c]);
  EXPECT_EQ(nullptr, mid.m_gradient_bitmap_info.get_ptr());
  // The next apply makes the image from the interpolated records.
  handler.calls.clear();
  handler.fills.clear();
  mid.apply(0, 0.25f);
  ASSERT_EQ(1u, handler.fills.size());
  RecordedBitmap* image = static_cast<RecordedBitmap*>(mid.m_gradient_bitmap_info.get_ptr());
  ASSERT_NE(nullptr, image);
  EXPECT_EQ(image, handler.fills[0].bitmap);
  // Column 50 sits at the ratio of the first interpolated record and shows its red, 64. Column 200
  // lies past the last record, at 138, and keeps that record's red, 75.
  EXPECT_EQ(64, image->texels[50 * 4]);
  EXPECT_EQ(75, image->texels[200 * 4]);
  EXPECT_EQ((std::vector<std::string>{"create_bitmap_info_rgba", "fill_style_bitmap"}), handler.calls);

  // Bitmap fills: the bitmap is a's, the matrices interpolated.
  fill_style ba, bb;
  ba.m_type = bb.m_type = fill_style::CLIPPED_BITMAP;
  // A new matrix has 1 here, so halfway to 3 is the 2 expected below.
  bb.m_bitmap_matrix.m_[0][0] = 3.0f;
  fill_style bitmap;
  bitmap.set_lerp(ba, bb, 0.5f);
  EXPECT_EQ(fill_style::CLIPPED_BITMAP, bitmap.m_type);
  EXPECT_FLOAT_EQ(2.0f, bitmap.m_bitmap_matrix.m_[0][0]);
}

TEST_F(Styles, LineStylesOfBothKinds) {
  struct Case {
    int tag;
    SwfLineStyle written;
  };
  SwfLineStyle plain;
  plain.width = 20;
  plain.color = {1, 2, 3, 4};
  SwfLineStyle flags = plain;
  flags.startCap = 2;
  flags.join = 1;
  flags.endCap = 1;
  flags.noHScale = flags.pixelHinting = flags.noClose = true;
  SwfLineStyle miter = plain;
  miter.join = 2;
  miter.miterLimit = 0x0380;
  miter.noVScale = true;
  // A line with a fill carries a fill style in place of a colour, so the colour copied from plain
  // must not turn up in the result.
  SwfLineStyle filled = miter;
  filled.hasFill = true;
  filled.fill = gradient(0x10, {{0, {9, 8, 7, 6}}, {255, {1, 1, 1, 1}}});
  // The plain line goes through all four tags. The lines with caps, joins or other flags use 83
  // alone, because the older records have no place for them.
  const Case cases[] = {{2, plain}, {22, plain}, {32, plain}, {83, plain}, {83, flags}, {83, miter}, {83, filled}};
  for (const Case& c : cases) {
    SwfBitWriter out;
    kestrtest::writeLineStyle(out, c.written, c.tag);
    int used = 0;
    line_style style = read_line(c.written, c.tag, &used);
    const SwfLineStyle& w = c.written;
    SCOPED_TRACE(c.tag);
    EXPECT_EQ(static_cast<int>(out.data().size()), used);
    EXPECT_EQ(w.width, style.m_width);
    const bool tag83 = c.tag == 83;
    // The written alpha of 4 survives only in records with RGBA colours; tags 2 and 22 give 255. A
    // filled line has no colour of its own and keeps the default.
    const rgba want = w.hasFill ? rgba() : rgba(1, 2, 3, c.tag <= 22 ? 255 : 4);
    EXPECT_TRUE(same(want, style.m_color));
    // For the older tags each of these fields must stay at zero or false.
    EXPECT_EQ(tag83 ? w.startCap : 0, style.m_start_cap);
    EXPECT_EQ(tag83 ? w.join : 0, style.m_join);
    EXPECT_EQ(tag83 ? w.endCap : 0, style.m_end_cap);
    EXPECT_EQ(tag83 && w.hasFill, style.m_has_fill);
    EXPECT_EQ(tag83 && w.noHScale, style.m_no_hscale);
    EXPECT_EQ(tag83 && w.noVScale, style.m_no_vscale);
    EXPECT_EQ(tag83 && w.pixelHinting, style.m_pixel_hinting);
    EXPECT_EQ(tag83 && w.noClose, style.m_no_close);
    // The limit is in the record only when the join is 2, so otherwise the field must stay 0. The
    // value is compared as it was written, without scaling.
    EXPECT_EQ(tag83 && w.join == 2 ? w.miterLimit : 0, style.m_miter_limit);
    EXPECT_EQ(w.hasFill ? 0x10 : 0, style.m_fill_style.m_type);
    if (w.hasFill) {
      EXPECT_EQ(2, style.m_fill_style.m_gradients.size());
      EXPECT_TRUE(same(rgba(9, 8, 7, 6), style.m_fill_style.m_color));
    }
    // Only the colour and the width in twips are drawn; a filled line draws white.
    handler.lineColors.clear();
    handler.lineWidths.clear();
    // A const copy shows that apply changes nothing in the style and that a copy keeps all that
    // drawing needs.
    const line_style copy = style;
    copy.apply(0.0f);
    ASSERT_EQ(1u, handler.lineColors.size());
    EXPECT_TRUE(same(want, handler.lineColors[0]));
    EXPECT_EQ(std::vector<float>{20.0f}, handler.lineWidths);
  }
}

TEST_F(Styles, ApplyWithoutRenderHandlerDoesNothing) {
  fill_style style;
  style.m_type = fill_style::RADIAL_GRADIENT;
  // One record, so that the style does have a gradient to draw and the missing handler is the only
  // reason for doing nothing.
  style.m_gradients.resize(1);
  line_style line;
  {
    // Covers the fixture's handler for the length of this block only, with no handler at all.
    kestrtest::InstalledRenderHandler none(nullptr);
    style.apply(0, 0.0f);
    line.apply(0.0f);
  }
  // The image is not made either, so the style is left as it was before the call.
  EXPECT_EQ(nullptr, style.m_gradient_bitmap_info.get_ptr());
  EXPECT_TRUE(handler.calls.empty());
}

}  // namespace

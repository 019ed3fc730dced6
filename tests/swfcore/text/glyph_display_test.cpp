// The glyph display through a recording handler: the exact calls for records with zones,
// override colours, underlines, pictures, empty boxes, an undefined font, and pure
// translation and rotated base matrices, against a python3 model of the steps; the
// padded texture rectangles of blurred and glowing device-font glyphs; preloading.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "support/RecordingRenderHandler.h"
#include "swfcore/effect.h"
#include "swfcore/text/display_glyph_records.h"
#include "swfcore/text/glyph_provider.h"
#include "swfcore/text/glyph_texture_cache.h"
#include "swfcore/text/text_movie_fixture.h"

namespace swfcore {
namespace texttest {
namespace {

// Nine significant digits are enough to tell any two floats apart.
std::string num(float v) {
  char b[64];
  std::snprintf(b, sizeof b, "%.9g", v);
  return b;
}

// Written row by row: the two factors and the translation for x, then the same for y. The model
// has to print matrices in this order.
std::string mat(const matrix& m) {
  return num(m.m_[0][0]) + " " + num(m.m_[0][1]) + " " + num(m.m_[0][2]) + " " + num(m.m_[1][0]) + " " +
         num(m.m_[1][1]) + " " + num(m.m_[1][2]);
}

// The handler's calls in the model's line format.
class TraceHandler : public kestrtest::RecordingRenderHandler {
 public:
  void set_matrix(const matrix& m) override { lines.push_back("M " + mat(m)); }
  void line_style_color(rgba c) override {
    lines.push_back("C " + std::to_string(c.m_r) + " " + std::to_string(c.m_g) + " " + std::to_string(c.m_b) + " " +
                    std::to_string(c.m_a));
  }
  // The points arrive untyped and are read as float pairs, so count is the number of points and
  // twice as many values are printed.
  void draw_line_strip(const void* points, int count) override {
    const float* p = static_cast<const float*>(points);
    std::string line = "L";
    for (int i = 0; i < 2 * count; ++i) line += " " + num(p[i]);
    lines.push_back(line);
  }
  void draw_bitmap(const matrix& m, bitmap_info* b, const rect& q, const rect& uv, rgba c) override {
    // The base class call keeps filling the drawn list, which the cache tests read; the text line
    // is for the comparison with the model.
    kestrtest::RecordingRenderHandler::draw_bitmap(m, b, q, uv, c);
    lines.push_back("B " + std::to_string(b->get_width()) + "x" + std::to_string(b->get_height()) + " " + mat(m) +
                    " " + num(q.m_x_min) + " " + num(q.m_x_max) + " " + num(q.m_y_min) + " " + num(q.m_y_max) + " " +
                    num(uv.m_x_min) + " " + num(uv.m_x_max) + " " + num(uv.m_y_min) + " " + num(uv.m_y_max) + " " +
                    std::to_string(c.m_r) + " " + std::to_string(c.m_g) + " " + std::to_string(c.m_b) + " " +
                    std::to_string(c.m_a));
  }
  void flush() override { lines.push_back("flush"); }
  std::vector<std::string> lines;
};

// Compares word by word, numbers within a tolerance of 1e-4 that grows with the expected value:
// 0.0001 up to 1, and 0.2 for 2000. This absorbs the difference between float arithmetic here and
// the model's.
bool same_line(const std::string& a, const std::string& b) {
  std::istringstream x(a), y(b);
  std::string s, t;
  while (true) {
    // Both streams are advanced before either result is looked at, so lines with different word
    // counts are told apart and not cut to the shorter one.
    const bool more_x = static_cast<bool>(x >> s), more_y = static_cast<bool>(y >> t);
    if (more_x != more_y) return false;
    if (!more_x) return true;
    char* end_s = nullptr;
    char* end_t = nullptr;
    const double u = std::strtod(s.c_str(), &end_s), v = std::strtod(t.c_str(), &end_t);
    // Words that are not plain numbers must match exactly. Sizes need the extra test for 'x'
    // because strtod would accept a word such as 0x20 as hexadecimal.
    if (*end_s || *end_t || s.find('x') != std::string::npos) {
      if (s != t) return false;
    } else if (std::fabs(u - v) > 1e-4 * std::max(1.0, std::fabs(v))) {
      return false;
    }
  }
}

// An inline picture's bounds are in twips, 20 to the pixel: a 32x16 picture spans 640 by 320.
glyph picture_glyph(int w, int h, float advance) {
  glyph g;
  g.m_bitmap = new (swf::MEMHINT_DEFAULT) kestrtest::RecordedBitmap(w, h);
  g.m_bounds = rect(0, w * 20.0f, 0, h * 20.0f);
  g.m_size = 1024;
  g.m_kind = glyph::INLINE_PICTURE;
  g.m_advance = advance;
  return g;
}

// Here the bounds are fractions of the bitmap, not twips: 0.125 to 0.75 of a 16-pixel image covers
// pixels 2 to 12.
glyph image_glyph(int w, int h, rect bounds, int size, float advance) {
  glyph g;
  g.m_bitmap = new (swf::MEMHINT_DEFAULT) kestrtest::RecordedBitmap(w, h);
  g.m_bounds = bounds;
  g.m_size = static_cast<uint16_t>(size);
  g.m_index = 0;
  g.m_advance = advance;
  return g;
}

// No bitmap is set, so such a glyph contributes its advance but no image.
glyph plain_glyph(int index, float advance) {
  glyph g;
  g.m_index = static_cast<int16_t>(index);
  g.m_advance = advance;
  return g;
}

// Each offset goes with a flag that says whether the record sets it, so 0 can be a real offset.
// The font may be null, which is how the undefined-font case is made. The tests hold their fonts
// in smart pointers for as long as the records are used.
text_glyph_record record(font* f, float height, rgba color, bool x, float xo, bool y, float yo, bool underline) {
  text_glyph_record r;
  r.m_style.m_font = f;
  r.m_style.m_text_height = height;
  r.m_style.m_color = color;
  r.m_style.m_has_x_offset = x;
  r.m_style.m_x_offset = xo;
  r.m_style.m_has_y_offset = y;
  r.m_style.m_y_offset = yo;
  r.m_style.m_underline = underline;
  return r;
}

class GlyphDisplayTest : public TextMovieFixture {
 protected:
  // As a member it outlives the InstalledRenderHandler that each test creates locally, so the
  // installed pointer stays valid.
  TraceHandler m_trace;
};

TEST_F(GlyphDisplayTest, CallsMatchThePythonModelOfTheSteps) {
  kestrtest::InstalledRenderHandler installed(&m_trace);
  use_context(new (swf::MEMHINT_DEFAULT) player_context(new (swf::MEMHINT_DEFAULT) glyph_provider(0, 0, true, 1.5f),
                                                         nullptr));
  load({});
  smart_ptr<font> a(new (swf::MEMHINT_DEFAULT) font(p.get_ptr()));
  smart_ptr<font> z(new (swf::MEMHINT_DEFAULT) font(p.get_ptr()));
  // One zone entry is enough to make z a font with zones; a stays without, and the records use
  // both.
  z->m_zone_table.resize(1);
  array<text_glyph_record> records;
  records.push_back(record(a.get_ptr(), 240, rgba(200, 100, 50, 255), true, 100, true, 300, true));
  records[0].m_glyphs.push_back(plain_glyph(-1, 500));
  // Bounds that start away from zero on both axes show whether the image's origin is taken into
  // account.
  records[0].m_glyphs.push_back(image_glyph(16, 32, rect(0.125f, 0.75f, 0.5f, 0.875f), 20, 600));
  records[0].m_glyphs.push_back(plain_glyph(5, 300));
  records.push_back(record(z.get_ptr(), 480, rgba(10, 20, 30, 128), false, 0, false, 0, false));
  records[1].m_glyphs.push_back(picture_glyph(32, 16, 640));
  // A size of 0 with a proper box, followed by a box of no width with a proper size, followed by a
  // normal image. The last one shows where the pen stands after the two odd glyphs.
  records[1].m_glyphs.push_back(image_glyph(8, 8, rect(0, 0.5f, 0.25f, 0.75f), 0, 100));
  records[1].m_glyphs.push_back(image_glyph(8, 8, rect(0, 0, 0.25f, 0.75f), 12, 50));
  records[1].m_glyphs.push_back(image_glyph(8, 8, rect(0, 0.5f, 0.25f, 0.75f), 12, 200));
  // The font is null and only the id 99 is known. Its large offsets and advance would stand out in
  // the trace.
  records.push_back(record(nullptr, 240, rgba(1, 1, 1, 255), true, 5000, true, 5000, false));
  records[2].m_style.m_font_id = 99;
  records[2].m_glyphs.push_back(plain_glyph(-1, 1000));
  // No x offset of its own, so the starting x depends on what the records before it left behind.
  records.push_back(record(a.get_ptr(), 120, rgba(0, 255, 0, 255), false, 0, true, 900, true));
  records[3].m_glyphs.push_back(plain_glyph(-1, 70));
  records[3].m_glyphs.push_back(image_glyph(16, 32, rect(-0.25f, 0.5f, 0, 0.5f), 40, 80));

  character* clip = make_instance();
  cxform cx;
  // The clip's colour transform halves green and adds 10, and halves alpha: a green of 100 becomes
  // 60, an alpha of 128 becomes 64. Red and blue keep their values, so a mixed-up channel is
  // visible.
  cx.m_[1][0] = 0.5f;
  cx.m_[1][1] = 10.0f;
  cx.m_[3][0] = 0.5f;
  clip->set_cxform(cx);
  matrix pure;
  // Translation only, the case the display has to tell apart from the rotated matrix used further
  // down.
  pure.m_[0][2] = 40;
  pure.m_[1][2] = -20;
  clip->set_matrix(pure);
  display_glyph_records(nullptr, clip, records, movie.get_ptr(), nullptr, 0, 0, 0);
  // A marker after each display keeps the three traces apart. The model must print it too, since
  // the lines are compared one to one.
  m_trace.lines.push_back("D");
  matrix rotated;
  // 0.8 and 0.6 are an exact cosine and sine pair, 0.64 + 0.36 = 1, so this rotates without
  // scaling.
  rotated.m_[0][0] = 0.8f, rotated.m_[0][1] = -0.6f, rotated.m_[0][2] = 10;
  rotated.m_[1][0] = 0.6f, rotated.m_[1][1] = 0.8f, rotated.m_[1][2] = 20;
  clip->set_matrix(rotated);
  matrix extra;
  // Different factors for x and y plus a translation: multiplied with the rotation in the wrong
  // order, this gives other numbers.
  extra.m_[0][0] = 2, extra.m_[0][2] = 3, extra.m_[1][1] = 0.5f, extra.m_[1][2] = 4;
  display_glyph_records(&extra, clip, records, movie.get_ptr(), nullptr, 0, 0, 0);
  m_trace.lines.push_back("D");
  const rgba override_color(9, 8, 7, 128);
  display_glyph_records(&extra, clip, records, movie.get_ptr(), &override_color, 0, 0, 0);
  m_trace.lines.push_back("D");
  // One message for each of the three displays, since each meets the record with font id 99 once.
  EXPECT_EQ(3, countLines("error: text style with undefined font; font_id = 99\n"));

  const std::string script = std::string(KESTR_SOURCE_DIR) + "/tests/swfcore/text/glyph_display_model.py";
  FILE* in = popen(("/usr/bin/python3 " + script).c_str(), "r");
  ASSERT_NE(nullptr, in);
  std::vector<std::string> expected;
  char buffer[4096];
  while (std::fgets(buffer, sizeof buffer, in)) {
    std::string line(buffer);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    expected.push_back(line);
  }
  // The exit status is checked as well, so a model that stops with an error is reported as such
  // and not just as a short list.
  EXPECT_EQ(0, pclose(in));
  // Must end the test on a mismatch, because the loop below indexes both lists by the expected
  // size.
  ASSERT_EQ(expected.size(), m_trace.lines.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_TRUE(same_line(m_trace.lines[i], expected[i])) << i << "\n" << m_trace.lines[i] << "\n" << expected[i];
}

TEST_F(GlyphDisplayTest, DeviceGlyphsTakeTheirPaddedCellsAndPreloadFillsThem) {
  kestrtest::InstalledRenderHandler installed(&m_trace);
  fontTable()["Sans"] = kDejaVuSans;
  use_context(new (swf::MEMHINT_DEFAULT) player_context(new (swf::MEMHINT_DEFAULT) glyph_provider(256, 256, true, 1.0f),
                                                         nullptr));
  smart_ptr<font> f(new (swf::MEMHINT_DEFAULT) font(p.get_ptr()));
  f->m_name = "Sans";
  glyph_texture_cache* cache = context->m_glyph_provider->m_glyph_cache;
  array<text_glyph_record> records;
  records.push_back(record(f.get_ptr(), 400, rgba(255, 255, 255, 255), true, 0, true, 400, false));
  glyph g;
  ASSERT_TRUE(f->get_glyph(&g, 'A', 20));
  // The display finds the glyph's cell by character code and size, so both are set on the glyph
  // before it goes into the record.
  g.m_code = 'A';
  g.m_size = 20;
  records[0].m_glyphs.push_back(g);
  character* clip = make_instance();

  struct Case {
    uint8_t glow, blur_x, blur_y;
  };
  // Plain, blurred, glowing, and glow together with blur. In the last case the blur decides and
  // the glow is ignored, as in the if chain below.
  for (const Case& c : {Case{0, 0, 0}, Case{0, 3, 1}, Case{2, 0, 0}, Case{2, 4, 0}}) {
    SCOPED_TRACE(c.glow * 100 + c.blur_x * 10 + c.blur_y);
    m_trace.drawn.clear();
    display_glyph_records(nullptr, clip, records, nullptr, nullptr, c.glow, c.blur_x, c.blur_y);
    ASSERT_EQ(1u, m_trace.drawn.size());
    rect cell, padded;
    // Asks the cache for the unpadded cell. Its size is the base for the glyph's bounds, which are
    // fractions of it; the padded cell supplies the position in the texture.
    cache->get_glyph_region('A', g.m_entity, 20, glyph_texture_cache::filter_info(), cell);
    glyph_texture_cache::filter_info filter;
    float px = 0, py = 0;
    if (c.blur_x || c.blur_y) {
      filter.blur_x = c.blur_x, filter.blur_y = c.blur_y;
      // Padding is two pixels per unit of blur and axis: blur 3 by 1 adds 6 pixels in x and 2 in
      // y.
      px = 2.0f * c.blur_x, py = 2.0f * c.blur_y;
    } else if (c.glow) {
      filter.glow = c.glow;
      px = py = 2.0f * c.glow;
    }
    cache->get_glyph_region('A', g.m_entity, 20, filter, padded);
    const float w = cell.m_x_max - cell.m_x_min, h = cell.m_y_max - cell.m_y_min;
    const rect& b = g.m_bounds;
    // One pixel at size 20 is 1024 / 20 = 51.2 units of the em square in which the quad is given.
    const float u = 1024.0f / 20.0f;
    const kestrtest::DrawnBitmap& d = m_trace.drawn[0];
    EXPECT_EQ(cache->get_bitmap(), d.bitmap);
    EXPECT_FLOAT_EQ(padded.m_x_min / 256, d.uv.m_x_min);
    EXPECT_FLOAT_EQ((padded.m_x_min + b.m_x_max * w + px) / 256, d.uv.m_x_max);
    EXPECT_FLOAT_EQ(padded.m_y_min / 256, d.uv.m_y_min);
    EXPECT_FLOAT_EQ((padded.m_y_min + b.m_y_max * h + py) / 256, d.uv.m_y_max);
    EXPECT_FLOAT_EQ(-b.m_x_min * u * w, d.coords.m_x_min);
    // The padding is turned into a fraction of the cell first. For a 16-pixel cell, bounds from 0
    // to 0.75 and 6 pixels of padding, the result is (0.75 + 0.375) * 51.2 * 16 = 921.6, which is
    // 18 pixels.
    EXPECT_FLOAT_EQ((b.m_x_max - b.m_x_min + px / w) * u * w, d.coords.m_x_max);
    EXPECT_FLOAT_EQ((b.m_y_max - b.m_y_min + py / h) * u * h, d.coords.m_y_max);
    // The matrix brings 1024 units down to the record's text height, so the scale is 400 / 1024 =
    // 0.390625, and the y offset becomes the translation.
    EXPECT_FLOAT_EQ(400.0f / 1024.0f, d.m.m_[0][0]);
    EXPECT_FLOAT_EQ(400.0f, d.m.m_[1][2]);
  }

  // Preloading puts the padded images in the cache ahead of the display.
  cache->reset();
  const uint16_t codes[] = {'B', 'C'};
  filter glow_filter;
  glow_filter.m_id = filter::GLOW;
  glow_filter.m_blur_x = 3.7f;
  glow_filter.m_blur_y = 5.2f;
  // The two blur values 3.7 and 5.2 end up as the single glow strength 5. The result counts the
  // codes handled.
  EXPECT_EQ(2, preload_glyph_codes(context.get_ptr(), codes, 2, f.get_ptr(), 24, &glow_filter));
  glyph_texture_cache::filter_info five;
  five.glow = 5;
  face_entity* face = context->m_glyph_provider->get_face_entity("Sans", false, false);
  EXPECT_GE(cache->m_used_regions.find_index(glyph_texture_cache::glyph_key(face, 'B', 24, five)), 0);
  EXPECT_GE(cache->m_used_regions.find_index(glyph_texture_cache::glyph_key(face, 'C', 24, five)), 0);
  filter shadow;
  shadow.m_id = filter::DROP_SHADOW;
  // A shadow keeps its axes apart and drops the fraction: 2.9 becomes 2, not 3.
  shadow.m_blur_x = 2.9f;
  shadow.m_blur_y = 1.0f;
  preload_glyph_codes(context.get_ptr(), codes, 1, f.get_ptr(), 24, &shadow);
  glyph_texture_cache::filter_info blurred;
  blurred.blur_x = 2;
  blurred.blur_y = 1;
  EXPECT_GE(cache->m_used_regions.find_index(glyph_texture_cache::glyph_key(face, 'B', 24, blurred)), 0);
  EXPECT_EQ(0, preload_glyph_codes(context.get_ptr(), codes, 0, f.get_ptr(), 24, nullptr));
  // B and C with the glow and B with the shadow. The count also shows that preloading adds no
  // unfiltered copies.
  EXPECT_EQ(3, cache->m_used_regions.size());
}

// A glyph larger than the whole cache texture gets no region: it is skipped, never drawn
// from a rectangle the cache left unset.
TEST_F(GlyphDisplayTest, AGlyphTheCacheCannotPlaceIsSkipped) {
  kestrtest::InstalledRenderHandler installed(&m_trace);
  fontTable()["Sans"] = kDejaVuSans;
  use_context(new (swf::MEMHINT_DEFAULT) player_context(new (swf::MEMHINT_DEFAULT) glyph_provider(16, 16, true, 1.0f),
                                                         nullptr));
  smart_ptr<font> f(new (swf::MEMHINT_DEFAULT) font(p.get_ptr()));
  f->m_name = "Sans";
  array<text_glyph_record> records;
  records.push_back(record(f.get_ptr(), 1200, rgba(), true, 0, true, 1000, false));
  // At 60 pixels the W cannot fit a 16x16 texture, while the i at 8 pixels can. Both lookups
  // succeed, because the place in the cache is only needed when the glyph is displayed.
  for (uint16_t code : {'W', 'i'}) {
    glyph g;
    ASSERT_TRUE(f->get_glyph(&g, code, code == 'W' ? 60 : 8));
    g.m_code = code;
    g.m_size = code == 'W' ? 60 : 8;
    records[0].m_glyphs.push_back(g);
  }
  display_glyph_records(nullptr, make_instance(), records, nullptr, nullptr, 0, 0, 0);
  // The refusal is reported by an assert inside the cache, and the display has to go on to the
  // next glyph after it.
  EXPECT_TRUE(asserted("get_glyph_region", 759));
  ASSERT_EQ(1u, m_trace.drawn.size());  // only the small glyph
  EXPECT_LE(m_trace.drawn[0].uv.m_x_max, 1.0f);
}

TEST_F(GlyphDisplayTest, NothingIsDrawnWithoutAHandlerOrAPlayer) {
  load({});
  smart_ptr<font> f(new (swf::MEMHINT_DEFAULT) font(p.get_ptr()));
  array<text_glyph_record> records;
  records.push_back(record(f.get_ptr(), 240, rgba(), false, 0, false, 0, true));
  records[0].m_glyphs.push_back(plain_glyph(-1, 10));
  character* clip = make_instance();
  {
    // Replaces the handler by null for this block only; the test passes this step by getting
    // through the call.
    kestrtest::InstalledRenderHandler none(nullptr);
    display_glyph_records(nullptr, clip, records, movie.get_ptr(), nullptr, 0, 0, 0);
  }
  kestrtest::InstalledRenderHandler installed(&m_trace);
  display_glyph_records(nullptr, clip, records, movie.get_ptr(), nullptr, 0, 0, 0);
  // The same record does produce calls once handler and player are both there, so the empty trace
  // at the end is down to the missing player.
  EXPECT_EQ(3u, m_trace.lines.size());
  // Keeps the clip alive after the fixture's reference is dropped, so that only the player is gone
  // when it is displayed.
  smart_ptr<character> keep(clip);
  instance = nullptr;
  p = nullptr;
  m_trace.lines.clear();
  display_glyph_records(nullptr, keep.get_ptr(), records, nullptr, nullptr, 0, 0, 0);
  EXPECT_TRUE(m_trace.lines.empty());
}

}  // namespace
}  // namespace texttest
}  // namespace swfcore

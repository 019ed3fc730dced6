// Text drawn on Mesa through the player's own render handler: device-font glyphs from the
// glyph cache equal FreeType's own render times the text colour at the pen positions the
// display's formulas give, outline glyphs read from a DefineFont2 are tessellated where
// cairo fills the same outline, and the filter cache engine's images read back as zero.
#include <gtest/gtest.h>

#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "base/file_callbacks.h"
#include "support/SwfTextWriter.h"
#include "swfcore/cairo_quadratic.h"
#include "swfcore/display/root.h"
#include "swfcore/display/sprite_instance.h"
#include "swfcore/handler_gl_fixture.h"
#include "swfcore/movie/sprite_definition.h"
#include "swfcore/text/filter_engine.h"
#include "swfcore/text/glyph_provider.h"
#include "swfcore/text/glyph_texture_cache.h"
#include "swfcore/text/text_character_def.h"
#include "swfcore/text/text_movie_fixture.h"

namespace swfcore {
namespace {

using texttest::kDejaVuSans;

// Fixture for drawing through the real GL handler. A test calls make_player first, since load and
// draw use the player, context and instance it sets; load then builds a movie in memory and
// returns its text character, and draw renders one frame that readScreen can fetch. Font id 1 and
// character id 2 are the ids the tests' tags agree on.
class TextMesaTest : public test::HandlerGLFixture {
 protected:
  // Set in the constructor because gtest runs it before SetUp. At 20 twips to a pixel the screen
  // spans 5120 by 2560 twips.
  TextMesaTest() {
    m_screenWidth = 256;
    m_screenHeight = 128;
  }
  void SetUp() override {
    HandlerGLFixture::SetUp();
    // gtest still calls TearDown after a skipped or failed SetUp, so TearDown has to work with
    // smart pointers that were never filled and callbacks that were never registered.
    if (IsSkipped() || HasFatalFailure()) return;
    file_callbacks callbacks = {texttest::openFile, texttest::readFile, texttest::writeFile, texttest::seekFile,
                                texttest::seekFileToEnd, texttest::tellFile, texttest::fileAtEnd, texttest::closeFile};
    register_file_callbacks(&callbacks);
    // The key has no "B" or "I" suffix, so only a lookup that is neither bold nor italic finds
    // this path.
    texttest::fontTable()["Sans"] = kDejaVuSans;
    register_fontfile_callback(texttest::lookUpFont);
    ensure_loaders_registered();
  }
  void TearDown() override {
    // Instance and movie were made from the player, and the player from the context, so they are
    // dropped in that order, all while the file callbacks and the base fixture's GL state still
    // exist.
    instance = nullptr;
    movie = nullptr;
    p = nullptr;
    context = nullptr;
    clears_tag_loaders();
    register_fontfile_callback(nullptr);
    register_file_callbacks(nullptr);
    HandlerGLFixture::TearDown();
  }
  void make_player(player_context* c) {
    context = c;
    p = new (swf::MEMHINT_DEFAULT) player(context.get_ptr());
    instance = new (swf::MEMHINT_DEFAULT) texttest::plain_instance(p.get_ptr());
  }
  // Appends the ShowFrame (1) and End (0) tags, so callers pass only definitions. The result is a
  // plain pointer to a character of the movie, to be used while the movie member holds it, and it
  // may be null, which callers check.
  text_character_def* load(std::vector<kestrtest::SwfTag> tags, int font_shapes) {
    tags.push_back({1, {}});
    tags.push_back({0, {}});
    // Kept in a member rather than a local so that the buffer behind the memory file outlives this
    // call.
    bytes = kestrtest::writeSwfFile(kestrtest::SwfHeader(), tags, false);
    movie = new (swf::MEMHINT_DEFAULT) movie_def_impl(p.get_ptr(), 0, font_shapes);
    movie->read(new (swf::MEMHINT_DEFAULT) bx_file(bx_file::memory_buffer, static_cast<int>(bytes.size()), bytes.data()));
    return static_cast<text_character_def*>(movie->get_character_def(2));
  }
  void draw(text_character_def* def) {
    m_handler->set_context(context.get_ptr());
    driver()->beginScene();
    driver()->clearBuffers(3);
    // The opaque black background lets a blended pixel equal the text colour times its coverage,
    // which the tests rely on. The display bounds are in twips, the viewport in pixels.
    m_handler->begin_display(rgba(0, 0, 0, 255), 0, 0, m_screenWidth, m_screenHeight, 0, m_screenWidth * 20.0f, 0,
                             m_screenHeight * 20.0f);
    def->display(instance.get_ptr());
    m_handler->end_display();
    driver()->endScene();
    m_handler->set_context(nullptr);
  }

  std::vector<unsigned char> bytes;
  smart_ptr<player_context> context;
  smart_ptr<player> p;
  smart_ptr<movie_def_impl> movie;
  smart_ptr<character> instance;
};

// Builds a DefineText2 (tag 33) with a single record, whose colour carries an alpha byte. Height,
// x and y are in twips, and x and y must fit in 16 signed bits.
kestrtest::SwfText oneRecord(std::vector<kestrtest::SwfTextGlyph> glyphs, uint16_t height, int x, int y) {
  kestrtest::SwfText t;
  t.tagType = 33;
  kestrtest::SwfTextRecord r;
  r.hasFont = true;
  r.fontId = 1;
  r.height = height;
  r.hasColor = true;
  r.color[0] = 200, r.color[1] = 150, r.color[2] = 100, r.color[3] = 255;
  r.hasX = r.hasY = true;
  r.x = static_cast<int16_t>(x);
  r.y = static_cast<int16_t>(y);
  r.glyphs = glyphs;
  t.records = {r};
  return t;
}

// Rounds to the nearest pixel for positions from zero up: 209 twips give 219 / 20 = 10, 210 give
// 220 / 20 = 11. Both the cast and the division truncate toward zero, so -15 twips give 0, not -1.
int snap(float twips) { return (static_cast<int>(twips) + 10) / 20; }  // the handler's pixel snapping

TEST_F(TextMesaTest, DeviceFontGlyphsAreFreeTypesRenderTimesTheColourAtThePen) {
  kestrtest::InstalledRenderHandler installed(m_handler.get());
  make_player(new (swf::MEMHINT_DEFAULT) player_context(
      new (swf::MEMHINT_DEFAULT) glyph_provider(1024, 1024, true, 1.0f), nullptr));
  const uint16_t codes[] = {'H', 'g', '&'};
  kestrtest::SwfFont font;
  font.name = "Sans";
  // The outlines are empty, so any shape on the screen has to come from the font file and not from
  // the movie.
  for (uint16_t c : codes) font.glyphs.push_back({c, {}, 0, {0, 0, 0, 0}});
  // 440 twips are 22 pixels. The pen starts at 210, 1650 twips, or 10.5, 82.5 pixels, so the first
  // glyph also exercises the rounding of halves.
  text_character_def* def =
      load({kestrtest::fontTag(font), kestrtest::textTag(oneRecord({{0, 0}, {1, 0}, {2, 0}}, 440, 210, 1650))}, 1);
  ASSERT_NE(nullptr, def);
  // The record's glyphs as a text field lays them out: the device glyph of each code at
  // 22 pixels, advances turned from 1/1024 EM into twips.
  text_glyph_record& record = def->m_records[0];
  // Has to come before the loop, which asks the style's resolved font for its glyphs.
  record.m_style.resolve_font(movie.get_ptr());
  for (int i = 0; i < record.m_glyphs.size(); ++i) {
    glyph g;
    ASSERT_TRUE(record.m_style.m_font->get_glyph(&g, codes[i], 22));
    g.m_code = codes[i];
    g.m_size = 22;
    g.m_advance = g.m_advance * 440.0f / 1024.0f;
    record.m_glyphs[i] = g;
  }
  draw(def);
  const std::vector<uint8_t> screen = readScreen();

  FT_Library ft;
  ASSERT_EQ(0, FT_Init_FreeType(&ft));
  FT_Face face;
  ASSERT_EQ(0, FT_New_Face(ft, kDejaVuSans, 0, &face));
  // A width of 0 means the same as the height, so FreeType renders at the 22 pixels asked of the
  // player's font.
  ASSERT_EQ(0, FT_Set_Pixel_Sizes(face, 0, 22));
  float pen_x = 210.0f;
  const float k = 440.0f / 1024.0f;
  int lit = 0;
  for (int i = 0; i < 3; ++i) {
    const glyph& g = record.m_glyphs[i];
    ASSERT_EQ(0, FT_Load_Char(face, codes[i], FT_LOAD_RENDER));
    const FT_Bitmap& b = face->glyph->bitmap;
    // The quad's top-left corner from the display's formulas, then snapped.
    rect cell;
    context->m_glyph_provider->m_glyph_cache->get_glyph_region(codes[i], g.m_entity, 22,
                                                               glyph_texture_cache::filter_info(), cell);
    const float w = cell.m_x_max - cell.m_x_min, h = cell.m_y_max - cell.m_y_min;
    const float u = 1024.0f / 22.0f;
    // k * u is 440 / 1024 * 1024 / 22 = 20, so the bounds times the cell size give an offset in
    // pixels that becomes twips here. With an offset of 2 pixels, the first pen gives snap(210 +
    // 40) = 13.
    const int left = snap(pen_x + k * (-g.m_bounds.m_x_min * u * w));
    const int top = snap(1650.0f + k * (-g.m_bounds.m_y_min * u * h));
    // Ties the formula to FreeType's own left bearing. The top has no such check; a wrong row
    // shows up in the pixel comparison below.
    EXPECT_EQ(static_cast<int>(std::lround(pen_x / 20.0f + face->glyph->bitmap_left)), left) << char(codes[i]);
    for (unsigned y = 0; y < b.rows; ++y) {
      for (unsigned x = 0; x < b.width; ++x) {
        const int coverage = b.buffer[y * b.pitch + x];
        const uint32_t px = pixel(screen, m_screenWidth, left + static_cast<int>(x), top + static_cast<int>(y));
        // The division truncates, for instance 200 * 128 / 255 = 100, and the tolerance of 1
        // absorbs the different rounding of the blend. Red is the lowest byte of the pixel.
        const int expected[3] = {200 * coverage / 255, 150 * coverage / 255, 100 * coverage / 255};
        for (int c = 0; c < 3; ++c) {
          ASSERT_NEAR(expected[c], static_cast<int>((px >> (8 * c)) & 0xFF), 1)
              << char(codes[i]) << " at " << x << "," << y << " channel " << c;
        }
        lit += coverage > 128;
      }
    }
    pen_x += g.m_advance;
  }
  // Keeps the test from passing on blank bitmaps, where every comparison would be 0 against 0.
  EXPECT_GT(lit, 60);
  FT_Done_Face(face);
  FT_Done_FreeType(ft);
}

TEST_F(TextMesaTest, OutlineGlyphsAreTessellatedWhereCairoFillsThem) {
  kestrtest::InstalledRenderHandler installed(m_handler.get());
  // With no glyph provider in the context, the glyphs come from the outlines in the movie.
  make_player(new (swf::MEMHINT_DEFAULT) player_context(nullptr, nullptr));
  kestrtest::SwfFont font;
  font.name = "Outlined";
  font.glyphs = {kestrtest::outlineGlyph(kDejaVuSans, 'S', 1024), kestrtest::outlineGlyph(kDejaVuSans, 'o', 1024)};
  const int height = 2000;  // 100 pixels
  const int x0 = 200, y0 = 1900;
  // The first advance is scaled from the 1024-unit EM to twips, so 512 units would become 1000.
  // The second is 0 because no glyph follows it.
  text_character_def* def = load(
      {kestrtest::fontTag(font), kestrtest::textTag(oneRecord({{0, font.glyphs[0].advance * height / 1024}, {1, 0}},
                                                               height, x0, y0))},
      0);
  ASSERT_NE(nullptr, def);
  ASSERT_NE(nullptr, movie->get_font(1)->get_glyph_by_index(1));
  draw(def);
  const std::vector<uint8_t> screen = readScreen();

  // cairo fills the same outlines at the same place, in pixels.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_A8, m_screenWidth, m_screenHeight);
  cairo_t* cr = cairo_create(surface);
  // The nonzero rule fills overlapping contours once and leaves the hole of the "o" open, as its
  // inner contour runs the other way.
  cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
  double pen = x0;
  for (const kestrtest::SwfFontGlyph& g : font.glyphs) {
    // Pixels per font unit: 2000 / 1024 / 20, so 1024 units span 100 pixels. The y values are
    // added unflipped, as they already grow downwards like cairo's.
    const double k = static_cast<double>(height) / 1024.0 / 20.0;
    auto px = [&](int32_t x) { return pen / 20.0 + x * k; };
    auto py = [&](int32_t y) { return y0 / 20.0 + y * k; };
    // The current point in pixels, which every record that moves the pen must update: a quadratic
    // needs its start point to be turned into cairo's cubic.
    double cx = 0, cy = 0;
    for (const kestrtest::SwfShapeRecord& r : g.outline.records) {
      if (r.kind == kestrtest::SwfShapeRecord::STYLE_CHANGE) {
        if (r.move) {
          // Closes the previous contour before a new one starts; cairo ignores the call when there
          // is no current point yet. The last contour of each glyph is closed after the loop.
          cairo_close_path(cr);
          cairo_move_to(cr, px(r.x), py(r.y));
          cx = px(r.x), cy = py(r.y);
        }
      } else if (r.kind == kestrtest::SwfShapeRecord::STRAIGHT) {
        cairo_line_to(cr, px(r.x), py(r.y));
        cx = px(r.x), cy = py(r.y);
      } else {
        test::cairo_quadratic_to(cr, cx, cy, px(r.cx), py(r.cy), px(r.x), py(r.y));
        cx = px(r.x), cy = py(r.y);
      }
    }
    cairo_close_path(cr);
    pen += g.advance * static_cast<double>(height) / 1024.0;
  }
  cairo_fill(cr);
  // Cairo requires a flush before the surface's memory is read directly.
  cairo_surface_flush(surface);
  const unsigned char* coverage = cairo_image_surface_get_data(surface);
  const int stride = cairo_image_surface_get_stride(surface);
  // A debugging aid that checks nothing: when the variable names a file, it receives a PPM with
  // the screen on top and cairo's coverage below.
  if (const char* dump = std::getenv("KESTR_TEXT_DUMP")) {
    FILE* f = std::fopen(dump, "wb");
    std::fprintf(f, "P6 %d %d 255\n", m_screenWidth, m_screenHeight * 2);
    for (int y = 0; y < m_screenHeight; ++y)
      for (int x = 0; x < m_screenWidth; ++x) {
        const uint32_t v = pixel(screen, m_screenWidth, x, y);
        std::fputc(v & 255, f), std::fputc((v >> 8) & 255, f), std::fputc((v >> 16) & 255, f);
      }
    for (int y = 0; y < m_screenHeight; ++y)
      for (int x = 0; x < m_screenWidth; ++x) for (int c = 0; c < 3; ++c) std::fputc(coverage[y * stride + x], f);
    std::fclose(f);
  }
  int inside = 0, outside = 0;
  // The tessellator flattens curves to within 0.75 pixel, so a pixel counts as inside when
  // cairo covers it and its eight neighbours above 200, outside when all nine are below 50.
  for (int y = 1; y + 1 < m_screenHeight; ++y) {
    // The outermost pixels are skipped, so the nine reads below stay within the surface.
    for (int x = 1; x + 1 < m_screenWidth; ++x) {
      int lo = 255, hi = 0;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int v = coverage[(y + dy) * stride + x + dx];
          lo = std::min(lo, v), hi = std::max(hi, v);
        }
      // Red is 200 inside the text and 0 on the background, so 100 is the halfway mark. Pixels
      // near an edge, neither inside nor outside, are not checked.
      const int red = static_cast<int>(pixel(screen, m_screenWidth, x, y) & 0xFF);
      if (lo > 200) {
        ++inside;
        EXPECT_GT(red, 100) << x << "," << y;
      } else if (hi < 50) {
        ++outside;
        EXPECT_LT(red, 100) << x << "," << y;
      }
    }
  }
  // Both counts must be large, or a blank cairo image would let the comparison pass without
  // testing the glyphs.
  EXPECT_GT(inside, 1000);
  EXPECT_GT(outside, 1000);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

TEST_F(TextMesaTest, TheFilterEngineCachesZeroBytesWithThisHandler) {
  kestrtest::InstalledRenderHandler installed(m_handler.get());
  make_player(new (swf::MEMHINT_DEFAULT) player_context(nullptr, nullptr));
  smart_ptr<root> stage(new (swf::MEMHINT_DEFAULT) root(p.get_ptr()));
  smart_ptr<sprite_definition> empty(new (swf::MEMHINT_DEFAULT) sprite_definition(p.get_ptr(), nullptr));
  smart_ptr<character> clip(p->create_sprite_instance(empty.get_ptr(), stage.get_ptr(), nullptr, -1));
  stage->set_root_movie(clip.get_ptr());
  effect filtered;
  // One default filter on the child, and none on the clip that holds it, is what should give the
  // engine exactly one cache entry.
  filtered.m_filters.resize(1);
  smart_ptr<character> child(p->create_sprite_instance(empty.get_ptr(), stage.get_ptr(), clip.get_ptr(), 1));
  static_cast<sprite_instance*>(clip.get_ptr())
      ->get_display_list()
      .add_display_object(child.get_ptr(), 1, false, nullptr, nullptr, &filtered, 0.0f, 0);
  create_filter_engine();
  filter_engine* engine = filter_engine::s_instance;
  ASSERT_NE(nullptr, engine);
  driver()->beginScene();
  // 16 by 8 pixels at 4 bytes each make a readback of 512 bytes, all expected to be zero with this
  // handler.
  engine->read_frame_buffer(0, 0, 16, 8);
  EXPECT_EQ(16 * 8 * 4, engine->m_readback.size());
  for (int i = 0; i < engine->m_readback.size(); ++i) ASSERT_EQ(0, engine->m_readback[i]) << i;
  // The run must find the filtered child through the stage and finish its entry, leaving it no
  // longer pending, with the readback still all zero.
  engine->run(stage.get_ptr());
  driver()->endScene();
  ASSERT_EQ(1, engine->m_cache_infos.size());
  EXPECT_FALSE(engine->m_cache_infos.begin()->second.m_pending);
  for (int i = 0; i < engine->m_readback.size(); ++i) ASSERT_EQ(0, engine->m_readback[i]) << i;
  EXPECT_EQ(256, engine->get_bitmap()->get_width());
  // Resets s_instance, so the local engine pointer must not be used after this.
  close_filter_engine();
  EXPECT_EQ(nullptr, filter_engine::s_instance);
  clip->clear_display_objects();
}

}  // namespace
}  // namespace swfcore

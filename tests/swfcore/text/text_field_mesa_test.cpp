// Text fields drawn on Mesa through the player's own render handler: "Hello, World" in
// DejaVuSans at 12, 24 and 36 pixels, left, centred and right, and wrapped into two lines,
// each glyph block equal to FreeType's own render of the glyph times the text colour at the
// pen position of the layout; the bordered box's background, outline and the glyphs over it
// on a grey stage; the cursor's red column; a recorded replay giving the identical image
// without reading the glyph records; the filter copies in their order, and drawn
// on Mesa as the numpy model's blurred and glowing glyph images at their translations.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "base/file_callbacks.h"
#include "support/RecordingRenderHandler.h"
#include "support/TempDataFolder.h"
#include "swfcore/handler_gl_fixture.h"
#include "swfcore/movie/font.h"
#include "swfcore/render/render_cache.h"
#include "swfcore/text/edit_text_character.h"
#include "swfcore/text/glyph_provider.h"
#include "swfcore/text/glyph_texture_cache.h"
#include "swfcore/text/text_movie_fixture.h"

namespace swfcore {
namespace {

using texttest::kDejaVuSans;

int snap(float twips) { return (static_cast<int>(twips) + 10) / 20; }  // the handler's pixel snapping

class TextFieldMesaTest : public test::HandlerGLFixture {
 protected:
  TextFieldMesaTest() {
    m_screenWidth = 320;
    m_screenHeight = 96;
  }
  void SetUp() override {
    HandlerGLFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    file_callbacks callbacks = {texttest::openFile, texttest::readFile, texttest::writeFile, texttest::seekFile,
                                texttest::seekFileToEnd, texttest::tellFile, texttest::fileAtEnd, texttest::closeFile};
    register_file_callbacks(&callbacks);
    texttest::fontTable()["Sans"] = kDejaVuSans;
    register_fontfile_callback(texttest::lookUpFont);
    edit_text_character::s_log_count = edit_text_character::kMaxMissingGlyphLogs;
  }
  void TearDown() override {
    edit_text_character::s_log_count = 0;
    field = nullptr;
    parent = nullptr;
    p = nullptr;
    context = nullptr;
    register_fontfile_callback(nullptr);
    register_file_callbacks(nullptr);
    HandlerGLFixture::TearDown();
  }
  // The glyph cache's texture comes from the handler installed when the context is made.
  void make_player() {
    context = new (swf::MEMHINT_DEFAULT) player_context(
        new (swf::MEMHINT_DEFAULT) glyph_provider(1024, 1024, true, 1.0f), nullptr);
    p = new (swf::MEMHINT_DEFAULT) player(context.get_ptr());
    parent = new (swf::MEMHINT_DEFAULT) texttest::plain_instance(p.get_ptr());
  }
  edit_text_character* make(int pixels, int align, bool border) {
    smart_ptr<edit_text_character_def> def(new (swf::MEMHINT_DEFAULT) edit_text_character_def(p.get_ptr(), 300, 80));
    def->m_made_font->m_name = "Sans";
    def->m_text_height = static_cast<float>(pixels * 20);
    def->m_color = rgba(200, 150, 100, 255);
    def->m_alignment = static_cast<edit_text_character_def::alignment>(align);
    def->m_border = border;
    def->m_multiline = true;
    def->m_csm.m_grid_fit = 1;
    field = new (swf::MEMHINT_DEFAULT) edit_text_character(p.get_ptr(), parent.get_ptr(), def.get_ptr(), 0);
    field->set_text("Hello, World", false);
    return field.get_ptr();
  }
  std::vector<uint8_t> draw() {
    m_handler->set_context(context.get_ptr());
    driver()->beginScene();
    driver()->clearBuffers(3);
    m_handler->begin_display(rgba(0, 0, 0, 255), 0, 0, m_screenWidth, m_screenHeight, 0, m_screenWidth * 20.0f, 0,
                             m_screenHeight * 20.0f);
    if (backdrop.m_r || backdrop.m_g || backdrop.m_b) {  // a filled stage under the field
      m_handler->set_matrix(matrix());
      m_handler->set_cxform(cxform());
      m_handler->fill_style_color(0, backdrop);
      const float w = m_screenWidth * 20.0f, h = m_screenHeight * 20.0f;
      const float strip[8] = {0, 0, w, 0, 0, h, w, h};
      m_handler->draw_mesh_strip(strip, 4);
      m_handler->fill_style_disable(0);
    }
    field->display();
    m_handler->end_display();
    driver()->endScene();
    m_handler->set_context(nullptr);
    return readScreen();
  }

  smart_ptr<player_context> context;
  smart_ptr<player> p;
  smart_ptr<character> parent;
  smart_ptr<edit_text_character> field;
  swfcore::rgba backdrop = rgba(0, 0, 0, 255);
};

TEST_F(TextFieldMesaTest, GlyphBlocksAreFreeTypesRenderAtTheLayoutsPen) {
  kestrtest::InstalledRenderHandler installed(m_handler.get());
  make_player();
  FT_Library ft;
  ASSERT_EQ(0, FT_Init_FreeType(&ft));
  FT_Face face;
  ASSERT_EQ(0, FT_New_Face(ft, kDejaVuSans, 0, &face));
  struct Case {
    int pixels, align, width;  // width in pixels; 60 wraps "Hello, World" after the space
  };
  std::vector<Case> cases;
  for (int pixels : {12, 24, 36})
    for (int align : {0, 1, 2}) cases.push_back({pixels, align, 300});
  cases.push_back({12, 0, 60});
  cases.push_back({24, 2, 100});
  for (const Case& c : cases) {
    edit_text_character* f = make(c.pixels, c.align, false);
    f->m_def->m_rect.m_x_max = c.width * 20.0f;
    f->m_def->m_word_wrap = true;
    f->format_text(false);
    ASSERT_EQ(c.width == 300 ? 1 : 2, f->m_glyph_records.size()) << c.pixels << " px in " << c.width;
    const std::vector<uint8_t> screen = draw();
    ASSERT_EQ(0, FT_Set_Pixel_Sizes(face, 0, c.pixels));
    int lit = 0;
    for (int ri = 0; ri < f->m_glyph_records.size(); ++ri) {
      const text_glyph_record& r = f->m_glyph_records[ri];
      float pen_x = r.m_style.m_x_offset;
      const float baseline = r.m_style.m_y_offset;
      for (int i = 0; i < r.m_glyphs.size(); ++i) {
        const glyph& g = r.m_glyphs[i];
        ASSERT_EQ(0, FT_Load_Char(face, g.m_code, FT_LOAD_RENDER));
        const FT_Bitmap& b = face->glyph->bitmap;
        const int left = static_cast<int>(std::lround(pen_x / 20.0f + face->glyph->bitmap_left));
        const int top = snap(baseline) - face->glyph->bitmap_top;
        for (unsigned y = 0; y < b.rows; ++y) {
          for (unsigned x = 0; x < b.width; ++x) {
            const int coverage = b.buffer[y * b.pitch + x];
            const uint32_t px = pixel(screen, m_screenWidth, left + static_cast<int>(x), top + static_cast<int>(y));
            const int expected[3] = {200 * coverage / 255, 150 * coverage / 255, 100 * coverage / 255};
            for (int ch = 0; ch < 3; ++ch)
              ASSERT_NEAR(expected[ch], static_cast<int>((px >> (8 * ch)) & 0xFF), 1)
                  << c.pixels << " px align " << c.align << " width " << c.width << " glyph " << char(g.m_code)
                  << " at " << x << "," << y;
            lit += coverage > 128;
          }
        }
        pen_x += g.m_advance;
      }
    }
    EXPECT_GT(lit, 20 * c.pixels / 12);
  }
  FT_Done_Face(face);
  FT_Done_FreeType(ft);
}

TEST_F(TextFieldMesaTest, BoxCursorAndRecordedReplay) {
  kestrtest::InstalledRenderHandler installed(m_handler.get());
  make_player();
  edit_text_character* f = make(24, 0, true);
  f->m_background_color = rgba(0, 0, 255, 255);
  f->m_has_focus = true;  // the parent here is no stage, so focus is given by hand
  f->m_cursor = 5;
  f->format_text(false);
  const std::vector<uint8_t> screen = draw();
  // The background inside the box, away from text, cursor and outline, is exact.
  for (int x : {250, 290}) {
    for (int y : {5, 60, 75}) {
      const uint32_t px = pixel(screen, m_screenWidth, x, y);
      EXPECT_EQ(0u, px & 0xFF) << x << "," << y;
      EXPECT_EQ(0u, (px >> 8) & 0xFF);
      EXPECT_EQ(255u, (px >> 16) & 0xFF);
    }
  }
  // Outside the box the stage stays black.
  EXPECT_EQ(0u, pixel(screen, m_screenWidth, 310, 50) & 0xFFFFFF);
  // The cursor: a red column at cursor_x from cursor_y down one text height.
  const int cx = snap(f->m_cursor_x);
  int red = 0;
  for (int y = snap(f->m_cursor_y) + 2; y < snap(f->m_cursor_y + f->m_text_height) - 2; ++y) {
    for (int dx = -1; dx <= 1; ++dx) {
      const uint32_t px = pixel(screen, m_screenWidth, cx + dx, y);
      red += (px & 0xFF) == 255 && ((px >> 8) & 0xFF) == 0 && ((px >> 16) & 0xFF) == 0;
    }
  }
  EXPECT_GT(red, snap(f->m_text_height) - 6);
  // Recorded: the second display replays the recording and gives the same image.
  p->m_render_caching = true;
  const std::vector<uint8_t> recorded = draw();
  EXPECT_GT(f->m_render_cache->m_entries.size(), 0);
  EXPECT_NE(~0ull, f->m_render_cache->m_glyph_cache_generation);
  const std::vector<uint8_t> replayed = draw();
  EXPECT_EQ(recorded, replayed);
  EXPECT_EQ(screen, replayed);
  // The replay draws the recording, not the glyph records: without them it looks the same.
  const array<text_glyph_record> records(f->m_glyph_records);
  f->m_glyph_records.resize(0);
  EXPECT_EQ(screen, draw());
  f->m_glyph_records = records;
  // A layout change makes it record again.
  f->format_text(false);
  EXPECT_EQ(~0ull, f->m_render_cache->m_glyph_cache_generation);
}

// On a grey stage, a bordered field moved to (10, 8): the background fills its box, the
// black hairline outline lies on the box's top row and right column and just outside its
// left and bottom edges, every other pixel keeps the stage's grey, and each glyph is
// FreeType's coverage blending the text colour over the background, all within 1.
TEST_F(TextFieldMesaTest, BorderBackgroundAndGlyphsOverTheBackgroundOnAGreyStage) {
  kestrtest::InstalledRenderHandler installed(m_handler.get());
  make_player();
  backdrop = rgba(64, 64, 64, 255);
  edit_text_character* f = make(24, 0, true);
  f->m_background_color = rgba(0, 0, 255, 255);
  matrix moved;
  moved.m_[0][2] = 200;
  moved.m_[1][2] = 160;
  f->set_matrix(moved);
  f->format_text(false);
  const std::vector<uint8_t> screen = draw();
  FT_Library ft;
  ASSERT_EQ(0, FT_Init_FreeType(&ft));
  FT_Face face;
  ASSERT_EQ(0, FT_New_Face(ft, kDejaVuSans, 0, &face));
  ASSERT_EQ(0, FT_Set_Pixel_Sizes(face, 0, 24));
  // The expected image: stage, box, outline, then the glyphs blended over the box.
  std::vector<int> want(static_cast<size_t>(m_screenWidth) * m_screenHeight * 3);
  auto put = [&](int x, int y, double r, double g, double b) {
    int* w = &want[(static_cast<size_t>(y) * m_screenWidth + x) * 3];
    w[0] = static_cast<int>(std::lround(r)), w[1] = static_cast<int>(std::lround(g)), w[2] = static_cast<int>(std::lround(b));
  };
  const int x0 = 10, y0 = 8, x1 = 10 + 300, y1 = 8 + 80;  // the box's pixel edges
  for (int y = 0; y < m_screenHeight; ++y)
    for (int x = 0; x < m_screenWidth; ++x) {
      const bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
      // Mesa's hairlines (last pixel of each segment left out): top row from x0 − 1, right
      // column down to y1, bottom row from x1 − 1 back to x0, left column from y1 − 1 up.
      const bool outline = (y == y0 && x >= x0 - 1 && x < x1) || (x == x1 - 1 && y >= y0 && y <= y1) ||
                           (y == y1 && x >= x0 && x < x1) || (x == x0 - 1 && y >= y0 && y < y1);
      if (outline) put(x, y, 0, 0, 0);
      else if (inside) put(x, y, 0, 0, 255);
      else put(x, y, 64, 64, 64);
    }
  const text_glyph_record& r = f->m_glyph_records[0];
  float pen_x = r.m_style.m_x_offset + 200;
  for (int i = 0; i < r.m_glyphs.size(); ++i) {
    const glyph& g = r.m_glyphs[i];
    ASSERT_EQ(0, FT_Load_Char(face, g.m_code, FT_LOAD_RENDER));
    const FT_Bitmap& b = face->glyph->bitmap;
    const int left = static_cast<int>(std::lround(pen_x / 20.0f + face->glyph->bitmap_left));
    const int top = snap(r.m_style.m_y_offset + 160) - face->glyph->bitmap_top;
    for (unsigned y = 0; y < b.rows; ++y)
      for (unsigned x = 0; x < b.width; ++x) {
        const double a = b.buffer[y * b.pitch + x] / 255.0;
        put(left + static_cast<int>(x), top + static_cast<int>(y), 200 * a, 150 * a, 100 * a + 255 * (1 - a));
      }
    pen_x += g.m_advance;
  }
  FT_Done_Face(face);
  FT_Done_FreeType(ft);
  int wrong = 0;
  for (int y = 0; y < m_screenHeight; ++y)
    for (int x = 0; x < m_screenWidth; ++x) {
      const uint32_t px = pixel(screen, m_screenWidth, x, y);
      const int* w = &want[(static_cast<size_t>(y) * m_screenWidth + x) * 3];
      for (int ch = 0; ch < 3; ++ch)
        if (std::abs(w[ch] - static_cast<int>((px >> (8 * ch)) & 0xFF)) > 1 && ++wrong <= 5)
          ADD_FAILURE() << x << "," << y << " channel " << ch << ": " << w[ch] << " got " << ((px >> (8 * ch)) & 0xFF);
    }
  EXPECT_EQ(0, wrong);
}

}  // namespace
}  // namespace swfcore

namespace swfcore {
namespace {

// Without a filter engine the field draws its filter list itself, last filter first, each
// copy moved by its translation, and the plain text over them.
TEST_F(TextFieldMesaTest, FilterCopiesLieWhereTheirTranslationsPutThem) {
  kestrtest::RecordingRenderHandler recording;
  kestrtest::InstalledRenderHandler installed(&recording);
  make_player();
  edit_text_character* f = make(24, 0, false);
  effect fx;
  filter shadow;
  shadow.m_id = filter::DROP_SHADOW;
  shadow.m_color = {3, 2, 1, 128};  // b, g, r, a
  shadow.m_distance = 4;
  shadow.m_angle = 0;
  shadow.m_blur_x = shadow.m_blur_y = 2;
  filter glow;
  glow.m_id = filter::GLOW;
  glow.m_color = {0, 255, 0, 200};
  glow.m_strength = 20;  // alpha 200 * 2 caps at 255
  glow.m_blur_x = 3;
  glow.m_blur_y = 1;
  fx.m_filters.push_back(shadow);
  fx.m_filters.push_back(glow);
  f->set_const_effect(&fx);
  recording.set_context(context.get_ptr());
  f->display();
  const std::vector<kestrtest::DrawnBitmap>& d = recording.drawn;
  ASSERT_EQ(0u, d.size() % 3);
  const size_t n = d.size() / 3;
  ASSERT_GT(n, 8u);
  for (size_t i = 0; i < n; ++i) {
    const kestrtest::DrawnBitmap& g = d[i];
    const kestrtest::DrawnBitmap& s = d[n + i];
    const kestrtest::DrawnBitmap& plain = d[2 * n + i];
    EXPECT_EQ(255, g.color.m_a);
    EXPECT_EQ(255, g.color.m_g);
    EXPECT_EQ(0, g.color.m_r);
    EXPECT_EQ(1, s.color.m_r);
    EXPECT_EQ(128, s.color.m_a);
    EXPECT_EQ(200, plain.color.m_r);
  }
  // The shadow's own translation: distance 4 moves the copy 80 twips along the angle, the
  // cells (padded for the blur) being the same.
  auto shadow_at = [&](float distance, float angle) {
    fx.m_filters.resize(0);
    shadow.m_distance = distance;
    shadow.m_angle = angle;
    fx.m_filters.push_back(shadow);
    recording.drawn.clear();
    f->display();
    return recording.drawn;
  };
  const std::vector<kestrtest::DrawnBitmap> still = shadow_at(0, 0);
  const std::vector<kestrtest::DrawnBitmap> right = shadow_at(4, 0);
  const std::vector<kestrtest::DrawnBitmap> down = shadow_at(4, 1.5707964f);
  ASSERT_EQ(2 * n, still.size());
  ASSERT_EQ(still.size(), right.size());
  ASSERT_EQ(still.size(), down.size());
  for (size_t i = 0; i < n; ++i) {
    EXPECT_NEAR(80.0f, right[i].m.m_[0][2] + right[i].coords.m_x_min - still[i].m.m_[0][2] - still[i].coords.m_x_min,
                0.01f);
    EXPECT_NEAR(0.0f, right[i].m.m_[1][2] + right[i].coords.m_y_min - still[i].m.m_[1][2] - still[i].coords.m_y_min,
                0.01f);
    EXPECT_NEAR(80.0f, down[i].m.m_[1][2] + down[i].coords.m_y_min - still[i].m.m_[1][2] - still[i].coords.m_y_min,
                0.01f);
    // The plain text after the copies does not move.
    EXPECT_EQ(still[n + i].m.m_[0][2] + still[n + i].coords.m_x_min, right[n + i].m.m_[0][2] + right[n + i].coords.m_x_min);
  }
  f->set_const_effect(&effect::identity);
  recording.set_context(nullptr);
}

}  // namespace
}  // namespace swfcore

namespace swfcore {
namespace {

// One layer of the expected image: coverage bytes (rows from the top) put at (x, y) pixels
// in a colour.
struct Layer {
  std::vector<uint8_t> coverage;
  int w, h, x, y;
  swfcore::rgba color;
};

// Each layer over the black stage in order: c·a + d·(1 − a), a the coverage times the
// colour's alpha, as the handler's alpha blending does.
std::vector<double> composite(const std::vector<Layer>& layers, int width, int height) {
  std::vector<double> out(static_cast<size_t>(width) * height * 3, 0.0);
  for (const Layer& l : layers)
    for (int y = 0; y < l.h; ++y)
      for (int x = 0; x < l.w; ++x) {
        const int sx = l.x + x, sy = l.y + y;
        if (sx < 0 || sy < 0 || sx >= width || sy >= height) continue;
        const double a = l.coverage[static_cast<size_t>(y) * l.w + x] / 255.0 * (l.color.m_a / 255.0);
        const double c[3] = {double(l.color.m_r), double(l.color.m_g), double(l.color.m_b)};
        double* d = &out[(static_cast<size_t>(sy) * width + sx) * 3];
        for (int ch = 0; ch < 3; ++ch) d[ch] = c[ch] * a + d[ch] * (1.0 - a);
      }
  return out;
}

// The drop shadow and the glow drawn on Mesa: each copy is the numpy model's blurred or
// glowing image of FreeType's glyph, in the filter's colour (the glow's alpha times its
// strength / 10), where the copy's translation puts it; copies go last filter first, the
// plain text over them.
TEST_F(TextFieldMesaTest, FilterCopiesOnMesaAreTheModelsImagesWhereTheTranslationsPutThem) {
  if (std::system("/usr/bin/python3 -c 'import numpy' 2>/dev/null") != 0) GTEST_SKIP() << "python3-numpy is missing";
  kestrtest::InstalledRenderHandler installed(m_handler.get());
  make_player();
  FT_Library ft;
  ASSERT_EQ(0, FT_Init_FreeType(&ft));
  FT_Face face;
  ASSERT_EQ(0, FT_New_Face(ft, kDejaVuSans, 0, &face));
  ASSERT_EQ(0, FT_Set_Pixel_Sizes(face, 0, 24));
  ASSERT_EQ(0, FT_Load_Char(face, 'H', FT_LOAD_RENDER));
  const FT_Bitmap& b = face->glyph->bitmap;
  const int rows = static_cast<int>(b.rows), columns = static_cast<int>(b.width), pitch = b.pitch;
  const std::vector<uint8_t> bitmap(b.buffer, b.buffer + static_cast<size_t>(rows) * pitch);
  const int bitmap_left = face->glyph->bitmap_left, bitmap_top = face->glyph->bitmap_top;
  FT_Done_Face(face);
  FT_Done_FreeType(ft);

  kestrtest::TempDataFolder folder;
  const std::string model = std::string(KESTR_SOURCE_DIR) + "/tests/swfcore/text/glyph_filters_model.py";
  // The model's image of the glyph for the filter sizes, as big as the cache's padded cell.
  glyph_texture_cache* cache = context->m_glyph_provider->m_glyph_cache;
  face_entity* entity = context->m_glyph_provider->get_face_entity("Sans", false, false);
  ASSERT_NE(nullptr, entity);
  auto modelled = [&](int glow, int bx, int by, Layer* layer) {
    glyph_texture_cache::filter_info info;
    info.glow = static_cast<uint8_t>(glow);
    info.blur_x = static_cast<uint8_t>(bx);
    info.blur_y = static_cast<uint8_t>(by);
    rect r;
    cache->get_glyph_region('H', entity, 24, info, r);
    const int w = static_cast<int>(r.m_x_max - r.m_x_min), h = static_cast<int>(r.m_y_max - r.m_y_min);
    const std::string head = std::to_string(glow) + " " + std::to_string(bx) + " " + std::to_string(by) + " " +
                             std::to_string(w) + " " + std::to_string(h) + " " + std::to_string(rows) + " " +
                             std::to_string(columns) + " " + std::to_string(pitch) + "\n";
    std::vector<unsigned char> input(head.begin(), head.end());
    input.insert(input.end(), bitmap.begin(), bitmap.end());
    folder.write("in", input);
    ASSERT_EQ(0, kestrtest::runCommand("/usr/bin/python3 " + model + " " + folder.file("in") + " " + folder.file("out")));
    layer->coverage = folder.read("out");
    layer->w = w - 1;
    layer->h = h - 1;
    ASSERT_EQ(static_cast<size_t>(layer->w * layer->h), layer->coverage.size());
    // The quad covers the glyph plus twice the filter size on each axis: the outermost
    // ring of the glow's stamps (one pixel further out) is not drawn.
    const int pad_x = 2 * (glow ? glow : bx), pad_y = 2 * (glow ? glow : by);
    std::vector<uint8_t> drawn;
    for (int y = 0; y < rows + pad_y; ++y)
      for (int x = 0; x < columns + pad_x; ++x) drawn.push_back(layer->coverage[static_cast<size_t>(y) * layer->w + x]);
    layer->coverage = drawn;
    layer->w = columns + pad_x;
    layer->h = rows + pad_y;
  };

  filter shadow;
  shadow.m_id = filter::DROP_SHADOW;
  shadow.m_color = {255, 0, 0, 160};  // b, g, r, a: blue
  shadow.m_blur_x = 2;
  shadow.m_blur_y = 1;
  filter glow;
  glow.m_id = filter::GLOW;
  glow.m_color = {0, 255, 0, 100};
  glow.m_strength = 20;  // alpha 100 · 20 / 10
  glow.m_blur_x = glow.m_blur_y = 3;
  struct Case {
    const char* name;
    std::vector<filter> filters;
    float distance, angle;
  };
  const std::vector<Case> cases = {{"shadow right", {shadow}, 20, 0},
                                   {"shadow down", {shadow}, 9, 1.5707964f},
                                   {"glow", {glow}, 0, 0},
                                   {"shadow over glow", {shadow, glow}, 5, 0.6435011f}};  // cos 0.8, sin 0.6
  for (const Case& c : cases) {
    edit_text_character* f = make(24, 0, false);
    f->m_color = rgba(255, 0, 0, 255);
    f->m_left_margin = 200;  // 10 pixels: no copy reaches past the stage's left edge
    f->set_text("H", false);
    ASSERT_EQ(1, f->m_glyph_records.size());
    effect fx;
    for (filter flt : c.filters) {
      if (flt.m_id == filter::DROP_SHADOW) flt.m_distance = c.distance, flt.m_angle = c.angle;
      fx.m_filters.push_back(flt);
    }
    f->set_const_effect(&fx);
    const std::vector<uint8_t> screen = draw();
    f->set_const_effect(&effect::identity);

    const text_glyph_record& record = f->m_glyph_records[0];
    const int left = static_cast<int>(std::lround(record.m_style.m_x_offset / 20.0f + bitmap_left));
    const int top = snap(record.m_style.m_y_offset) - bitmap_top;
    std::vector<Layer> layers;
    for (int i = static_cast<int>(c.filters.size()) - 1; i >= 0; --i) {
      Layer l;
      if (c.filters[i].m_id == filter::DROP_SHADOW) {
        modelled(0, 2, 1, &l);
        l.x = left - 2 + static_cast<int>(std::lround(c.distance * std::cos(c.angle)));
        l.y = top - 1 + static_cast<int>(std::lround(c.distance * std::sin(c.angle)));
        l.color = rgba(0, 0, 255, 160);
      } else {
        modelled(3, 0, 0, &l);
        l.x = left - 3;
        l.y = top - 3;
        l.color = rgba(0, 255, 0, 200);
      }
      if (HasFatalFailure()) return;
      layers.push_back(l);
    }
    layers.push_back({bitmap, pitch, rows, left, top, rgba(255, 0, 0, 255)});
    const std::vector<double> want = composite(layers, m_screenWidth, m_screenHeight);
    int lit = 0;
    for (int y = 0; y < m_screenHeight; ++y)
      for (int x = 0; x < m_screenWidth; ++x) {
        const uint32_t px = pixel(screen, m_screenWidth, x, y);
        for (int ch = 0; ch < 3; ++ch) {
          const double expected = want[(static_cast<size_t>(y) * m_screenWidth + x) * 3 + ch];
          ASSERT_NEAR(expected, static_cast<double>((px >> (8 * ch)) & 0xFF), 2.0) << c.name << " at " << x << "," << y
                                                                                 << " channel " << ch;
          lit += ch > 0 && expected > 40;
        }
      }
    EXPECT_GT(lit, 50) << c.name;  // the copies are there, not only the red glyph
  }
}

}  // namespace
}  // namespace swfcore

// Text fields drawn on Mesa through the player's own render handler: "Hello, World" in
// DejaVuSans at 12, 24 and 36 pixels, left, centred and right, and wrapped into two lines,
// each glyph block equal to FreeType's own render of the glyph times the text colour at the
// pen position of the layout; the bordered box's background exact; the cursor's red column;
// a recorded replay giving the identical image; the filter copies in their order.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>
#include <vector>

#include "base/file_callbacks.h"
#include "support/RecordingRenderHandler.h"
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
  // A layout change makes it record again.
  f->format_text(false);
  EXPECT_EQ(~0ull, f->m_render_cache->m_glyph_cache_generation);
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

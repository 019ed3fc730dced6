// The device-font glyph texture on Mesa: a glyph written into the locked cache texture
// reaches the GPU when the batch flushes (the flush unlocks the context's glyph caches
// first), and a quad drawn 1:1 from its region reads back as FreeType's bitmap.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <vector>

#include "base/file_callbacks.h"
#include "support/RecordingRenderHandler.h"
#include "swfcore/handler_gl_fixture.h"
#include "swfcore/player_context.h"
#include "swfcore/render/render_handler_strova.h"
#include "swfcore/text/bitmap_glyph_provider.h"
#include "swfcore/text/glyph_provider.h"
#include "swfcore/text/glyph_texture_cache.h"
#include "swfcore/text/text_fixture.h"

namespace swfcore {
namespace {

class GlyphMesaTest : public test::HandlerGLFixture {
 protected:
  void SetUp() override {
    HandlerGLFixture::SetUp();
    // A skip or fatal failure in the base SetUp only returns from that function, so it has to be
    // checked here before going on without a usable GL context.
    if (IsSkipped() || HasFatalFailure()) return;
    // The entries are matched by position, so their order must follow the struct's members.
    file_callbacks callbacks = {texttest::openFile, texttest::readFile, texttest::writeFile, texttest::seekFile,
                                texttest::seekFileToEnd, texttest::tellFile, texttest::fileAtEnd, texttest::closeFile};
    register_file_callbacks(&callbacks);
    texttest::fontTable()["Sans"] = texttest::kDejaVuSans;
    register_fontfile_callback(texttest::lookUpFont);
  }
  // Undoes SetUp in reverse while the GL fixture still exists. It also runs after a skipped SetUp,
  // where clearing the callbacks changes nothing.
  void TearDown() override {
    register_fontfile_callback(nullptr);
    register_file_callbacks(nullptr);
    HandlerGLFixture::TearDown();
  }
};

// White leaves the glyph's coverage unchanged when it is multiplied in.
swfcore::rgba white() {
  swfcore::rgba c;
  c.m_r = c.m_g = c.m_b = c.m_a = 255;
  return c;
}

TEST_F(GlyphMesaTest, AGlyphWrittenThisFrameReadsBackAsFreeTypesBitmap) {
  kestrtest::InstalledRenderHandler installed(m_handler.get());
  smart_ptr<player_context> context(new (swf::MEMHINT_DEFAULT) player_context(
      new (swf::MEMHINT_DEFAULT) glyph_provider(1024, 1024, true, 1.0f),
      new (swf::MEMHINT_DEFAULT) default_bitmap_glyph_provider(0, 0, true)));
  glyph_texture_cache* cache = context->m_glyph_provider->m_glyph_cache;
  face_entity* entity = context->m_glyph_provider->get_face_entity("Sans", false, false);
  ASSERT_NE(nullptr, entity);

  FT_Library ft;
  ASSERT_EQ(0, FT_Init_FreeType(&ft));
  FT_Face face;
  ASSERT_EQ(0, FT_New_Face(ft, texttest::kDejaVuSans, 0, &face));
  for (uint16_t code : {'R', 'g', '&'}) {
    ASSERT_EQ(0, FT_Set_Pixel_Sizes(face, 0, 22));
    ASSERT_EQ(0, FT_Load_Char(face, code, FT_LOAD_RENDER));
    // Refers to FreeType's glyph slot, which the next FT_Load_Char overwrites, so it is good for
    // this round only.
    const FT_Bitmap& b = face->glyph->bitmap;
    // Has to come before the drawing, because the flush finds the glyph caches to unlock through
    // this context.
    m_handler->set_context(context.get_ptr());
    driver()->beginScene();
    driver()->clearBuffers(3);
    swfcore::rgba black;
    black.m_a = 255;
    // The stage is measured in twips, 20 to the pixel, so that a quad of w * 20 units covers
    // exactly w pixels.
    m_handler->begin_display(black, 0, 0, Width, Height, 0, Width * 20.0f, 0, Height * 20.0f);
    rect r;
    cache->get_glyph_region(code, entity, 22, glyph_texture_cache::filter_info(), r);
    ASSERT_NE(nullptr, cache->m_locked_pixels);  // written, not yet on the GPU
    const float w = r.m_x_max - r.m_x_min, h = r.m_y_max - r.m_y_min;
    // A taller glyph would run off the screen and could not be read back whole.
    ASSERT_LE(h, static_cast<float>(Height));
    rect coords(0, w * 20, 0, h * 20);
    // The cache's texture is 1024 pixels square, so dividing by 1024 turns the region's pixels
    // into texture coordinates.
    rect uv(r.m_x_min / 1024, r.m_x_max / 1024, r.m_y_min / 1024, r.m_y_max / 1024);
    m_handler->draw_bitmap(matrix(), cache->get_bitmap(), coords, uv, white());
    m_handler->end_display();
    driver()->endScene();
    EXPECT_EQ(nullptr, cache->m_locked_pixels);  // the flush unlocked it
    const std::vector<uint8_t> screen = readScreen();
    // Rows of the FreeType bitmap are pitch bytes apart, which can be more than the width. The
    // quad starts at the screen's origin, so x and y index both images.
    for (unsigned y = 0; y < b.rows; ++y)
      for (unsigned x = 0; x < b.width; ++x)
        // White text over black: every channel shows the coverage.
        ASSERT_EQ(b.buffer[y * b.pitch + x], pixel(screen, Width, static_cast<int>(x), static_cast<int>(y)) & 0xFF)
            << char(code) << " at " << x << "," << y;
    // Detached after each character, so the handler holds no context when it is released at the
    // end.
    m_handler->set_context(nullptr);
  }
  FT_Done_Face(face);
  FT_Done_FreeType(ft);
  // Released while the handler and the GL context still exist, as the cache's texture depends on
  // them.
  context = nullptr;
}

}  // namespace
}  // namespace swfcore

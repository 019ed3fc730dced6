// The device-font glyph cache against FreeType as the oracle: every printable code of
// DejaVu Sans at four sizes lands in its region byte for byte as FreeType renders it, with
// an empty last row and column; glow and blur images equal a numpy model of the stamp loop
// and of the filter engine's blur; monochrome bitmaps become 0 and 255; keys keep sizes,
// faces and filters apart; full textures evict the oldest glyph or reset; sizes that give no
// pixels, sizes above the texture and released faces are refused.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BITMAP_H

#include "support/TempDataFolder.h"
#include "swfcore/text/filter_engine.h"
#include "swfcore/text/glyph_provider.h"
#include "swfcore/text/glyph_texture_cache.h"
#include "swfcore/text/text_fixture.h"

namespace swfcore {
namespace {

using filter_info = glyph_texture_cache::filter_info;
using kestrtest::RecordedBitmap;
using texttest::countLines;
using texttest::fontTable;
using texttest::kDejaVuSans;
using texttest::TextFixture;

// The arguments go in the order glow, blur across, blur down, so filterOf(0, 3, 1) blurs 3 pixels
// sideways and 1 pixel vertically without any glow.
filter_info filterOf(uint8_t glow, uint8_t bx, uint8_t by) {
  filter_info f;
  f.glow = glow;
  f.blur_x = bx;
  f.blur_y = by;
  return f;
}

// A copy of the face's glyph slot, needed because the next FT_Load_Char on the same face
// overwrites the slot's bitmap. The pixel at (x, y) is pixels[y * pitch + x], and pixels stays
// empty for a glyph without ink, such as the space.
struct Rendered {
  int rows = 0, width = 0, pitch = 0;
  std::vector<uint8_t> pixels;
};

// Keeps a FreeType library and face of its own, opened on the same file that the name "Sans" maps
// to, so the expected pixels never pass through the provider or cache under test.
class GlyphTextureCacheTest : public TextFixture {
 protected:
  void SetUp() override {
    TextFixture::SetUp();
    fontTable()["Sans"] = kDejaVuSans;
    ASSERT_EQ(0, FT_Init_FreeType(&m_ft));
    ASSERT_EQ(0, FT_New_Face(m_ft, kDejaVuSans, 0, &m_face));
  }
  // The face goes before the library: FT_Done_FreeType also destroys the faces that are still
  // open, so the other order would release m_face twice.
  void TearDown() override {
    FT_Done_Face(m_face);
    FT_Done_FreeType(m_ft);
    TextFixture::TearDown();
  }
  // The test's own render of the glyph.
  Rendered render(uint16_t code, int size) {
    Rendered r;
    // A width of 0 tells FreeType to use the height for both axes, so size is the pixel size of
    // the em square. The size stays set on m_face until the next call.
    EXPECT_EQ(0, FT_Set_Pixel_Sizes(m_face, 0, static_cast<FT_UInt>(size)));
    EXPECT_EQ(0, FT_Load_Char(m_face, code, FT_LOAD_RENDER));
    const FT_Bitmap& b = m_face->glyph->bitmap;
    r.rows = static_cast<int>(b.rows);
    r.width = static_cast<int>(b.width);
    r.pitch = b.pitch;
    // A blank glyph has a null buffer, which must not be used for pointer arithmetic. The byte
    // count relies on a positive pitch, with rows stored from the top down.
    if (b.buffer) r.pixels.assign(b.buffer, b.buffer + static_cast<size_t>(b.rows) * b.pitch);
    return r;
  }
  // Copies a region out of the texture as tightly packed rows, one byte per texel. The maximum
  // edges are exclusive, so a pixel is found at y * (m_x_max - m_x_min) + x. The cast holds only
  // while the cache's texture is a RecordedBitmap.
  static std::vector<uint8_t> regionPixels(const glyph_texture_cache& cache, const rect& r) {
    const RecordedBitmap* t = static_cast<const RecordedBitmap*>(cache.get_bitmap());
    std::vector<uint8_t> out;
    for (int y = static_cast<int>(r.m_y_min); y < static_cast<int>(r.m_y_max); ++y)
      for (int x = static_cast<int>(r.m_x_min); x < static_cast<int>(r.m_x_max); ++x)
        out.push_back(t->texels[static_cast<size_t>(y) * t->width + x]);
    return out;
  }
  // Asks the cache's own rule how large a region becomes for a wanted size. The function changes
  // its arguments in place; the 16 merely fills the other axis, and the same helper serves for
  // widths and heights.
  static int rounded(int v) {
    int other = 16;
    texture_cache::get_region_size_requirement(v, other);
    return v;
  }

  FT_Library m_ft = nullptr;
  FT_Face m_face = nullptr;
};

TEST_F(GlyphTextureCacheTest, EveryPrintableCodeAtFourSizesEqualsFreeTypesRender) {
  glyph_provider provider(1024, 1024, true, 1.0f);
  glyph_texture_cache* cache = provider.m_glyph_cache;
  face_entity* entity = provider.get_face_entity("Sans", false, false);
  ASSERT_NE(nullptr, entity);
  int checked = 0;
  for (int size : {8, 12, 24, 48}) {
    for (uint16_t code = 32; code <= 126; ++code) {
      const Rendered ft = render(code, size);
      // A refused glyph leaves the rectangle as it was. Starting with four equal values makes such
      // a rectangle 0 wide, which fails the size check below instead of passing with the previous
      // glyph's numbers.
      rect r(-1, -1, -1, -1);
      cache->get_glyph_region(code, entity, size, filter_info(), r);
      // The region is sized by the pitch, the bytes per row, while the pixel comparison below
      // stops at the width. The 1 added on each axis is the empty column and row.
      ASSERT_EQ(rounded(ft.pitch + 1), r.m_x_max - r.m_x_min) << code << " " << size;
      ASSERT_EQ(rounded(ft.rows + 1), r.m_y_max - r.m_y_min) << code << " " << size;
      const int w = static_cast<int>(r.m_x_max - r.m_x_min), h = static_cast<int>(r.m_y_max - r.m_y_min);
      const std::vector<uint8_t> got = regionPixels(*cache, r);
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          // Everything outside the glyph must be 0, which covers the spare column and row as well
          // as the space gained by rounding. For a glyph of 7 by 9 pixels in a 16 by 16 region,
          // columns 7 to 15 and rows 9 to 15 are checked for 0.
          const uint8_t want = (y < ft.rows && x < ft.width) ? ft.pixels[static_cast<size_t>(y) * ft.pitch + x] : 0;
          ASSERT_EQ(want, got[static_cast<size_t>(y) * w + x]) << code << " " << size << " at " << x << "," << y;
        }
      }
      ++checked;
    }
  }
  // Codes 32 to 126 are 95 codes, so four sizes make 380 comparisons.
  EXPECT_EQ(4 * 95, checked);
  // Asking again renders nothing and gives the same rectangle.
  rect first, again;
  cache->get_glyph_region('Q', entity, 12, filter_info(), first);
  // Equal rectangles alone would not show that the glyph was found again, so the stamp is compared
  // too: it must not move when a glyph already in the cache is asked for.
  const uint64_t stamp = cache->m_timestamp;
  cache->get_glyph_region('Q', entity, 12, filter_info(), again);
  EXPECT_EQ(stamp, cache->m_timestamp);
  EXPECT_EQ(first.m_x_min, again.m_x_min);
  EXPECT_EQ(first.m_y_min, again.m_y_min);
}

// Glow (2, 0, 0) and blur (0, 3, 1) images against the numpy model.
TEST_F(GlyphTextureCacheTest, GlowAndBlurImagesEqualTheModel) {
  if (std::system("/usr/bin/python3 -c 'import numpy' 2>/dev/null") != 0) GTEST_SKIP() << "python3-numpy is missing";
  glyph_provider provider(1024, 1024, true, 1.0f);
  glyph_texture_cache* cache = provider.m_glyph_cache;
  face_entity* entity = provider.get_face_entity("Sans", false, false);
  kestrtest::TempDataFolder folder;
  const std::string model = std::string(KESTR_SOURCE_DIR) + "/tests/swfcore/text/glyph_filters_model.py";
  struct Case {
    uint8_t glow, bx, by;
  };
  // One glow and one blur with different radii, then the smallest glow and a blur along one axis
  // only. The unequal radii would reveal swapped axes.
  const Case cases[] = {{2, 0, 0}, {0, 3, 1}, {1, 0, 0}, {0, 0, 2}};
  for (const Case& c : cases) {
    for (uint16_t code : {'A', 'g', '@', '.'}) {
      const Rendered ft = render(code, 24);
      rect r;
      cache->get_glyph_region(code, entity, 24, filterOf(c.glow, c.bx, c.by), r);
      const int g = c.glow;
      const int w = static_cast<int>(r.m_x_max - r.m_x_min), h = static_cast<int>(r.m_y_max - r.m_y_min);
      // The filter grows the glyph on both sides, hence the factor 2. Glow 2 adds 4 to both axes,
      // while blur (3, 1) adds 6 columns and 2 rows.
      EXPECT_EQ(rounded(ft.pitch + 1 + (g ? 2 * g : 2 * c.bx)), w) << code;
      EXPECT_EQ(rounded(ft.rows + 1 + (g ? 2 * g : 2 * c.by)), h) << code;
      // The model's input is one text line with glow, both blurs, region size, rows, width and
      // pitch, followed directly by the raw bitmap of rows * pitch bytes. The order has to agree
      // with what the script reads.
      std::string head = std::to_string(g) + " " + std::to_string(c.bx) + " " + std::to_string(c.by) + " " +
                         std::to_string(w) + " " + std::to_string(h) + " " + std::to_string(ft.rows) + " " +
                         std::to_string(ft.width) + " " + std::to_string(ft.pitch) + "\n";
      std::vector<unsigned char> input(head.begin(), head.end());
      input.insert(input.end(), ft.pixels.begin(), ft.pixels.end());
      folder.write("in", input);
      // Each round reuses the names "in" and "out", so a failed run has to stop the test here;
      // otherwise the previous round's output could be compared.
      ASSERT_EQ(0, kestrtest::runCommand("/usr/bin/python3 " + model + " " + folder.file("in") + " " + folder.file("out")));
      const std::vector<unsigned char> want = folder.read("out");
      ASSERT_EQ(static_cast<size_t>((w - 1) * (h - 1)), want.size());
      const std::vector<uint8_t> got = regionPixels(*cache, r);
      for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
          // The model leaves out the region's last column and row, so the two images have
          // different strides. In a 32 by 32 region it gives 961 bytes, indexed by y * 31 + x,
          // against y * 32 + x in the texture.
          const uint8_t expected = (x < w - 1 && y < h - 1) ? want[static_cast<size_t>(y) * (w - 1) + x] : 0;
          ASSERT_EQ(expected, got[static_cast<size_t>(y) * w + x])
              << code << " filter " << int(c.glow) << "," << int(c.bx) << "," << int(c.by) << " at " << x << "," << y;
        }
    }
  }
}

TEST_F(GlyphTextureCacheTest, FilterSizesPadTheRegionAndBlursAreClampedToTheKernel) {
  glyph_provider provider(1024, 1024, true, 1.0f);
  glyph_texture_cache* cache = provider.m_glyph_cache;
  face_entity* entity = provider.get_face_entity("Sans", false, false);
  const Rendered ft = render('H', 12);
  // padX and padY are totals for both sides: a glow of 3 pads by 6 on each axis.
  struct Case {
    filter_info f;
    int padX, padY;
  };
  // Glow and blur together: only the glow pads. A blur above the kernel's radius is clamped.
  const Case cases[] = {{filterOf(3, 5, 5), 6, 6},
                        {filterOf(0, 200, 0), 2 * filter_engine::MAX_RADIUS, 0},
                        {filterOf(0, 0, 255), 0, 2 * filter_engine::MAX_RADIUS}};
  for (const Case& c : cases) {
    rect r;
    cache->get_glyph_region('H', entity, 12, c.f, r);
    EXPECT_EQ(rounded(ft.pitch + 1 + c.padX), r.m_x_max - r.m_x_min) << int(c.f.blur_x);
    EXPECT_EQ(rounded(ft.rows + 1 + c.padY), r.m_y_max - r.m_y_min) << int(c.f.blur_y);
  }
  // The blur values still tell the glowing keys apart.
  EXPECT_FALSE(glyph_texture_cache::glyph_key(entity, 'H', 12, filterOf(3, 5, 5)) ==
               glyph_texture_cache::glyph_key(entity, 'H', 12, filterOf(3, 0, 0)));
  // In params the glow takes the lowest byte, then the vertical blur, then the horizontal one,
  // with the size from bit 32: filterOf(1, 2, 3) at size 12 gives 0xC00020301. The id holds the
  // face's serial in its low 32 bits, the code from bit 32 and the size from bit 48.
  const texture_cache::key k = glyph_texture_cache::glyph_key(entity, 'H', 12, filterOf(1, 2, 3));
  EXPECT_EQ(0x1u | (0x3u << 8) | (0x2u << 16) | (uint64_t(12) << 32), k.params);
  EXPECT_EQ(uint64_t(entity->get_serial()) | (uint64_t('H') << 32) | (uint64_t(12) << 48), k.id);
}

TEST_F(GlyphTextureCacheTest, MonochromeBitmapsBecomeZeroAndFullCoverage) {
  ASSERT_EQ(0, FT_Set_Pixel_Sizes(m_face, 0, 20));
  // Loaded without rendering, so that the outline is still there for the one-bit render that
  // follows.
  ASSERT_EQ(0, FT_Load_Char(m_face, 'R', FT_LOAD_DEFAULT));
  ASSERT_EQ(0, FT_Render_Glyph(m_face->glyph, FT_RENDER_MODE_MONO));
  const FT_Bitmap& mono = m_face->glyph->bitmap;
  ASSERT_EQ(FT_PIXEL_MODE_MONO, mono.pixel_mode);
  FT_Bitmap converted;
  // Sets up a valid empty bitmap, which the conversion can then give a buffer. FT_Bitmap_Done at
  // the end frees that buffer through the same library.
  FT_Bitmap_New(&converted);
  ASSERT_TRUE(glyph_texture_cache::convert_mono(m_ft, mono, &converted));
  int full = 0;
  for (unsigned y = 0; y < mono.rows; ++y) {
    for (unsigned x = 0; x < mono.width; ++x) {
      // One-bit rows hold the leftmost pixel in the highest bit: x = 10 is read from byte 1,
      // shifted right by 5.
      const bool bit = (mono.buffer[y * mono.pitch + x / 8] >> (7 - x % 8)) & 1;
      const uint8_t v = converted.buffer[y * converted.pitch + x];
      ASSERT_TRUE(v == 0 || v == 255);
      ASSERT_EQ(bit ? 255 : 0, v) << x << "," << y;
      full += v == 255;
    }
  }
  // Guards against a blank render, for which every comparison above would hold trivially.
  EXPECT_GT(full, 20);
  FT_Bitmap_Done(m_ft, &converted);
}

TEST_F(GlyphTextureCacheTest, KeysKeepSizesAndFacesApart) {
  fontTable()["Sans2"] = texttest::kDejaVuSansBold;
  glyph_provider provider(1024, 1024, true, 1.0f);
  glyph_texture_cache* cache = provider.m_glyph_cache;
  face_entity* a = provider.get_face_entity("Sans", false, false);
  face_entity* b = provider.get_face_entity("Sans2", false, false);
  EXPECT_NE(a->get_serial(), b->get_serial());
  // Sizes 10 and 266 share their low 8 bits; each gets its own region and pixels.
  rect r10, r266, rb;
  cache->get_glyph_region('x', a, 10, filter_info(), r10);
  cache->get_glyph_region('x', a, 266, filter_info(), r266);
  cache->get_glyph_region('x', b, 10, filter_info(), rb);
  EXPECT_EQ(3, cache->m_used_regions.size());
  EXPECT_EQ(rounded(render('x', 266).pitch + 1), r266.m_x_max - r266.m_x_min);
  // Folds the origin into one number so that a difference on either axis counts: (16, 0) gives 16
  // and (0, 16) gives 16000.
  EXPECT_NE(r10.m_x_min + 1000 * r10.m_y_min, rb.m_x_min + 1000 * rb.m_y_min);
}

TEST_F(GlyphTextureCacheTest, AFullTextureEvictsTheOldestFittingGlyphThenResets) {
  glyph_provider provider(64, 64, true, 1.0f);
  glyph_texture_cache* cache = provider.m_glyph_cache;
  face_entity* entity = provider.get_face_entity("Sans", false, false);
  // 'l' at 12 pixels takes one cell; sixteen fill the texture.
  const Rendered small = render('l', 12);
  ASSERT_LE(small.pitch + 1, 16);
  ASSERT_LE(small.rows + 1, 16);
  // The size is part of the key, so each size of the same letter takes a cell of its own. Size 12
  // goes in first and is therefore the oldest entry; the loop ends at the first size that outgrows
  // one cell.
  for (int size = 12; size < 12 + 16; ++size) {
    const Rendered ft = render('l', size);
    if (ft.pitch + 1 > 16 || ft.rows + 1 > 16) break;
    rect r;
    cache->get_glyph_region('l', entity, size, filter_info(), r);
  }
  const int placed = cache->m_used_regions.size();
  ASSERT_GT(placed, 1);
  // Fill the rest with other one-cell glyphs until the texture is full.
  const char fillers[] = ".,:;'|!ijlrt";
  for (const char* p = fillers; cache->m_free_regions.size() > 0 && *p; ++p) {
    const Rendered ft = render(static_cast<uint16_t>(*p), 12);
    if (ft.pitch + 1 > 16 || ft.rows + 1 > 16) continue;
    rect r;
    cache->get_glyph_region(static_cast<uint16_t>(*p), entity, 12, filter_info(), r);
  }
  // Should cells still be free, dots at sizes 8 to 11 take them. Size 7 is left unused because the
  // eviction below needs a key that is not in the cache yet.
  for (int size = 8; cache->m_free_regions.size() > 0 && size < 12; ++size) {
    rect r;
    cache->get_glyph_region('.', entity, size, filter_info(), r);
  }
  ASSERT_EQ(0, cache->m_free_regions.size());
  const int used = cache->m_used_regions.size();
  // The oldest glyph ('l' at 12, stamp 1... after the reset) gives its cell, after a flush.
  const texture_cache::key oldest = glyph_texture_cache::glyph_key(entity, 'l', 12, filter_info());
  // Drops the calls logged while filling, so that the log shows just what the next request does.
  m_handler.calls.clear();
  rect r;
  cache->get_glyph_region('.', entity, 7, filter_info(), r);
  EXPECT_EQ(std::vector<std::string>{"flush"}, m_handler.calls);
  EXPECT_EQ(-1, cache->m_used_regions.find_index(oldest));
  EXPECT_EQ(used, cache->m_used_regions.size());
  // The eviction records the stamp current at that moment, and placing the new glyph then advances
  // the counter by one.
  EXPECT_EQ(cache->m_timestamp - 1, cache->m_eviction_stamp);
  // Nothing used is large enough for a 48-pixel glyph: reset, placed alone at the origin.
  rect big;
  cache->get_glyph_region('W', entity, 40, filter_info(), big);
  EXPECT_EQ(1, cache->m_used_regions.size());
  EXPECT_EQ(0.0f, big.m_x_min);
  EXPECT_EQ(0.0f, big.m_y_min);
}

TEST_F(GlyphTextureCacheTest, GlyphsLargerThanTheTextureAndReleasedFacesAreRefused) {
  glyph_provider provider(64, 64, true, 1.0f);
  glyph_texture_cache* cache = provider.m_glyph_cache;
  face_entity* entity = provider.get_face_entity("Sans", false, false);
  // Recognisable values: a refused request must leave the caller's rectangle untouched, so m_x_min
  // has to stay 1 throughout.
  rect r(1, 2, 3, 4);
  cache->get_glyph_region('M', entity, 5000, filter_info(), r);  // no rendering at all
  EXPECT_TRUE(asserted("get_glyph_region", 759));
  EXPECT_EQ(1.0f, r.m_x_min);
  // Checks the premise: with a glow of 3 the glyph needs its pitch + 1 + 6 columns, which must
  // exceed the texture's 64. A pitch of 58 would just do, giving 65.
  ASSERT_GT(render('W', 64).pitch + 1 + 2 * 3, 64);
  cache->get_glyph_region('W', entity, 64, filterOf(3, 0, 0), r);  // renders, fits nowhere
  EXPECT_EQ(1.0f, r.m_x_min);
  EXPECT_EQ(0, cache->m_used_regions.size());
  // The fonts are cleared: the face is gone and the stale address is skipped, not used.
  provider.clear_fonts();
  cache->get_glyph_region('M', entity, 12, filter_info(), r);
  EXPECT_EQ(1.0f, r.m_x_min);
  EXPECT_EQ(1, countLines("released font face"));
}

}  // namespace
}  // namespace swfcore

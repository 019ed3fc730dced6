// Device fonts through FreeType: names and styles map to faces opened once per file and
// shared, missing and unreadable files are reported as specified, placements and advances
// follow their formulas over FreeType's own metrics, glyphs without a cache get images of
// their own, the outline callbacks drive a canvas, and a FreeType that cannot start leaves
// a provider without faces instead of ending the process.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "base/image.h"
#include "swfcore/shape/canvas.h"
#include "swfcore/tessellate/shape_path.h"
#include "swfcore/text/glyph_provider.h"
#include "swfcore/text/glyph_texture_cache.h"
#include "swfcore/text/text_fixture.h"

// Lets a test make FreeType's start fail (the program links FT_Init_FreeType through here).
extern "C" FT_Error __real_FT_Init_FreeType(FT_Library* library);
namespace {
// Zero lets the wrapper call the real function; a nonzero value becomes the error that
// FT_Init_FreeType reports. It is shared by the whole program, so a test that sets it has to put
// it back to zero before anything else starts FreeType.
FT_Error s_failFreeTypeInit = 0;
}
// C linkage keeps the name unmangled, so the linker's symbol wrapping can match it and route the
// program's calls here.
extern "C" FT_Error __wrap_FT_Init_FreeType(FT_Library* library) {
  if (s_failFreeTypeInit) {
    *library = nullptr;
    return s_failFreeTypeInit;
  }
  return __real_FT_Init_FreeType(library);
}

namespace swfcore {
namespace {

using texttest::countLines;
using texttest::files;
using texttest::fontTable;
using texttest::kDejaVuMono;
using texttest::kDejaVuSans;
using texttest::TextFixture;

// The fixture keeps a FreeType library of its own, apart from the provider's. Expected metrics
// therefore come from a face whose size and glyph slot the provider cannot change between two
// steps of a test.
class DeviceFontTest : public TextFixture {
 protected:
  void SetUp() override {
    TextFixture::SetUp();
    ASSERT_EQ(0, FT_Init_FreeType(&m_ft));
  }
  void TearDown() override {
    // Ending the library also closes faces left open when a failed ASSERT returned from a test
    // early.
    FT_Done_FreeType(m_ft);
    TextFixture::TearDown();
  }
  FT_Library m_ft = nullptr;
};

// Runs once with the font file held in memory and once without. Both passes must give the same
// sharing: one entity for two keys.
TEST_F(DeviceFontTest, KeysOfOneFileShareOneFaceOpenedOnce) {
  for (bool memory : {true, false}) {
    // The counts start afresh in each pass; otherwise the second pass would see the first one's
    // opening and the expected 1 would be 2.
    files() = texttest::FileCounts();
    fontTable()["SansB"] = kDejaVuSans;
    fontTable()["SansBI"] = kDejaVuSans;
    glyph_provider provider(256, 256, memory, 1.0f);
    face_entity* bold = provider.get_face_entity("Sans", true, false);
    ASSERT_NE(nullptr, bold) << memory;
    EXPECT_EQ(bold, provider.get_face_entity("Sans", true, true));
    // The table counts keys, not files: two entries here point to the same entity, while the file
    // was opened once.
    EXPECT_EQ(2, provider.m_face_entities.size());
    EXPECT_EQ(1, files().opened[kDejaVuSans]);
    EXPECT_EQ(memory, bold->m_file_data != nullptr);
    EXPECT_EQ(nullptr, provider.get_face_entity("sans", true, false));  // keys are case-sensitive
    // The face works in both forms: a glyph renders into the cache.
    rect place, region(-1, -1, -1, -1);
    float advance = 0;
    ASSERT_NE(nullptr, provider.get_char_image('W', "Sans", true, false, 20, &place, &advance));
    // The region starts at -1, so a 0 afterwards shows that the lookup wrote it: the first glyph
    // lands at the left edge of an empty cache.
    provider.m_glyph_cache->get_glyph_region('W', bold, 20, glyph_texture_cache::filter_info(), region);
    EXPECT_EQ(0.0f, region.m_x_min) << memory;
  }
}

// Contrasts two kinds of failure. A name without a file is remembered as missing, while a file
// that cannot be used is tried and reported again at every request.
TEST_F(DeviceFontTest, MissingNamesLogOnceAndUnreadableFilesAtEveryRequest) {
  glyph_provider provider(64, 64, true, 1.0f);
  EXPECT_EQ(nullptr, provider.get_face_entity("Nowhere", false, false));
  EXPECT_EQ(nullptr, provider.get_face_entity("Nowhere", false, false));
  EXPECT_EQ(1, countLines("can't find font file 'Nowhere'"));
  // One call for two requests: the second null came from the remembered miss and not from another
  // lookup.
  EXPECT_EQ(1, texttest::fontTableCalls());

  fontTable()["Locked"] = kDejaVuMono;
  files().unreadable.insert(kDejaVuMono);
  fontTable()["Text"] = std::string(KESTR_SOURCE_DIR) + "/README.md";  // opens, is no font
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(nullptr, provider.get_face_entity("Locked", false, false));
    EXPECT_EQ(nullptr, provider.get_face_entity("Text", false, false));
  }
  // One message for each turn of the loop, because a failed opening leaves nothing behind that
  // would answer the second request.
  EXPECT_EQ(2, countLines(std::string("some error opening font '") + kDejaVuMono + "'"));
  EXPECT_EQ(2, countLines("README.md'"));
  files().unreadable.clear();
  EXPECT_NE(nullptr, provider.get_face_entity("Locked", false, false));  // retried, found now
}

// Names in the font table come first. The fallback accepts a name that merely contains "Times New
// Roman", hence "MyTimes New Roman PS" is found and "Times" is not. The style picks the ending: b,
// i or bi. Only the path is checked; the fallback files are not opened here.
TEST_F(DeviceFontTest, FontFilesFromTheGameOrTheTimesNewRomanFallback) {
  fontTable()["Menu"] = kDejaVuSans;
  struct Case {
    const char* name;
    bool bold, italic, found;
    const char* path;
  };
  const Case cases[] = {
      {"Menu", false, false, true, kDejaVuSans},
      {"Times New Roman", false, false, true, "/usr/share/fonts/truetype/times.ttf"},
      {"Times New Roman", true, false, true, "/usr/share/fonts/truetype/timesb.ttf"},
      {"MyTimes New Roman PS", false, true, true, "/usr/share/fonts/truetype/timesi.ttf"},
      {"Times New Roman", true, true, true, "/usr/share/fonts/truetype/timesbi.ttf"},
      {"Times", false, false, false, ""},
  };
  for (const Case& c : cases) {
    bx_string path;
    EXPECT_EQ(c.found, get_fontfile(c.name, &path, c.bold, c.italic)) << c.name;
    if (c.found) {
      EXPECT_STREQ(c.path, path.c_str()) << c.name;
    }
  }
  EXPECT_FALSE(get_fontfile(nullptr, nullptr, false, false));
}

// Claims success but writes all size bytes, leaving no terminating zero. Treating such a buffer as
// a C string would read past its end.
bool fillWholeBuffer(const char*, bool, bool, char* path, int size) {
  std::memset(path, 'a', static_cast<size_t>(size));
  return true;
}

TEST_F(DeviceFontTest, AnAnswerOfTheWholeBufferWithoutAnEndIsRefused) {
  register_fontfile_callback(fillWholeBuffer);
  bx_string path("unchanged");
  // A refusal must leave the caller's string as it was, so the path starts with a text that can be
  // recognised.
  EXPECT_FALSE(get_fontfile("Menu", &path, false, false));
  EXPECT_STREQ("unchanged", path.c_str());
  EXPECT_EQ(1, countLines("without an end"));
  glyph_provider provider(0, 0, true, 1.0f);
  EXPECT_EQ(nullptr, provider.get_face_entity("Menu", false, false));
}

// The placement and advance of every printable code at four sizes, from the formulas over
// the test's own FreeType metrics of the same face.
TEST_F(DeviceFontTest, PlacementsAndAdvancesFollowFreeTypesMetrics) {
  fontTable()["Sans"] = kDejaVuSans;
  glyph_provider provider(1024, 1024, true, 1.0f);
  FT_Face face = nullptr;
  ASSERT_EQ(0, FT_New_Face(m_ft, kDejaVuSans, 0, &face));
  for (int size : {8, 12, 24, 48}) {
    // A width of 0 tells FreeType to use the height for both directions.
    ASSERT_EQ(0, FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size)));
    for (int code = 32; code <= 126; ++code) {
      ASSERT_EQ(0, FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_DEFAULT));
      const FT_Glyph_Metrics& m = face->glyph->metrics;
      // FreeType's metrics are in 1/64 pixel. The division drops the fraction and the 1 makes room
      // for it: a width of 650 gives 10 + 1 = 11 pixels.
      int w = static_cast<int>(m.width / 64 + 1), h = static_cast<int>(m.height / 64 + 1);
      // The extents below divide by w and h as this call leaves them, so it has to come before
      // xMax and yMax.
      texture_cache::get_region_size_requirement(w, h);
      const float xMax = static_cast<float>(m.width / 64) / static_cast<float>(w);
      const float yMax = static_cast<float>(m.height / 64) / static_cast<float>(h);
      // A blank glyph such as the space has no width or height; its bearing ratio is taken as 0
      // instead of dividing by zero.
      const float bx = m.width > 0 ? static_cast<float>(m.horiBearingX) / static_cast<float>(m.width) : 0.0f;
      const float by = m.height > 0 ? static_cast<float>(m.horiBearingY) / static_cast<float>(m.height) : 0.0f;
      rect b;
      float advance = 0;
      // Even a blank glyph must return the cache's one shared bitmap; the placement is what
      // differs between codes.
      ASSERT_EQ(provider.m_glyph_cache->get_bitmap(),
                provider.get_char_image(static_cast<uint16_t>(code), "Sans", false, false, size, &b, &advance));
      EXPECT_EQ(xMax, b.m_x_max) << code << " " << size;
      EXPECT_EQ(yMax, b.m_y_max) << code << " " << size;
      // The left bearing as a share of the region, negated. With a width of 640, a bearing of 64
      // and w at 16, bx is 0.1, xMax is 10/16 = 0.625 and the result is -0.0625.
      EXPECT_EQ(-(bx * xMax), b.m_x_min) << code << " " << size;
      EXPECT_EQ(by * yMax, b.m_y_min) << code << " " << size;
      // The advance is scaled to 1024 units per em, whatever the size. At size 24, an advance of
      // 15 pixels is 960 in FreeType's units, and 16/24 of that is 640, the same as 15/24 of 1024.
      EXPECT_EQ((16.0f / static_cast<float>(size)) * static_cast<float>(m.horiAdvance), advance) << code;
    }
  }
  FT_Done_Face(face);
  face_entity* entity = provider.get_face_entity("Sans", false, false);
  // The codes 32 to 126 are 95, each stored once for each of the four sizes.
  EXPECT_EQ(4 * 95, entity->m_glyph_entities.size());
  rect b;
  float advance;
  provider.get_char_image('A', "Sans", false, false, 12, &b, &advance);
  EXPECT_EQ(4 * 95, entity->m_glyph_entities.size());  // computed once per code and size
  // The glyph cache's texture is not written by a placement.
  EXPECT_EQ(0, provider.m_glyph_cache->m_used_regions.size());
}

// A refused size must leave no trace: the advance and the region keep their values, and neither a
// cache region nor a glyph entry is made.
TEST_F(DeviceFontTest, SizesThatRenderNoPixelsGiveNoGlyph) {
  fontTable()["Sans"] = kDejaVuSans;
  glyph_provider provider(256, 256, true, 1.0f), half(256, 256, true, 0.5f);
  struct Case {
    glyph_provider* p;
    int size;
  };
  // The last case asks for size 1 at a scale of 0.5, which leaves less than one whole pixel.
  const Case cases[] = {{&provider, 0}, {&provider, -4}, {&provider, 70000}, {&half, 1}};
  for (const Case& c : cases) {
    rect b(1, 2, 3, 4);
    // A recognisable start value, so that a write on the refused path would show.
    float advance = 7;
    EXPECT_EQ(nullptr, c.p->get_char_image('A', "Sans", false, false, c.size, &b, &advance)) << c.size;
    EXPECT_EQ(7.0f, advance);
    rect r(1, 2, 3, 4);
    c.p->m_glyph_cache->get_glyph_region('A', c.p->get_face_entity("Sans", false, false), c.size,
                                         glyph_texture_cache::filter_info(), r);
    EXPECT_EQ(1.0f, r.m_x_min);
    EXPECT_EQ(0, c.p->m_glyph_cache->m_used_regions.size());
    EXPECT_EQ(0, c.p->get_face_entity("Sans", false, false)->m_glyph_entities.size());
  }
  // An empty record passes too; what must not happen is that the last call was a flush.
  EXPECT_TRUE(m_handler.calls.empty() || m_handler.calls.back() != "flush");
}

TEST_F(DeviceFontTest, WithoutACacheEveryGlyphHasItsOwnPowerOfTwoImage) {
  struct Size {
    int pitch, rows, width, height;
  };
  // Each side grows to the next power of two, with a least width of 4 and a least height of 1: 5
  // by 3 becomes 8 by 4, and an empty bitmap still gets a 4 by 1 image.
  const Size sizes[] = {{5, 3, 8, 4}, {1, 1, 4, 1}, {0, 0, 4, 1}, {17, 9, 32, 16}};
  for (const Size& s : sizes) {
    // The extra byte keeps the vector non-empty for the 0 by 0 case, so the buffer pointer is
    // usable there as well.
    std::vector<unsigned char> pixels(static_cast<size_t>(s.pitch) * s.rows + 1, 200);
    FT_Bitmap bitmap;
    std::memset(&bitmap, 0, sizeof(bitmap));
    bitmap.rows = static_cast<unsigned>(s.rows);
    bitmap.width = static_cast<unsigned>(s.pitch);
    bitmap.pitch = s.pitch;
    bitmap.buffer = pixels.data();
    std::unique_ptr<image_alpha> image(glyph_provider::draw_bitmap(bitmap));
    EXPECT_EQ(s.width, image->m_width) << s.pitch;
    EXPECT_EQ(s.height, image->m_height) << s.rows;
    if (s.rows > 0) {
      EXPECT_EQ(200, image->m_data[0]);
      // In each case with rows the image is wider than the pitch, so this index is still in the
      // first row, just right of the copied pixels.
      EXPECT_EQ(0, image->m_data[s.pitch]);  // beside the copied row: cleared
    }
  }
  fontTable()["Sans"] = kDejaVuSans;
  // A width of 0 is enough to leave the provider without a glyph cache, even with a height of
  // 1024.
  glyph_provider provider(0, 1024, true, 1.0f);
  EXPECT_EQ(nullptr, provider.m_glyph_cache);
  rect b;
  float advance;
  bitmap_info* image = provider.get_char_image('g', "Sans", false, false, 24, &b, &advance);
  ASSERT_NE(nullptr, image);
  FT_Face face = nullptr;
  ASSERT_EQ(0, FT_New_Face(m_ft, kDejaVuSans, 0, &face));
  FT_Set_Pixel_Sizes(face, 0, 24);
  FT_Load_Char(face, 'g', FT_LOAD_RENDER);
  const FT_Bitmap& ft = face->glyph->bitmap;
  auto* recorded = static_cast<kestrtest::RecordedBitmap*>(image);
  // The extents tell which part of the padded image the glyph covers; 13 pixels in an image 16
  // wide would give 0.8125.
  EXPECT_EQ(static_cast<float>(ft.width) / static_cast<float>(recorded->width), b.m_x_max);
  EXPECT_EQ(static_cast<float>(ft.rows) / static_cast<float>(recorded->height), b.m_y_max);
  for (unsigned y = 0; y < ft.rows; ++y)
    for (unsigned x = 0; x < ft.width; ++x)
      ASSERT_EQ(ft.buffer[y * ft.pitch + x], recorded->texels[y * recorded->width + x]) << x << "," << y;
  FT_Done_Face(face);
  EXPECT_EQ(nullptr, provider.get_char_def('g', "Sans", false, false, 24, &b, &advance));
  EXPECT_TRUE(asserted("get_char_def", 472));
}

TEST_F(DeviceFontTest, OutlineCallbacksDriveTheCanvasWithACubicAsOneQuadratic) {
  glyph_provider provider(0, 0, true, 2.0f);
  // The controls' y values add up to an odd 41, so their midpoint has a half that integer
  // arithmetic would lose.
  FT_Vector a = {10, 20}, c1 = {0, 0}, c2 = {30, 41}, to = {50, -5};
  EXPECT_EQ(0, glyph_provider::move_to_callback(&a, &provider));  // no canvas: only reported
  EXPECT_TRUE(m_asserts.contains("ASSERT", "operator->"));
  provider.m_canvas = new (swf::MEMHINT_DEFAULT) canvas(nullptr);
  glyph_provider::move_to_callback(&a, &provider);
  glyph_provider::line_to_callback(&to, &provider);
  glyph_provider::conic_to_callback(&c1, &a, &provider);
  glyph_provider::cubic_to_callback(&c1, &c2, &to, &provider);
  // The callbacks append to the newest path: line, conic and cubic must each add exactly one edge
  // to it.
  const path& p = provider.m_canvas->m_paths[provider.m_canvas->m_paths.size() - 1];
  ASSERT_EQ(3, p.m_edges.size());
  EXPECT_EQ(20.0f, p.m_start_x);
  // Points are multiplied by the scale of 2 and y changes sign, since FreeType's y axis points up:
  // 20 becomes -40.
  EXPECT_EQ(-40.0f, p.m_start_y);
  EXPECT_EQ(100.0f, p.m_edges[0].m_anchor_x);
  EXPECT_EQ(10.0f, p.m_edges[0].m_anchor_y);
  EXPECT_EQ(0.0f, p.m_edges[1].m_control_x);
  EXPECT_EQ(20.0f, p.m_edges[1].m_anchor_x);
  // The cubic's controls (0, 0) and (30, 41): one control at their midpoint (15, 20.5).
  EXPECT_EQ(30.0f, p.m_edges[2].m_control_x);
  // 20.5 times 2, negated. A midpoint cut to 20 would give -40 instead.
  EXPECT_EQ(-41.0f, p.m_edges[2].m_control_y);
  EXPECT_EQ(100.0f, p.m_edges[2].m_anchor_x);
  EXPECT_EQ(10.0f, p.m_edges[2].m_anchor_y);
}

TEST_F(DeviceFontTest, AFreeTypeThatCannotStartLeavesAProviderWithoutFaces) {
  fontTable()["Sans"] = kDejaVuSans;
  // Set only around the constructor, the one place here where the provider starts FreeType.
  s_failFreeTypeInit = 38;
  std::unique_ptr<glyph_provider> provider(new (swf::MEMHINT_DEFAULT) glyph_provider(64, 64, true, 1.0f));
  s_failFreeTypeInit = 0;
  EXPECT_EQ(1, countLines("can't init FreeType!  error = 38"));
  EXPECT_EQ(nullptr, provider->m_lib);
  // The font table does know "Sans", so the null comes from the absent library and not from a
  // missing file.
  EXPECT_EQ(nullptr, provider->get_face_entity("Sans", false, false));
  rect b;
  float advance;
  EXPECT_EQ(nullptr, provider->get_char_image('A', "Sans", false, false, 12, &b, &advance));
  provider.reset();  // closes without a library
}

}  // namespace
}  // namespace swfcore

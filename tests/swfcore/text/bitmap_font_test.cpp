// Bitmap font files and the bitmap glyph provider: files from the GFNT writer decode run
// for run in both the file-backed and the in-memory form; metrics, advances and placements
// follow their formulas; damaged files are refused code by code without reading beyond
// what is held; names map to shared entities; the RGBA glyph cache places, flushes, resets.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "support/GfntWriter.h"
#include "support/TempDataFolder.h"
#include "swfcore/text/bitmap_font_entity.h"
#include "swfcore/text/bitmap_glyph_provider.h"
#include "swfcore/text/text_fixture.h"

namespace swfcore {
namespace {

using kestrtest::GfntPixel;
using kestrtest::GfntWriter;
using kestrtest::RecordedBitmap;
using texttest::countLines;
using texttest::TextFixture;

// Counts the decodes that reach the file's records.
class CountingEntity : public default_bitmap_font_entity {
 public:
  CountingEntity(bitmap_glyph_provider* p, const bx_string& path) : default_bitmap_font_entity(p, path) {}
  bool get_char_image(bitmap_glyph_data* data, uint16_t code, int size, bitmap_glyph_metrics* metrics) override {
    ++decodes;
    return default_bitmap_font_entity::get_char_image(data, code, size, metrics);
  }
  using bitmap_font_entity::get_char_image;
  int decodes = 0;
};

class CountingProvider : public bitmap_glyph_provider {
 public:
  CountingProvider(int w, int h, bool memory) : bitmap_glyph_provider(w, h, memory) {}
  int made = 0;

 protected:
  bitmap_font_entity* get_font_entity_impl(const bx_string& path) override {
    ++made;
    return new (swf::MEMHINT_DEFAULT) CountingEntity(this, path);
  }
};

class BitmapFontTest : public TextFixture {
 protected:
  std::string save(const std::string& name, const GfntWriter& font) {
    m_data.write(name, font.write());
    return m_data.file(name);
  }
  smart_ptr<CountingEntity> open(bitmap_glyph_provider* provider, const std::string& path) {
    return smart_ptr<CountingEntity>(new (swf::MEMHINT_DEFAULT) CountingEntity(provider, path.c_str()));
  }
  static std::vector<GfntPixel> decoded(const bitmap_glyph_data& data) {
    std::vector<GfntPixel> out(static_cast<size_t>(data.width) * data.height);
    if (data.pixels) std::memcpy(out.data(), data.pixels, out.size() * 4);
    return out;
  }

  kestrtest::TempDataFolder m_data;
};

TEST_F(BitmapFontTest, WriterFontsDecodeRunForRunInMemoryAndFromTheFile) {
  GfntWriter font(7, 9);
  font.firstCode = 32;
  for (uint32_t code = 32; code <= 126; ++code) {
    if (code == 40) {
      font.addEmpty();
      continue;
    }
    font.addPatternGlyph(1, 5, code);
  }
  const std::string path = save("menu.fnt", font);
  bitmap_glyph_provider* none = nullptr;
  default_bitmap_glyph_provider memory(0, 0, true), streamed(0, 0, false);
  smart_ptr<CountingEntity> inMemory = open(&memory, path), fromFile = open(&streamed, path);
  ASSERT_NE(nullptr, inMemory->m_glyph_records);
  EXPECT_EQ(nullptr, inMemory->m_file);
  ASSERT_NE(nullptr, fromFile->m_file);
  EXPECT_EQ(nullptr, fromFile->m_glyph_records);
  (void)none;
  for (uint32_t code = 31; code <= 127; ++code) {
    bitmap_glyph_data a, b;
    const bool present = code >= 32 && code <= 126 && code != 40;
    ASSERT_EQ(present, inMemory->get_char_image(&a, static_cast<uint16_t>(code), 20, nullptr)) << code;
    ASSERT_EQ(present, fromFile->get_char_image(&b, static_cast<uint16_t>(code), 20, nullptr)) << code;
    if (!present) continue;
    EXPECT_EQ(28, a.pitch);
    EXPECT_EQ(7, a.width);
    EXPECT_EQ(9, a.height);
    EXPECT_EQ(font.glyphs[code - 32].pixels, decoded(a)) << code;
    EXPECT_EQ(decoded(a), decoded(b)) << code;
  }
  EXPECT_EQ(0, countLines("refused"));
}

TEST_F(BitmapFontTest, RepeatAndLiteralRunsAndTheAdvanceFormula) {
  GfntWriter font(2, 2);
  font.spacing = 1;
  font.firstCode = 65;
  font.addEmpty();
  font.addEmpty();
  // 0x83: four equal pixels; 0x02 then 0x00: three literal pixels and one more.
  font.rawRecords[0] = {0, 2, 0, 9, 0x83, 1, 2, 3, 4};
  font.rawRecords[1] = {0, 0, 0, 0, 0x02, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 0x00, 4, 4, 4, 4};
  default_bitmap_glyph_provider provider(64, 64, true);
  smart_ptr<CountingEntity> e = open(&provider, save("runs.fnt", font));
  bitmap_glyph_data data;
  bitmap_glyph_metrics metrics;
  ASSERT_TRUE(e->get_char_image(&data, 65, 20, &metrics));
  EXPECT_EQ((std::vector<GfntPixel>{{1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}}), decoded(data));
  // (1 + 1 + 9 − 2) × 1024 / 400 = 23.04 → 23; the placement's advance is 20 × 23.
  EXPECT_EQ(23, metrics.advance);
  EXPECT_EQ(2, metrics.origin_x);
  // A size of 0 or less has no advance (it would divide by zero): no glyph.
  EXPECT_FALSE(e->get_char_image(&data, 65, 0, &metrics));
  EXPECT_FALSE(e->get_char_image(&data, 65, -20, &metrics));
  ASSERT_TRUE(e->get_char_image(&data, 66, 20, nullptr));
  EXPECT_EQ((std::vector<GfntPixel>{{1, 1, 1, 1}, {2, 2, 2, 2}, {3, 3, 3, 3}, {4, 4, 4, 4}}), decoded(data));
  rect bounds;
  float advance = 0;
  EXPECT_EQ(provider.m_glyph_cache->get_bitmap(), e->get_char_image(65, 20, &bounds, &advance));
  EXPECT_FLOAT_EQ(460.0f, advance);
}

TEST_F(BitmapFontTest, PlacementsInFractionsOfTheRegionOncePerCodeAndSize) {
  struct Case {
    uint32_t w, h, baseline;
    uint16_t origin;
    float xMax, yMax, xMin, yMin;
  };
  const Case cases[] = {{10, 15, 12, 4, 0.625f, 0.9375f, 0.625f * 0.4f, 0.9375f * 0.8f},
                        {16, 16, 8, 0, 0.5f, 0.5f, 0.0f, 0.25f}};
  for (const Case& c : cases) {
    GfntWriter font(c.w, c.h);
    font.baseline = c.baseline;
    font.firstCode = 'a';
    font.addPatternGlyph(c.origin, 3, 1);
    CountingProvider provider(256, 256, true);
    smart_ptr<CountingEntity> e = open(&provider, save("place.fnt", font));
    rect b;
    float advance;
    ASSERT_NE(nullptr, e->get_char_image('a', 12, &b, &advance));
    EXPECT_FLOAT_EQ(c.xMax, b.m_x_max);
    EXPECT_FLOAT_EQ(c.yMax, b.m_y_max);
    EXPECT_FLOAT_EQ(c.xMin, b.m_x_min);
    EXPECT_FLOAT_EQ(c.yMin, b.m_y_min);
    e->get_char_image('a', 12, &b, &advance);
    EXPECT_EQ(1, e->decodes);  // the second ask is a table look-up
    e->get_char_image('a', 13, &b, &advance);
    EXPECT_EQ(2, e->decodes);
    EXPECT_EQ(2, e->m_glyph_entities.size());
  }
  // Without a bitmap glyph cache: logged every time, nothing kept.
  GfntWriter font(4, 4);
  font.addPatternGlyph(0, 3, 2);
  default_bitmap_glyph_provider cacheless(0, 0, true);
  smart_ptr<CountingEntity> e = open(&cacheless, save("nocache.fnt", font));
  rect b;
  float advance = -1;
  EXPECT_EQ(nullptr, e->get_char_image(32, 12, &b, &advance));
  EXPECT_EQ(nullptr, e->get_char_image(32, 12, &b, &advance));
  EXPECT_EQ(2, countLines("bitmap texture cache not initialized"));
  EXPECT_EQ(-1, advance);
  EXPECT_EQ(0, e->m_glyph_entities.size());
}

TEST_F(BitmapFontTest, HeightScaleIsOneEmAndOneForAZeroFontHeight) {
  const uint32_t heights[] = {12, 0, 7};
  const float expected[] = {12.0f * (1024.0f / (12.0f * 20.0f)), 1.0f, 7.0f * (1024.0f / (7.0f * 20.0f))};
  for (int i = 0; i < 3; ++i) {
    GfntWriter font(2, 2);
    font.fontHeight = heights[i];
    font.addPatternGlyph(0, 1, 1);
    default_bitmap_glyph_provider provider(0, 0, true);
    smart_ptr<CountingEntity> e = open(&provider, save("h.fnt", font));
    EXPECT_EQ(expected[i], e->m_height_scale) << heights[i];
  }
}

// Every damage is refused for its code (no glyph, a log line) and nothing is read beyond
// the record or written beyond the decoded cell (the sanitizers watch).
TEST_F(BitmapFontTest, DamagedFilesAreRefusedCodeByCode) {
  struct Case {
    const char* name;
    void (*damage)(GfntWriter&);
    const char* log;  // expected in a log line, or null for an assertion only
  };
  const Case cases[] = {
      {"glyph count larger than the file", [](GfntWriter& f) { f.overrideCount = true, f.glyphCount = 0x40000000; },
       "does not fit"},
      {"offsets out of order", [](GfntWriter& f) { f.offsetOverrides[1] = 10; }, "out of order"},
      {"offset outside the file", [](GfntWriter& f) { f.offsetOverrides[1] = 0x7FFFFFF0; }, "outside the file"},
      {"a cell no record can fill", [](GfntWriter& f) { f.cellWidth = 60000, f.cellHeight = 60000; }, "cannot fill"},
      {"runs past the record", [](GfntWriter& f) { f.rawRecords[0] = {0, 0, 0, 0, 0x0F, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}; },
       "do not match"},
      {"the last run passes the cell", [](GfntWriter& f) { f.rawRecords[0] = {0, 0, 0, 0, 0x8E, 1, 2, 3, 4, 0x81, 1, 2, 3, 4}; },
       "do not match"},
      {"a record shorter than its origin", [](GfntWriter& f) { f.rawRecords[0] = {0, 1}; }, "shorter"},
  };
  for (const Case& c : cases) {
    for (bool memory : {true, false}) {
      texttest::errorLines().clear();
      GfntWriter font(4, 4);
      font.firstCode = 'A';
      font.addPatternGlyph(0, 3, 1);
      font.addPatternGlyph(0, 3, 2);
      c.damage(font);
      default_bitmap_glyph_provider provider(64, 64, memory);
      smart_ptr<CountingEntity> e = open(&provider, save("bad.fnt", font));
      bitmap_glyph_data data;
      bitmap_glyph_metrics metrics;
      EXPECT_FALSE(e->get_char_image(&data, 'A', 20, &metrics)) << c.name;
      EXPECT_EQ(1, countLines(c.log)) << c.name << " " << memory;
    }
  }
  // A damaged magic and zero field are only reported; a missing file has no glyphs.
  GfntWriter font(2, 2);
  font.magic = "GFNX";
  font.zeroField = 1;
  font.addPatternGlyph(0, 1, 1);
  default_bitmap_glyph_provider provider(0, 0, true);
  smart_ptr<CountingEntity> e = open(&provider, save("magic.fnt", font));
  EXPECT_TRUE(asserted("default_bitmap_font_entity", 158));
  EXPECT_TRUE(asserted("default_bitmap_font_entity", 160));
  bitmap_glyph_data data;
  EXPECT_TRUE(e->get_char_image(&data, 32, 20, nullptr));
  smart_ptr<CountingEntity> missing = open(&provider, m_data.file("absent.fnt"));
  EXPECT_TRUE(asserted("default_bitmap_font_entity", 184));
  EXPECT_FALSE(missing->get_char_image(&data, 32, 20, nullptr));
  // A file shorter than the header.
  m_data.write("short.fnt", std::vector<unsigned char>{'G', 'F', 'N', 'T', 0});
  smart_ptr<CountingEntity> cut = open(&provider, m_data.file("short.fnt"));
  EXPECT_FALSE(cut->get_char_image(&data, 32, 20, nullptr));
}

TEST_F(BitmapFontTest, NamesAndStylesMapToSharedEntitiesRememberingMisses) {
  GfntWriter font(2, 2);
  font.addPatternGlyph(0, 1, 1);
  const std::string path = save("menu.fnt", font);
  texttest::fontTable()["MenuBI"] = path;
  texttest::fontTable()["TitleB"] = path;
  texttest::fontTable()["Plain"] = m_data.file("plain.ttf");  // not a bitmap font
  texttest::fontTable()["Upper"] = m_data.file("UPPER.FNT");
  CountingProvider provider(0, 0, true);
  bitmap_font_entity* a = provider.get_font_entity("Menu", true, true);
  ASSERT_NE(nullptr, a);
  EXPECT_TRUE(provider.m_font_entities.find_index(bx_stringi("menubi")) >= 0);
  EXPECT_EQ(a, provider.get_font_entity("MENU", true, true));  // case does not matter
  EXPECT_EQ(a, provider.get_font_entity("Title", true, false));  // the same path: shared
  EXPECT_EQ(1, provider.made);
  const int calls = texttest::fontTableCalls();
  EXPECT_EQ(nullptr, provider.get_font_entity("Plain", false, false));
  EXPECT_EQ(nullptr, provider.get_font_entity("Plain", false, false));
  EXPECT_EQ(calls + 1, texttest::fontTableCalls());  // the miss is remembered
  EXPECT_NE(nullptr, provider.get_font_entity("Upper", false, false));  // ".FNT" counts
  EXPECT_EQ(2, provider.made);
}

TEST_F(BitmapFontTest, TheRgbaCacheFillsFlushesResetsAndPlacesAgainAtTheOrigin) {
  GfntWriter font(16, 16);
  font.firstCode = 'A';
  for (uint32_t i = 0; i < 5; ++i) font.addPatternGlyph(0, 15, i + 1);
  default_bitmap_glyph_provider provider(64, 64, true);
  smart_ptr<CountingEntity> e = open(&provider, save("big.fnt", font));
  bitmap_glyph_texture_cache* cache = provider.m_glyph_cache;
  RecordedBitmap* texture = static_cast<RecordedBitmap*>(cache->get_bitmap());
  const float corners[4][2] = {{0, 0}, {32, 0}, {0, 32}, {32, 32}};
  for (int i = 0; i < 4; ++i) {
    rect r;
    cache->get_glyph_region(static_cast<uint16_t>('A' + i), e.get_ptr(), 20, r);
    EXPECT_EQ(rect(corners[i][0], corners[i][0] + 32, corners[i][1], corners[i][1] + 32).m_x_min, r.m_x_min) << i;
    EXPECT_EQ(corners[i][1], r.m_y_min) << i;
    EXPECT_EQ(32.0f, r.m_x_max - r.m_x_min);
  }
  // The glyph's pixels sit in the region's corner, byte for byte; its margin is clear.
  bitmap_glyph_data data;
  ASSERT_TRUE(e->get_char_image(&data, 'D', 20, nullptr));
  for (int y = 0; y < 17; ++y) {
    for (int x = 0; x < 17; ++x) {
      const unsigned char* texel = &texture->texels[4 * ((32 + y) * 64 + 32 + x)];
      GfntPixel got = {texel[0], texel[1], texel[2], texel[3]};
      GfntPixel want = (x < 16 && y < 16) ? font.glyphs[3].pixels[y * 16 + x] : GfntPixel{0, 0, 0, 0};
      ASSERT_EQ(want, got) << x << "," << y;
    }
  }
  // Asking again touches nothing.
  const std::vector<unsigned char> before = texture->texels;
  rect again;
  cache->get_glyph_region('B', e.get_ptr(), 20, again);
  EXPECT_EQ(32.0f, again.m_x_min);
  EXPECT_EQ(before, texture->texels);
  // The fifth: flush, reset, placed alone at the origin.
  m_handler.calls.clear();
  const uint64_t stamp = cache->m_eviction_stamp;
  rect fifth;
  cache->get_glyph_region('E', e.get_ptr(), 20, fifth);
  EXPECT_EQ(std::vector<std::string>{"flush"}, m_handler.calls);
  EXPECT_EQ(0.0f, fifth.m_x_min);
  EXPECT_EQ(0.0f, fifth.m_y_min);
  EXPECT_EQ(1, cache->m_used_regions.size());
  EXPECT_NE(stamp, cache->m_eviction_stamp);
  // Larger than the texture: never placed, the rect stays, the assertion is logged.
  GfntWriter huge(80, 80);
  huge.addPatternGlyph(0, 1, 1);
  smart_ptr<CountingEntity> h = open(&provider, save("huge.fnt", huge));
  rect untouched(1, 2, 3, 4);
  cache->get_glyph_region(32, h.get_ptr(), 20, untouched);
  EXPECT_TRUE(asserted("get_glyph_region", 388));
  EXPECT_EQ(1.0f, untouched.m_x_min);
}

// Keys carry the entity's serial and the whole pixel size: sizes 10 and 266 (equal in their
// low 8 bits) and two entities get regions of their own.
TEST_F(BitmapFontTest, KeysKeepSizesAndEntitiesApart) {
  GfntWriter font(4, 4);
  font.addPatternGlyph(0, 3, 1);
  const std::string path = save("k.fnt", font);
  default_bitmap_glyph_provider provider(256, 256, true);
  smart_ptr<CountingEntity> a = open(&provider, path), b = open(&provider, path);
  bitmap_glyph_texture_cache* cache = provider.m_glyph_cache;
  const texture_cache::key k10 = bitmap_glyph_texture_cache::glyph_key(a.get_ptr(), 32, 10);
  const texture_cache::key k266 = bitmap_glyph_texture_cache::glyph_key(a.get_ptr(), 32, 266);
  EXPECT_FALSE(k10 == k266);
  EXPECT_EQ(k10.id, k266.id);  // the low 8 bits of the size in the id, as the format keeps them
  EXPECT_EQ(uint64_t(a->get_serial()), k10.id & 0xFFFFFFFFu);
  EXPECT_NE(a->get_serial(), b->get_serial());
  rect r10, r266, rb;
  cache->get_glyph_region(32, a.get_ptr(), 10, r10);
  cache->get_glyph_region(32, a.get_ptr(), 266, r266);
  cache->get_glyph_region(32, b.get_ptr(), 10, rb);
  EXPECT_EQ(3, cache->m_used_regions.size());
  EXPECT_NE(r10.m_x_min, r266.m_x_min);
  EXPECT_NE(r10.m_x_min, rb.m_x_min);
}

// The sample data folder's "sample.fnt" (written by mkdata with the GFNT writer) serves
// every printable code with its advance.
TEST_F(BitmapFontTest, TheSampleFontOfTheDataFolderServesThePrintableCodes) {
  const std::string path = std::string(KESTR_BINARY_DIR) + "/data/sample.fnt";
  if (kestrtest::readWholeFile(path).empty()) GTEST_SKIP() << "the sample data folder is not built";
  default_bitmap_glyph_provider provider(256, 256, true);
  smart_ptr<CountingEntity> e = open(&provider, path);
  EXPECT_FLOAT_EQ(51.2f, e->m_height_scale);
  for (uint16_t code = 32; code <= 126; ++code) {
    bitmap_glyph_data data;
    bitmap_glyph_metrics metrics;
    ASSERT_TRUE(e->get_char_image(&data, code, 16, &metrics)) << code;
    EXPECT_EQ(16, data.width);
    EXPECT_GT(metrics.advance, 0) << code;
  }
  bitmap_glyph_data w;
  ASSERT_TRUE(e->get_char_image(&w, 'W', 16, nullptr));
  int covered = 0;
  for (int i = 0; i < w.width * w.height; ++i) covered += (w.pixels[i] >> 24) > 128;  // alpha, the fourth byte
  EXPECT_GT(covered, 20);
}

}  // namespace
}  // namespace swfcore

// Fonts read from writer-made DefineFont, DefineFont2/3, DefineFontInfo/2 and
// DefineFontAlignZones tags, their edge cases, damaged counts and offsets that must stop at
// the tag end, and the font's answers from its own tables and from a device font.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "support/SwfTextWriter.h"
#include "swfcore/shape/shape_character_def.h"
#include "swfcore/text/glyph.h"
#include "swfcore/text/glyph_provider.h"
#include "swfcore/text/glyph_texture_cache.h"
#include "swfcore/text/text_movie_fixture.h"

namespace swfcore {
namespace texttest {
namespace {

using kestrtest::SwfFont;
using kestrtest::SwfFontGlyph;

// A closed triangle whose right edge stands at the advance and whose top is at y = -700, since y
// grows downwards in SWF shapes. With an advance of 0 it collapses to a line; the DefineFont cases
// pass 0 because that tag stores no advances.
SwfFontGlyph plainGlyph(uint16_t code, int16_t advance) {
  SwfFontGlyph g;
  g.code = code;
  g.advance = advance;
  g.bounds = {0, advance, -700, 0};
  g.outline.moveTo(0, 0).fill0(1).lineTo(advance, 0).lineTo(advance, -700).lineTo(0, 0);
  return g;
}

// The numbers all differ, so a field read from the wrong place shows up, and the negative leading
// tests the sign. The third code, 0x263A, needs 16 bits: a caller that turns wide codes off has to
// replace it first. The two kerning pairs mirror each other with different values, which exposes
// swapped left and right codes.
SwfFont threeGlyphFont(int tagType) {
  SwfFont f;
  f.tagType = tagType;
  f.id = 1;
  f.name = "Menu Face";
  f.bold = true;
  f.smallText = true;
  f.ascent = 900;
  f.descent = 200;
  f.leading = -30;
  f.glyphs = {plainGlyph('A', 600), plainGlyph('B', 650), plainGlyph(0x263A, 1000)};
  f.kerning = {{'A', 'B', -40}, {'B', 'A', 25}};
  return f;
}

// A second font after the one under test shows that reading stopped at the tag end.
SwfFont witness() {
  // Id 9 has to stay different from the ids under test, and no other font here uses the advance
  // 777.
  SwfFont f;
  f.id = 9;
  f.name = "Witness";
  f.glyphs = {plainGlyph('W', 777)};
  return f;
}

class FontReadTest : public TextMovieFixture {
 protected:
  font* font_of(int id) { return movie->get_font(id); }
  // The ASSERTs return from this helper only, so a missing witness is recorded as a failure while
  // the calling test runs on. The lookup of 'W' is checked for success; the index it yields is not
  // compared.
  void expect_witness_intact() {
    font* w = font_of(9);
    ASSERT_NE(nullptr, w);
    EXPECT_STREQ("Witness", w->m_name.c_str());
    int16_t index = -1;
    EXPECT_TRUE(w->m_code_table.get('W', &index));
    ASSERT_EQ(1, w->m_advance_table.size());
    EXPECT_EQ(777.0f, w->m_advance_table[0]);
  }
};

TEST_F(FontReadTest, DefineFont2And3ReadBackFieldForField) {
  struct Case {
    int tagType;
    bool wideOffsets, wideCodes;
  };
  // Offset width and code width are separate flags in the tag, so the cases combine them
  // differently, down to narrow offsets with 8-bit codes.
  for (const Case& c : {Case{48, false, true}, Case{48, true, true}, Case{75, true, true}, Case{75, false, false}}) {
    // The trace packs the case into one number: tag 48 with narrow offsets and wide codes gives
    // 4800 + 0 + 1 = 4801.
    SCOPED_TRACE(c.tagType * 100 + c.wideOffsets * 10 + c.wideCodes);
    SwfFont f = threeGlyphFont(c.tagType);
    f.wideOffsets = c.wideOffsets;
    f.wideCodes = c.wideCodes;
    // 0x263A does not fit into one byte. 'C' keeps the three codes distinct and ascending, and the
    // lookup of index 2 below makes the same choice.
    if (!c.wideCodes) f.glyphs[2].code = 'C';
    load({kestrtest::fontTag(f), kestrtest::fontTag(witness())});
    font* r = font_of(1);
    ASSERT_NE(nullptr, r);
    EXPECT_STREQ("Menu Face", r->m_name.c_str());
    EXPECT_TRUE(r->m_bold);
    EXPECT_FALSE(r->m_italic);
    EXPECT_TRUE(r->m_small_text);
    EXPECT_FALSE(r->m_ansi);  // as the flag says, not the default
    EXPECT_EQ(c.wideCodes, r->m_wide_codes);
    EXPECT_EQ(movie.get_ptr(), r->m_owning_movie);
    ASSERT_EQ(3, r->m_glyphs.size());
    EXPECT_EQ(nullptr, r->m_glyphs[0].get_ptr());  // the player's movies keep no outlines
    int16_t index = -1;
    EXPECT_TRUE(r->m_code_table.get('B', &index));
    EXPECT_EQ(1, index);
    EXPECT_TRUE(r->m_code_table.get(c.wideCodes ? 0x263A : 'C', &index));
    EXPECT_EQ(2, index);
    EXPECT_EQ(900.0f, r->m_ascent);
    EXPECT_EQ(200.0f, r->m_descent);
    EXPECT_EQ(-30.0f, r->m_leading);
    ASSERT_EQ(3, r->m_advance_table.size());
    EXPECT_EQ(650.0f, r->m_advance_table[1]);
    // Kerning is looked up by ordered pair: A-B and B-A have their own entries, and a pair without
    // an entry answers 0.
    EXPECT_EQ(-40.0f, r->get_kerning_adjustment('A', 'B'));
    EXPECT_EQ(25.0f, r->get_kerning_adjustment('B', 'A'));
    EXPECT_EQ(0.0f, r->get_kerning_adjustment('A', 'A'));
    expect_witness_intact();
    // Lets go of this movie before the next case loads its own. The raw pointer r belongs to this
    // round and must not be used past here.
    movie = nullptr;
  }
}

// The second argument of load decides this: with 0 the glyph slots hold outlines, while the plain
// load in the test above leaves the same slots null.
TEST_F(FontReadTest, OutlinesAreReadOnlyWhenTheMovieWantsShapes) {
  SwfFont f = threeGlyphFont(48);
  f.glyphs[0] = kestrtest::outlineGlyph(kDejaVuSans, 'A', 1024);
  load({kestrtest::fontTag(f)}, 0);
  font* r = font_of(1);
  ASSERT_NE(nullptr, r);
  ASSERT_EQ(3, r->m_glyphs.size());
  for (int i = 0; i < 3; ++i) EXPECT_NE(nullptr, r->get_glyph_by_index(i)) << i;
  // Index 3 is one past the last glyph; the accessor answers null instead of reading beyond the
  // array.
  EXPECT_EQ(nullptr, r->get_glyph_by_index(3));
  int16_t index = -1;
  EXPECT_TRUE(r->m_code_table.get(0x263A, &index));
  EXPECT_EQ(3, r->m_advance_table.size());

  // Offsets that miss the code table: outlines kept, no codes and no layout.
  f.codeTableOffsetDelta = 2;
  load({kestrtest::fontTag(f)}, 0);
  // The font has to be fetched again, because the second load made a new movie with its own font
  // 1.
  r = font_of(1);
  EXPECT_NE(nullptr, r->get_glyph_by_index(2));
  // The layout follows the code table in the tag, so once the table is not found where the offset
  // says, the advances stay empty as well.
  EXPECT_EQ(0, r->m_code_table.size());
  EXPECT_EQ(0, r->m_advance_table.size());
}

TEST_F(FontReadTest, DefineFontWithFontInfoAndItsEdgeCases) {
  // First offset 2: one glyph, no further offset read.
  SwfFont one;
  one.tagType = 10;
  // DefineFont has no glyph count. Its offset table holds 16-bit entries and the first one equals
  // the table's size in bytes, so the count is that offset halved: 2 / 2 = 1 here, and 4 / 2 = 2
  // for the two-glyph font further down.
  one.glyphs = {plainGlyph('A', 0)};
  kestrtest::SwfFontInfo info;
  info.tagType = 62;
  info.name = "Info Face";
  info.italic = true;
  info.ansi = true;
  info.wideCodes = true;
  info.codes = {0x41};
  // The information tag names its font by id, so it has to come after the font tag. Name, style
  // flags and codes all arrive with it, as DefineFont itself carries none of them.
  load({kestrtest::fontTag(one), kestrtest::fontInfoTag(info)}, 0);
  font* r = font_of(1);
  ASSERT_EQ(1, r->m_glyphs.size());
  EXPECT_NE(nullptr, r->get_glyph_by_index(0));
  EXPECT_STREQ("Info Face", r->m_name.c_str());
  EXPECT_TRUE(r->m_italic);
  EXPECT_TRUE(r->m_ansi);
  int16_t index = -1;
  EXPECT_TRUE(r->m_code_table.get(0x41, &index));

  // DefineFontInfo (13) has no language byte; a repeated wide code maps to the later index.
  SwfFont two;
  two.tagType = 10;
  two.glyphs = {plainGlyph('A', 0), plainGlyph('B', 0)};
  info.tagType = 13;
  info.codes = {0x263A, 0x263A};
  load({kestrtest::fontTag(two), kestrtest::fontInfoTag(info)}, 1);
  r = font_of(1);
  // With outlines unwanted the slots are still counted: two entries, both without a shape.
  ASSERT_EQ(2, r->m_glyphs.size());
  EXPECT_EQ(nullptr, r->get_glyph_by_index(0));
  EXPECT_TRUE(r->m_code_table.get(0x263A, &index));
  EXPECT_EQ(1, index);
  // Both glyphs claim 0x263A, so two codes leave a single entry in the table.
  EXPECT_EQ(1, r->m_code_table.size());

  // A repeated 8-bit code trips the duplicate-key check and the newest entry answers.
  info.wideCodes = false;
  info.codes = {'x', 'x'};
  // Drops asserts recorded by earlier loads, so that the one found below must come from this load.
  m_asserts.clear();
  load({kestrtest::fontTag(two), kestrtest::fontInfoTag(info)}, 1);
  r = font_of(1);
  EXPECT_TRUE(m_asserts.contains("ASSERT", "add"));
  EXPECT_TRUE(r->m_code_table.get('x', &index));
  EXPECT_EQ(1, index);

  // Information for a font the movie does not have.
  info.id = 7;
  // No font tag is loaded at all here; the reader has to log the id once and carry on.
  load({kestrtest::fontInfoTag(info)});
  EXPECT_EQ(1, countLines("define_font_info_loader: can't find font w/ id 7\n"));
}

TEST_F(FontReadTest, NoGlyphsStillReadsTheLayoutAndRepeatedKerningKeepsTheLater) {
  SwfFont f;
  f.ascent = 11;
  f.descent = 22;
  f.kerning = {{'A', 'V', -80}, {'A', 'V', -95}};
  // An empty font still has a layout block, and the reader must find it without any glyph offsets
  // or codes in front.
  load({kestrtest::fontTag(f), kestrtest::fontTag(witness())});
  font* r = font_of(1);
  ASSERT_NE(nullptr, r);
  EXPECT_EQ(0, r->m_glyphs.size());
  EXPECT_EQ(0, r->m_code_table.size());
  EXPECT_EQ(11.0f, r->m_ascent);
  EXPECT_EQ(22.0f, r->m_descent);
  EXPECT_EQ(-95.0f, r->get_kerning_adjustment('A', 'V'));
  EXPECT_EQ(1, r->m_kerning_pairs.size());
  expect_witness_intact();
}

// Each record's flat list of floats is read as pairs of coordinate and range, so the first
// record's four values make two zones. The chosen numbers have exact 16-bit float forms, which is
// why plain equality works; -1.25 adds a sign and a fraction.
TEST_F(FontReadTest, AlignZonesReadFloat16PairsAndMasks) {
  SwfFont f = threeGlyphFont(75);
  kestrtest::SwfAlignZones zones;
  zones.csmTableHint = 2;
  zones.zones = {{{0.5f, 2.0f, -1.25f, 1024.0f}, true, false}, {{}, false, true}, {{3.0f, 0.0f}, true, true}};
  load({kestrtest::fontTag(f), kestrtest::alignZonesTag(zones), kestrtest::fontTag(witness())});
  font* r = font_of(1);
  EXPECT_EQ(2, r->m_csm_table_hint);
  ASSERT_EQ(3, r->m_zone_table.size());
  ASSERT_EQ(2, r->m_zone_table[0].m_zone_data.size());
  EXPECT_EQ(0.5f, r->m_zone_table[0].m_zone_data[0].alignment_coordinate);
  EXPECT_EQ(2.0f, r->m_zone_table[0].m_zone_data[0].range);
  EXPECT_EQ(-1.25f, r->m_zone_table[0].m_zone_data[1].alignment_coordinate);
  EXPECT_EQ(1024.0f, r->m_zone_table[0].m_zone_data[1].range);
  EXPECT_TRUE(r->m_zone_table[0].m_zone_mask_x);
  EXPECT_FALSE(r->m_zone_table[0].m_zone_mask_y);
  // A record without zone data keeps its place in the table, so record and glyph indices stay in
  // step, and its masks are still read.
  EXPECT_EQ(0, r->m_zone_table[1].m_zone_data.size());
  EXPECT_TRUE(r->m_zone_table[1].m_zone_mask_y);
  EXPECT_EQ(3.0f, r->m_zone_table[2].m_zone_data[0].alignment_coordinate);
  expect_witness_intact();

  kestrtest::SwfAlignZones stray;
  stray.id = 5;
  load({kestrtest::alignZonesTag(stray)});
  EXPECT_EQ(1, countLines("define_font_alignzones: can't find font w/ id 5\n"));
}

// Counts and offsets that claim more than the tag holds end the tag's reading there.
TEST_F(FontReadTest, DamagedCountsAndOffsetsStopAtTheTagEnd) {
  {
    SCOPED_TRACE("NumGlyphs beyond the data");
    SwfFont f = threeGlyphFont(48);
    f.numGlyphs = 60000;
    load({kestrtest::fontTag(f), kestrtest::fontTag(witness())});
    // A loose bound on purpose: what matters is that the bytes in the tag limit the count, not the
    // 60000 claimed.
    EXPECT_LT(font_of(1)->m_glyphs.size(), 60);
    expect_witness_intact();
  }
  {
    SCOPED_TRACE("KerningCount beyond the data");
    SwfFont f = threeGlyphFont(48);
    f.kerningCount = 5000;
    load({kestrtest::fontTag(f), kestrtest::fontTag(witness())});
    // The two pairs really present are kept; the other 4998 claimed ones add nothing.
    EXPECT_EQ(2, font_of(1)->m_kerning_pairs.size());
    expect_witness_intact();
  }
  {
    SCOPED_TRACE("DefineFont's first offset beyond the data");
    SwfFont f;
    f.tagType = 10;
    f.glyphs = {plainGlyph('A', 0)};
    // Halved, this offset claims 20000 glyphs from a tag that holds a single small shape.
    f.firstOffset = 40000;
    load({kestrtest::fontTag(f), kestrtest::fontTag(witness())}, 0);
    EXPECT_LE(font_of(1)->m_glyphs.size(), 20);
    EXPECT_EQ(nullptr, font_of(1)->get_glyph_by_index(0));  // its offset leads out of the tag
    expect_witness_intact();
  }
  {
    SCOPED_TRACE("code table offset beyond the tag");
    SwfFont f = threeGlyphFont(48);
    f.codeTableOffsetDelta = 3000;
    load({kestrtest::fontTag(f), kestrtest::fontTag(witness())});
    EXPECT_EQ(0, font_of(1)->m_code_table.size());
    expect_witness_intact();
  }
  {
    SCOPED_TRACE("code table cut short");
    SwfFont f = threeGlyphFont(48);
    f.hasLayout = false;
    // Without a layout the code table is the last thing in the tag. Three 2-byte codes take 6
    // bytes; cutting 3 leaves one whole code and half of another, and the half must not become an
    // entry.
    f.cutBytes = 3;
    load({kestrtest::fontTag(f), kestrtest::fontTag(witness())});
    EXPECT_EQ(1, font_of(1)->m_code_table.size());
    expect_witness_intact();
  }
  {
    SCOPED_TRACE("NumZoneData beyond the data");
    kestrtest::SwfAlignZones zones;
    kestrtest::SwfZoneRecord z;
    z.data = {1.0f, 2.0f};
    // The record holds two 16-bit floats, which is one pair, yet claims 250.
    z.numZoneData = 250;
    zones.zones = {z};
    load({kestrtest::fontTag(threeGlyphFont(75)), kestrtest::alignZonesTag(zones), kestrtest::fontTag(witness())});
    EXPECT_LE(font_of(1)->m_zone_table[0].m_zone_data.size(), 1);
    expect_witness_intact();
  }
}

TEST_F(FontReadTest, RunTimeFontsAndTheirOwnTables) {
  smart_ptr<font> f(new (swf::MEMHINT_DEFAULT) font(p.get_ptr()));
  EXPECT_STREQ("Times New Roman", f->m_name.c_str());
  EXPECT_TRUE(f->m_ansi);
  EXPECT_EQ(0, f->m_code_table.size());
  EXPECT_TRUE(f->is(AS_FONT));
  EXPECT_TRUE(f->is(AS_CHARACTER_DEF));
  glyph g;
  // A miss still fills in the glyph: the default advance of 512 and index -1. Callers can
  // therefore lay out a missing character.
  EXPECT_FALSE(f->get_glyph(&g, 'A', 12));
  EXPECT_EQ(512.0f, g.m_advance);
  EXPECT_EQ(-1, g.m_index);
  // With no face to ask, the font falls back to 1 unit per em, which can be divided by, and to
  // height 0.
  EXPECT_EQ(1.0f, f->get_units_per_em());
  EXPECT_EQ(0.0f, f->get_height());

  // Code table with and without an advance, with and without zones.
  SwfFont def = threeGlyphFont(75);
  def.hasLayout = false;
  load({kestrtest::fontTag(def)});
  font* r = font_of(1);
  EXPECT_TRUE(r->get_glyph(&g, 'B', 12));
  EXPECT_EQ(1, g.m_index);
  // The code is known but the font has no advance table, so the default of 512 applies again.
  EXPECT_EQ(512.0f, g.m_advance);
  r->m_zone_table.resize(3);
  EXPECT_TRUE(r->get_glyph(&g, 'B', 12));
  // Having zone entries scales the default advance by 20, to 10240. Their contents play no part:
  // the entries come from a bare resize.
  EXPECT_EQ(512.0f * 20.0f, g.m_advance);
  r->m_advance_table.resize(3);
  r->m_advance_table[1] = 333.0f;
  EXPECT_TRUE(r->get_glyph(&g, 'B', 12));
  // An advance from the font's own table is returned as stored, not multiplied by 20, even though
  // the zones are still there.
  EXPECT_EQ(333.0f, g.m_advance);

  // copy_from takes the style only; onto itself it changes nothing.
  f->copy_from(*r);
  EXPECT_STREQ("Menu Face", f->m_name.c_str());
  EXPECT_TRUE(f->m_bold);
  EXPECT_TRUE(f->m_small_text);
  // The source has three codes and three zone entries at this point, so empty tables here prove
  // that they were left behind.
  EXPECT_EQ(0, f->m_code_table.size());
  EXPECT_EQ(0, f->m_zone_table.size());
  f->copy_from(*f);
  EXPECT_STREQ("Menu Face", f->m_name.c_str());
}

TEST_F(FontReadTest, DeviceFontAnswersFromFreeTypeAndADeadPlayerAsksNoProvider) {
  fontTable()["Sans"] = kDejaVuSans;
  use_context(new (swf::MEMHINT_DEFAULT) player_context(
      new (swf::MEMHINT_DEFAULT) glyph_provider(256, 256, true, 1.0f), nullptr));
  smart_ptr<font> f(new (swf::MEMHINT_DEFAULT) font(p.get_ptr()));
  f->m_name = "Sans";
  FT_Library lib;
  ASSERT_EQ(0, FT_Init_FreeType(&lib));
  FT_Face face;
  ASSERT_EQ(0, FT_New_Face(lib, kDejaVuSans, 0, &face));
  EXPECT_EQ(static_cast<float>(face->units_per_EM), f->get_units_per_em());
  // FreeType's descender is negative below the baseline, so subtracting it adds the two distances.
  EXPECT_EQ(static_cast<float>(face->ascender - face->descender), f->get_height());
  ASSERT_EQ(0, FT_Set_Pixel_Sizes(face, 0, 20));
  ASSERT_EQ(0, FT_Load_Char(face, 'g', 0));
  // FreeType gives the advance in 1/64 pixel, while the font answers in 1024 units per em. At 20
  // pixels that is h / 64 * 1024 / 20 = h * 16 / 20; a value of 832, or 13 pixels, becomes 665.6.
  const float advance = (16.0f / 20.0f) * static_cast<float>(face->glyph->metrics.horiAdvance);
  FT_Done_Face(face);
  FT_Done_FreeType(lib);

  glyph g;
  ASSERT_TRUE(f->get_glyph(&g, 'g', 20));
  // The glyph does not get a bitmap of its own but refers to the texture shared by the whole
  // cache.
  EXPECT_EQ(context->m_glyph_provider->m_glyph_cache->get_bitmap(), g.m_bitmap.get_ptr());
  EXPECT_EQ(advance, g.m_advance);
  EXPECT_EQ(context->m_glyph_provider->get_face_entity("Sans", false, false), g.m_entity);
  f->m_zone_table.resize(1);
  ASSERT_TRUE(f->get_glyph(&g, 'g', 20));
  // Zones scale a device font's advance by 20 too.
  EXPECT_EQ(advance * 20.0f, g.m_advance);

  // The player gone: straight to the (empty) code table, no provider asked.
  const int asked = fontTableCalls();
  // Built while the player still lives and orphaned afterwards. It has a name not used before, so
  // an answer remembered for "Sans" cannot hide a lookup from the call count.
  smart_ptr<font> orphan(new (swf::MEMHINT_DEFAULT) font(p.get_ptr()));
  orphan->m_name = "Other";
  p = nullptr;
  glyph h;
  EXPECT_FALSE(orphan->get_glyph(&h, 'g', 20));
  EXPECT_EQ(nullptr, h.m_bitmap.get_ptr());
  EXPECT_EQ(1.0f, orphan->get_units_per_em());
  EXPECT_EQ(0.0f, orphan->get_height());
  EXPECT_EQ(asked, fontTableCalls());
}

}  // namespace
}  // namespace texttest
}  // namespace swfcore

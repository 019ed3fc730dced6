// Static and edit texts read from writer-made DefineText, DefineText2, DefineEditText and
// CSMTextSettings tags: the fields, the style and glyph record alternation, the edge cases
// of both Parts, and damaged tags whose reads must stop at the tag end.
#include <gtest/gtest.h>

#include "support/SwfTextWriter.h"
#include "swfcore/text/edit_text_character.h"
#include "swfcore/text/edit_text_character_def.h"
#include "swfcore/text/text_character_def.h"
#include "swfcore/text/text_movie_fixture.h"

namespace swfcore {
namespace texttest {
namespace {

using kestrtest::SwfEditText;
using kestrtest::SwfText;
using kestrtest::SwfTextRecord;

// Font 9 follows the tag under test in several movies. If a damaged or overlong read ran past its
// own tag, this tag would be lost or misread, so finding it by id and name shows that reading
// resumed at the right byte.
kestrtest::SwfFont witnessFont() {
  kestrtest::SwfFont f;
  f.id = 9;
  f.name = "Witness";
  return f;
}

// Looks up characters of the movie that load() read last. Each load() replaces that movie, so a
// pointer taken from text() or edit() must be fetched again after the next load().
class TextReadTest : public TextMovieFixture {
 protected:
  // The cast is unchecked: the id must belong to a static text, and an id the movie lacks has to
  // be caught by the caller before use.
  text_character_def* text(int id) { return static_cast<text_character_def*>(movie->get_character_def(id)); }
  edit_text_character_def* edit(int id) { return static_cast<edit_text_character_def*>(movie->get_character_def(id)); }
  // The ASSERT leaves this helper alone, not the calling test; it is there to keep the name
  // comparison from going through a null font.
  void expect_witness() {
    font* w = movie->get_font(9);
    ASSERT_NE(nullptr, w);
    EXPECT_STREQ("Witness", w->m_name.c_str());
  }
};

// Three records that between them set, inherit and reset each part of the style. The text keeps
// the writer's default id, which the tests look up as 2.
SwfText threeRecords(int tagType) {
  SwfText t;
  t.tagType = tagType;
  t.bounds = {-20, 3000, -200, 80};
  t.matrix.translateX = 60;
  t.matrix.translateY = 240;
  SwfTextRecord a;
  a.hasFont = true;
  a.fontId = 1;
  a.height = 360;
  a.hasColor = true;
  // The fourth value is alpha. Tag type 33 reads it back as 40, while type 11 yields an opaque 255
  // for the same record.
  a.color[0] = 10, a.color[1] = 20, a.color[2] = 30, a.color[3] = 40;
  a.hasX = true;
  a.x = -15;
  a.hasY = true;
  a.y = 300;
  // The advance of -12 makes the reader extend the sign; read as unsigned it would come back as a
  // large positive number.
  a.glyphs = {{0, 210}, {3, -12}};
  SwfTextRecord b;  // no font flag: font, colour and height carry over, offsets do not
  b.glyphs = {{65535, 5}};
  SwfTextRecord c;
  // A colour without a font flag: the colour changes here and the y offset is set afresh, with no
  // x offset given.
  c.hasColor = true;
  c.color[0] = 1, c.color[1] = 2, c.color[2] = 3, c.color[3] = 4;
  c.hasY = true;
  c.y = -7;
  c.glyphs = {{2, 0}};
  t.records = {a, b, c};
  return t;
}

TEST_F(TextReadTest, DefineTextAndDefineText2ReadBackFieldForField) {
  for (int tagType : {11, 33}) {
    SCOPED_TRACE(tagType);
    // No font 1 exists in this movie, and the text still reads: a record stores the font id, and
    // the lookup is left to resolve_font().
    load({kestrtest::textTag(threeRecords(tagType)), kestrtest::fontTag(witnessFont())});
    text_character_def* t = text(2);
    ASSERT_NE(nullptr, t);
    EXPECT_EQ(movie.get_ptr(), t->m_root_def);
    rect bound;
    t->get_bound(&bound);
    EXPECT_EQ(-20.0f, bound.m_x_min);
    EXPECT_EQ(80.0f, bound.m_y_max);
    EXPECT_EQ(60.0f, t->m_matrix.m_[0][2]);
    EXPECT_EQ(240.0f, t->m_matrix.m_[1][2]);
    ASSERT_EQ(3, t->m_records.size());
    const text_style& a = t->m_records[0].m_style;
    EXPECT_EQ(1, a.m_font_id);
    EXPECT_EQ(360.0f, a.m_text_height);
    EXPECT_EQ(10, a.m_color.m_r);
    EXPECT_EQ(tagType == 33 ? 40 : 255, a.m_color.m_a);
    EXPECT_TRUE(a.m_has_x_offset);
    EXPECT_EQ(-15.0f, a.m_x_offset);
    EXPECT_EQ(300.0f, a.m_y_offset);
    ASSERT_EQ(2, t->m_records[0].m_glyphs.size());
    EXPECT_EQ(3, t->m_records[0].m_glyphs[1].m_index);
    EXPECT_EQ(-12.0f, t->m_records[0].m_glyphs[1].m_advance);
    const text_style& b = t->m_records[1].m_style;
    EXPECT_EQ(1, b.m_font_id);
    EXPECT_EQ(360.0f, b.m_text_height);
    EXPECT_EQ(20, b.m_color.m_g);
    EXPECT_FALSE(b.m_has_x_offset);
    EXPECT_FALSE(b.m_has_y_offset);
    // The offset falls back to 0 instead of keeping the -15 of the first record, unlike the font
    // id, height and colour checked above.
    EXPECT_EQ(0.0f, b.m_x_offset);
    EXPECT_EQ(-1, t->m_records[1].m_glyphs[0].m_index);  // 65535
    const text_style& c = t->m_records[2].m_style;
    EXPECT_EQ(3, c.m_color.m_b);
    EXPECT_EQ(tagType == 33 ? 4 : 255, c.m_color.m_a);
    EXPECT_EQ(-7.0f, c.m_y_offset);
    expect_witness();
    // Releases this turn's movie before load() refills the shared byte buffer for the second tag
    // type.
    movie = nullptr;
  }
}

TEST_F(TextReadTest, EmptyTextsCsmSettingsAndDamagedRecords) {
  SwfText empty;
  kestrtest::SwfCsmTextSettings csm;
  // Two is not a plain flag value; the definition keeps it as a bool, so anything checked below is
  // just that it counts as true.
  csm.useFlashType = 2;
  csm.gridFit = 5;
  csm.thickness = -1.5f;
  csm.sharpness = 200.0f;
  load({kestrtest::textTag(empty), kestrtest::csmTextSettingsTag(csm)});
  EXPECT_EQ(0, text(2)->m_records.size());
  EXPECT_TRUE(text(2)->m_csm.m_use_flash_type);
  EXPECT_EQ(5, text(2)->m_csm.m_grid_fit);
  EXPECT_EQ(-1.5f, text(2)->m_csm.m_thickness);
  EXPECT_EQ(200.0f, text(2)->m_csm.m_sharpness);

  // No closing zero: the records end with the tag, the next tag still reads.
  SwfText open = threeRecords(33);
  open.endByte = false;
  load({kestrtest::textTag(open), kestrtest::fontTag(witnessFont())});
  EXPECT_EQ(3, text(2)->m_records.size());
  expect_witness();

  // A glyph count larger than the bytes left is cut to what the tag holds.
  SwfText cut = threeRecords(33);
  cut.endByte = false;
  cut.cutBytes = 2;
  load({kestrtest::textTag(cut), kestrtest::fontTag(witnessFont())});
  // Just an upper bound, since how many records survive the cut is not fixed here. The firm demand
  // is that the font after the damaged tag still reads.
  EXPECT_LE(text(2)->m_records.size(), 3);
  expect_witness();

  // Fields wider than the stream reads refuse the records.
  SwfText wide = threeRecords(33);
  // The width applies to the whole tag, so even the first record, whose style is well formed, must
  // not be kept.
  wide.glyphBits = 40;
  load({kestrtest::textTag(wide), kestrtest::fontTag(witnessFont())});
  EXPECT_EQ(0, text(2)->m_records.size());
  expect_witness();
}

TEST_F(TextReadTest, ResolvingAFontAndItsError) {
  kestrtest::SwfFont f;
  f.id = 1;
  load({kestrtest::fontTag(f), kestrtest::textTag(threeRecords(11))});
  // A copy, so that resolving fills in the font here and leaves the record in the definition as it
  // was read.
  text_style style = text(2)->m_records[0].m_style;
  style.resolve_font(movie.get_ptr());
  EXPECT_EQ(movie->get_font(1), style.m_font.get_ptr());
  text_style missing;
  missing.m_font_id = 4;
  missing.resolve_font(movie.get_ptr());
  EXPECT_EQ(nullptr, missing.m_font.get_ptr());
  EXPECT_EQ(1, countLines("error: text style with undefined font; font_id = 4\n"));
  missing.m_font_by_id = false;
  missing.resolve_font(movie.get_ptr());
  // The count covers the whole log so far. Still 1 means the second call added no line: with
  // m_font_by_id off, the id 4 is not looked up.
  EXPECT_EQ(1, countLines("font_id = 4"));
}

// Sets every optional field to a value unlike its default, so that one field read too early, too
// late or not at all shifts or spoils those after it. Tests alter single members of the result.
SwfEditText everyField() {
  SwfEditText e;
  e.bounds = {-40, 4000, 20, 600};
  e.wordWrap = e.multiline = e.password = e.readOnly = e.autoSize = e.noSelect = e.border = e.html = e.useOutlines = true;
  e.hasFont = true;
  e.fontId = 1;
  e.height = 200;
  e.hasColor = true;
  e.color[0] = 11, e.color[1] = 22, e.color[2] = 33, e.color[3] = 44;
  e.hasMaxLength = true;
  e.maxLength = 64;
  e.hasLayout = true;
  e.align = 2;
  e.leftMargin = 100;
  e.rightMargin = 120;
  e.indent = -60;
  e.leading = -2;
  e.variableName = "_root.score";
  e.hasText = true;
  e.initialText = "<p><font color='#FF0000'>Hi</font></p>";
  return e;
}

TEST_F(TextReadTest, DefineEditTextReadsItsBitsInOrder) {
  SwfEditText e = everyField();
  // If the reader took this bit as announcing a class name, it would consume bytes of the next
  // fields, and the font id, height and colour below would come out wrong.
  e.reserved11 = true;  // no class name follows it
  e.reserved15 = true;
  load({kestrtest::editTextTag(e), kestrtest::fontTag(witnessFont())});
  edit_text_character_def* d = edit(3);
  ASSERT_NE(nullptr, d);
  rect bound;
  d->get_bound(&bound);
  EXPECT_EQ(-40.0f, bound.m_x_min);
  EXPECT_EQ(600.0f, bound.m_y_max);
  EXPECT_TRUE(d->m_word_wrap && d->m_multiline && d->m_password && d->m_readonly && d->m_auto_size &&
              d->m_no_select && d->m_border && d->m_html && d->m_use_outlines);
  EXPECT_EQ(1, d->m_font_id);
  EXPECT_EQ(200.0f, d->m_text_height);
  EXPECT_EQ(22, d->m_color.m_g);
  EXPECT_EQ(44, d->m_color.m_a);
  EXPECT_EQ(64, d->m_max_length);
  EXPECT_EQ(edit_text_character_def::ALIGN_CENTER, d->m_alignment);
  EXPECT_EQ(100.0f, d->m_left_margin);
  EXPECT_EQ(120.0f, d->m_right_margin);
  EXPECT_EQ(-60.0f, d->m_indent);
  EXPECT_EQ(-2.0f, d->m_leading);
  EXPECT_STREQ("_root.score", d->m_variable_name.c_str());
  // The initial text was markup with a font colour; the definition holds the bare characters.
  EXPECT_STREQ("Hi", d->m_default_text.c_str());
  expect_witness();

  // No flags: the defaults, empty name and text, height 240.
  SwfEditText none;
  load({kestrtest::editTextTag(none)});
  d = edit(3);
  EXPECT_FALSE(d->m_word_wrap || d->m_multiline || d->m_password || d->m_readonly || d->m_html || d->m_border);
  // The value -1 stands for no font, as the tag gave none.
  EXPECT_EQ(-1, d->m_font_id);
  EXPECT_EQ(240.0f, d->m_text_height);
  EXPECT_EQ(0, d->m_color.m_r);
  EXPECT_EQ(255, d->m_color.m_a);
  EXPECT_EQ(0, d->m_max_length);
  EXPECT_EQ(0, d->m_variable_name.size());
  EXPECT_EQ(0, d->m_default_text.size());

  // A plain initial text is kept as it is, HTML flag or not.
  SwfEditText plain;
  plain.hasText = true;
  plain.initialText = "a <b> c";
  load({kestrtest::editTextTag(plain)});
  EXPECT_STREQ("a <b> c", edit(3)->m_default_text.c_str());
}

TEST_F(TextReadTest, UnterminatedEditTextStringsStopAtTheTagEnd) {
  SwfEditText e = everyField();
  // With no terminators the variable name runs on through the initial text up to the tag end,
  // giving "_root.score" + "plain". Nothing is left for the text, which reads as empty.
  e.terminateStrings = false;
  e.initialText = "plain";
  load({kestrtest::editTextTag(e), kestrtest::fontTag(witnessFont())});
  EXPECT_STREQ("_root.scoreplain", edit(3)->m_variable_name.c_str());
  EXPECT_EQ(0, edit(3)->m_default_text.size());
  expect_witness();
}

TEST_F(TextReadTest, InstancesLookTheFontUpAndRunTimeDefinitionsHaveTheirOwn) {
  kestrtest::SwfFont f;
  f.id = 1;
  SwfEditText e = everyField();
  SwfEditText lost = everyField();
  lost.id = 4;
  // No font 8 is in the movie, so instances of this definition fail their lookup.
  lost.fontId = 8;
  load({kestrtest::fontTag(f), kestrtest::editTextTag(e), kestrtest::editTextTag(lost)});
  character* parent = make_instance();
  smart_ptr<character> first(edit(3)->create_character_instance(parent, 17));
  // Creating the instance has filled in the definition's font from its id; the instance is checked
  // below to hold the same one.
  EXPECT_EQ(movie->get_font(1), edit(3)->m_font);
  edit_text_character* field = cast_to<edit_text_character>(first.get_ptr());
  ASSERT_NE(nullptr, field);
  EXPECT_EQ(p.get_ptr(), field->get_player());
  EXPECT_EQ(edit(3), field->get_character_def());
  EXPECT_EQ(parent, field->get_parent());
  EXPECT_EQ(17, field->get_id());
  EXPECT_EQ(movie->get_font(1), field->m_font.get_ptr());
  smart_ptr<character> second(edit(4)->create_character_instance(parent, 18));
  smart_ptr<character> third(edit(4)->create_character_instance(parent, 19));
  // One line for each of the two instances: a failed lookup is not remembered, so the definition
  // tries again every time.
  EXPECT_EQ(2, countLines("error: text style with undefined font; font_id = 8\n"));

  // Width and height are given in pixels and kept in twips, 20 to the pixel: 100 × 20 becomes 2000
  // × 400. With no movie behind it, the definition must bring its own font.
  smart_ptr<edit_text_character_def> made(new (swf::MEMHINT_DEFAULT) edit_text_character_def(p.get_ptr(), 100, 20));
  rect bound;
  made->get_bound(&bound);
  EXPECT_EQ(0.0f, bound.m_x_min);
  EXPECT_EQ(2000.0f, bound.m_x_max);
  EXPECT_EQ(400.0f, bound.m_y_max);
  EXPECT_EQ(nullptr, made->m_root_def);
  ASSERT_NE(nullptr, made->m_font);
  EXPECT_STREQ("Times New Roman", made->m_font->m_name.c_str());
  // Remembered to show that creating an instance does not replace the font by a lookup, which
  // would have no movie to search.
  font* own = made->m_font;
  smart_ptr<character> fourth(made->create_character_instance(parent, 20));
  EXPECT_EQ(own, made->m_font);
  ASSERT_NE(nullptr, fourth);
  EXPECT_EQ(made.get_ptr(), fourth->get_character_def());
  EXPECT_EQ(own, cast_to<edit_text_character>(fourth.get_ptr())->m_font.get_ptr());
}

}  // namespace
}  // namespace texttest
}  // namespace swfcore

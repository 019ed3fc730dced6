// Text fields as scripts and the game see them: properties, binding, editing and focus,
// formats; run in written movies (script text compiled into frame 1, trace captured).
#include "../as/classes/case_table.h"
#include "../as/classes/script_movie.h"
#include "support/RecordingRenderHandler.h"
#include "support/ScriptCompiler.h"
#include "support/SwfTextWriter.h"
#include "swfcore/as/as_key.h"
#include "swfcore/movie/texture_substitution.h"
#include "swfcore/display/sprite_instance.h"
#include "swfcore/text/edit_text_character.h"

namespace {

using namespace swfcore;
using scripttest::TraceCase;
using scripttest::traced;

// Shared ground for the tests below. Fields made by field() belong to no display list, so nothing
// advances them on its own: a test that changes a bound variable has to call advance() itself
// before it looks at the text.
class TextFields : public scripttest::ScriptMovie {
 protected:
  void SetUp() override {
    ScriptMovie::SetUp();
    // The counter is static and shared by the whole process. Starting at its maximum keeps the
    // many texts set below, whose run-time font has no glyphs, from filling the error log. The
    // base SetUp runs first, and TearDown puts the counter back to 0 before the base tears down.
    edit_text_character::s_log_count = edit_text_character::kMaxMissingGlyphLogs;  // quiet
  }
  void TearDown() override {
    edit_text_character::s_log_count = 0;
    ScriptMovie::TearDown();
  }
  // Null until a test has set stage, so tests run a script or create an instance before they call
  // this or field().
  character* root_clip() { return stage ? stage->get_root_movie() : nullptr; }
  // A field of a run-time definition under the root clip, bound to the variable.
  edit_text_character* field(const char* variable, int max_length = 0) {
    // The local pointer lets go of the definition on return. Tests reach it later through m_def of
    // the field, to rename the variable or to make the field read-only or multiline.
    smart_ptr<edit_text_character_def> def(new (swf::MEMHINT_DEFAULT) edit_text_character_def(p.get_ptr(), 200, 40));
    def->m_variable_name = variable;
    def->m_max_length = max_length;
    edit_text_character* f = new (swf::MEMHINT_DEFAULT) edit_text_character(p.get_ptr(), root_clip(), def.get_ptr(), 0);
    // Holds a reference, so the raw pointer handed back stays valid for the whole test. The list
    // goes away with the fixture, after TearDown.
    held.push_back(f);
    return f;
  }
  std::string member(as_object* o, const char* name) {
    as_value v;
    if (!o->get_member(bx_stringi(name), &v)) return "<none>";
    return scripttest::show(v);
  }
  std::vector<smart_ptr<character> > held;
};

TEST_F(TextFields, PropertiesThroughScripts) {
  const std::vector<TraceCase> cases = {
      {"t.text", "12.5"},
      {"t.textColor", "1193046"},
      {"u.textColor", "1193046"},
      {"t.type", "input"},
      {"u.type", "dynamic"},
      {"v.type", "input"},
      {"t.border + ' ' + u.border", "true false"},
      {"t.backgroundColor", "255"},
      {"t.multiline + ' ' + t.wordWrap", "false true"},
      {"t.getTextFormat == undefined", "false"},
      {"t.textWidth > 0", "true"},
      {"v.textWidth + ' ' + v.textHeight", "0 0"},
  };
  // The odd values are deliberate. 1193046.9 loses its fraction, the number 12.5 becomes text, and
  // wordWrap = 1 reads back as true. On v, 'INPUT' in capitals replaces 'dynamic', while the
  // unknown 'static' is ignored, so v.type stays "input". Nothing sets v.text, so its text
  // measures 0 by 0.
  const std::string setup =
      "var t = _root.createTextField('t', 1, 10, 5, 200, 40); t.text = 12.5; t.textColor = 1193046;"
      "var u = _root.createTextField('u', 2, 0, 0, 100, 20); u.textColor = 1193046.9; u.type = 'DYNAMIC';"
      "var v = _root.createTextField('v', 3, 0, 0, 100, 20); v.type = 'dynamic'; v.type = 'INPUT'; v.type = 'static';"
      "t.border = true; t.backgroundColor = 255; t.wordWrap = 1;";
  scripttest::expect_traces(cases, run(scripttest::trace_script(cases, setup)));
  edit_text_character* t = cast_to<edit_text_character>(root_clip()->find_target("t"));
  ASSERT_NE(nullptr, t);
  // Scripts place the field in pixels and the matrix holds twips, 20 to a pixel: x 10 becomes 200
  // and y 5 becomes 100.
  EXPECT_EQ(200.0f, t->get_matrix().m_[0][2]);
  EXPECT_EQ(100.0f, t->get_matrix().m_[1][2]);
  // 1193046 is 0x123456, so red is 0x12 = 18, green 0x34 = 52 and blue 0x56 = 86. The number
  // carries no alpha of its own, and the colour stays opaque.
  EXPECT_EQ(18, t->m_color.m_r);
  EXPECT_EQ(52, t->m_color.m_g);
  EXPECT_EQ(86, t->m_color.m_b);
  EXPECT_EQ(255, t->m_color.m_a);
}

TEST_F(TextFields, BindingMaxLengthAndTheVariableOneFrameLater) {
  run("_root.v = 'start'; trace('ok');");
  edit_text_character* f = field("v", 5);
  EXPECT_STREQ("start", f->get_text().c_str());  // taken over from the variable in init
  // Only a field with a variable needs a call every frame; the one with an empty name on the next
  // line does not.
  EXPECT_TRUE(f->get_need_advance());
  EXPECT_FALSE(field("")->get_need_advance());
  f->set_member("text", as_value("abcdefgh"));
  EXPECT_STREQ("abcde", f->get_text().c_str());
  EXPECT_EQ("abcdefgh", member(root_clip(), "v"));  // the uncut string
  // Storing into the variable does not push anything to the field. The old text stays until
  // advance() polls, which the two checks around that call pin down.
  root_clip()->set_member("v", as_value("later"));
  EXPECT_STREQ("abcde", f->get_text().c_str());
  f->advance(0.03f);
  EXPECT_STREQ("later", f->get_text().c_str());
  // The variable now holds the field object. Polling must recognise it and keep the old text
  // instead of turning the object into a string.
  root_clip()->set_member("v", as_value(static_cast<as_object*>(f)));
  f->advance(0.03f);
  EXPECT_STREQ("later", f->get_text().c_str());  // the field itself is not its text
  // Whole characters: a cut inside the two bytes of "é" keeps the character out.
  edit_text_character* g = field("w", 4);
  // The limit counts bytes: "abc" takes three of the four, and "é" would need bytes four and five.
  // The text ends before it, and the "x" behind it is not pulled forward.
  g->set_text_value("abc\xc3\xa9x", false);
  EXPECT_STREQ("abc", g->get_text().c_str());
}

// A field polls its variable every frame: the kept split of the name and the kept text of
// the last number answer as the formatting of each value read afresh, through number
// changes, a string in between, a renamed variable and a path to another clip.
TEST_F(TextFields, PolledNumbersAndRenamedVariablesShowWhatTheValueFormatsTo) {
  run("_root.n = 1; _root.createEmptyMovieClip('c', 1); _root.c.m = 7; trace('ok');");
  edit_text_character* f = field("n");
  // Equal neighbours, such as 1, 1 and 3.5, 3.5, exercise the kept text; the others must replace
  // it. -0.0 and 0.0 compare equal in C++, so a lookup by == alone would answer the second with
  // the text kept for the first.
  const double values[] = {1, 1, 0.1, -0.0, 0.0, 1e21, 123456789.125, 3.5, 3.5};
  for (double value : values) {
    root_clip()->set_member("n", as_value(value));
    f->advance(0.03f);
    char expected[50];
    // The expected text is formatted afresh for each value, so the check holds the kept text to
    // format_number itself and not to strings written out here.
    format_number(value, expected, sizeof expected);
    EXPECT_STREQ(expected, f->get_text().c_str()) << value;
  }
  root_clip()->set_member("n", as_value("word"));
  f->advance(0.03f);
  EXPECT_STREQ("word", f->get_text().c_str());
  root_clip()->set_member("n", as_value(3.5));
  f->advance(0.03f);
  EXPECT_STREQ("3.5", f->get_text().c_str());  // the kept number, after another text
  // The name changes in the definition while the field is live, so the kept split has to be
  // checked against the current name at each poll. With the split of "n" the field would go on
  // showing 3.5 instead of 7.
  f->m_def->m_variable_name = "c.m";
  f->advance(0.03f);
  EXPECT_STREQ("7", f->get_text().c_str());
  // The colon form names the same variable as "c.m". The value changes to 8 as well, so the old
  // text "7" cannot pass for a fresh read.
  f->m_def->m_variable_name = "c:m";
  root_clip()->find_target("c")->set_member("m", as_value(8.0));
  f->advance(0.03f);
  EXPECT_STREQ("8", f->get_text().c_str());
  // Writing takes the same path as reading: the new text lands in m of clip c, not in a root
  // variable named "c:m".
  f->set_text_value("9", false);
  EXPECT_EQ("9", member(root_clip()->find_target("c"), "m"));
}

// In a written movie: a placed field bound to "v" shows what frame 1's script stores in
// the variable only on frame 2, when its display list polls it.
TEST_F(TextFields, AVariableAScriptSetsReachesThePlacedFieldOnTheNextFrame) {
  kestrtest::ScriptCompiler compiler;
  // The first trace shows both directions. The field starts with "start" and, as v has no value
  // yet, hands that text to it. After v = 'later' the field still says "start" within the same
  // frame.
  const std::vector<unsigned char> first = compiler.compile("trace('1 ' + f.text + ' ' + v); v = 'later'; trace('1 ' + f.text);");
  const std::vector<unsigned char> second = compiler.compile("trace('2 ' + f.text); _root.stop();");
  ASSERT_FALSE(first.empty() || second.empty()) << compiler.error();
  kestrtest::SwfEditText text;
  text.id = 1;
  text.variableName = "v";
  text.hasText = true;
  text.initialText = "start";
  kestrtest::SwfPlacement place;
  place.characterId = 1;
  place.name = "f";
  kestrtest::SwfHeader header;
  header.frame = {0, 480 * 20, 0, 320 * 20};
  // The header stores the frame rate as 8.8 fixed point, so 30 frames a second is 30 shifted up by
  // 8 bits.
  header.frameRate = 30 << 8;
  // Order matters: the text is defined before the placement that refers to its id, and the
  // placement comes before the first script, so f already exists when that script reads f.text.
  load_movie({kestrtest::editTextTag(text), {26, kestrtest::writePlacement(place)}, {12, first}, {1, {}}, {12, second},
              {1, {}}},
             header);
  stage = movie->create_instance();
  std::vector<std::string> lines = play();
  // The lines of frame 1 are already in the vector; without clearing, the insert below would add
  // them a second time.
  traced().clear();
  stage->advance(1.0f / 30, false);
  lines.insert(lines.end(), traced().begin(), traced().end());
  EXPECT_EQ(lines, (std::vector<std::string>{"1 start start", "1 start", "2 later"}));
}

TEST_F(TextFields, TwoFieldsBoundToEachOthersTextEndTheirExchange) {
  run("trace('ok');");
  edit_text_character* a = field("b.text");
  a->set_name(bx_string("a"));
  edit_text_character* b = field("a.text");
  b->set_name(bx_string("b"));
  sprite_instance* clip = cast_to<sprite_instance>(root_clip());
  ASSERT_NE(nullptr, clip);
  // The fields are not on the display list, so the paths "b.text" and "a.text" resolve only
  // because the root clip gets members with these names.
  clip->set_member("a", as_value(static_cast<as_object*>(a)));
  clip->set_member("b", as_value(static_cast<as_object*>(b)));
  // Writing a's text stores it in b.text, and b's own binding then stores it in a.text again. The
  // call has to end with both fields equal instead of going round forever; the second "ping"
  // checks the same for a text that does not change.
  a->set_text_value("ping", false);
  EXPECT_STREQ("ping", a->get_text().c_str());
  EXPECT_STREQ("ping", b->get_text().c_str());
  a->set_text_value("ping", false);
  EXPECT_STREQ("ping", b->get_text().c_str());
}

TEST_F(TextFields, KeyEditingAndFocus) {
  run("var v = ''; var log = ''; trace('ok');");
  // The keys below enter through the player, so it needs this stage as its root before the field
  // takes focus and starts listening.
  p->set_root(stage.get_ptr());
  edit_text_character* f = field("v");
  // A handler member that exists but holds undefined must not keep the field from taking focus.
  f->set_member("onSetFocus", as_value());
  ASSERT_TRUE(f->on_event(event_id(event_id::SETFOCUS)));
  EXPECT_TRUE(f->m_has_focus);
  // Each code goes in as a character, control codes included: 13 is stored as "\r" and 16 as
  // "\x10", which gives four bytes and a cursor at 4. The bound variable follows the typing.
  for (int code : {97, 98, 13, 16}) p->notify_key_event(code, true);
  EXPECT_EQ(std::string("ab\r\x10"), f->get_text().c_str());
  EXPECT_EQ(std::string("ab\r\x10"), member(root_clip(), "v"));
  EXPECT_EQ(4, f->m_cursor);
  EXPECT_EQ(2, f->m_glyph_records.size());  // the carriage return starts a line
  struct Step {
    int code;
    const char* text;
    int cursor;
  };
  // Each step starts from the text and cursor the one before left, so the order cannot change.
  // Backspace (8) at the start and delete (46) at the end do nothing; elsewhere delete removes the
  // character at the cursor and backspace the one before it. From "ab\r\x10" at 0, delete leaves
  // "b\r\x10" with the cursor still at 0.
  const std::vector<Step> steps = {
      {36, "ab\r\x10", 0}, {8, "ab\r\x10", 0}, {46, "b\r\x10", 0}, {39, "b\r\x10", 1}, {35, "b\r\x10", 3},
      {46, "b\r\x10", 3},  {8, "b\r", 2},      {37, "b\r", 1},     {40, "b\r", 2},     {33, "b\r", 2},
  };
  for (const Step& s : steps) {
    p->notify_key_event(s.code, true);
    EXPECT_EQ(std::string(s.text), f->get_text().c_str()) << s.code;
    EXPECT_EQ(s.cursor, f->m_cursor) << s.code;
  }
  // A second set-focus does not move the cursor; kill focus leaves the listeners.
  p->notify_key_event(36, true);
  EXPECT_TRUE(f->on_event(event_id(event_id::SETFOCUS)));
  EXPECT_EQ(0, f->m_cursor);
  EXPECT_TRUE(f->on_event(event_id(event_id::KILLFOCUS)));
  EXPECT_FALSE(f->m_has_focus);
  p->notify_key_event('z', true);
  EXPECT_STREQ("b\r", f->get_text().c_str());
  // Multi-byte characters are erased whole.
  f->set_text_value("x\xc3\xa9", false);
  f->on_event(event_id(event_id::SETFOCUS));
  // The cursor last stood at 0, where backspace does nothing. It has moved behind the new text by
  // now, and one key removes both bytes of "é", leaving no half character.
  p->notify_key_event(8, true);
  EXPECT_STREQ("x", f->get_text().c_str());
  // Read-only fields take nothing.
  f->m_def->m_readonly = true;
  // The field still has focus from the event above, and the same event returned true earlier. The
  // read-only flag alone turns the answer to false.
  EXPECT_FALSE(f->on_event(event_id(event_id::KILLFOCUS)));
}

TEST_F(TextFields, FocusHandlersRunOnceAndAScriptFieldTakesNoFocus) {
  const std::vector<std::string> lines = run(
      "var t = _root.createTextField('t', 1, 0, 0, 100, 20);"
      "t.onSetFocus = function (x) { trace('set ' + x); }; t.onKillFocus = function () { trace('kill'); };"
      "Selection.setFocus(t); Selection.setFocus(t); var n = new TextField(); _root.n = n; trace(n.text);");
  // The second setFocus finds the field already focused, so "set" appears once and "kill" not at
  // all. The handler's parameter arrives undefined, and the empty line is the text of the new
  // field.
  EXPECT_EQ(lines, (std::vector<std::string>{"set undefined", ""}));
  // A script's field has no parent, so no root to join: it takes no focus.
  as_value made;
  ASSERT_TRUE(root_clip()->get_member(bx_stringi("n"), &made));
  edit_text_character* n = cast_to<edit_text_character>(made.to_object());
  ASSERT_NE(nullptr, n);
  EXPECT_FALSE(n->on_event(event_id(event_id::SETFOCUS)));
  EXPECT_FALSE(n->m_has_focus);
}

TEST_F(TextFields, HitTestsIncludeTheEdges) {
  run("var t = _root.createTextField('t', 1, 10, 5, 100, 20); trace('ok');");
  character* t = cast_to<character>(root_clip()->find_target("t"));
  ASSERT_NE(nullptr, t);
  // In twips the field spans x from 200 to 2200 and y from 100 to 500. Both corners count as hits,
  // while one twip beyond the right or left edge misses. The last check uses a point well inside,
  // so only the visibility can make it fail.
  EXPECT_TRUE(t->hit_test(200, 100));
  EXPECT_TRUE(t->hit_test(2200, 500));
  EXPECT_FALSE(t->hit_test(2201, 500));
  EXPECT_FALSE(t->hit_test(199, 100));
  t->set_visible(false);
  EXPECT_FALSE(t->hit_test(300, 200));
}

TEST_F(TextFields, FormatsRoundTrip) {
  const std::vector<TraceCase> cases = {
      {"f.color", "-65536"},
      {"t.textColor", "16711680"},
      {"f.align", "left"},
      {"g.align", "center"},
      {"g.size + ' ' + g.leftMargin + ' ' + g.indent + ' ' + g.leading", "24 3 2 1"},
      {"f.font + ' ' + f.bold + ' ' + f.italic", "Times New Roman false false"},
      {"g.font + ' ' + g.bold", "Bitstream Vera Sans true"},
      {"h.size", "12"},
      {"t.setTextFormat(f)", "undefined"},
  };
  // The colour -65536 is 0xFFFF0000, opaque red; the format keeps the signed number, while
  // textColor drops the alpha and gives 0xFF0000 = 16711680. On w neither call has an effect: o is
  // a plain object and not a TextFormat, and the other call passes an extra argument. So h.size
  // keeps the initial 12.
  const std::string setup =
      "var t = _root.createTextField('t', 1, 0, 0, 100, 20); var f = t.getTextFormat(); f.color = -65536;"
      "t.setTextFormat(f); f = t.getTextFormat();"
      "var u = _root.createTextField('u', 2, 0, 0, 100, 20);"
      "var n = new TextFormat('Bitstream Vera Sans', 24); n.align = 'CENTER'; n.bold = true;"
      "n.leftMargin = 3; n.indent = 2; n.leading = 1; u.setTextFormat(n); n.align = 'center'; u.setTextFormat(n);"
      "var g = u.getTextFormat();"
      "var w = _root.createTextField('w', 3, 0, 0, 100, 20); var o = {}; o.size = 30;"
      "w.setTextFormat(o); w.setTextFormat(n, 1); var h = w.getTextFormat();";
  scripttest::expect_traces(cases, run(scripttest::trace_script(cases, setup)));
}

TEST_F(TextFields, HugeAndNegativeSizesGiveNoGlyphs) {
  run("var t = _root.createTextField('t', 1, 0, 0, 100, 20); var n = new TextFormat();"
      "n.size = 1000000000; t.setTextFormat(n); t.text = 'ab'; trace('ok');");
  edit_text_character* t = cast_to<edit_text_character>(root_clip()->find_target("t"));
  ASSERT_NE(nullptr, t);
  // 1000000000 pixels times 20 is 2e10 twips. The height is kept as given; only the pixel size of
  // the glyphs falls back to 0.
  EXPECT_EQ(2e10f, t->m_text_height);
  ASSERT_GT(t->m_glyph_records.size(), 0);
  for (int i = 0; i < t->m_glyph_records.size(); ++i)
    for (int k = 0; k < t->m_glyph_records[i].m_glyphs.size(); ++k)
      EXPECT_EQ(0, t->m_glyph_records[i].m_glyphs[k].m_size);
  EXPECT_EQ(0, text_pixel_size(-100.0f));
  EXPECT_EQ(0, text_pixel_size(2e10f));
  // 65535.5 is cut to 65535, the largest size that fits 16 bits. Negative sizes and larger ones,
  // such as 2e10 / 20 = 1e9, give 0 instead of wrapping round.
  EXPECT_EQ(65535, text_pixel_size(65535.5f * 20.0f));
  EXPECT_EQ(12, text_pixel_size(240.0f));
}

}  // namespace

namespace {

strova::video::ITexture* fake_texture(const char* name, int, int) {
  static int s_texture;  // only its address is used: the recording handler wraps any texture
  // Any name but "pic" gives null, which is what makes the picture 'none' unknown to the field.
  return std::string(name) == "pic" ? reinterpret_cast<strova::video::ITexture*>(&s_texture) : nullptr;
}

TEST_F(TextFields, PicturesLowerTheirLineAndUnknownOnesAreSkipped) {
  kestrtest::RecordingRenderHandler recording;
  // Declared after the handler it points to, so it is destroyed first, while that handler still
  // exists.
  kestrtest::InstalledRenderHandler installed(&recording);
  run("trace('ok');");
  register_texture_loader_callback(&fake_texture);
  edit_text_character* f = field("");
  f->m_def->m_multiline = true;
  f->m_text_height = 240;
  f->set_text_value("<font size='12'>ab</font><img src='pic' width='16' height='32'>c<img src='none'>", true);
  // Pictures are looked up while the text is set, so the loader is needed only around that call.
  // Taking it out here keeps later tests from getting the fake texture.
  register_texture_loader_callback(nullptr);
  // Records: "ab", the picture, "c" (the unknown picture adds none); one line whose
  // baseline the 32-pixel picture lowers to 640 twips below the pen line.
  ASSERT_EQ(3, f->m_glyph_records.size());
  for (int i = 0; i < 3; ++i) EXPECT_EQ(640.0f, f->m_glyph_records[i].m_style.m_y_offset) << i;
  const text_glyph_record& picture = f->m_glyph_records[1];
  ASSERT_EQ(1, picture.m_glyphs.size());
  EXPECT_EQ(320.0f, picture.m_glyphs[0].m_advance);
  EXPECT_EQ(65535, picture.m_glyphs[0].m_code);
  EXPECT_EQ(1024.0f, picture.m_style.m_text_height);
  EXPECT_FALSE(picture.m_style.m_font_by_id);
  // The letter after the picture starts where the picture ends: its width of 16 pixels is an
  // advance of 320 twips.
  EXPECT_EQ(picture.m_style.m_x_offset + 320.0f, f->m_glyph_records[2].m_style.m_x_offset);
}

TEST_F(TextFields, MissingGlyphsAreLoggedTenTimesAProcess) {
  run("trace('ok');");
  // SetUp left the counter at its maximum, so without this reset nothing would be logged. The text
  // below has 15 letters without glyphs, and the log stops after 10, starting with "a", code 97.
  edit_text_character::s_log_count = 0;
  scripttest::errors().clear();
  field("")->set_text_value("abcdefghijklmno", false);  // the run-time font has no glyphs
  int lines = 0;
  for (const std::string& line : scripttest::errors()) lines += line.find("missing glyph for char") != std::string::npos;
  EXPECT_EQ(10, lines);
  EXPECT_TRUE(logged("missing glyph for char 97 -- make sure character shapes for font Times New Roman are being "
                     "exported into your SWF file!"));
}

}  // namespace

namespace {

// A field without a font reads and takes formats without font members; a font member
// makes one.
TEST_F(TextFields, AFieldWithoutAFontTakesTheNumbersAndGetsAFontOnlyWhenOneIsNamed) {
  run("trace('ok');");
  // Built by hand because field() creates the character at once, and here the font has to be null
  // before the character takes over the definition.
  smart_ptr<edit_text_character_def> def(new (swf::MEMHINT_DEFAULT) edit_text_character_def(p.get_ptr(), 200, 40));
  def->m_font = nullptr;
  smart_ptr<edit_text_character> f(
      new (swf::MEMHINT_DEFAULT) edit_text_character(p.get_ptr(), root_clip(), def.get_ptr(), 0));
  as_environment env(p.get_ptr());
  as_value result;
  as_value self(static_cast<as_object*>(f.get_ptr()));
  // Calls the native getTextFormat directly, with the field as this and no arguments; the format
  // comes back in result.
  fn_call get(&result, f.get_ptr(), &self, &env, 0, env.get_top_index(), "getTextFormat");
  get_textformat(get);
  as_object* format = result.to_object();
  ASSERT_NE(nullptr, format);
  // Without a font the member is left out altogether, not set to an empty name. The size is still
  // there, as it comes from the text height.
  EXPECT_EQ("<none>", member(format, "font"));
  EXPECT_EQ("12", member(format, "size"));
  format->set_member(bx_stringi("size"), as_value(20));
  f->reset_format(format);
  // 20 pixels are 400 twips. A size alone makes no font; the bold flag set next does, as it can
  // only be stored in one.
  EXPECT_EQ(400.0f, f->m_text_height);
  EXPECT_EQ(nullptr, f->m_font.get_ptr());
  format->set_member(bx_stringi("bold"), as_value(true));
  f->reset_format(format);
  ASSERT_NE(nullptr, f->m_font.get_ptr());
  EXPECT_TRUE(f->m_font->m_bold);
}

}  // namespace

namespace {

// In HTML the no-break space entity shows a space and never breaks; plain text keeps it
// as letters.
TEST_F(TextFields, TheNoBreakSpaceEntityShowsASpaceOnlyInHtml) {
  run("trace('ok');");
  edit_text_character* f = field("");
  f->m_def->m_multiline = true;
  f->m_def->m_rect.m_x_max = 0;  // every glyph reaches W: the line wraps at each one
  f->set_text_value("a&nbsp;b c", true);
  std::string codes;
  int lines_with_glyphs = 0;
  for (int i = 0; i < f->m_glyph_records.size(); ++i) {
    // Counts records only in this HTML pass. The check at the end needs more than one, since the
    // space before "c" is dropped only if the line really wrapped.
    lines_with_glyphs += f->m_glyph_records[i].m_glyphs.size() > 0;
    for (int k = 0; k < f->m_glyph_records[i].m_glyphs.size(); ++k)
      codes += static_cast<char>(f->m_glyph_records[i].m_glyphs[k].m_code);
  }
  EXPECT_EQ("a bc", codes);  // the real space is a break, dropped where the line wraps
  f->set_text_value("a&nbsp;b", false);
  codes.clear();
  for (int i = 0; i < f->m_glyph_records.size(); ++i)
    for (int k = 0; k < f->m_glyph_records[i].m_glyphs.size(); ++k)
      codes += static_cast<char>(f->m_glyph_records[i].m_glyphs[k].m_code);
  EXPECT_EQ("a&nbsp;b", codes);
  EXPECT_GT(lines_with_glyphs, 1);
}

}  // namespace

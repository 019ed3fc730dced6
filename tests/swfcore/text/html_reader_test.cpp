// The HTML reader through a recording field: the edge cases as one table, and a python3
// model of the reader run on 10,000 generated tag soups, which must give the same runs,
// attributes and pictures in the same order. removeHTML's cases.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "swfcore/as/player.h"
#include "swfcore/text/html_reader.h"
#include "swfcore/text/text_fixture.h"

namespace swfcore {
namespace texttest {
namespace {

// Writes two lowercase digits per byte, so spaces and newlines in a run cannot break the
// space-separated line format. An empty string becomes "-" to keep its field present. The loop
// variable is unsigned because a negative char would index before the digits.
std::string hex(const std::string& s) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  for (unsigned char c : s) {
    out += digits[c >> 4];
    out += digits[c & 15];
  }
  return out.empty() ? "-" : out;
}

// The inverse of hex: "4142" gives "AB" and "-" gives the empty string. A single digit left at the
// end is ignored.
std::string unhex(const std::string& h) {
  std::string out;
  if (h == "-") return out;
  for (size_t i = 0; i + 1 < h.size(); i += 2) out += static_cast<char>(std::stoi(h.substr(i, 2), nullptr, 16));
  return out;
}

// A text field that records what the reader hands it, in the model's line format.
class RecordingField : public html_text_target {
 public:
  RecordingField(player* p, const std::string& text) : m_player(p), m_text(text.c_str()) {
    m_font = new (swf::MEMHINT_DEFAULT) font(p);
    m_font->m_name = "Base";
  }
  const bx_string& get_html_text() const override { return m_text; }
  font* get_html_font() const override { return m_font.get_ptr(); }
  float get_html_text_height() const override { return height; }
  rgba get_html_color() const override { return rgba(1, 2, 3, 255); }
  player* get_html_player() const override { return m_player; }
  // Flattens the run and its attributes into one line: text, face, bold, italic, size, the four
  // colour channels, underline. run() below and the python model must write the same order.
  void append_text(const bx_string& run, const text_attributes& a, bool html) override {
    EXPECT_TRUE(html);
    const font* f = a.m_font.get_ptr();
    // Holds only the eight numbers, at most 12 characters each with the space. The run and face
    // can be of any length and are joined as strings.
    char line[160];
    std::snprintf(line, sizeof line, " %d %d %d %d %d %d %d %d", f->m_bold, f->m_italic, a.m_size, a.m_color.m_r,
                  a.m_color.m_g, a.m_color.m_b, a.m_color.m_a, a.m_underline);
    lines.push_back("T " + hex(std::string(run.c_str(), run.size())) + " " + hex(f->m_name.c_str()) + line);
  }
  void append_image(const bx_string& source, int width, int height) override {
    lines.push_back("I " + hex(source.c_str()) + " " + std::to_string(width) + " " + std::to_string(height));
  }

  std::vector<std::string> lines;
  // The fraction shows how the height becomes a size: 240.9 must come out as 240, truncated and
  // not rounded.
  float height = 240.9f;

 private:
  player* m_player;
  bx_string m_text;
  smart_ptr<font> m_font;
};

class HtmlReaderTest : public TextFixture {
 protected:
  void SetUp() override {
    TextFixture::SetUp();
    p = new (swf::MEMHINT_DEFAULT) player(nullptr);
  }
  void TearDown() override {
    p = nullptr;
    TextFixture::TearDown();
  }
  std::vector<std::string> read(const std::string& text) {
    RecordingField field(p.get_ptr(), text);
    html_reader reader;
    reader.parse(&field);
    // Allows one entry to begin with and at most one more per character of input, so unclosed tags
    // cannot make the stack grow faster than the text.
    EXPECT_LE(reader.m_stack.size(), 1 + static_cast<int>(text.size()));
    reader.m_stack.resize(0);
    return field.lines;
  }
  // Builds the line append_text records for a run; alpha is fixed at 255 because the colours in
  // these cases are all opaque.
  std::string run(const std::string& text, const std::string& face, int bold, int italic, int size, int r, int g,
                  int b, int underline) {
    char line[160];
    std::snprintf(line, sizeof line, " %d %d %d %d %d %d 255 %d", bold, italic, size, r, g, b, underline);
    return "T " + hex(text) + " " + hex(face) + line;
  }
  // A run with nothing but the field's own attributes: font "Base", size 240 and colour (1, 2, 3).
  std::string base(const std::string& text) { return run(text, "Base", 0, 0, 240, 1, 2, 3, 0); }

  smart_ptr<player> p;
};

TEST_F(HtmlReaderTest, EdgeCases) {
  struct Case {
    const char* html;
    std::vector<std::string> lines;
  };
  // Must outlive the table, which keeps only a pointer to its characters.
  const std::string longTag = "<font face='" + std::string(600, 'F') + "'>x";
  // Sizes count 20 units to the point: from 240, '+2' gives 280, '-1' gives 220, '150%' gives 360,
  // a plain '7' gives 140, and '0' changes nothing. Colours after '#' are hexadecimal and need not
  // have six digits, so '#abc' is 0x000abc, or (0, 10, 188); without '#', "255" is decimal. A
  // closing tag ends the innermost open one whatever its name, as '</b>' does for a font.
  // Attribute names ignore case, but an upper-case tag name has no effect.
  const std::vector<Case> cases = {
      {"", {}},
      {"plain & simple", {base("plain & simple")}},
      {"<p>one</p><p>two</p>", {base("one"), base("\n"), base("two")}},
      {"<font color='#FF0000'>a</b>b</font>c", {run("a", "Base", 0, 0, 240, 255, 0, 0, 0), base("b"), base("c")}},
      {"</p></font>x", {base("x")}},
      {"<FONT size='+2'>A</FONT><P>B<B>C", {base("A"), base("B"), base("C")}},
      {"<font FACE=\"Sans\" COLOR=\"#ff8000\" SIZE=\"+2\">a", {run("a", "Sans", 0, 0, 280, 255, 128, 0, 0)}},
      {"<font size='150%'>a", {run("a", "Base", 0, 0, 360, 1, 2, 3, 0)}},
      {"<font size='0'>a<font size='-1'>b", {base("a"), run("b", "Base", 0, 0, 220, 1, 2, 3, 0)}},
      {"<font size='7'>a", {run("a", "Base", 0, 0, 140, 1, 2, 3, 0)}},
      {"<font size='99999999999'>a<font size='+99999999999'>b<font size='-99999999999'>c",
       {run("a", "Base", 0, 0, 2147483647, 1, 2, 3, 0), run("b", "Base", 0, 0, 2147483647, 1, 2, 3, 0),
        run("c", "Base", 0, 0, 2147483647 - 2147483647 - 2147483647 - 1, 1, 2, 3, 0)}},
      {"<font color=\"255\">a<font color='#abc'>b<font color='#'>c<font color=''>d",
       {run("a", "Base", 0, 0, 240, 0, 0, 255, 0), run("b", "Base", 0, 0, 240, 0, 10, 188, 0),
        run("c", "Base", 0, 0, 240, 0, 0, 0, 0), run("d", "Base", 0, 0, 240, 0, 0, 0, 0)}},
      {"<b>a<i>b</i><u>c", {run("a", "Base", 1, 0, 240, 1, 2, 3, 0), run("b", "Base", 1, 1, 240, 1, 2, 3, 0),
                             run("c", "Base", 1, 0, 240, 1, 2, 3, 1)}},
      {"a<br>b", {base("a"), base("b")}},
      {"&lt;&amp;", {base("&lt;&amp;")}},
      {"<img src='pic.png' width='32' height=\"16\">x<img>", {"I " + hex("pic.png") + " 32 16", base("x"), "I - 0 0"}},
      {"ok<font color='#FF0000'", {base("ok")}},
      {"<font face=\"A'B\" color='#FF0000'>x", {run("x", "A'B", 0, 0, 240, 255, 0, 0, 0)}},
      {"<font face='say \"hi\"'>x", {run("x", "say \"hi\"", 0, 0, 240, 1, 2, 3, 0)}},
      {"<font face=\"A' color='#FF0000'>x", {base("x")}},
      {"<font color='#00FF00' face='B>x", {run("x", "Base", 0, 0, 240, 0, 255, 0, 0)}},
      {"<x name='font' color='#0000FF'>y", {run("y", "Base", 0, 0, 240, 0, 0, 255, 0)}},
      {longTag.c_str(), {run("x", std::string(600, 'F'), 0, 0, 240, 1, 2, 3, 0)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.html);
    EXPECT_EQ(c.lines, read(c.html));
  }
}

// A size a script set beyond the int range saturates instead of overflowing the cast.
TEST_F(HtmlReaderTest, AFieldSizeBeyondTheIntRangeSaturates) {
  // Both heights are valid floats far outside the int range, where a plain cast would be undefined
  // behaviour.
  for (float height : {3e38f, -3e38f}) {
    RecordingField field(p.get_ptr(), "x");
    field.height = height;
    html_reader reader;
    reader.parse(&field);
    reader.m_stack.resize(0);
    EXPECT_EQ(field.lines, std::vector<std::string>{run("x", "Base", 0, 0, height > 0 ? 2147483647 : -2147483647 - 1, 1, 2, 3, 0)});
  }
}

TEST_F(HtmlReaderTest, ParseTagAnswers) {
  stringi_hash<bx_string> attributes;
  EXPECT_FALSE(html_reader::parse_tag(attributes, "/font"));
  EXPECT_TRUE(html_reader::parse_tag(attributes, "font face='a' Size=\"3\""));
  bx_string v;
  EXPECT_TRUE(attributes.get(bx_stringi("SIZE"), &v));
  EXPECT_STREQ("3", v.c_str());
  // Without this, the face found after the next call could be left over from the first tag, since
  // both have the value 'a'.
  attributes.clear();
  // An unquoted value makes the answer false, yet the pairs read before it stay in the table.
  EXPECT_FALSE(html_reader::parse_tag(attributes, "font face='a' size=3"));
  EXPECT_TRUE(attributes.get(bx_stringi("face"), &v));
  EXPECT_STREQ("a", v.c_str());
  // The tag's own name is stored under "name" like an attribute, which is why the edge case '<x
  // name=\'font\'' above behaves as a font tag.
  EXPECT_TRUE(attributes.get(bx_stringi("name"), &v));
  EXPECT_STREQ("font", v.c_str());
}

TEST_F(HtmlReaderTest, RemoveHtml) {
  struct Case {
    std::string in, out;
  };
  const std::string longText(700, 'k');
  // Text without a closing tag after an opening one comes back unchanged, even with a stray '>'.
  // In the nested case only "d" survives, and the text around the inner pair goes with the tags.
  for (const Case& c : std::vector<Case>{{"<p><font color='#FF0000'>Hi</font></p>", "Hi"},
                                         {"plain text", "plain text"},
                                         {"no close > here", "no close > here"},
                                         {"text</p>", "text</p>"},
                                         {"<b></b>", ""},
                                         {"a>b<c>d</c>e</f>", "d"},
                                         {"<p>" + longText + "</p>", longText}}) {
    bx_string s(c.in.c_str());
    removeHTML(&s);
    EXPECT_EQ(c.out, std::string(s.c_str())) << c.in;
  }
}

TEST_F(HtmlReaderTest, TagSoupsReadAsThePythonModelReadsThem) {
  const std::string script = std::string(KESTR_SOURCE_DIR) + "/tests/swfcore/text/html_reader_model.py";
  FILE* in = popen(("/usr/bin/python3 " + script + " 11 10000").c_str(), "r");
  ASSERT_NE(nullptr, in);
  std::vector<std::string> expected, got;
  std::string soup;
  int soups = 0, mismatches = 0;
  // A longer line would arrive in pieces and be taken for several expected lines, so each line of
  // the model has to fit.
  char buffer[1 << 16];
  while (std::fgets(buffer, sizeof buffer, in)) {
    std::string line(buffer);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    // The script's output is a stream of records: "S" with the soup in hex, the expected lines in
    // order, then "E", which triggers the comparison.
    if (line.rfind("S ", 0) == 0) {
      soup = unhex(line.substr(2));
      expected.clear();
    } else if (line == "E") {
      ++soups;
      got = read(soup);
      // Counts each mismatch but prints only the first three soups, so one broken rule does not
      // flood the log.
      if (got != expected && ++mismatches <= 3) ADD_FAILURE() << "soup " << soup;
    } else {
      expected.push_back(line);
    }
  }
  EXPECT_EQ(0, pclose(in));
  // A script that stopped early would produce no mismatches, so the number of soups is checked as
  // well.
  EXPECT_EQ(10000, soups);
  EXPECT_EQ(0, mismatches);
}

}  // namespace
}  // namespace texttest
}  // namespace swfcore

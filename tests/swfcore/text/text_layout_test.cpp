// The layout of text fields against a python3 model written from the layout's description:
// 2,000 generated plain texts and 2,000 HTML texts of runs in several sizes (breaks, wraps,
// no-break spaces, invisible break points, overprints, a missing glyph, UTF-8 with codes
// above U+FFFF, baselines lowered by bigger runs), box widths, margins, indents, leading,
// letter spacing, alignments, cursors and single-line centring, over DejaVuSans advances
// read with FreeType.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "../script_fixture.h"
#include "swfcore/movie/font.h"
#include "swfcore/text/edit_text_character.h"

namespace {

using namespace swfcore;

const char kDejaVuSans[] = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::string unhex(const std::string& hex) {
  std::string out;
  if (hex == "-") return out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

bool near(double a, double b) { return std::fabs(a - b) <= 1e-3 * std::fmax(1.0, std::fabs(b)); }

class TextLayout : public scripttest::ScriptFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    edit_text_character::s_log_count = edit_text_character::kMaxMissingGlyphLogs;
    parent = new (swf::MEMHINT_DEFAULT) scripttest::root_movie(p.get_ptr());
  }
  void TearDown() override {
    edit_text_character::s_log_count = 0;
    parent = nullptr;
    ScriptFixture::TearDown();
  }
  // The FreeType advances (font units) of the codes the font holds, into a file for python.
  bool load_advances(const std::string& path) {
    FT_Library library;
    if (FT_Init_FreeType(&library) != 0) return false;
    FT_Face face;
    if (FT_New_Face(library, kDejaVuSans, 0, &face) != 0) return false;
    FILE* out = std::fopen(path.c_str(), "w");
    std::vector<int> codes;
    for (int c = 32; c <= 125; ++c) codes.push_back(c);
    codes.push_back(233);
    for (int c : codes) {
      if (FT_Load_Char(face, c, FT_LOAD_NO_SCALE) != 0) continue;
      const float advance = static_cast<float>(face->glyph->metrics.horiAdvance);
      std::fprintf(out, "%d %.9g\n", c, advance);
      font_->m_code_table.add(static_cast<uint16_t>(c), static_cast<int16_t>(font_->m_advance_table.size()));
      font_->m_advance_table.push_back(advance);
    }
    std::fclose(out);
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return true;
  }
  // Lays out every case the model prints for these arguments and compares.
  void compare_with_model(const std::string& arguments);
  smart_ptr<character> parent;
  smart_ptr<font> font_;
};

// The HTML text of "size:hextext;..." runs: each run in a font tag of its size in pixels.
std::string html_runs(const std::string& runs) {
  std::string html;
  std::istringstream in(runs);
  for (std::string run; std::getline(in, run, ';');) {
    const size_t colon = run.find(':');
    html += "<font size='" + std::to_string(std::stoi(run.substr(0, colon)) / 20) + "'>" + unhex(run.substr(colon + 1)) +
            "</font>";
  }
  return html;
}

TEST_F(TextLayout, GlyphRecordsAsThePythonModelPlacesThem) {
  compare_with_model("7 2000");
}

// HTML text: runs of their own sizes appended one after the other, the pen and the line
// carrying over, a bigger run lowering the baseline of its whole line.
TEST_F(TextLayout, HtmlRunsAsThePythonModelPlacesThem) {
  compare_with_model("11 2000 html");
}

// Codes above U+FFFF have no glyph in any font: such a character is laid out as a missing
// glyph (the default advance, no kerning), never as the character of its low 16 bits.
TEST_F(TextLayout, CodesAbove16BitsAreMissingGlyphsNotTheirLow16Bits) {
  font_ = new (swf::MEMHINT_DEFAULT) font(p.get_ptr());
  font_->m_code_table.add(static_cast<uint16_t>('A'), 0);
  font_->m_advance_table.push_back(1400.0f);
  font_->m_code_table.add(static_cast<uint16_t>('V'), 1);
  font_->m_advance_table.push_back(1300.0f);
  font::kerning_pair pair;
  pair.char0 = static_cast<uint16_t>('A');
  pair.char1 = static_cast<uint16_t>('V');
  font_->m_kerning_pairs.add(pair, -100.0f);
  struct Case {
    const char* text;
    std::vector<std::pair<int, float>> glyphs;  // code, advance
    float x_max;                                // how far the pen went, kerning included
  };
  const Case cases[] = {
      {"AV", {{'A', 1400}, {'V', 1300}}, 2600},
      {"A\U00010056", {{'A', 1400}, {0xFFFF, 512}}, 1912},    // U+10056: no "V", no A-V kerning
      {"\U00010041A", {{0xFFFF, 512}, {'A', 1400}}, 1912},    // U+10041: no "A"
      {"\U00010041V", {{0xFFFF, 512}, {'V', 1300}}, 1812},    // nor A-V kerning after it
      {"A\u4E00", {{'A', 1400}, {0x4E00, 512}}, 1912},        // a 16-bit code the font lacks
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    smart_ptr<edit_text_character_def> def(new (swf::MEMHINT_DEFAULT) edit_text_character_def(p.get_ptr(), 0, 0));
    def->m_rect = rect(0, 100000, 0, 2000);
    def->m_text_height = 1024;  // one font unit to a twip
    def->m_font = font_.get_ptr();
    smart_ptr<edit_text_character> field(
        new (swf::MEMHINT_DEFAULT) edit_text_character(p.get_ptr(), parent.get_ptr(), def.get_ptr(), 0));
    field->set_text(c.text, false);
    field->format_text(false);
    ASSERT_EQ(1, field->m_glyph_records.size());
    const text_glyph_record& r = field->m_glyph_records[0];
    ASSERT_EQ(static_cast<int>(c.glyphs.size()), r.m_glyphs.size());
    for (int k = 0; k < r.m_glyphs.size(); ++k) {
      EXPECT_EQ(c.glyphs[k].first, r.m_glyphs[k].m_code) << k;
      EXPECT_FLOAT_EQ(c.glyphs[k].second, r.m_glyphs[k].m_advance) << k;
    }
    EXPECT_FLOAT_EQ(c.x_max, field->m_text_bounds.m_x_max);
  }
}

void TextLayout::compare_with_model(const std::string& arguments) {
  font_ = new (swf::MEMHINT_DEFAULT) font(p.get_ptr());
  const float kerning[3][3] = {{'A', 'V', -100}, {'T', 'o', -80}, {'a', ' ', 30}};
  for (const auto& k : kerning) {
    font::kerning_pair pair;
    pair.char0 = static_cast<uint16_t>(k[0]);
    pair.char1 = static_cast<uint16_t>(k[1]);
    font_->m_kerning_pairs.add(pair, k[2]);
  }
  const std::string advances = ::testing::TempDir() + "text_layout_advances.txt";
  ASSERT_TRUE(load_advances(advances));
  const std::string script = std::string(KESTR_SOURCE_DIR) + "/tests/swfcore/text/text_layout_model.py";
  FILE* in = popen(("/usr/bin/python3 " + script + " " + advances + " " + arguments).c_str(), "r");
  ASSERT_NE(nullptr, in);
  int cases = 0, mismatches = 0;
  std::vector<std::string> expected;
  std::string header;
  char buffer[1 << 16];
  while (std::fgets(buffer, sizeof buffer, in)) {
    std::string line(buffer);
    if (!line.empty() && line.back() == '\n') line.pop_back();
    if (line.rfind("C ", 0) == 0) {
      header = line;
      expected.clear();
      continue;
    }
    if (line != "E") {
      expected.push_back(line);
      continue;
    }
    ++cases;
    std::istringstream h(header.substr(2));
    int width, right, left, indent, leading, align, multiline, size, cursor, spacing, descent, fleading;
    std::string hex;
    h >> width >> right >> left >> indent >> leading >> align >> multiline >> size >> cursor >> spacing >> descent >>
        fleading >> hex;
    smart_ptr<edit_text_character_def> def(new (swf::MEMHINT_DEFAULT) edit_text_character_def(p.get_ptr(), 0, 0));
    def->m_rect = rect(0, static_cast<float>(width), 0, 400);
    def->m_right_margin = static_cast<float>(right);
    def->m_left_margin = static_cast<float>(left);
    def->m_indent = static_cast<float>(indent);
    def->m_leading = static_cast<float>(leading);
    def->m_alignment = static_cast<edit_text_character_def::alignment>(align);
    def->m_multiline = multiline != 0;
    def->m_text_height = static_cast<float>(size);
    font_->m_descent = static_cast<float>(descent);
    font_->m_leading = static_cast<float>(fleading);
    def->m_font = font_.get_ptr();
    smart_ptr<edit_text_character> field(
        new (swf::MEMHINT_DEFAULT) edit_text_character(p.get_ptr(), parent.get_ptr(), def.get_ptr(), 0));
    field->m_cursor = cursor;
    field->m_letter_spacing = static_cast<float>(spacing);
    const bool html = hex.find(':') != std::string::npos;
    field->set_text(html ? html_runs(hex).c_str() : unhex(hex).c_str(), html);
    field->format_text(html);
    std::vector<std::string> got;
    char text[256];
    for (int i = 0; i < field->m_glyph_records.size(); ++i) {
      const text_glyph_record& r = field->m_glyph_records[i];
      std::string glyphs;
      for (int k = 0; k < r.m_glyphs.size(); ++k) {
        std::snprintf(text, sizeof text, "%s%d:%.9g", k ? "," : "", r.m_glyphs[k].m_code, r.m_glyphs[k].m_advance);
        glyphs += text;
      }
      std::snprintf(text, sizeof text, "R %.9g %.9g ", r.m_style.m_x_offset, r.m_style.m_y_offset);
      got.push_back(text + (glyphs.empty() ? std::string("-") : glyphs));
    }
    const rect& b = field->m_text_bounds;
    std::snprintf(text, sizeof text, "K %.9g %.9g %.9g %.9g %.9g %.9g", field->m_cursor_x, field->m_cursor_y, b.m_x_min,
                  b.m_x_max, b.m_y_min, b.m_y_max);
    got.push_back(text);
    bool same = got.size() == expected.size();
    for (size_t i = 0; same && i < got.size(); ++i) {
      if (got[i] == expected[i]) continue;
      // Numbers within float rounding of the model count as equal.
      std::istringstream a(got[i]), e(expected[i]);
      std::string ta, te;
      while (same && (a >> ta) && (e >> te)) {
        if (ta == te) continue;
        if (ta == "-" || te == "-" || ta == "R" || te == "R" || ta == "K" || te == "K") {
          same = false;
          break;
        }
        if (ta.find(':') != std::string::npos || te.find(':') != std::string::npos) {
          std::replace(ta.begin(), ta.end(), ',', ' ');
          std::replace(te.begin(), te.end(), ',', ' ');
          std::replace(ta.begin(), ta.end(), ':', ' ');
          std::replace(te.begin(), te.end(), ':', ' ');
          std::istringstream ga(ta), ge(te);
          double va, ve;
          while (same && (ga >> va) && (ge >> ve)) same = near(va, ve);
          same = same && !(ga >> va) && !(ge >> ve);
        } else {
          same = near(std::stod(ta), std::stod(te));
        }
      }
    }
    if (!same && ++mismatches <= 3) {
      std::string both = header + "\n got:\n";
      for (const std::string& g : got) both += "  " + g + "\n";
      both += " model:\n";
      for (const std::string& x : expected) both += "  " + x + "\n";
      ADD_FAILURE() << both;
    }
  }
  EXPECT_EQ(0, pclose(in));
  EXPECT_EQ(2000, cases);
  EXPECT_EQ(0, mismatches);
}

}  // namespace

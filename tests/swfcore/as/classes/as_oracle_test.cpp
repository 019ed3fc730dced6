// Results of the built-in classes on random inputs against python3: Math, number text and
// radix digits, UTF-8 units, and models of split, the searches, the clamps and parseInt.
#include <cmath>
#include <random>

#include "oracle_table.h"
#include "script_movie.h"

namespace {

using scripttest::hex;
using scripttest::number_field;
using scripttest::number_literal;
using scripttest::script_text;

// Checks the built-in classes on generated inputs against an outside oracle. Each test draws its
// inputs, writes one script with a trace call per input, runs it once and matches the traced lines
// to the inputs by position. Input and result are then joined into tab-separated rows and passed
// to oracle_agrees under the name of a check. Because of the matching by position, the script and
// the input lists must be filled in the same order, and the line count is asserted before
// indexing.
class OracleScripts : public scripttest::ScriptMovie {
 protected:
  // The seed is fixed and googletest builds a new fixture for each test, so a test draws the same
  // inputs whether it runs alone or with the others. An added or removed draw changes all later
  // random inputs of that test.
  std::mt19937 random{20261228};

  // Every fifth index takes the next special value and the rest are random: i = 5 gives entry 1,
  // which is -0.0, and after 18 entries, at i = 90, the list starts again.
  double any_number(int i) {
    static const double kSpecials[] = {0.0, -0.0, 0.5, -0.5, 1.5, -1.5, 2.5, -2.5, 1.0, -1.0, 1e300, -1e300,
                                       2147483647.0, -2147483648.0, 1.0 / 0.0, -1.0 / 0.0, 0.0 / 0.0, 1e-300};
    if (i % 5 == 0) return kSpecials[(i / 5) % (sizeof kSpecials / sizeof kSpecials[0])];
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    std::uniform_int_distribution<int> exponent(-20, 40);
    // Scaling by a random power of two spreads the sizes from tiny fractions up to 2 to the power
    // 40. A single uniform range would yield almost only large values.
    return unit(random) * std::pow(2.0, exponent(random));
  }

  // Characters of 1 to 4 UTF-8 bytes (no surrogates), or of a small alphabet.
  std::string random_text(int max_chars, const std::vector<std::string>& alphabet = {}) {
    std::uniform_int_distribution<int> length(0, max_chars);
    std::string s;
    const int n = length(random);
    for (int i = 0; i < n; ++i) {
      if (!alphabet.empty()) {
        // An entry is appended whole, so a character of several bytes is never cut.
        s += alphabet[std::uniform_int_distribution<size_t>(0, alphabet.size() - 1)(random)];
        continue;
      }
      // The byte length is drawn first to make the four lengths equally likely. A draw over all
      // code points would give four-byte characters nearly every time.
      const int bytes = std::uniform_int_distribution<int>(1, 4)(random);
      uint32_t c = bytes == 1 ? std::uniform_int_distribution<uint32_t>(0x20, 0x7E)(random)
                 : bytes == 2 ? std::uniform_int_distribution<uint32_t>(0x80, 0x7FF)(random)
                 : bytes == 3 ? std::uniform_int_distribution<uint32_t>(0xE000, 0xFFFD)(random)
                              : std::uniform_int_distribution<uint32_t>(0x10000, 0x10FFFF)(random);
      bx_append(&s, c);
    }
    return s;
  }
  static void bx_append(std::string* s, uint32_t c) {
    // c is at least 0x20 here, so no zero byte can cut the copy through c_str() short.
    swfcore::bx_string b;
    b.append_wide_char(c);
    *s += b.c_str();
  }
};

TEST_F(OracleScripts, MathFunctionsAndConstants) {
  const char* unary[] = {"abs", "acos", "asin", "atan", "ceil", "cos", "exp", "floor", "log", "round", "sin", "sqrt", "tan"};
  const char* binary[] = {"atan2", "max", "min", "pow"};
  std::vector<std::string> inputs;
  std::string script;
  // The index runs on through both loops. The 120 calls of a unary function hold 24 special slots,
  // enough for each to meet all 18 special values.
  int i = 0;
  for (const char* f : unary)
    for (int k = 0; k < 120; ++k, ++i) {
      double a = any_number(i);
      // Brings the argument between -1.5 and 1.5, so that many calls fall inside the domain of -1
      // to 1 and some outside it. An infinity turns into NaN here.
      if (std::string(f) == "acos" || std::string(f) == "asin") a = std::fmod(a, 1.5);
      script += "trace(Math." + std::string(f) + "(" + number_literal(a) + "));\n";
      // The 0 fills the second argument's place, giving unary and binary rows the same number of
      // fields.
      inputs.push_back(std::string(f) + "\t" + number_field(a) + "\t0");
    }
  for (const char* f : binary)
    for (int k = 0; k < 200; ++k, ++i) {
      // a is special when i % 5 is 0 and b when it is 2, so a special value is paired with a
      // random one.
      const double a = any_number(i), b = any_number(i + 3);
      script += "trace(Math." + std::string(f) + "(" + number_literal(a) + ", " + number_literal(b) + "));\n";
      inputs.push_back(std::string(f) + "\t" + number_field(a) + "\t" + number_field(b));
    }
  const char* constants[] = {"e", "ln2", "log2e", "ln10", "log10e", "pi", "sqrt1_2", "sqrt2"};
  std::string constant_script;
  for (const char* c : constants) constant_script += std::string("trace(Math.") + c + ");\n";
  const std::vector<std::string> traced = run(script + constant_script);
  ASSERT_EQ(traced.size(), inputs.size() + 8);
  std::vector<std::string> lines, constant_lines;
  for (size_t k = 0; k < inputs.size(); ++k) lines.push_back(inputs[k] + "\t" + traced[k]);
  for (size_t k = 0; k < 8; ++k) constant_lines.push_back(std::string(constants[k]) + "\t" + traced[inputs.size() + k]);
  EXPECT_TRUE(scripttest::oracle_agrees("math", lines));
  EXPECT_TRUE(scripttest::oracle_agrees("constant", constant_lines));
}

TEST_F(OracleScripts, NumberTextAndRadixDigits) {
  std::vector<double> xs;
  std::string script;
  for (int i = 0; i < 600; ++i) {
    xs.push_back(any_number(i));
    script += "trace(" + number_literal(xs.back()) + ");\n";
  }
  std::vector<int> radixes;
  for (int i = 0; i < 600; ++i) {
    // The range runs past both ends of 2 to 36, so the invalid radixes 0, 1, 37 and 38 are drawn
    // too.
    radixes.push_back(std::uniform_int_distribution<int>(0, 38)(random));
    script += "trace(" + number_literal(xs[i]) + ".toString(" + std::to_string(radixes.back()) + "));\n";
  }
  const std::vector<std::string> traced = run(script);
  ASSERT_EQ(traced.size(), 1200u);
  std::vector<std::string> format, radix;
  for (int i = 0; i < 600; ++i) {
    format.push_back(number_field(xs[i]) + "\t" + traced[i]);
    radix.push_back(number_field(xs[i]) + "\t" + std::to_string(radixes[i]) + "\t" + traced[600 + i]);
  }
  EXPECT_TRUE(scripttest::oracle_agrees("format", format));
  EXPECT_TRUE(scripttest::oracle_agrees("radix", radix));
}

// Byte length, character count and code points of 5,000 texts of 1- to 4-byte characters.
TEST_F(OracleScripts, Utf8UnitsOfRandomTexts) {
  // length counts bytes, while split('') and charCodeAt go by characters: "é€" gives "5 2
  // 233,8364".
  std::string script =
      "function info(s) { var n = s.split('').length; var t = s.length + ' ' + n + ' '; var i = 0; "
      "while (i < n) { if (i > 0) { t = t + ','; } t = t + s.charCodeAt(i); i = i + 1; } return t; }\n";
  std::vector<std::string> texts;
  for (int i = 0; i < 5000; ++i) {
    texts.push_back(random_text(16));
    script += "trace(info(" + script_text(texts.back()) + "));\n";
  }
  const std::vector<std::string> traced = run(script);
  ASSERT_EQ(traced.size(), texts.size());
  std::vector<std::string> lines;
  for (size_t i = 0; i < texts.size(); ++i) lines.push_back(hex(texts[i]) + "\t" + traced[i]);
  EXPECT_TRUE(scripttest::oracle_agrees("utf8", lines));
}

TEST_F(OracleScripts, SplitSearchesAndClampsAgainstTheirModels) {
  // The characters take one to four bytes, and the delimiters below are built from the same set,
  // so matches are frequent.
  const std::vector<std::string> alphabet = {"a", "b", ",", ":", "é", "€", "😀"};
  const std::vector<std::string> delimiters = {",", "::", "é", "", "ab", "😀", "a,"};
  std::string script;
  std::vector<std::string> split, search, clamps;
  for (int i = 0; i < 1500; ++i) {
    const std::string s = random_text(12, alphabet);
    const std::string d = delimiters[static_cast<size_t>(i) % delimiters.size()];
    // -99 means that the script passes no limit. It lies outside the drawn range of -1 to 6, so
    // the oracle row can carry it without confusion.
    const int limit = i % 3 == 0 ? -99 : std::uniform_int_distribution<int>(-1, 6)(random);
    script += "trace(" + script_text(s) + ".split(" + script_text(d) + (limit == -99 ? "" : ", " + std::to_string(limit)) +
              ").join('|'));\n";
    split.push_back(hex(s) + "\t" + hex(d) + "\t" + std::to_string(limit));
  }
  for (int i = 0; i < 1500; ++i) {
    const std::string s = random_text(10, alphabet);
    const std::string x = random_text(2, {"a", "b", ",", "é"});
    // Starts up to 3 before the text and ends up to 3 past its byte length, to reach the clamps on
    // both sides.
    const int from = std::uniform_int_distribution<int>(-3, static_cast<int>(s.size()) + 3)(random);
    script += "trace(" + script_text(s) + ".indexOf(" + script_text(x) + ", " + std::to_string(from) + ") + ' ' + " + script_text(s) +
              ".lastIndexOf(" + script_text(x) + ", " + std::to_string(from) + "));\n";
    search.push_back(hex(s) + "\t" + hex(x) + "\t" + std::to_string(from));
  }
  for (int i = 0; i < 1500; ++i) {
    const std::string s = random_text(8, alphabet);
    const int a = std::uniform_int_distribution<int>(-12, 12)(random);
    const int b = std::uniform_int_distribution<int>(-12, 12)(random);
    const std::string q = script_text(s), args = "(" + std::to_string(a) + ", " + std::to_string(b) + ")";
    // The alphabet has no '|', so the three results in a line can be told apart.
    script += "trace(" + q + ".slice" + args + " + '|' + " + q + ".substring" + args + " + '|' + " + q + ".substr" + args +
              ");\n";
    clamps.push_back(hex(s) + "\t" + std::to_string(a) + "\t" + std::to_string(b));
  }
  const std::vector<std::string> traced = run(script);
  ASSERT_EQ(traced.size(), 4500u);
  // The three groups were traced one after another, hence the offsets 0, 1500 and 3000. Results of
  // split and the slices are text and go out as hex; the searches give two plain numbers.
  for (size_t i = 0; i < 1500; ++i) {
    split[i] += "\t" + hex(traced[i]);
    search[i] += "\t" + traced[1500 + i];
    clamps[i] += "\t" + hex(traced[3000 + i]);
  }
  EXPECT_TRUE(scripttest::oracle_agrees("split", split));
  EXPECT_TRUE(scripttest::oracle_agrees("search", search));
  EXPECT_TRUE(scripttest::oracle_agrees("slices", clamps));
}

TEST_F(OracleScripts, ParseIntAgainstItsModel) {
  const std::vector<std::string> alphabet = {" ", "-", "+", "0", "1", "7", "9", "x", ".", "e", "\t", "a"};
  std::string script;
  std::vector<std::string> texts;
  for (int i = 0; i < 1500; ++i) {
    // Every fiftieth text is a run of nines, from none at i = 0 to 22 digits, to pass the 32-bit
    // limit: i = 150 gives 12 of them.
    texts.push_back(i % 50 == 0 ? std::string(static_cast<size_t>(i % 23), '9') : random_text(8, alphabet));
    script += "trace(parseInt(" + script_text(texts.back()) + "));\n";
  }
  const std::vector<std::string> traced = run(script);
  ASSERT_EQ(traced.size(), texts.size());
  std::vector<std::string> lines;
  // The alphabet contains a tab, which would break the tab-separated row if the text were not
  // written as hex.
  for (size_t i = 0; i < texts.size(); ++i) lines.push_back(hex(texts[i]) + "\t" + traced[i]);
  EXPECT_TRUE(scripttest::oracle_agrees("parseint", lines));
}

}  // namespace

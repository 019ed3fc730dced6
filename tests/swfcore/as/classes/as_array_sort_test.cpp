// Array.sort on random arrays against the python3 model of its flags, and with
// comparators that answer at random, return differences or push onto the sorted array:
// each leaves a permutation of the elements and stays inside the array's memory.
#include <algorithm>
#include <random>

#include "oracle_table.h"
#include "script_movie.h"

namespace {

using scripttest::hex;

// Random array literals go into one generated script, each sorted and traced as comma-separated
// text, and the whole script runs once in a movie. The flag test pairs each traced line with its
// flags and input and hands the table to an oracle; the comparator test has no expected order, so
// it compares sorted copies of input and output. Both match results to inputs by position, so a
// case has to trace exactly one line.
class SortScripts : public scripttest::ScriptMovie {
 protected:
  // The seed is fixed and gtest builds a new fixture per test, so a test draws the same arrays
  // whichever tests ran before it.
  std::mt19937 random{4242};
};

// Elements traced one per field: numbers as their text, strings (letters only) as theirs.
const char* kElements =
    "function elements(a) { var t = ''; var i = 0; while (i < a.length) { if (i > 0) { t = t + ','; } "
    "t = t + a[i]; i = i + 1; } return t; }\n";

std::string item_field(const std::string& text) {
  // The type is read back from the first character: -3.5 becomes n-3.5, while a word becomes s and
  // its hex. This works because no generated word starts with a digit or a minus.
  const bool number = !text.empty() && (text[0] == '-' || (text[0] >= '0' && text[0] <= '9'));
  return number ? "n" + text : "s" + hex(text);
}

std::string items_field(const std::string& traced) {
  std::string out;
  size_t start = 0;
  // An empty trace is an array of no elements; without this return the loop would add one empty
  // string field.
  if (traced.empty()) return out;
  for (;;) {
    const size_t comma = traced.find(',', start);
    if (!out.empty()) out += ",";
    out += item_field(traced.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return out;
    start = comma + 1;
  }
}

TEST_F(SortScripts, FlagsAgainstThePythonModel) {
  const int flag_sets[] = {0, 1, 2, 3, 16, 18, 17, 4, 8};
  const char* words[] = {"a", "A", "b", "B", "ab", "aB", "Ab", "ba", "é", "z", "Z"};
  std::string script = kElements;
  std::vector<std::string> inputs;
  for (int i = 0; i < 2000; ++i) {
    const int flags = flag_sets[i % 9];
    const int n = std::uniform_int_distribution<int>(0, 12)(random);
    std::string literal = "[", shown;
    for (int k = 0; k < n; ++k) {
      std::string element;
      if (flags & 16) {
        element = std::to_string(std::uniform_int_distribution<int>(-50, 50)(random));
        if (k % 4 == 1) element += ".5";
      } else if (k % 5 == 4) {
        element = std::to_string(std::uniform_int_distribution<int>(0, 9)(random));
      } else {
        element = words[std::uniform_int_distribution<int>(0, 10)(random)];
      }
      // Has to repeat the branch conditions above, since it decides whether the element is written
      // bare or in quotes.
      const bool number = flags & 16 || k % 5 == 4;
      literal += (k ? ", " : "") + (number ? element : "'" + element + "'");
      shown += (k ? "," : "") + element;
    }
    literal += "]";
    script += "trace(elements(" + literal + ".sort(" + std::to_string(flags) + ")));\n";
    inputs.push_back(std::to_string(flags) + "\t" + items_field(shown));
  }
  const std::vector<std::string> traced = run(script);
  ASSERT_EQ(traced.size(), inputs.size());
  std::vector<std::string> lines;
  for (size_t i = 0; i < inputs.size(); ++i) lines.push_back(inputs[i] + "\t" + items_field(traced[i]));
  EXPECT_TRUE(scripttest::oracle_agrees("sort", lines));
}

std::vector<std::string> fields(const std::string& text) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t comma = text.find(',', start);
    out.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return out;
    start = comma + 1;
  }
}

TEST_F(SortScripts, HostileComparatorsLeaveAPermutation) {
  std::string script = std::string(kElements) +
                       "function coin(a, b) { return Math.round(Math.random() * 2) - 1; }\n"
                       "function diff(a, b) { return a - b; }\n"
                       "var grow = [];\n"
                       "function pushing(a, b) { grow.push(99, 98); grow.shift(); return 1; }\n";
  std::vector<std::string> originals;
  for (int i = 0; i < 60; ++i) {
    std::string literal = "[", shown;
    const int n = std::uniform_int_distribution<int>(1, 40)(random);
    for (int k = 0; k < n; ++k) {
      const std::string element = std::to_string(std::uniform_int_distribution<int>(0, 20)(random));
      literal += (k ? ", " : "") + element;
      shown += (k ? "," : "") + element;
    }
    literal += "]";
    originals.push_back(shown);
    const char* comparator = i % 3 == 0 ? "coin" : i % 3 == 1 ? "diff" : "pushing";
    // The comparator works on the global grow, so the sorted array has to be that same object;
    // each comparison then lengthens it by one, two pushed and one shifted off, while the sort is
    // running.
    if (i % 3 == 2)
      script += "grow = " + literal + "; trace(elements(grow.sort(pushing)));\n";
    else
      script += "trace(elements(" + literal + ".sort(" + comparator + ")));\n";
  }
  const std::vector<std::string> traced = run(script);
  ASSERT_EQ(traced.size(), originals.size());
  for (size_t i = 0; i < traced.size(); ++i) {
    std::vector<std::string> want = fields(originals[i]), got = fields(traced[i]);
    // Both sides are ordered as text, 10 before 2, which is enough to compare them as multisets: a
    // lost, doubled or pushed-in element such as 99 shows up as a difference.
    std::sort(want.begin(), want.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, want) << "case " << i << ": " << originals[i] << " gave " << traced[i];
  }
}

}  // namespace

// The String methods run as scripts of a movie: the units of each member (bytes for
// length and search offsets, characters elsewhere), the clamps, split's walk and the
// guarded search offsets.
#include "case_table.h"
#include "script_movie.h"

namespace {

using scripttest::TraceCase;

// The suite adds no state of its own. A test writes a table, trace_script turns it into one
// script, and expect_traces pairs the lines that run() returns with the rows by index.
class StringScripts : public scripttest::ScriptMovie {};

TEST_F(StringScripts, EdgeCasesOfTheMembers) {
  // 'é' takes two bytes in UTF-8 but is one character, which tells the units apart: its length is
  // 2, yet charAt(1) of 'éa' is 'a'. In 'éb' a search from offset 2 still finds 'b' and answers 1,
  // so the offset counts bytes and the result counts characters. A negative start counts from the
  // end for slice (-2 gives 'ef') but becomes 0 for substring and substr. split drops an empty
  // last piece ('a,b,' gives two pieces) and keeps an empty first or middle one.
  const std::vector<TraceCase> cases = {
      {"'abc'.length", "3"},
      {"'é'.length", "2"},
      {"'éa'.charAt(1)", "a"},
      {"'éa'.charCodeAt(0)", "233"},
      {"'éa'.charAt(0)", "é"},
      {"'abc'.charAt(3)", "undefined"},
      {"'abc'.charAt(-1)", "undefined"},
      {"'abc'.charCodeAt(3)", "NaN"},
      {"'abc'.charCodeAt(-1)", "NaN"},
      {"''.fromCharCode(72, 105)", "Hi"},
      {"''.fromCharCode(233)", "é"},
      {"''.fromCharCode(-5)", ""},
      {"''.fromCharCode(0)", ""},
      {"''.fromCharCode(72, 0, 105)", "Hi"},
      {"''.fromCharCode(2147483648)", ""},
      {"''.fromCharCode(2147483647).length", "6"},
      {"'ab'.concat(1, true, undefined)", "ab1trueundefined"},
      {"'abcé'.toUpperCase()", "ABCé"},
      {"'ABCÉ'.toLowerCase()", "abcÉ"},
      {"'abcabc'.indexOf('c')", "2"},
      {"'abcabc'.indexOf('c', 3)", "5"},
      {"'abc'.indexOf('x')", "-1"},
      {"'abc'.indexOf(1)", "0"},
      {"'abc'.indexOf()", "-1"},
      {"'éb'.indexOf('b')", "1"},
      {"'éb'.indexOf('b', 2)", "1"},
      {"'abcabc'.lastIndexOf('c')", "5"},
      {"'abcabc'.lastIndexOf('a', 1)", "3"},
      {"'abc'.lastIndexOf('')", "3"},
      {"'abc'.lastIndexOf()", "-1"},
      {"'abcdef'.slice(-2)", "ef"},
      {"'abcdef'.slice(2, -1)", "cde"},
      {"'abcdef'.slice(4, 2)", ""},
      {"'abcdef'.slice()", "abcdef"},
      {"'abcdef'.substring(4, 2)", "cd"},
      {"'abcdef'.substring(-3)", "abcdef"},
      {"'abcdef'.substring()", "abcdef"},
      {"'abcdef'.substr(2, 3)", "cde"},
      {"'abcdef'.substr(-2)", "abcdef"},
      {"'abcdef'.substr(4, 10)", "ef"},
      {"'abcdef'.substr()", "undefined"},
      {"'abcdef'.substr(6)", "undefined"},
      {"'aébc'.substr(1, 2)", "éb"},
      {"'a,b,,c'.split(',').length", "4"},
      {"'a,b,,c'.split(',').join('|')", "a|b||c"},
      {"'a,b,'.split(',').join('|')", "a|b"},
      {"',a'.split(',').join('|')", "|a"},
      {"'a,b,c'.split(',', 2).join('|')", "a|b"},
      {"'abc'.split('').join('|')", "a|b|c"},
      {"'abc'.split().join('|')", "a|b|c"},
      {"'aéb'.split('').join('|')", "a|é|b"},
      {"'a1b'.split(1).join('|')", "a|1|b"},
      {"''.split(',').length", "0"},
      {"''.split(',', 5).length", "1"},
      {"'a,b'.split(',', 0).length", "0"},
      {"'a::b::'.split('::').join('|')", "a|b"},
      {"String()", ""},
      {"String(12)", "12"},
      {"String(undefined)", "undefined"},
      {"String(1, 2)", ""},
      {"'abc'.toString()", "abc"},
  };
  // The rows work on literals, so none depends on another and their order is free. A row must
  // trace exactly one line, because expect_traces gives up on a wrong count before it compares any
  // text.
  scripttest::expect_traces(cases, run(scripttest::trace_script(cases)));
}

// A search offset below 0 counts as 0; one past the text finds nothing, even the empty text.
TEST_F(StringScripts, SearchOffsetsOutsideTheTextStayInsideIt) {
  // 'abc' has three bytes: offset 3 is its end, where the empty text is still found, and 4 is the
  // first offset past it. The int limits stand for offsets that would leave the text if they were
  // used before the clamp.
  const std::vector<TraceCase> cases = {
      {"'abcabc'.indexOf('a', -5)", "0"},
      {"'abcabc'.lastIndexOf('a', -5)", "3"},
      {"'abc'.indexOf('a', 100000)", "-1"},
      {"'abc'.indexOf('', 4)", "-1"},
      {"'abc'.indexOf('', 3)", "3"},
      {"'abc'.lastIndexOf('', 2147483647)", "-1"},
      {"'abc'.lastIndexOf('c', -2147483648)", "2"},
  };
  scripttest::expect_traces(cases, run(scripttest::trace_script(cases)));
}

// A member called on a this that is not a string sees the empty subject; numbers carry no
// String members at all.
TEST_F(StringScripts, OtherThisValuesHaveTheEmptySubject) {
  const std::vector<TraceCase> cases = {
      {"o.indexOf('')", "0"},
      {"o.indexOf('a')", "-1"},
      {"o.split(',').length", "0"},
      {"o.toUpperCase()", ""},
      {"o.charCodeAt(0)", "NaN"},
      {"(12).length", "undefined"},
  };
  // Assigning the members to o makes o their this when they are called. The literal a member was
  // read from plays no part: o.split(',') has 0 pieces although split was taken from 'a,b', which
  // would give 2.
  const std::string setup =
      "var o = {}; o.indexOf = 'abc'.indexOf; o.split = 'a,b'.split; o.toUpperCase = 'x'.toUpperCase; "
      "o.charCodeAt = 'x'.charCodeAt;\n";
  scripttest::expect_traces(cases, run(scripttest::trace_script(cases, setup)));
}

}  // namespace

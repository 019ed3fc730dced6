// The Array methods run as scripts of a movie.
#include "case_table.h"
#include "script_movie.h"
#include "swfcore/as/as_array.h"
#include "swfcore/as/as_c_function.h"
#include "swfcore/as/global_ctors.h"

namespace {

using namespace swfcore;
using scripttest::TraceCase;

// Script expressions are paired with the text they should trace, and a table of them runs as one
// movie after a setup script that defines its variables and helpers. Cases in a table share those
// variables and run in order, so a case may depend on what earlier ones did to an array. The last
// two tests step outside the tables: one traces a for..in loop, the other builds an array from C++
// and looks at its constructor.
class ArrayScripts : public scripttest::ScriptMovie {};

TEST_F(ArrayScripts, PushAndJoin) {
  // The rows on a are a sequence: lengths 2, 2, 3, 3. A number joins as empty text, so 'a', 1, 'b'
  // with '-' gives a--b, and a number as separator counts as empty too.
  const std::vector<TraceCase> cases = {
      {"a.push(1, 2)", "2"},
      {"a.length", "2"},
      {"a.push('x')", "3"},
      {"a.push()", "3"},
      {"['a', 'b'].join()", "a,b"},
      {"['a', 1, 'b'].join('-')", "a--b"},
      {"['a', 'b'].join(5)", "ab"},
      {"[].join()", ""},
      {"['a', 'b', 'c'].join('::')", "a::b::c"},
  };
  scripttest::expect_traces(cases, run(scripttest::trace_script(cases, "var a = [];\n")));
}

// Text of an array: its elements converted, between brackets.
const char* kShow =
    "function show(a) { var t = ''; var i = 0; while (i < a.length) { if (i > 0) { t = t + ' '; } "
    "t = t + a[i]; i = i + 1; } return '[' + t + ']'; }\n";

TEST_F(ArrayScripts, ConstructorAndElementNames) {
  // A single argument is a length, converted from text and truncated: '3' gives 3 and 2.9 gives 2,
  // while 'a' and -1 give 0. Two arguments are elements, and the numbers 1 and 2 join as a lone
  // comma.
  const std::vector<TraceCase> cases = {
      {"new Array(3).length", "3"},
      {"new Array(3)[2]", "undefined"},
      {"new Array('3').length", "3"},
      {"new Array('a').length", "0"},
      {"new Array(-1).length", "0"},
      {"new Array(0).length", "0"},
      {"new Array(2.9).length", "2"},
      {"new Array(1, 2).join()", ",", },
      {"new Array('x', 'y').join()", "x,y"},
      {"Array('p', 'q').join()", "p,q"},
      {"['a', 'b', 'c'][0]", "a"},
      {"Array.CASEINSENSITIVE", "1"},
      {"Array.DESCENDING", "2"},
      {"Array.UNIQUESORT", "4"},
      {"Array.RETURNINDEXEDARRAY", "8"},
      {"Array.NUMERIC", "16"},
  };
  scripttest::expect_traces(cases, run(scripttest::trace_script(cases)));
}
TEST_F(ArrayScripts, ElementsMembersAndText) {
  // Which names count as indexes: '007' is 7 and makes the length 8, the empty name is 0, and '-1'
  // and '1.5' stay ordinary members that leave the length at 0. Assigning length changes nothing,
  // so e keeps both elements.
  const std::string setup = std::string(kShow) +
                            "var a = []; a[5] = 'x';\n"
                            "var b = []; b['007'] = 'x';\n"
                            "var c = []; c[''] = 'x';\n"
                            "var d = []; d['-1'] = 'x'; d['1.5'] = 'y';\n"
                            "var e = ['p', 'q']; e.length = 0;\n";
  const std::vector<TraceCase> cases = {
      {"a.length", "6"},
      {"show(a)", "[undefined undefined undefined undefined undefined x]"},
      {"b.length", "8"},
      {"b[7]", "x"},
      {"c.length", "1"},
      {"c[0]", "x"},
      {"d.length", "0"},
      {"d['-1'] + d['1.5']", "xy"},
      {"e.length", "2"},
      {"show(e)", "[p q]"},
      {"['a', 'b'].toString()", "a,b"},
      {"[1, 2, 3].toString()", ",,"},
      {"'<' + ['a', 2, 'c'] + '>'", "<a,,c>"},
      {"show([1].concat([2, 3], 4))", "[1 2 3]"},
      {"show([1].concat())", "[1]"},
  };
  scripttest::expect_traces(cases, run(scripttest::trace_script(cases, setup)));
}

TEST_F(ArrayScripts, SliceSpliceAndTheEnds) {
  // f builds a new array per call, so a splice in one row cannot change the array of another.
  const std::string setup = std::string(kShow) + "function f() { return [1, 2, 3, 4]; }\n";
  // splice without arguments takes everything. A start before the front, as -10, removes nothing,
  // and a start at the end, as 4 of 4, does not even insert its 'x'; a negative count removes none
  // but still inserts. The rows on m run on from each other: [1 2 3 4] loses 4, then 1, and [2 3]
  // is reversed.
  const std::vector<TraceCase> cases = {
      {"show(f().slice(-2))", "[3 4]"},
      {"show(f().slice(1, -1))", "[2 3]"},
      {"show(f().slice(3, 1))", "[]"},
      {"show(f().slice())", "[1 2 3 4]"},
      {"show(f().slice(-100, 100))", "[1 2 3 4]"},
      {"show(a.splice(1, 2)) + show(a)", "[2 3][1 4]"},
      {"show(b.splice(1, 0, 'x')) + show(b)", "[][1 x 2 3 4]"},
      {"show(c.splice(1, 1, 'x', 'y')) + show(c)", "[2][1 x 3 4]"},
      {"show(d.splice()) + show(d)", "[1 2 3 4][]"},
      {"show(e.splice(-1)) + show(e)", "[4][1 2 3]"},
      {"show(g.splice(1, 0, undefined)) + show(g)", "[][1 2 3 4]"},
      {"show(h.splice(-10, 3)) + show(h)", "[][1 2 3 4]"},
      {"show(i.splice(4, 0, 'x')) + show(i)", "[][1 2 3 4]"},
      {"show(j.splice(2, -5, 'x')) + show(j)", "[][1 2 x 3 4]"},
      {"k.push(1, 2) + show(k)", "2[1 2]"},
      {"l.unshift(1, 2) + show(l)", "3[1 2 3]"},
      {"m.pop() + show(m)", "4[1 2 3]"},
      {"m.shift() + show(m)", "1[2 3]"},
      {"[].pop()", "undefined"},
      {"[].shift()", "undefined"},
      {"m.reverse()", "undefined"},
      {"show(m)", "[3 2]"},
      {"n.reverse() + show(n)", "undefined[4 3 2 1]"},
  };
  std::string vars = setup;
  // f is missing from these names because assigning to it would replace the function the later
  // ones call.
  for (const char* v : {"a", "b", "c", "d", "e", "g", "h", "i", "j", "m", "n"}) vars += std::string("var ") + v + " = f();\n";
  vars += "var k = []; var l = [3];\n";
  scripttest::expect_traces(cases, run(scripttest::trace_script(cases, vars)));
}

// Arrays grow up to the limit and refuse, with a line, what would take more.
TEST_F(ArrayScripts, GrowthPastTheLimitIsRefused) {
  const std::string setup =
      "var big = new Array(1048576); var one = [1];\n";
  // The limit is 1024 * 1024 = 1048576 elements. A refused call leaves big as it was, so the later
  // rows on big again ask for 1048577; concat and splice then give an empty array, unshift and
  // push the old length.
  const std::vector<TraceCase> cases = {
      {"big.length", "1048576"},
      {"new Array(1048577).length", "0"},
      {"big.concat(one).length", "0"},
      {"big.unshift(1)", "1048576"},
      {"big.push(1)", "1048576"},
      {"big.splice(0, 0, 'x').length + ' ' + big.length", "0 1048576"},
      {"one.concat(one, one).length", "3"},
  };
  scripttest::expect_traces(cases, run(scripttest::trace_script(cases, setup)));
  EXPECT_TRUE(logged("Array.concat: 1048577 elements refused: past 1048576 elements"));
  EXPECT_TRUE(logged("Array.unshift: 1048577 elements refused"));
  EXPECT_TRUE(logged("Array.splice: 1048577 elements refused"));
}

TEST_F(ArrayScripts, SortFlagsAndComparators) {
  const std::string setup = std::string(kShow) +
                            "function up(a, b) { if (a > b) { return 1; } return -1; }\n"
                            "function diff(a, b) { return a - b; }\n"
                            "var s = [3, 1, 2];\n";
  // Without flags capitals sort before small letters. With a comparator the DESCENDING flag has no
  // effect, and flags 4 and 8 together leave the duplicate in and still return the sorted
  // elements. s.sort() == s holds because sort returns the array it was called on.
  const std::vector<TraceCase> cases = {
      {"show(['b', 'B', 'a'].sort())", "[B a b]"},
      {"show(['b', 'B', 'a'].sort(Array.CASEINSENSITIVE))", "[a B b]"},
      {"show(['b', 'B', 'a', 'A'].sort(Array.CASEINSENSITIVE))", "[A a B b]"},
      {"show([10, 9, 1].sort(Array.NUMERIC))", "[1 9 10]"},
      {"show([10, 9, 1].sort(Array.DESCENDING | Array.NUMERIC))", "[10 9 1]"},
      {"show(['a', 'c', 'b'].sort(Array.DESCENDING))", "[c b a]"},
      {"show(['a', 'a', 'b'].sort(Array.UNIQUESORT | Array.RETURNINDEXEDARRAY))", "[a a b]"},
      {"s.sort() == s", "true"},
      {"show([3, 1, 2].sort(up))", "[1 2 3]"},
      {"show([3, 1, 2].sort(up, Array.DESCENDING))", "[1 2 3]"},
      // b - a must be at least 1 and below 2 for a to go first: 0 before 1.5, not before 5.
      {"show([1.5, 0].sort(diff))", "[0 1.5]"},
      {"show([0, 1.5].sort(diff))", "[0 1.5]"},
      {"show(['x', 5, 'a'].sort())", "[5 a x]"},
  };
  scripttest::expect_traces(cases, run(scripttest::trace_script(cases, setup)));
}

// for..in lists the ordinary members and then the indexes (the loop takes the names from
// the top of the stack, so it sees them last first).
TEST_F(ArrayScripts, ForInListsMembersThenIndexes) {
  EXPECT_EQ(run("var a = ['x', 'y', 'z']; a.m = 1; var t = ''; for (k in a) { t = t + k + ' '; } trace(t);"),
            std::vector<std::string>{"2 1 0 m "});
}

// Arrays made any way carry the Array native as their constructor.
TEST_F(ArrayScripts, EveryArraysConstructorIsTheArrayNative) {
  // Built directly in C++, with no script constructor call, to show that the constructor does not
  // depend on one.
  smart_ptr<as_array> a(new (swf::MEMHINT_DEFAULT) as_array(p.get_ptr()));
  as_value ctor;
  ASSERT_TRUE(a->get_ctor(&ctor));
  as_c_function* native = cast_to<as_c_function>(ctor.to_object());
  ASSERT_NE(native, nullptr);
  EXPECT_EQ(native->m_callback, &as_global_array_ctor);
}

}  // namespace

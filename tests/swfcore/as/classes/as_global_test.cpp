// The global functions and the Boolean and Number classes run as scripts of a movie.
#include "case_table.h"
#include "script_movie.h"

namespace {

using namespace swfcore;
using scripttest::TraceCase;

// Checks the global functions, the conversions and the flags on members by tracing script
// expressions, and reads a few globals directly from C++. Most tests turn a case table into one
// script, run it and compare the traced lines with the table. Tests of ASSetPropFlags write their
// scripts by hand, because each step needs a fresh object. Where a call must also report
// something, the test looks in the log or counts the error lines after the run.
class GlobalScripts : public scripttest::ScriptMovie {};

TEST_F(GlobalScripts, ParsersAndConversions) {
  // parseInt takes a string that is an integer to its very end: a leading space passes, but a
  // trailing space, a unit or a fraction gives NaN, and so does the number 42, which is not a
  // string. Values too large stop at 2147483647.
  const std::vector<TraceCase> cases = {
      {"parseInt('42')", "42"},
      {"parseInt('42', 16)", "42"},
      {"parseInt('0x1A')", "NaN"},
      {"parseInt('12px')", "NaN"},
      {"parseInt('3.5')", "NaN"},
      {"parseInt('12 ')", "NaN"},
      {"parseInt('')", "NaN"},
      {"parseInt(' -7')", "-7"},
      {"parseInt(42)", "NaN"},
      {"parseInt()", "NaN"},
      {"parseInt('99999999999')", "2147483647"},
      {"parseFloat('3.5e2')", "350"},
      {"parseFloat('1,5')", "NaN"},
      {"parseFloat()", "NaN"},
      {"parseFloat('1', '2')", "NaN"},
      {"isNaN()", "true"},
      {"isNaN(1, 2)", "true"},
      {"isNaN('abc')", "true"},
      {"isNaN('12')", "false"},
      {"Number()", "0"},
      {"Number('12')", "12"},
      {"Number('x')", "NaN"},
      {"Boolean()", "false"},
      {"Boolean(0/0)", "true"},
      {"Boolean('0')", "true"},
      {"Boolean('')", "false"},
      {"(1/3).toString()", "0.33333333333333"},
      {"(0/0).toString()", "NaN"},
      {"(true).toString()", "true"},
      {"(0).valueOf()", "undefined"},
      {"(true).valueOf()", "undefined"},
      {"getVersion()", "LINUX"},
      {"getActiveController()", "0"},
      {"trace()", "undefined"},
  };
  // The trace() case has to stay last. It prints one line more than the other cases, and anywhere
  // else that line would shift the results after it against their expectations.
  std::vector<std::string> lines = run(scripttest::trace_script(cases));
  // trace() traces "undefined" itself and then the result of the call, undefined too.
  ASSERT_FALSE(lines.empty());
  lines.pop_back();
  scripttest::expect_traces(cases, lines);
  // Comes from parseInt('42', 16), the one case with a radix: the radix is reported and the digits
  // are still read as decimal, giving 42.
  EXPECT_TRUE(logged("parseInt: radix is not yet supported"));
  // The global member (scripts reading $version get the player's platform text instead).
  as_value version;
  ASSERT_TRUE(p->get_global()->get_member(bx_stringi("$version"), &version));
  EXPECT_EQ(scripttest::show(version), "SwfCore");
  // Compares addresses: the member must hold the player's permanent string itself, not a copy with
  // the same text.
  EXPECT_EQ(&version.to_bx_string(), p->get_const_string(bx_string("SwfCore")));
}

// The globals in their order, each hidden from for..in; Math's members likewise.
TEST_F(GlobalScripts, GlobalMembersAreBuiltIn) {
  const char* names[] = {"trace", "Object", "Array", "String", "Number", "Boolean", "Date", "ASSetPropFlags",
                         "NetStream", "NetConnection", "math", "getVersion", "parseFloat", "parseInt", "isNaN",
                         "$version", "getActiveController"};
  for (const char* name : names) {
    as_value v;
    ASSERT_TRUE(p->get_global()->get_member(bx_stringi(name), &v)) << name;
    // Masked, so a global may carry other flags as well without failing here.
    EXPECT_EQ(v.get_flags() & as_value::DONT_ENUM, as_value::DONT_ENUM) << name;
  }
  EXPECT_EQ(run("var n = 0; for (k in Math) { n = n + 1; } trace(n); trace(Math.PI == MATH.pi);"),
            (std::vector<std::string>{"0", "true"}));
}

TEST_F(GlobalScripts, NumberToStringInARadix) {
  // The number becomes a 32-bit integer before its digits are made: 255.9 drops to 255, which is
  // 15 * 16 + 15 or FF, 1e10 stops at 2147483647 and NaN becomes 0. Without a radix NaN prints as
  // NaN. A radix of 1 or 37, just outside 2 to 36, gives an empty text.
  const std::vector<TraceCase> cases = {
      {"(255).toString(16)", "FF"},
      {"(35).toString(36)", "Z"},
      {"(255.9).toString(16)", "FF"},
      {"(0).toString(2)", "0"},
      {"(5).toString(1)", ""},
      {"(5).toString(37)", ""},
      {"(1e10).toString(10)", "2147483647"},
      {"(0/0).toString(10)", "0"},
  };
  scripttest::expect_traces(cases, run(scripttest::trace_script(cases)));
}

// A negative number prints the digits of its magnitude after a "-", the lowest 32-bit
// value included (its magnitude does not fit 32 bits).
TEST_F(GlobalScripts, NegativeNumbersInARadixPrintTheirMagnitude) {
  // -35.5 is cut towards zero to -35, hence -Z. -1e12 stops at -2147483648, whose magnitude is 2
  // to the power 31: a 1 and 31 zeros in binary, 80000000 in hexadecimal.
  const std::vector<TraceCase> cases = {
      {"(-255).toString(16)", "-FF"},
      {"(-1).toString(2)", "-1"},
      {"(-35.5).toString(36)", "-Z"},
      {"(-2147483648).toString(16)", "-80000000"},
      {"(-1e12).toString(2)", "-10000000000000000000000000000000"},
      {"(-7).toString(10)", "-7"},
  };
  scripttest::expect_traces(cases, run(scripttest::trace_script(cases)));
}

// The names of o listed by for..in, sorted (the member table keeps no order), joined by ",".
const char* kListing =
    "function listing(o) { var names = []; for (k in o) { names.push(k); } names.sort(); return names.join(','); }\n"
    "function fresh() { var o = {}; o.a = 1; o.b = 2; o.c = 3; return o; }\n";

TEST_F(GlobalScripts, AssetPropFlagsListings) {
  // The arguments are object, names, bits to set and bits to clear. Bit 1 hides a member from
  // for..in and bit 4 blocks writes, so o.a stays 1 while o.b becomes 8. An object supplies names
  // through its string values, matched without regard to case: 'a' and 'C' hide a and c, and the 5
  // is passed over. The string 'a,b' is not split and affects all members, while an array affects
  // none. Setting 7 and then clearing 5 leaves 2, which neither hides nor blocks.
  const std::string script = std::string(kListing) +
                             "var o = fresh(); trace(listing(o));\n"
                             "o = fresh(); ASSetPropFlags(o, null, 0, 0); trace(listing(o));\n"
                             "o = fresh(); ASSetPropFlags(o, 'a,b', 1); trace(listing(o));\n"
                             "o = fresh(); ASSetPropFlags(o, {n: 'a'}, 1); trace(listing(o));\n"
                             "o = fresh(); ASSetPropFlags(o, {n: 'a', m: 'C', x: 5}, 1); trace(listing(o));\n"
                             "o = fresh(); ASSetPropFlags(o, ['a', 'b'], 1); trace(listing(o));\n"
                             "o = fresh(); ASSetPropFlags(o, {n: 'a'}, 4); o.a = 9; o.b = 8; trace(o.a + ' ' + o.b);\n"
                             "o = fresh(); ASSetPropFlags(o, null, 1); ASSetPropFlags(o, {n: 'b'}, 0, 1); trace(listing(o));\n"
                             "o = fresh(); ASSetPropFlags(o, null, 7); ASSetPropFlags(o, null, 0, 5); o.a = 5; trace(listing(o) + ' ' + o.a);\n"
                             "ASSetPropFlags(null, null, 1);\n"
                             "ASSetPropFlags(5, null, 1);\n";
  const std::vector<std::string> lines = run(script);
  const std::vector<std::string> expected = {"a,b,c", "", "", "b,c", "b", "a,b,c", "1 8", "b", "a,b,c 5"};
  EXPECT_EQ(lines, expected);
  int null_messages = 0;
  for (const std::string& line : scripttest::errors()) null_messages += line == "error: assetpropflags for NULL object";
  // Both null and the number 5 must report, so the messages are counted and not merely searched
  // for.
  EXPECT_EQ(null_messages, 2);
}

// A version-5 movie's default clear is 7: the set bits replace the flags.
TEST_F(GlobalScripts, AssetPropFlagsInAVersion5Movie) {
  // First object: (7 & ~7) | 2 = 2, so the members are listed again and the write of 4 succeeds.
  // Second object: for a, (1 & ~7) | 4 = 4, so it is listed but keeps its 1, while b and c stay
  // hidden.
  const std::string script = std::string(kListing) +
                             "var o = fresh(); ASSetPropFlags(o, null, 7); ASSetPropFlags(o, null, 2); o.a = 4; "
                             "trace(listing(o) + ' ' + o.a);\n"
                             "o = fresh(); ASSetPropFlags(o, null, 1); ASSetPropFlags(o, {n: 'a'}, 4); o.a = 4; "
                             "trace(listing(o) + ' ' + o.a);\n";
  EXPECT_EQ(run(script, 5), (std::vector<std::string>{"a,b,c 4", "a 1"}));
}

TEST_F(GlobalScripts, NetConnectionAndNetStream) {
  // connect succeeds with exactly one argument that is null; undefined does not count as null, and
  // a second argument spoils the call.
  const std::vector<TraceCase> cases = {
      {"new NetConnection().connect(null)", "true"},
      {"new NetConnection().connect()", "false"},
      {"new NetConnection().connect(undefined)", "false"},
      {"new NetConnection().connect('rtmp://host/app')", "false"},
      {"new NetConnection().connect(null, null)", "false"},
      {"new NetStream(new NetConnection())", "undefined"},
      {"new NetStream()", "undefined"},
      {"listing(new NetConnection())", "connect"},
  };
  scripttest::expect_traces(cases, run(scripttest::trace_script(cases, kListing)));
  int video_lines = 0;
  for (const std::string& line : scripttest::errors()) video_lines += line == "video requires FFMPEG library";
  // One line for each of the two NetStream cases, with or without a connection.
  EXPECT_EQ(video_lines, 2);
}

// getActiveController answers the root's active-controller index as the movie wrapper left it.
TEST_F(GlobalScripts, ActiveControllerComesFromTheRoot) {
  kestrtest::ScriptCompiler compiler;
  const std::vector<unsigned char> code = compiler.compile("trace(getActiveController());");
  ASSERT_FALSE(code.empty());
  load_movie({{12, code}, {1, {}}, {1, {}}});
  // The instance is created by hand because the index must be set after the root exists and before
  // play() runs the script that reads it.
  stage = movie->create_instance();
  ASSERT_NE(stage, nullptr);
  stage->m_active_controller = 3;
  EXPECT_EQ(play(), std::vector<std::string>{"3"});
}

}  // namespace

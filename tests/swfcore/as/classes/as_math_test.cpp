// The Math object's edge cases as scripts of a movie; missing arguments read as undefined.
#include "case_table.h"
#include "script_movie.h"

namespace {

using scripttest::TraceCase;

class MathScripts : public scripttest::ScriptMovie {};

TEST_F(MathScripts, EdgeCases) {
  const std::vector<TraceCase> cases = {
      {"Math.PI == Math.pi", "true"},
      {"MATH.PI == Math.pi", "true"},
      {"Math.round(2.5)", "3"},
      {"Math.round(-2.5)", "-2"},
      {"Math.round(-0.4)", "0"},
      {"Math.abs(-3)", "3"},
      {"Math.abs('x')", "NaN"},
      {"1 / Math.abs(-0)", "Infinity"},
      {"Math.min(1, 2, 0)", "1"},
      {"Math.max(0/0, 1)", "1"},
      {"Math.max(1, 0/0)", "NaN"},
      {"Math.min(0/0, 1)", "1"},
      {"Math.min(1, 0/0)", "NaN"},
      {"Math.atan2(1, 0) == Math.PI / 2", "true"},
      {"Math.pow(2, 10)", "1024"},
      {"Math.sqrt(-1)", "NaN"},
      {"Math.log(-1)", "NaN"},
      {"Math.log(0)", "-Infinity"},
      {"Math.random() < 0", "false"},
      {"Math.random() > 1", "false"},
  };
  std::vector<TraceCase> shown = cases;
  std::vector<std::string> lines = run(scripttest::trace_script(cases));
  // Infinities print as the platform's formatted output prints them.
  for (TraceCase& c : shown) {
    if (c.expected == "Infinity") c.expected = "inf";
    if (c.expected == "-Infinity") c.expected = "-inf";
  }
  scripttest::expect_traces(shown, lines);
}

// A native called with fewer arguments than it reads asserts and reads undefined: NaN as a
// number, 0 as an integer; nothing is read from the stack below the call's arguments.
TEST_F(MathScripts, MissingArgumentsReadAsUndefined) {
  const std::vector<TraceCase> cases = {
      {"Math.floor()", "NaN"},
      {"Math.max(1)", "NaN"},
      {"Math.min(1)", "NaN"},
      {"Math.pow(2)", "NaN"},
      {"Math.atan2()", "NaN"},
      {"'abc'.charAt()", "a"},
      {"'abc'.charCodeAt()", "97"},
      {"'abc'.substr(1)", "bc"},
      {"(12).toString(16)", "C"},
  };
  // In [e, 777, 'x'][0] the literal's later elements are pushed before e is called: values
  // on the stack below the call that it must not take for arguments.
  std::string script;
  for (const TraceCase& c : cases) script += "trace([" + c.expression + ", 777, 'x'][0]);\n";
  scripttest::expect_traces(cases, run(script));
}

}  // namespace

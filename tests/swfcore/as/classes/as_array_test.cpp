// The Array methods run as scripts of a movie.
#include "case_table.h"
#include "script_movie.h"

namespace {

using scripttest::TraceCase;

class ArrayScripts : public scripttest::ScriptMovie {};

TEST_F(ArrayScripts, PushAndJoin) {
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

}  // namespace

// Tables of script expressions and the text each traces: all cases of a table run in one
// movie, one trace each, and a mismatch names its expression.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace scripttest {

struct TraceCase {
  std::string expression;
  std::string expected;
};

// "trace(e);" for each case, after the set-up statements.
inline std::string trace_script(const std::vector<TraceCase>& cases, const std::string& setup = "") {
  std::string script = setup;
  for (const TraceCase& c : cases) script += "trace(" + c.expression + ");\n";
  return script;
}

inline void expect_traces(const std::vector<TraceCase>& cases, const std::vector<std::string>& lines) {
  ASSERT_EQ(lines.size(), cases.size());
  for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(lines[i], cases[i].expected) << cases[i].expression;
}

}  // namespace scripttest

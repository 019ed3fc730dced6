// Compiles a small subset of ActionScript into action records through the ActionAssembler,
// so that tests, seeds and sample movies write their scripts as text:
//
//   statements   var x = e;  x = e;  o.m = e;  o[k] = e;  e;  return e;  { ... }
//                for (k in e) statement      function name(a, b) { ... }
//   expressions  numbers (12, 1.5e3, 0xFF), 'text' or "text" (\n \' \" \\ escapes),
//                true false null undefined, names, o.m, o[k], f(a), o.m(a), new X(a),
//                new o.X(a), [a, b], {n: a}, function (a, b) { ... }, unary - and !,
//                * / %, + -, < >, ==, &, | (that order, loosest last), ( e )
//
// Calls go through the call records (trace(x) calls the global "trace"), a literal is a
// typed Push, and "-" before a number literal is part of the literal (-0 stays -0).
//
//   kestrtest::ScriptCompiler c;
//   std::vector<unsigned char> code = c.compile("trace('abc'.charAt(1));");   // with the 0x00
//   if (code.empty()) FAIL() << c.error();
#pragma once

#include <string>
#include <vector>

namespace kestrtest {

class ScriptCompiler {
 public:
  // The action list with its closing 0x00, or empty with error() set.
  std::vector<unsigned char> compile(const std::string& source);
  const std::string& error() const { return m_error; }

 private:
  std::string m_error;
};

}  // namespace kestrtest

// Seed corpus for fuzz_action_block: DoAction bodies from the ActionScript assembler with
// constant pools, every push type, both function definitions and jumps.
#include <string>
#include <vector>

#include "support/ActionAssembler.h"
#include "support/TempDataFolder.h"

using namespace kestrtest;

// Assembles one block that holds two constant pools, pushes, functions and jumps, and a second
// block that is cut short. Both function definitions share the same body, and labels are resolved
// by the assembler.
int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";
  ActionAssembler a;
  a.constantPool({"x", "onEnterFrame", ""});
  a.push({PushValue::string("s"), PushValue::floating(2.5f), PushValue::null(), PushValue::undefined(),
          PushValue::reg(1), PushValue::boolean(false), PushValue::number(-1e10), PushValue::integer(42),
          PushValue::constant8(1), PushValue::constant16(2)});
  ActionAssembler body;
  body.push({PushValue::reg(1)});
  body.op(0x3E);
  a.defineFunction("f", {"a"}, body);
  a.defineFunction2("g", 2, 0x0045, {{1, "p"}, {0, "q"}}, body);
  a.label("loop");
  // True is pushed before the test, so a run leaves by "out" on the first pass and the backward
  // jump is there only to be read.
  a.push({PushValue::boolean(true)});
  a.branchIfTrue("out");
  a.jump("loop");
  a.label("out");
  a.constantPool({"second"});
  writeWholeFile(dir + "pool_push_functions.bin", a.bytes(true));
  ActionAssembler cut;
  cut.constantPool({"only"});
  std::vector<unsigned char> truncated = cut.bytes(false);
  // Dropping two bytes makes the block end before its pool record is complete.
  truncated.resize(truncated.size() - 2);
  writeWholeFile(dir + "truncated_pool.bin", truncated);
  return 0;
}

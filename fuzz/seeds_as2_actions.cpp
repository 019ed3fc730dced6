// Seed corpus for fuzz_as2_actions: assembled blocks with every Push type and the literal
// cache, constant pools, registers, loops, nested withs, try blocks, both function
// definitions (an onEnterFrame handler among them) and variable and call actions.
#include <string>
#include <vector>

#include "support/ActionAssembler.h"
#include "support/TempDataFolder.h"

using namespace kestrtest;

// Assembles four blocks, each aimed at one part of the interpreter: pushes and registers, a loop,
// function calls, and nested scopes with a try. Small assemblers are built first and then handed
// to a larger one as function, with or try bodies, so a body must be complete before it is used.
int main(int argc, char** argv) {
  if (argc < 2) return 1;
  const std::string dir = std::string(argv[1]) + "/";

  ActionAssembler a;
  a.constantPool({"x", "onEnterFrame", "child"});
  // The pool has three entries, so constant8(1) and constant16(2) name the last two, while
  // constant8(3) is one past the end.
  a.push({PushValue::string("s"), PushValue::floating(2.5f), PushValue::null(), PushValue::undefined(),
          PushValue::reg(1), PushValue::boolean(false), PushValue::number(-1e10), PushValue::integer(42),
          PushValue::constant8(1), PushValue::constant16(2), PushValue::string(""), PushValue::constant8(3)});
  a.storeRegister(2);
  a.storeRegister(7);
  // Register 2 was stored just above; register 9 was not.
  a.push({PushValue::reg(2), PushValue::reg(9)});
  writeWholeFile(dir + "push_registers.bin", a.bytes(true));

  ActionAssembler counter;
  // Register 0 starts at 10 and loses one on each pass through "top".
  counter.push({PushValue::integer(10)});
  counter.storeRegister(0);
  counter.label("top");
  counter.push({PushValue::reg(0)});
  counter.op(0x51);  // decrement
  counter.storeRegister(0);
  counter.op(0x12);
  counter.branchIfTrue("out");
  counter.jump("top");
  counter.label("out");
  // The whole block is far shorter than 200 bytes, so this jump aims before its first byte.
  counter.jumpBy(-200);
  writeWholeFile(dir + "loop.bin", counter.bytes(true));

  ActionAssembler handler;
  // The name is pushed twice because reading the variable uses up one copy; the other stays below
  // the sum for the set action, giving x = x + 1.
  handler.push({PushValue::string("x"), PushValue::string("x")});
  handler.op(0x1C);  // get variable
  handler.push({PushValue::integer(1)});
  handler.op(0x47);  // add
  handler.op(0x1D);  // set variable
  ActionAssembler functions;
  functions.defineFunction("onEnterFrame", {}, handler);
  ActionAssembler recurse;
  // The 0 is the argument count and lies under the name. Nothing in the body stops the recursion,
  // so only the interpreter can end it.
  recurse.push({PushValue::integer(0), PushValue::string("again")});
  recurse.op(0x3D);  // call itself
  recurse.returnValue();
  functions.defineFunction("again", {}, recurse);
  functions.defineFunction2("", 3, 0x01FF, {{1, "a"}, {0, "b"}}, recurse);
  functions.push({PushValue::integer(0), PushValue::string("again")});
  functions.op(0x3D);
  writeWholeFile(dir + "functions.bin", functions.bytes(true));

  ActionAssembler inner;
  inner.push({PushValue::string("x")});
  inner.op(0x1C);
  // This is the last action of the innermost body, so the jump lands three bytes past that body's
  // end.
  inner.jumpBy(3);
  ActionAssembler nested = inner;
  // Each round wraps the block so far in one more with, giving nine levels around the first body.
  for (int depth = 0; depth < 9; ++depth) {
    ActionAssembler outer;
    outer.push({PushValue::string("child")});
    outer.op(0x1C);
    outer.with(nested);
    nested = outer;
  }
  ActionAssembler t, c, f;
  t.push({PushValue::integer(1)});
  t.op(0x2A);  // throw
  c.push({PushValue::integer(2)});
  f.push({PushValue::integer(3)});
  nested.tryBlock(t, c, f);
  nested.waitForFrame(5, 2);
  nested.push({PushValue::integer(1)});
  nested.waitForFrameExpression(1);
  nested.end();
  // This push comes after the end action, so the block still holds bytes beyond the point where
  // running stops.
  nested.push({PushValue::integer(4)});
  writeWholeFile(dir + "with_try.bin", nested.bytes(true));
  return 0;
}

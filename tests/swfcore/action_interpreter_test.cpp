// The interpreter loop over assembled blocks on a test clip: exits and the target, the
// with-stack, Push and its literal cache in the shared bytes, registers, function
// definition and its reuse, the no-op codes, malformed records and runaway recursion.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "script_fixture.h"
#include "support/ActionAssembler.h"
#include "swfcore/as/as_s_function.h"

using namespace swfcore;
using kestrtest::ActionAssembler;
using kestrtest::PushValue;
using scripttest::errors;
using scripttest::ScriptFixture;
using scripttest::show;

namespace {

// A clip that owns its environment (itself the target), as a sprite does, and can run a
// test's code when a member is read.
class test_clip : public character {
 public:
  explicit test_clip(player* p) : character(p, nullptr, -1, KIND_SPRITE), env(p) { env.set_target(this); }
  ~test_clip() override { env.m_target = nullptr; }
  as_environment* get_environment() override { return &env; }
  bool get_member(const bx_stringi& name, as_value* result) override {
    if (on_get) on_get(name);
    return character::get_member(name, result);
  }
  void alive_refs(gc_mark_list* list) override {
    character::alive_refs(list);
    env.alive_refs(list);
  }
  void clear_refs_step(gc_clear_list* list) override {
    character::clear_refs_step(list);
    env.clear_refs_step(list);
  }
  as_environment env;
  std::function<void(const bx_stringi&)> on_get;
};

class Interpreter : public ScriptFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    clip = new (swf::MEMHINT_DEFAULT) test_clip(p.get_ptr());
    other = new (swf::MEMHINT_DEFAULT) test_clip(p.get_ptr());
  }
  void TearDown() override {
    clip->on_get = nullptr;
    clip->env.m_stack.resize(0);
    clip->clear_display_objects();
    clip->m_members.clear();
    clip = nullptr;
    other = nullptr;
    ScriptFixture::TearDown();
  }
  // A block holding the bytes (the closing 0x00 added).
  static void fill(action_buffer* block, const ActionAssembler& a, bool withEnd = true) {
    for (unsigned char b : a.bytes(withEnd)) block->bytes().append(b);
  }
  std::vector<unsigned char> bytes_of(const action_buffer& block) {
    return std::vector<unsigned char>(block.get_bytes(), block.get_bytes() + block.get_length());
  }
  // Runs the whole block on the clip's environment; the stack afterwards, bottom first.
  std::vector<std::string> run(action_buffer* block) {
    clip->env.m_stack.resize(0);
    block->execute(&clip->env);
    return stack();
  }
  std::vector<std::string> stack() {
    std::vector<std::string> out;
    for (int i = 0; i < clip->env.stack_size(); ++i) out.push_back(show(clip->env.m_stack[i]));
    return out;
  }
  as_s_function* member_function(const char* name) {
    as_value v;
    if (!clip->get_member(bx_stringi(name), &v)) return nullptr;
    return cast_to<as_s_function>(v.to_object());
  }
  int count_logged(const std::string& part) {
    return static_cast<int>(std::count_if(errors().begin(), errors().end(),
                                          [&](const std::string& l) { return l.find(part) != std::string::npos; }));
  }

  smart_ptr<test_clip> clip, other;
  action_buffer block;
};

}  // namespace

// The four exits: running out, Return, If past the end and End. Reading the member
// "retarget" (DefineFunction's reuse check) moves the target to the other clip.
TEST_F(Interpreter, ExitsRestoreTheEntryTargetExceptEnd) {
  clip->on_get = [this](const bx_stringi& name) {
    if (name == "retarget") clip->env.set_target(other.get_ptr());
  };
  ActionAssembler retarget;
  retarget.defineFunction("retarget", {}, ActionAssembler());
  struct Case {
    const char* name;
    std::function<void(ActionAssembler&)> tail;
    bool restored;
    const char* log;
  } cases[] = {  // no closing 0x00: the blocks run out unless an exit comes first
      {"runs out", [](ActionAssembler&) {}, true, nullptr},
      {"return", [](ActionAssembler& a) { a.push({PushValue::integer(1)}); a.returnValue(); a.push({PushValue::integer(2)}); }, true, nullptr},
      {"jump past the end", [](ActionAssembler& a) { a.jumpBy(100); a.push({PushValue::integer(2)}); }, true, nullptr},
      {"if past the end", [](ActionAssembler& a) { a.push({PushValue::boolean(true)}); a.branchIfTrueBy(100); }, true, "this section only runs to"},
      {"jump before the block", [](ActionAssembler& a) { a.jumpBy(-1000); }, true, "before the start of the block"},
      {"end", [](ActionAssembler& a) { a.end(); a.push({PushValue::integer(2)}); }, false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    errors().clear();
    action_buffer b;
    ActionAssembler a = retarget;
    c.tail(a);
    fill(&b, a, false);
    clip->m_members.clear();
    clip->env.set_target(clip.get_ptr());
    std::vector<std::string> left = run(&b);
    EXPECT_EQ(clip->env.get_target(), c.restored ? static_cast<character*>(clip.get_ptr()) : other.get_ptr());
    EXPECT_EQ(std::find(left.begin(), left.end(), "2"), left.end());  // nothing ran after the exit
    if (c.log) {
      EXPECT_EQ(count_logged(c.log), 1);
    } else {
      EXPECT_TRUE(errors().empty());
    }
  }
  clip->env.set_target(clip.get_ptr());
}

TEST_F(Interpreter, BranchesToTheStopOffsetEndQuietlyAndOneByteFurtherLogs) {
  for (int extra : {0, 1}) {
    errors().clear();
    action_buffer b;
    ActionAssembler a;
    a.push({PushValue::boolean(true)});
    a.branchIfTrueBy(static_cast<int16_t>(1 + extra));  // the 0x00 is the last byte
    fill(&b, a);
    run(&b);
    EXPECT_EQ(count_logged("branch to offset"), extra);
  }
  // A block whose start equals its stop runs nothing.
  action_buffer b;
  ActionAssembler a;
  a.push({PushValue::integer(1)});
  fill(&b, a);
  clip->env.m_stack.resize(0);
  b.execute(&clip->env, 3, 0, nullptr, with_stack(), false);
  EXPECT_EQ(clip->env.stack_size(), 0);
}

TEST_F(Interpreter, PushDecodesEveryType) {
  block.dictionary().push_back(p->get_const_string("pooled"));
  ActionAssembler a;
  a.push({PushValue::string("text"), PushValue::floating(1.5f), PushValue::null(), PushValue::undefined(),
          PushValue::reg(1), PushValue::boolean(true), PushValue::boolean(false), PushValue::number(-0.1),
          PushValue::integer(-7), PushValue::constant8(0), PushValue::constant16(0), PushValue::constant8(2),
          PushValue::constant16(300), PushValue{11, {}}, PushValue::string("")});
  fill(&block, a);
  clip->env.m_global_register[1] = as_value("r1");
  EXPECT_EQ(run(&block), (std::vector<std::string>{"text", "1.5", "null", "undefined", "r1", "true", "false", "-0.1",
                                                   "-7", "pooled", "pooled", "0", "0", ""}));
  EXPECT_EQ(count_logged("error: dict_lookup(2) is out of bounds!"), 1);
  EXPECT_EQ(count_logged("error: dict_lookup(300) is out of bounds!"), 1);
  // Strings are the player's interned strings, shared and not copied.
  const as_value& text = clip->env.m_stack[0];
  EXPECT_EQ(text.get_type(), as_value::SHARED_STRING);
  EXPECT_EQ(&text.to_bx_string(), p->get_const_string("text"));
  EXPECT_EQ(&clip->env.m_stack[13].to_bx_string(), p->get_const_string(""));
}

TEST_F(Interpreter, PushCachesLiteralsInTheSharedBytes) {
  ActionAssembler body;
  body.push({PushValue::string("inner")});
  body.returnValue();
  ActionAssembler a;
  a.constantPool({"pool"});
  a.push({PushValue::constant8(1)});  // the pool's size: out of range until a literal is cached
  a.push({PushValue::string("abc"), PushValue::string("")});
  a.defineFunction("f", {}, body);
  fill(&block, a);
  const std::vector<unsigned char> original = bytes_of(block);
  const int literal = 3 + 7 + 5 + 3;  // pool, push c8, the literal's push record data

  EXPECT_EQ(run(&block), (std::vector<std::string>{"0", "abc", ""}));
  std::vector<unsigned char> cached = bytes_of(block);
  EXPECT_EQ(cached[literal], 10);
  EXPECT_EQ(cached[literal + 1], 1);  // the pool holds entry 0
  EXPECT_EQ(cached[literal + 2], 0);
  EXPECT_EQ(cached[literal + 3], 'c');  // the rest of the literal stays
  EXPECT_EQ(cached[literal + 5], 0);    // the empty literal is unchanged
  ASSERT_EQ(block.dictionary().size(), 2);
  EXPECT_EQ(block.dictionary()[1], p->get_const_string("abc"));
  for (size_t i = 0; i < cached.size(); ++i) {
    if (i < size_t(literal) || i > size_t(literal) + 2) {
      EXPECT_EQ(cached[i], original[i]) << i;
    }
  }

  // The second run: the type-10 record pushes the same string; the 8-bit index now finds it.
  EXPECT_EQ(run(&block), (std::vector<std::string>{"abc", "abc", ""}));
  EXPECT_EQ(&clip->env.m_stack[1].to_bx_string(), block.dictionary()[1]);
  EXPECT_EQ(block.dictionary().size(), 2);
  EXPECT_EQ(count_logged("dict_lookup(1)"), 1);

  // The function made from the block caches its own literal in the same bytes.
  as_s_function* f = member_function("f");
  ASSERT_NE(f, nullptr);
  clip->env.m_stack.resize(0);
  as_value result = call_method(as_value(f), &clip->env, as_value(), 0, -1, "f");
  EXPECT_EQ(show(result), "inner");
  const int inner = f->m_start_pc + 3;
  EXPECT_EQ(bytes_of(block)[inner], 10);
  EXPECT_EQ(bytes_of(block)[inner + 1], 2);
  EXPECT_EQ(bytes_of(f->m_action_buffer), bytes_of(block));
  result = call_method(as_value(f), &clip->env, as_value(), 0, -1, "f");
  EXPECT_EQ(show(result), "inner");
  EXPECT_EQ(block.dictionary().size(), 3);
}

TEST_F(Interpreter, LiteralsPastTheIndexRangeStayUncached) {
  ActionAssembler a;
  a.push({PushValue::string("late")});
  fill(&block, a);
  const bx_string* filler = p->get_const_string("filler");
  block.dictionary().resize(65536);
  for (int i = 0; i < 65536; ++i) block.dictionary()[i] = filler;
  const std::vector<unsigned char> original = bytes_of(block);
  EXPECT_EQ(run(&block), std::vector<std::string>{"late"});
  EXPECT_EQ(run(&block), std::vector<std::string>{"late"});
  EXPECT_EQ(bytes_of(block), original);
  EXPECT_EQ(block.dictionary().size(), 65536);
}

TEST_F(Interpreter, RegistersOutsideAndInsideDefineFunction2) {
  struct Case {
    int r;
    bool stored;
  } cases[] = {{0, true}, {3, true}, {4, false}, {255, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.r);
    errors().clear();
    for (as_value& reg : clip->env.m_global_register) reg.set_undefined();
    action_buffer b;
    ActionAssembler a;
    a.push({PushValue::string("v")});
    a.storeRegister(static_cast<uint8_t>(c.r));
    a.push({PushValue::reg(static_cast<uint8_t>(c.r))});
    fill(&b, a);
    EXPECT_EQ(run(&b), (std::vector<std::string>{"v", c.stored ? "v" : "undefined"}));  // the top stays
    if (c.r <= 3) {
      EXPECT_EQ(show(clip->env.m_global_register[c.r]), "v");
    }
    EXPECT_EQ(count_logged("store_register[" + std::to_string(c.r) + "] -- register out of bounds!"), c.stored ? 0 : 1);
    EXPECT_EQ(count_logged("push register[" + std::to_string(c.r) + "] -- register out of bounds!\n"), c.stored ? 0 : 1);
  }
  // With the DefineFunction2 flag: the innermost register frame, register r at size - r - 1.
  clip->env.m_local_register.resize(7);
  ActionAssembler a;
  a.push({PushValue::integer(5)});
  a.storeRegister(5);
  a.push({PushValue::reg(5)});
  fill(&block, a);
  clip->env.m_stack.resize(0);
  block.execute(&clip->env, 0, block.get_length(), nullptr, with_stack(), true);
  EXPECT_EQ(stack(), (std::vector<std::string>{"5", "5"}));
  EXPECT_EQ(show(clip->env.m_local_register[1]), "5");
  EXPECT_TRUE(clip->env.m_global_register[1].is_undefined());
  clip->env.m_local_register.resize(0);
}

TEST_F(Interpreter, NineNestedWithsKeepEightAndEntriesLeaveAtTheirBlockEnd) {
  std::vector<smart_ptr<as_object>> objects;
  for (int i = 0; i < 9; ++i) objects.push_back(object());
  for (int i = 0; i < 9; ++i)
    clip->env.push(as_value(objects[8 - i].get_ptr()));  // the outermost object on top
  // with (o0) { with (o1) { ... with (o8) { function inner() {} } } } function after() {}
  ActionAssembler body;
  body.defineFunction("inner", {}, ActionAssembler());
  for (int depth = 0; depth < 9; ++depth) {
    ActionAssembler outer;
    outer.with(body);
    body = outer;
  }
  ActionAssembler a = body;
  a.defineFunction("after", {}, ActionAssembler());
  // A with block left by a jump: its entry is gone at the first record past its end.
  ActionAssembler jumped;
  jumped.jumpBy(16);  // over its own last record and the one after the block
  jumped.push({PushValue::integer(1)});
  ActionAssembler leave;
  leave.push({PushValue::null()});
  leave.with(jumped);
  leave.push({PushValue::integer(2)});
  leave.defineFunction("left", {}, ActionAssembler());
  fill(&block, a, false);
  ActionAssembler tail = leave;
  for (unsigned char byte : tail.bytes(true)) block.bytes().append(byte);

  block.execute(&clip->env);
  EXPECT_EQ(clip->env.stack_size(), 0);  // all nine objects were popped, the ninth unused
  as_s_function* inner = member_function("inner");
  ASSERT_NE(inner, nullptr);
  ASSERT_EQ(inner->m_with_stack.size(), 8);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(inner->m_with_stack[i].m_object.get_ptr(), objects[i].get_ptr()) << i;
  ASSERT_NE(member_function("after"), nullptr);
  EXPECT_EQ(member_function("after")->m_with_stack.size(), 0);
  ASSERT_NE(member_function("left"), nullptr);
  EXPECT_EQ(member_function("left")->m_with_stack.size(), 0);

  // A caller's with-stack is where a run starts; a non-object value opens a block with no object.
  with_stack given;
  given.push_back(with_stack_entry(objects[0].get_ptr(), 1000));
  action_buffer b;
  ActionAssembler inside;
  inside.defineFunction("nested", {}, ActionAssembler());
  ActionAssembler w;
  w.push({PushValue::integer(3)});
  w.with(inside);
  fill(&b, w);
  b.execute(&clip->env, 0, b.get_length(), nullptr, given, false);
  ASSERT_NE(member_function("nested"), nullptr);
  ASSERT_EQ(member_function("nested")->m_with_stack.size(), 2);
  EXPECT_EQ(member_function("nested")->m_with_stack[0].m_object.get_ptr(), objects[0].get_ptr());
  EXPECT_EQ(member_function("nested")->m_with_stack[1].m_object.get_ptr(), nullptr);
  EXPECT_EQ(given.size(), 1);  // the caller's stack is copied, not changed
}

TEST_F(Interpreter, DefineFunctionReusesTheFunctionOfTheSameBytes) {
  ActionAssembler body;
  body.push({PushValue::integer(9)});
  ActionAssembler a;
  a.defineFunction("f", {"x", "y"}, body);
  a.defineFunction2("", 4, 0x0045, {{2, "reg"}, {0, "named"}}, body);
  fill(&block, a);
  EXPECT_EQ(run(&block), std::vector<std::string>{"function"});  // the anonymous one; no 9: bodies skipped
  smart_ptr<as_s_function> first(member_function("f"));
  ASSERT_NE(first.get_ptr(), nullptr);
  EXPECT_EQ(first->m_length, body.size());
  EXPECT_FALSE(first->m_is_function2);
  ASSERT_EQ(first->m_args.size(), 2);
  EXPECT_STREQ(first->m_args[1].m_name.c_str(), "y");
  EXPECT_EQ(first->m_defining_target.get_ptr(), clip.get_ptr());
  as_s_function* anonymous = cast_to<as_s_function>(clip->env.m_stack[0].to_object());
  ASSERT_NE(anonymous, nullptr);
  EXPECT_TRUE(anonymous->m_is_function2);
  EXPECT_EQ(anonymous->m_local_register_count, 4);
  EXPECT_EQ(anonymous->m_function2_flags, 0x0045);
  ASSERT_EQ(anonymous->m_args.size(), 2);
  EXPECT_EQ(anonymous->m_args[0].m_register, 2);
  EXPECT_TRUE(anonymous->m_action_buffer.shares_bytes_with(block));

  run(&block);  // the frame script again: the same function stays
  EXPECT_EQ(member_function("f"), first.get_ptr());
  action_buffer copy;  // the same bytes in another buffer make a new one
  fill(&copy, a);
  run(&copy);
  EXPECT_NE(member_function("f"), first.get_ptr());
  EXPECT_NE(member_function("f"), nullptr);
}

TEST_F(Interpreter, TryAndWaitForFrameNeverSkipAndTodoCodesLog) {
  ActionAssembler t, c, f;
  t.push({PushValue::integer(1)});
  c.push({PushValue::integer(2)});
  f.push({PushValue::integer(3)});
  ActionAssembler a;
  a.tryBlock(t, c, f);
  a.waitForFrame(99, 1);
  a.push({PushValue::integer(4)});
  a.push({PushValue::integer(99)});
  a.waitForFrameExpression(1);  // pops the frame
  a.push({PushValue::integer(5)});
  for (uint8_t code : {0x08, 0x2A, 0x2C, 0x31, 0x35, 0x37, 0x45, 0x36, 0x01, 0x7F}) a.op(code);
  a.record(0xC0, {1, 2, 3});  // an unknown long code: its data is skipped
  a.push({PushValue::integer(6)});
  fill(&block, a);
  EXPECT_EQ(run(&block), (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
  for (const char* line : {"todo opcode: 08\n", "todo opcode: 2A\n", "todo opcode: 2C\n", "todo opcode: 31\n",
                           "todo opcode: 35\n", "todo opcode: 37\n", "todo opcode: 45\n"})
    EXPECT_EQ(count_logged(line), 1) << line;
  EXPECT_EQ(errors().size(), 7u);
}

TEST_F(Interpreter, ReturnStoresTheTopAndMissingOperandsReadAsUndefined) {
  ActionAssembler a;
  a.push({PushValue::integer(1), PushValue::string("r")});
  a.returnValue();
  fill(&block, a);
  as_value result;
  clip->env.m_stack.resize(0);
  block.execute(&clip->env, 0, block.get_length(), &result, with_stack(), false);
  EXPECT_EQ(show(result), "r");
  EXPECT_EQ(stack(), std::vector<std::string>{"1"});

  // On an empty stack: Return gives undefined, If falls through, With opens a block without
  // an object, StoreRegister stores undefined; nothing pops below the bottom.
  action_buffer b;
  ActionAssembler e;
  e.branchIfTrueBy(100);
  ActionAssembler inside;
  inside.defineFunction("w", {}, ActionAssembler());
  e.with(inside);
  e.storeRegister(2);
  e.op(0x17);
  e.returnValue();
  fill(&b, e);
  clip->env.m_global_register[2] = as_value(7);
  result = as_value(5);
  clip->env.m_stack.resize(0);
  b.execute(&clip->env, 0, b.get_length(), &result, with_stack(), false);
  EXPECT_TRUE(result.is_undefined());
  EXPECT_TRUE(clip->env.m_global_register[2].is_undefined());
  EXPECT_EQ(clip->env.stack_size(), 0);
  ASSERT_NE(member_function("w"), nullptr);
  EXPECT_EQ(member_function("w")->m_with_stack.size(), 1);
}

TEST_F(Interpreter, MalformedRecordsStopAtTheirBlockOrRecord) {
  struct Case {
    const char* name;
    std::vector<unsigned char> bytes;
    std::vector<std::string> stack;
    const char* log;
  } cases[] = {
      {"record past the block", {0x96, 0x06, 0x00, 0x07, 1, 0, 0, 0}, {}, "runs past the end of its block"},
      {"length cut", {0x96, 0x05}, {}, "runs past the end of its block"},
      {"no end code", {0x96, 0x02, 0x00, 0x05, 0x01}, {"true"}, nullptr},
      {"integer cut", {0x96, 0x04, 0x00, 0x05, 0x01, 0x07, 1, 0x00}, {"true"}, "runs past its record"},
      {"string without terminator", {0x96, 0x03, 0x00, 0x00, 'a', 'b', 0x00}, {}, "runs past its record"},
      {"private type outside the dictionary", {0x96, 0x03, 0x00, 0x0A, 5, 0, 0x00}, {}, "dict_lookup(5)"},
      {"function fields cut", {0x9B, 0x03, 0x00, 'f', 0x00, 0x01, 0x00}, {}, "ends inside its fields"},
      {"function2 fields cut", {0x8E, 0x06, 0x00, 0x00, 0x01, 0x00, 0x02, 0x00, 0x00, 0x00}, {}, "ends inside its fields"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    errors().clear();
    action_buffer b;
    for (unsigned char byte : c.bytes) b.bytes().append(byte);
    EXPECT_EQ(run(&b), c.stack);
    if (c.log) {
      EXPECT_EQ(count_logged(c.log), 1);
    } else {
      EXPECT_TRUE(errors().empty());
    }
  }
  // A caller's byte count beyond the block stops at the block's end.
  errors().clear();
  action_buffer shortBlock;
  for (unsigned char byte : {0x96, 0x02, 0x00, 0x05, 0x01}) shortBlock.bytes().append(byte);
  clip->env.m_stack.resize(0);
  shortBlock.execute(&clip->env, 0, 100, nullptr, with_stack(), false);
  EXPECT_EQ(stack(), std::vector<std::string>{"true"});
  EXPECT_EQ(count_logged("lies past the end of its block"), 1);
  // A body longer than the block is cut to it.
  action_buffer b;
  for (unsigned char byte : {0x9B, 0x05, 0x00, 0x00, 0x00, 0x00, 0xE8, 0x03, 0x96, 0x02, 0x00, 0x05, 0x01, 0x00})
    b.bytes().append(byte);
  run(&b);
  ASSERT_EQ(clip->env.stack_size(), 1);
  as_s_function* f = cast_to<as_s_function>(clip->env.m_stack[0].to_object());
  ASSERT_NE(f, nullptr);
  EXPECT_EQ(f->m_length, 6);
}

// A watch on "x" whose callback defines "x" again: every definition calls the callback
// through the loop, until the call depth limit stops it with one line.
TEST_F(Interpreter, RecursionThroughAFunctionStopsAtTheDepthLimit) {
  ActionAssembler body;
  body.defineFunction("x", {}, ActionAssembler());
  ActionAssembler a;
  a.defineFunction("callback", {}, body);
  fill(&block, a);
  run(&block);
  as_s_function* callback = member_function("callback");
  ASSERT_NE(callback, nullptr);
  clip->watch("x", callback, as_value());

  action_buffer start;
  ActionAssembler s;
  s.defineFunction("x", {}, ActionAssembler());
  fill(&start, s);
  errors().clear();
  run(&start);
  EXPECT_EQ(count_logged("nested deeper than"), 1);
  EXPECT_EQ(as_s_function::get_call_depth(), 0);
  EXPECT_NE(member_function("x"), nullptr);
  clip->unwatch("x");
}

TEST_F(Interpreter, TheActionBudgetStopsEveryRun) {
  ActionAssembler a;
  a.label("top");
  a.push({PushValue::integer(1)});
  a.op(0x17);
  a.jump("top");
  fill(&block, a);
  set_action_budget(100);
  run(&block);
  EXPECT_EQ(get_action_budget(), 0);
  EXPECT_EQ(count_logged("action budget spent"), 1);
  run(&block);  // spent: the next run stops at once
  EXPECT_EQ(count_logged("action budget spent"), 2);
  set_action_budget(-1);
}

TEST_F(Interpreter, EnumeratePushesTheEndMarkerThenTheNames) {
  smart_ptr<as_object> o(object());
  o->set_member("a", as_value(1));
  o->builtin_member("hidden", as_value(2));
  clip->env.m_stack.resize(0);
  action_buffer::enumerate(&clip->env, o.get_ptr());
  EXPECT_EQ(stack(), (std::vector<std::string>{"null", "a"}));
  action_buffer::enumerate(&clip->env, nullptr);
  EXPECT_EQ(stack(), (std::vector<std::string>{"null", "a", "null"}));
}

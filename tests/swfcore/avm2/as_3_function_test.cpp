// The ActionScript 3 interpreter: the supported opcodes' edge cases run on written bodies,
// calls recorded by a registered native, and a clip bound to a class by SymbolClass.
#include "abc_fixture.h"
#include "swfcore/as/as_s_function.h"
#include "swfcore/display/sprite_instance.h"

namespace {

using namespace swfcore;
using kestrtest::AbcCode;
using kestrtest::AbcWriter;
using scripttest::errors;
using scripttest::traced;

// A function-local static holds one entry per call of the native below, each entry being that
// call's arguments as text. It outlives a single test, so SetUp has to empty it.
std::vector<std::vector<std::string> >& calls() {
  static std::vector<std::vector<std::string> > s_calls;
  return s_calls;
}

// Registration takes a plain function, which has no access to the fixture, so the arguments go
// into the shared list. They are stored in the order fn.arg() numbers them, and a call without
// arguments still adds an empty entry, so calls can be counted too.
void record(const fn_call& fn) {
  std::vector<std::string> args;
  for (int i = 0; i < fn.nargs; ++i) args.push_back(scripttest::show(fn.arg(i)));
  calls().push_back(args);
}

class As3Interpreter : public abctest::AbcFixture {
 protected:
  // The list is emptied before each test because its static storage would otherwise carry calls
  // over from the previous one. The native must be registered before a body that looks up "record"
  // runs.
  void SetUp() override {
    AbcFixture::SetUp();
    calls().clear();
    register_as_native_function("record", &record);
  }

  // A block of one method with the body; names[i] is multiname i + 1.
  as_3_function* method_of(const AbcCode& code, uint32_t local_count = 1) {
    // The method becomes index 0 and the body is attached to that index. Names and constants used
    // by the code must already have been added to w, since their pool indices are baked into the
    // code and the block is loaded here.
    w.method({});
    w.body(0, code, local_count);
    abc = load(w);
    // Null when the load fails or yields no method, so every caller asserts on the result before
    // running it.
    return abc && abc->methods.size() > 0 ? abc->methods[0].get_ptr() : nullptr;
  }

  // Runs the body as a call does, keeping the three arrays for inspection.
  void run_body(as_3_function* f, as_object* self) {
    // One register more than local_count: the default of 1 gives registers 0 and 1, with register
    // 0 holding the object the body runs on.
    registers.resize(f->local_count + 1);
    registers[0] = as_value(self);
    stack.resize(0);
    scope.resize(0);
    // Two scopes are in place before the first opcode: the global at index 0 and flash.Events at
    // index 1. Tests that expect three scopes therefore expect exactly one push by the body.
    scope.push_back(as_value(p->get_global()));
    as_value flash, events;
    p->get_global()->get_member(bx_stringi("flash"), &flash);
    flash.to_object()->get_member(bx_stringi("Events"), &events);
    scope.push_back(events);
    // A value no test expects back, so an undefined result afterwards proves that execute() wrote
    // it.
    result = as_value(5);
    f->execute(registers, stack, scope, &result);
  }

  uint32_t name(const char* text) { return w.qname(w.packageNs(""), text); }

  AbcWriter w;
  abc_def* abc = nullptr;
  array<as_value> registers, stack, scope;
  as_value result;
};

// The body pushes the object and moves it to the scope stack (0x30), then pushes it again as the
// receiver of a superclass constructor call with zero arguments (0x49), and returns (0x47).
TEST_F(As3Interpreter, ConstructorPrologueLeavesThreeScopes) {
  as_3_function* f = method_of(AbcCode().op(0xD0).op(0x30).op(0xD0).op(0x49).u30(0).op(0x47));
  ASSERT_NE(f, nullptr);
  smart_ptr<as_object> self = object();
  traced().clear();
  run_body(f, self.get_ptr());
  ASSERT_EQ(scope.size(), 3);
  EXPECT_EQ(scope[2].to_object(), self.get_ptr());
  // The second push of the object was consumed by the superclass call, so nothing is left over.
  EXPECT_EQ(stack.size(), 0);
  EXPECT_TRUE(result.is_undefined());
  EXPECT_TRUE(traced().empty());
  EXPECT_TRUE(errors().empty());
}

// Covers a byte operand, pool index 0, real pool entries, a push after returnvoid and the stop at
// an opcode the interpreter doesn't support.
TEST_F(As3Interpreter, PushesReturnvoidAndTheUnsupportedOpcode) {
  const uint32_t big = w.integer(-7);
  const uint32_t d = w.number(0.25);
  const uint32_t s = w.string("text");
  as_3_function* f = method_of(AbcCode()
                                   .op(0x24).byte(0xFF)
                                   .op(0x2D).u30(0)
                                   .op(0x2D).u30(big)
                                   .op(0x2F).u30(d)
                                   .op(0x47)
                                   .op(0x2C).u30(s)
                                   .op(0x12).s24(0)
                                   .op(0x24).byte(9));
  ASSERT_NE(f, nullptr);
  traced().clear();
  run_body(f, object());
  // Five pushes come before 0x12. The sixth, the 9 after it, must not appear, which shows that
  // execution stopped there.
  ASSERT_EQ(stack.size(), 5);
  // The byte operand 0xFF is read unsigned, giving 255 and not -1.
  EXPECT_EQ(stack[0].to_number(), 255);
  // Integer index 0 refers to no entry added by the test and reads as 0.
  EXPECT_EQ(stack[1].to_number(), 0);
  EXPECT_EQ(stack[2].to_number(), -7);
  EXPECT_EQ(stack[3].to_number(), 0.25);
  EXPECT_STREQ(stack[4].to_string(), "text");  // pushed after returnvoid: the method went on
  EXPECT_TRUE(result.is_undefined());
  ASSERT_EQ(traced().size(), 1u);
  EXPECT_EQ(traced()[0], "TODO opcode 0x12");
}

TEST_F(As3Interpreter, ScopeLookupsAndProperties) {
  const uint32_t missing = name("nowhere");
  const uint32_t x = name("x");
  const uint32_t record_name = name("record");
  as_3_function* f = method_of(AbcCode()
                                   .op(0x5D).u30(missing)       // null object
                                   .op(0x60).u30(missing)       // undefined
                                   .op(0xD0).op(0x66).u30(missing)  // the object stays
                                   .op(0xD0).op(0x24).byte(4).op(0x68).u30(x)
                                   .op(0xD0).op(0x66).u30(x)
                                   .op(0x5E).u30(record_name)   // the global answers the native
                                   .op(0x60).u30(record_name));
  ASSERT_NE(f, nullptr);
  smart_ptr<as_object> self = object();
  run_body(f, self.get_ptr());
  // Traced from the bottom: null object, undefined, the object itself, 4, the scope object found,
  // the native. The 0x68 store takes both its object and its value off the stack, so it leaves no
  // entry.
  ASSERT_EQ(stack.size(), 6);
  EXPECT_TRUE(stack[0].is_object());
  // Checked together with is_object(): a failed 0x5D leaves a null object, while a failed 0x60
  // leaves undefined.
  EXPECT_EQ(stack[0].to_object(), nullptr);
  EXPECT_TRUE(stack[1].is_undefined());
  EXPECT_EQ(stack[2].to_object(), self.get_ptr());
  EXPECT_EQ(stack[3].to_number(), 4);
  EXPECT_EQ(stack[4].to_object(), scope[1].to_object());  // registered natives answer on every object
  EXPECT_TRUE(stack[5].is_function());
}

TEST_F(As3Interpreter, CallpropvoidPassesArgumentsInOrder) {
  const uint32_t record_name = name("record");
  as_3_function* f = method_of(AbcCode()
                                   .op(0x5D).u30(record_name).op(0x24).byte(1).op(0x24).byte(2)
                                   .op(0x4F).u30(record_name).u30(2)
                                   .op(0x24).byte(3).op(0x24).byte(4).op(0x4F).u30(record_name).u30(1)
                                   .op(0x5D).u30(record_name).op(0xD1).op(0x4F).u30(record_name).u30(1),
                               2);
  ASSERT_NE(f, nullptr);
  smart_ptr<as_object> self = object();
  // If arguments were copied into registers, 7 or 8 would turn up in the second recorded call
  // instead of "undefined".
  as_environment env(p.get_ptr());
  env.push(as_value(8));
  env.push(as_value(7));
  // Called with two arguments: they are not copied, register 1 reads undefined.
  call_method(as_value(static_cast<as_object*>(f)), &env, as_value(self.get_ptr()), 2, env.get_top_index(), "m");
  // Three calls are made but two are recorded. In the middle one, one argument is taken (4), so
  // the receiver is the number 3, which has no "record" to call. The last call then finds its own
  // receiver and passes register 1.
  ASSERT_EQ(calls().size(), 2u);
  EXPECT_EQ(calls()[0], (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(calls()[1], (std::vector<std::string>{"undefined"}));
}

TEST_F(As3Interpreter, DamagedBodiesStayInsideTheirArrays) {
  const uint32_t s = w.string("s");
  as_3_function* f = method_of(AbcCode()
                                   .op(0x30)                // empty stack: pops undefined
                                   .op(0xD3)                // register 3 of 1: undefined
                                   .op(0x66).u30(999)       // a name outside the pool
                                   .op(0x68).u30(1)
                                   .op(0x68).u30(1)
                                   .op(0x2D).u30(40)        // outside the integer pool
                                   .op(0x2C).u30(s)
                                   .op(0x2C).byte(0x80));   // an operand past the end
  ASSERT_NE(f, nullptr);
  traced().clear();
  run_body(f, object());
  // The pop from the empty stack still pushed a scope, so the two seeded scopes became three.
  ASSERT_EQ(scope.size(), 3);
  EXPECT_TRUE(scope[2].is_undefined());
  // The two stores drain the stack, the second one finding it empty. The integer index 40 then
  // pushes undefined and the string pushes "s". The cut-off operand at the end pushes nothing,
  // which leaves two entries.
  ASSERT_EQ(stack.size(), 2);
  EXPECT_TRUE(stack[0].is_undefined());
  EXPECT_STREQ(stack[1].to_string(), "s");
  // Running out of bytes within an operand ends the method without the trace line an unsupported
  // opcode produces.
  EXPECT_TRUE(traced().empty());
}

// A method calling itself by name stops at the call-depth limit.
TEST_F(As3Interpreter, RecursionStopsAtTheCallDepthLimit) {
  const uint32_t self_name = name("again");
  const uint32_t record_name = name("record");
  as_3_function* f = method_of(AbcCode()
                                   .op(0x5D).u30(record_name).op(0x4F).u30(record_name).u30(0)
                                   .op(0xD0).op(0x4F).u30(self_name).u30(0));
  ASSERT_NE(f, nullptr);
  smart_ptr<as_object> self = object();
  // The body calls "again" on register 0, so the object must hold the method under that name for
  // it to reach itself.
  self->set_member(bx_stringi("again"), as_value(static_cast<as_object*>(f)));
  as_environment env(p.get_ptr());
  call_method(as_value(static_cast<as_object*>(f)), &env, as_value(self.get_ptr()), 0, 0, "again");
  // Each admitted call records once before it recurses, so the number of entries equals the number
  // of nested calls allowed.
  EXPECT_EQ(static_cast<int>(calls().size()), as_s_function::kMaxCallDepth);
  // The depth counter must return to zero, or later calls would start with part of the limit used
  // up.
  EXPECT_EQ(as_s_function::get_call_depth(), 0);
  EXPECT_TRUE(logged("nested deeper"));
  // Overwrites the member so that the object no longer refers to the method that was called on it.
  self->set_member(bx_stringi("again"), as_value());
}

TEST_F(As3Interpreter, BoundTimelineGetsItsTraitsAndRunsItsConstructor) {
  const uint32_t trace = name("trace");
  const uint32_t clip = w.qname(w.packageNs("game"), "Badge");
  const uint32_t other = w.qname(w.packageNs("game"), "Other");
  const uint32_t slot = name("score");
  const uint32_t go = name("go");
  const uint32_t hello = w.string("constructed");
  w.method({});  // 0: Other's constructor
  w.method({});  // 1: Badge's constructor
  w.method({});  // 2: go
  w.body(0, AbcCode().op(0x5D).u30(trace).op(0x2C).u30(w.string("wrong class")).op(0x4F).u30(trace).u30(1));
  w.body(1, AbcCode()
                .op(0xD0).op(0x30).op(0xD0).op(0x49).u30(0)
                .op(0x5D).u30(trace).op(0x2C).u30(hello).op(0x4F).u30(trace).u30(1)
                .op(0xD0).op(0x4F).u30(go).u30(0)
                .op(0x47)
                .op(0xA0));
  w.body(2, AbcCode().op(0x5D).u30(trace).op(0x2C).u30(w.string("go ran")).op(0x4F).u30(trace).u30(1));
  w.instance(other, 0, 0, {});
  // Badge is the second class and uses constructor 1, so choosing the first class by position
  // would trace "wrong class". Its traits are a slot without an initial value (kind 0) and a
  // method (kind 1) backed by method 2.
  w.instance(clip, 0, 1, {{slot, 0, 0, 1, 0, 0, 0, {}}, {go, 1, 0, 2, 2, 0, 0, {}}});
  // The main timeline is bound through id 0.
  load(w, {{76, kestrtest::symbolClassBody({{0, "game.Badge"}, {5, "game.Other"}})}});
  ASSERT_TRUE(movie);
  stage = movie->create_instance();
  const std::vector<std::string> lines = play();
  // "go ran" comes before the last line because the constructor resumes after the call. 0xA0
  // stands after returnvoid, so its trace shows that the constructor went on past 0x47.
  EXPECT_EQ(lines, (std::vector<std::string>{"constructed", "go ran", "TODO opcode 0xA0"}));
  character* root_clip = stage->get_root_movie();
  ASSERT_NE(root_clip, nullptr);
  as_value score, method;
  ASSERT_TRUE(root_clip->get_member(bx_stringi("score"), &score));
  // The slot exists as a member before anything assigns it, and without an initial value it
  // converts to 0.
  EXPECT_EQ(score.to_number(), 0);
  ASSERT_TRUE(root_clip->get_member(bx_stringi("go"), &method));
  // The member is the block's own method object, compared by pointer, and not a wrapper around it.
  EXPECT_EQ(method.to_object(), movie->m_abc->get_method(2));
}

}  // namespace

/*
 * Checks what a call of a script function gives its body and what it leaves behind: arguments,
 * this, super, registers, the environment chosen and the height of the stack. The action block
 * stays empty; a lambda put in body() plays the script, and each run is recorded in runs() with
 * its locals and registers. The helper call() does the caller's part, pushing the arguments, going
 * through call_method and taking the arguments off again. Registers and locals exist only during
 * the call, so a test either reads the record or copies what it needs inside the lambda.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "script_fixture.h"
#include "swfcore/as/as_array.h"
#include "swfcore/as/as_s_function.h"

using namespace swfcore;
using scripttest::body;
using scripttest::errors;
using scripttest::runs;
using scripttest::ScriptFixture;
using scripttest::show;

namespace {

// Name and printed value of each local in the order of binding. Comparing whole lists also catches
// an extra local or a changed order.
typedef std::vector<std::pair<std::string, std::string>> Locals;

// A movie clip's stand-in: a character that owns its environment.
class clip_with_env : public character {
 public:
  // The environment's target is the clip that owns it, a cycle that the destructor has to undo.
  clip_with_env(player* p, character* parent, int id) : character(p, parent, id, KIND_SPRITE), env(p) { env.set_target(this); }
  // env is destroyed after this body, when its owner is already going away, so the pointer back to
  // the owner is dropped first.
  ~clip_with_env() override { env.m_target = nullptr; }
  // A function runs in the environment its defining clip returns here, or in that of its this
  // object, before it falls back on the caller's.
  as_environment* get_environment() override { return &env; }
  // The environment holds this clip as its target: the collector must see it.
  void alive_refs(gc_mark_list* list) override {
    character::alive_refs(list);
    env.alive_refs(list);
  }
  // The counterpart of alive_refs: what the collector reaches through env it must also be able to
  // cut there.
  void clear_refs_step(gc_clear_list* list) override {
    character::clear_refs_step(list);
    env.clear_refs_step(list);
  }
  // Public, so that a test can compare its address with the environment the body was given.
  as_environment env;
};

class AsFunction : public ScriptFixture {
 protected:
  // The start 7 and the length 11 only have to come back unchanged as start_pc and exec_bytes of
  // the recorded run.
  as_s_function* function(const with_stack& with = with_stack()) {
    as_s_function* f = new (swf::MEMHINT_DEFAULT) as_s_function(p.get_ptr(), &block, 7, with);
    f->set_length(11);
    return f;
  }
  // Calls f with the arguments (argument 0 first) and this object on env.
  as_value call(as_function* f, as_environment* env, std::vector<as_value> args, as_object* this_object) {
    // Pushes the last argument first, so that argument 0 ends on top, where the top index passed
    // below says it is.
    for (int i = static_cast<int>(args.size()) - 1; i >= 0; --i) env->push(args[i]);
    as_value this_value;
    this_value.set_as_object(this_object);
    as_value result =
        call_method(as_value(f), env, this_value, static_cast<int>(args.size()), env->get_top_index(), "f");
    // Taking the arguments off is the caller's job. After this the stack is as high as before the
    // pushes, provided the callee kept its own height.
    env->m_stack.resize(env->stack_size() - static_cast<int>(args.size()));
    return result;
  }
  action_buffer block;
};

}  // namespace

// Binding goes in a fixed order: named parameters, then this, then super. One argument is passed
// for two parameters, and b gets no local at all rather than an undefined one.
TEST_F(AsFunction, ConventionalCallsBindNamedArgumentsThisAndSuper) {
  smart_ptr<as_s_function> f(function());
  f->add_arg(0, "a");
  f->add_arg(0, "b");
  smart_ptr<as_object> self(object()), proto(object());
  // super is the prototype of the this object, so this link is what gives the call below a super.
  self->m_proto = proto.get_ptr();
  as_environment env(p.get_ptr());
  call(f.get_ptr(), &env, {as_value(1)}, self.get_ptr());
  ASSERT_EQ(runs().size(), 1u);
  EXPECT_EQ(runs()[0].start_pc, 7);
  EXPECT_EQ(runs()[0].exec_bytes, 11);
  EXPECT_FALSE(runs()[0].is_function2);
  EXPECT_EQ(runs()[0].locals, (Locals{{"a", "1"}, {"this", "object"}, {"super", "object"}}));
  EXPECT_EQ(env.get_local_frame_top(), 0);  // the frame is gone afterwards

  // Without a this object: this is the target, and there is no super.
  runs().clear();
  // env has no target either, so this is bound to null. The third argument has no parameter and
  // makes no local.
  call(f.get_ptr(), &env, {as_value(1), as_value(2), as_value(3)}, nullptr);
  EXPECT_EQ(runs()[0].locals, (Locals{{"a", "1"}, {"b", "2"}, {"this", "null"}}));
}

// A body sees the locals of its caller, and a parameter without an argument makes no local that
// would hide them. So b reads as "caller" here, not as undefined.
TEST_F(AsFunction, UnboundParametersReadTheCallersLocals) {
  smart_ptr<as_s_function> f(function());
  f->add_arg(0, "a");
  f->add_arg(0, "b");
  as_environment env(p.get_ptr());
  env.add_local("b", as_value("caller"));
  as_value seen;
  body() = [&](action_buffer*, as_environment* e, as_value* result, const with_stack& with) {
    seen = e->get_variable("b", with);
    *result = as_value("returned");
  };
  as_value result = call(f.get_ptr(), &env, {as_value(1)}, nullptr);
  EXPECT_STREQ(seen.to_string(), "caller");
  EXPECT_STREQ(result.to_string(), "returned");
}

// Preloading and suppressing are independent. A preload bit puts an object in the next free
// register from 1 upwards, and a suppress bit drops the local of that name. 0x000C does both to
// arguments: register 1 holds it and no local does. 0x0045 suppresses nothing, so three registers
// are filled and the three locals are made as well. Register 0 stays undefined in each row.
TEST_F(AsFunction, Function2FlagsPreloadRegistersAndSuppressLocals) {
  struct Case {
    uint16_t flags;
    std::vector<std::string> registers;  // register 0 first
    Locals locals;
  } cases[] = {
      {0x0045, {"undefined", "object", "object", "object"}, {{"this", "object"}, {"arguments", "object"}, {"super", "object"}}},
      {0x0008, {"undefined", "undefined", "undefined", "undefined"}, {{"this", "object"}, {"super", "object"}}},
      {0x000C, {"undefined", "object", "undefined", "undefined"}, {{"this", "object"}, {"super", "object"}}},
      {0x002A, {"undefined", "undefined", "undefined", "undefined"}, {}},
      {0x0111, {"undefined", "object", "object", "object"}, {{"this", "object"}, {"arguments", "object"}, {"super", "object"}}},
  };
  smart_ptr<root> r(new (swf::MEMHINT_DEFAULT) root(p.get_ptr()));
  smart_ptr<character> movie(new (swf::MEMHINT_DEFAULT) character(p.get_ptr(), nullptr, -1, character::KIND_SPRITE));
  // The row 0x0045 preloads _root, which can be an object only when there is a root movie.
  r->set_root_movie(movie.get_ptr());
  smart_ptr<as_object> self(object()), proto(object());
  self->m_proto = proto.get_ptr();
  for (const Case& c : cases) {
    smart_ptr<as_s_function> f(function());
    f->set_is_function2();
    // A count of 3 gives the four registers 0 to 3, which is why each row lists four.
    f->set_local_register_count(3);
    f->set_function2_flags(c.flags);
    as_environment env(p.get_ptr());
    runs().clear();
    call(f.get_ptr(), &env, {as_value(1)}, self.get_ptr());
    ASSERT_EQ(runs().size(), 1u);
    EXPECT_TRUE(runs()[0].is_function2);
    EXPECT_EQ(runs()[0].registers, c.registers) << std::hex << c.flags;
    EXPECT_EQ(runs()[0].locals, c.locals) << std::hex << c.flags;
    // The register frame is taken off the environment when the call ends.
    EXPECT_EQ(env.m_local_register.size(), 0);
  }
}

TEST_F(AsFunction, Function2RegistersHoldTheRightObjects) {
  smart_ptr<root> r(new (swf::MEMHINT_DEFAULT) root(p.get_ptr()));
  smart_ptr<character> movie(new (swf::MEMHINT_DEFAULT) character(p.get_ptr(), nullptr, -1, character::KIND_SPRITE));
  r->set_root_movie(movie.get_ptr());
  smart_ptr<as_object> self(object()), proto(object());
  self->m_proto = proto.get_ptr();
  smart_ptr<as_s_function> f(function());
  f->set_is_function2();
  f->set_local_register_count(5);
  // The five objects take registers 1 to 5 in the order named.
  f->set_function2_flags(0x0155);  // this, arguments, super, _root, _global
  // A number other than 0 sends the argument to that register; 0 makes it a named local. Register
  // 4 is also the place of _root, so "r" collides with it on purpose and is overwritten.
  f->add_arg(4, "reg");
  f->add_arg(0, "named");
  std::vector<as_value> regs;
  int arguments_length = -1;
  body() = [&](action_buffer*, as_environment* e, as_value*, const with_stack&) {
    // Copied while the body runs, since the registers are gone once the call returns.
    for (int i = 0; i <= 5; ++i) regs.push_back(*e->local_register_ptr(i));
    arguments_length = cast_to<as_array>(regs[2].to_object())->size();
  };
  as_environment env(p.get_ptr());
  call(f.get_ptr(), &env, {as_value("r"), as_value("n"), as_value("extra")}, self.get_ptr());
  ASSERT_EQ(regs.size(), 6u);
  EXPECT_EQ(regs[1].to_object(), self.get_ptr());
  EXPECT_EQ(arguments_length, 3);  // every argument, not only the declared ones
  EXPECT_EQ(regs[3].to_object(), proto.get_ptr());
  EXPECT_EQ(regs[4].to_object(), movie.get_ptr());  // _root is preloaded after the argument
  EXPECT_EQ(regs[5].to_object(), p->get_global());
  // reg went to a register and has no local. No suppress bit is set, so the three preloaded
  // objects other than _root and _global are locals too.
  EXPECT_EQ(runs()[0].locals.size(), 4u);  // named, this, arguments, super
  EXPECT_EQ(runs()[0].locals[0], std::make_pair(std::string("named"), std::string("n")));
}

// The caller's own operands lie below the call, so the height must come back both when the body
// leaves values behind and when it pops too many.
TEST_F(AsFunction, TheStackHeightIsRestoredWhateverTheBodyDid) {
  smart_ptr<as_s_function> f(function());
  as_environment env(p.get_ptr());
  env.push(as_value("below"));
  body() = [](action_buffer*, as_environment* e, as_value*, const with_stack&) {
    e->push(as_value(1));
    e->push(as_value(2));
  };
  call(f.get_ptr(), &env, {}, nullptr);
  EXPECT_EQ(env.stack_size(), 1);
  // One value is on the stack and the body pops twice, taking "below" and then nothing. The call
  // restores the height but not the lost value.
  body() = [](action_buffer*, as_environment* e, as_value*, const with_stack&) {
    e->pop();
    e->pop();
  };
  call(f.get_ptr(), &env, {}, nullptr);
  EXPECT_EQ(env.stack_size(), 1);
  EXPECT_TRUE(env.m_stack[0].is_undefined());  // popped too far: undefined comes back
}

TEST_F(AsFunction, ThisPtrRedirectsThisButSuperStaysWithTheCalledObject) {
  smart_ptr<as_s_function> f(function());
  smart_ptr<as_object> called(object()), linked(object()), proto(object());
  called->m_proto = proto.get_ptr();
  // linked does not have proto as its prototype, so a call that used one object for both this and
  // super would fail one of the two checks.
  called->m_this_ptr = linked.get_ptr();
  as_value this_seen, super_seen;
  body() = [&](action_buffer*, as_environment* e, as_value*, const with_stack& with) {
    this_seen = e->get_variable("this", with);
    super_seen = e->get_variable("super", with);
  };
  as_environment env(p.get_ptr());
  call(f.get_ptr(), &env, {}, called.get_ptr());
  EXPECT_EQ(this_seen.to_object(), linked.get_ptr());
  EXPECT_EQ(super_seen.to_object(), proto.get_ptr());
}

TEST_F(AsFunction, TheDefiningClipsEnvironmentIsUsedWhileTheClipLives) {
  smart_ptr<clip_with_env> parent(new (swf::MEMHINT_DEFAULT) clip_with_env(p.get_ptr(), nullptr, -1));
  smart_ptr<clip_with_env> definer(new (swf::MEMHINT_DEFAULT) clip_with_env(p.get_ptr(), parent.get_ptr(), 3));
  smart_ptr<as_s_function> f(function());
  f->set_defining_target(definer.get_ptr());
  as_environment* used = nullptr;
  body() = [&](action_buffer*, as_environment* e, as_value*, const with_stack&) { used = e; };
  as_environment caller(p.get_ptr());

  // Depth 1 makes the definer count as placed in its parent, depth 0 as removed. The function asks
  // at each call, so a clip that is still alive can drop out.
  definer->set_depth(1);
  call(f.get_ptr(), &caller, {}, nullptr);
  EXPECT_EQ(used, &definer->env);
  definer->set_depth(0);  // removed from its parent: the caller's environment
  call(f.get_ptr(), &caller, {}, nullptr);
  EXPECT_EQ(used, &caller);
  // With the definer out of play, a this object that has an environment goes before the caller;
  // parent serves as that object.
  call(f.get_ptr(), &caller, {}, parent.get_ptr());  // a this object's own environment
  EXPECT_EQ(used, &parent->env);
  call(f.get_ptr(), &caller, {}, nullptr);
  definer = nullptr;
  call(f.get_ptr(), &caller, {}, nullptr);  // the definer is gone
  EXPECT_EQ(used, &caller);
}

TEST_F(AsFunction, CallMethodOfScriptFunctions) {
  smart_ptr<as_s_function> f(function());
  f->add_arg(0, "x");
  as_value this_seen;
  body() = [&](action_buffer*, as_environment* e, as_value* result, const with_stack& with) {
    this_seen = e->get_variable("this", with);
    *result = e->get_variable("x", with);
  };
  as_value call_fn;
  // call is found in any case like other members. It is a function value of its own, and the
  // function it is to run reaches it as the this object.
  ASSERT_TRUE(f->get_member("CALL", &call_fn));
  as_environment env(p.get_ptr());
  // f.call() calls nothing.
  as_value result = call(call_fn.to_function(), &env, {}, f.get_ptr());
  EXPECT_TRUE(result.is_undefined());
  EXPECT_TRUE(runs().empty());
  // f.call(5, x): a null this and the single argument x.
  result = call(call_fn.to_function(), &env, {as_value(5), as_value("x")}, f.get_ptr());
  EXPECT_STREQ(result.to_string(), "x");
  // The 5 is not an object, so the body gets an object value holding null. The value "x" arriving
  // as argument 0 shows that the first argument was taken off the list.
  EXPECT_TRUE(this_seen.is_object());
  EXPECT_EQ(this_seen.to_object(), nullptr);
}

TEST_F(AsFunction, PrototypeMemberAndTexts) {
  smart_ptr<as_s_function> f(function()), g(function());
  as_object* proto = f->m_prototype.get_ptr();
  as_value v;
  ASSERT_TRUE(f->get_member("PROTOTYPE", &v));
  EXPECT_EQ(v.to_object(), proto);
  // prototype is a field and not an entry of m_members. Storing something that is no object clears
  // the field, and a read then gives an object value holding null.
  f->set_member("prototype", as_value(3));
  EXPECT_EQ(f->m_prototype.get_ptr(), nullptr);
  EXPECT_TRUE(f->get_member("prototype", &v));
  EXPECT_TRUE(v.is_object() && !v.to_object());
  EXPECT_EQ(f->m_members.size(), 0);
  EXPECT_EQ(f->to_string(), g->to_string());  // one shared buffer
  // is() says yes for the class and its bases and no for the sibling class of native functions.
  EXPECT_TRUE(f->is(AS_S_FUNCTION) && f->is(AS_FUNCTION) && f->is(AS_OBJECT) && !f->is(AS_C_FUNCTION));
  EXPECT_EQ(f->m_this_ptr.get_ptr(), f.get_ptr());
}

TEST_F(AsFunction, RunawayRecursionStopsAtTheDepthLimit) {
  smart_ptr<as_s_function> f(function());
  smart_ptr<as_object> o(object());
  // A getter whose body reads the property again: recursion through a property.
  smart_ptr<as_property> prop(new (swf::MEMHINT_DEFAULT) as_property(as_value(f.get_ptr()), as_value()));
  as_value pv;
  pv.set_property(prop.get_ptr());
  o->builtin_member("loop", pv);
  int deepest = 0;
  body() = [&](action_buffer*, as_environment*, as_value* result, const with_stack&) {
    // Notes the greatest depth reached, as the depth falls again while the calls return.
    if (as_s_function::get_call_depth() > deepest) deepest = as_s_function::get_call_depth();
    as_value again;
    o->get_member("loop", &again);
    *result = again;  // copying the bound property calls the getter again
  };
  as_value start;
  o->get_member("loop", &start);
  // get_member has only handed over the bound property; copying it here calls the getter for the
  // first time and starts the recursion.
  as_value read = start;
  // A body still runs at the limit itself. The call one deeper is refused before its body, with a
  // log line, and its undefined result is passed back through the levels.
  EXPECT_EQ(deepest, as_s_function::kMaxCallDepth);
  // Each level must count itself out again, or later calls would start closer to the limit.
  EXPECT_EQ(as_s_function::get_call_depth(), 0);
  EXPECT_TRUE(logged("nested deeper than"));
  EXPECT_TRUE(read.is_undefined());
  // The lambda refers to locals of this test, so it must not stay in body() after the test
  // returns.
  body() = nullptr;
  prop->m_getter = nullptr;  // the cycle function -> body capture is the test's own
}

// The interpreter's actions beyond the value stack, run record by record on an
// environment whose stack the test fills: variables, members, objects, calls, targets and
// getURL. Script bodies reach the fixture's recording hook; whole blocks run in the
// interpreter tests of the movies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script_fixture.h"
#include "support/ActionAssembler.h"
#include "swfcore/action/action_run.h"
#include "swfcore/as/as_array.h"
#include "swfcore/as/as_c_function.h"
#include "swfcore/as/as_s_function.h"
#include "swfcore/as/builtin_methods.h"
#include "swfcore/as/global_ctors.h"
#include "swfcore/player_hooks.h"
#include "kestrbase/file/DataFolder.h"

using namespace swfcore;
using kestrtest::ActionAssembler;

namespace {

std::vector<std::string> g_calls;

// A native that records its this, its name and its arguments, and answers "r:" + name.
void recording_native(const fn_call& fn) {
  std::string entry = std::string(fn.name ? fn.name : "") + "(";
  for (int i = 0; i < fn.nargs; ++i) entry += (i ? "," : "") + scripttest::show(fn.arg(i));
  entry += ") this=" + (fn.this_ptr ? std::string(fn.this_ptr->is(AS_FUNCTION) ? "function" : "object") : "none");
  g_calls.push_back(entry);
  fn.result->set_string(("r:" + std::string(fn.name ? fn.name : "")).c_str());
}

// A string's length as a getter that reads the this value.
void string_length(const fn_call& fn) {
  fn.result->set_double(fn.this_value ? static_cast<double>(std::string(fn.this_value->to_string()).size()) : -1);
}

// A getter that answers a recording native.
void native_getter(const fn_call& fn) {
  fn.result->set_as_object(new (swf::MEMHINT_DEFAULT) as_c_function(fn.this_ptr ? fn.this_ptr->get_player() : nullptr,
                                                                    &recording_native));
}

struct FsCall {
  character* movie;
  std::string command, arg;
};
std::vector<FsCall> g_fscommands;
void record_fscommand(character* movie, const char* command, const char* arg) {
  g_fscommands.push_back({movie, command, arg});
}

class ActionObjects : public scripttest::ScriptFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    g_calls.clear();
    g_fscommands.clear();
    env = new as_environment(p.get_ptr());
    stage = new (swf::MEMHINT_DEFAULT) scripttest::root_movie(p.get_ptr());
    env->set_target(stage.get_ptr());
  }
  void TearDown() override {
    delete env;
    stage = nullptr;
    reset_player_hooks();
    ScriptFixture::TearDown();
  }

  // Each record of the block in turn, as the loop hands them over; every one must be a
  // code of this group.
  void run(const ActionAssembler& a, const with_stack& with = with_stack()) {
    std::vector<unsigned char> code = a.bytes(false);
    action_buffer block;
    for (unsigned char b : code) block.bytes().append(b);
    action_run r(&block, env, 0, block.get_length(), nullptr, with, false);
    int pc = 0;
    while (pc < block.get_length()) {
      const unsigned char* bytes = block.get_bytes();
      r.m_pc = pc;
      r.m_code = bytes[pc];
      r.m_length = r.m_code >= 0x80 ? bytes[pc + 1] | (bytes[pc + 2] << 8) : 0;
      r.m_data = r.m_code >= 0x80 ? bytes + pc + 3 : nullptr;
      r.m_next_pc = pc + (r.m_code >= 0x80 ? 3 + r.m_length : 1);
      EXPECT_TRUE(execute_object_action(r)) << std::hex << r.m_code;
      pc = r.m_next_pc;
    }
  }
  void run_op(void (ActionAssembler::*record)()) {
    ActionAssembler a;
    (a.*record)();
    run(a);
  }
  std::vector<std::string> stack() const {
    std::vector<std::string> out;
    for (int i = 0; i < env->stack_size(); ++i) out.push_back(scripttest::show(env->m_stack[i]));
    return out;
  }
  as_value str(const char* text) { return as_value(text); }
  as_c_function* native() { return new (swf::MEMHINT_DEFAULT) as_c_function(p.get_ptr(), &recording_native); }
  std::string member(as_object* o, const char* name) {
    as_value v;
    o->get_member(bx_stringi(name), &v);
    return scripttest::show(v);
  }

  as_environment* env = nullptr;
  smart_ptr<scripttest::root_movie> stage;
};

TEST_F(ActionObjects, VariablesReadAndWriteThroughTheEnvironment) {
  smart_ptr<character> holder(new (swf::MEMHINT_DEFAULT) character(p.get_ptr(), stage.get_ptr(), 5, character::KIND_GENERIC));
  stage->set_member("holder", as_value(holder.get_ptr()));
  // set_var by plain name and by a path to a character; get_var back; a number as a name is the empty name.
  env->push(str("x"));
  env->push(as_value(5));
  env->push(str("holder.y"));
  env->push(as_value(6));
  env->push(as_value(3));
  env->push(str("seven"));
  ActionAssembler a;
  a.setVar();
  a.setVar();
  a.setVar();
  run(a);
  EXPECT_EQ(env->stack_size(), 0);
  EXPECT_EQ(member(stage.get_ptr(), "x"), "5");
  EXPECT_EQ(member(holder.get_ptr(), "y"), "6");
  EXPECT_EQ(member(stage.get_ptr(), ""), "seven");
  env->push(str("holder.y"));
  run_op(&ActionAssembler::getVar);
  env->push(str("missing"));
  run_op(&ActionAssembler::getVar);
  EXPECT_EQ(stack(), (std::vector<std::string>{"6", "undefined"}));
  env->m_stack.resize(0);

  // Locals: set_local adds to the innermost frame only; decl_local leaves an existing one.
  env->add_local("a", as_value(1));
  env->add_local(bx_string(), as_value());  // a call's frame barrier
  env->push(str("a"));
  env->push(as_value(2));
  run_op(&ActionAssembler::setLocal);
  env->push(str("a"));
  run_op(&ActionAssembler::declLocal);
  env->push(str("b"));
  run_op(&ActionAssembler::declLocal);
  ASSERT_EQ(env->m_local_frames.size(), 4);
  EXPECT_EQ(scripttest::show(env->m_local_frames[0].m_value), "1");
  EXPECT_EQ(scripttest::show(env->m_local_frames[2].m_value), "2");
  EXPECT_EQ(env->m_local_frames[3].m_name, bx_string("b"));
  EXPECT_EQ(env->stack_size(), 0);
}

TEST_F(ActionObjects, DeletesClearWithoutRemoving) {
  smart_ptr<as_object> o(object());
  o->set_member("m", as_value(1));
  struct Case {
    const char* name;
    as_value object;
    const char* expected;
  };
  // delete: an own member is left present as undefined; a non-object or a missing name is false.
  const Case cases[] = {{"m", as_value(o.get_ptr()), "true"},
                        {"absent", as_value(o.get_ptr()), "false"},
                        {"m", as_value(4), "false"},
                        {"m", as_value(static_cast<as_object*>(nullptr)), "false"}};
  for (const Case& c : cases) {
    env->push(c.object);
    env->push(str(c.name));
    run_op(&ActionAssembler::deleteMember);
    EXPECT_EQ(stack(), std::vector<std::string>{c.expected}) << c.name;
    env->m_stack.resize(0);
  }
  as_value left;
  EXPECT_TRUE(o->get_member("m", &left));
  EXPECT_TRUE(left.is_undefined());

  // delete_all: a local of the caller's frame (the lookup crosses frames) and a target
  // member are cleared; a with-stack object's member and a global answer false.
  env->add_local("outer", as_value(1));
  env->add_local(bx_string(), as_value());
  stage->set_member("onstage", as_value(2));
  smart_ptr<as_object> with_object(object());
  with_object->set_member("inwith", as_value(3));
  p->get_global()->set_member("inglobal", as_value(4));
  with_stack with;
  with.push_back(with_stack_entry(with_object.get_ptr(), 1000));
  for (const char* name : {"outer", "onstage", "inwith", "inglobal", "nothing"}) {
    env->push(str(name));
    ActionAssembler a;
    a.deleteAll();
    run(a, with);
  }
  EXPECT_EQ(stack(), (std::vector<std::string>{"true", "true", "false", "false", "false"}));
  EXPECT_TRUE(env->m_local_frames[0].m_value.is_undefined());
  EXPECT_EQ(member(stage.get_ptr(), "onstage"), "undefined");
  EXPECT_EQ(member(with_object.get_ptr(), "inwith"), "3");
  EXPECT_EQ(member(p->get_global(), "inglobal"), "4");
}

TEST_F(ActionObjects, MembersByIndexByNameAndThroughResolve) {
  smart_ptr<as_array> list(new (swf::MEMHINT_DEFAULT) as_array(p.get_ptr()));
  list->push(as_value(10));
  list->push(as_value(11));
  list->push(as_value(12));
  list->set_member(bx_stringi("named"), as_value(7));
  smart_ptr<as_object> plain(object());
  plain->set_member("3", as_value(33));
  smart_ptr<as_object> resolving(object());
  resolving->set_member("__resolve", as_value(native()));
  as_value getter;
  getter.set_as_c_function(&string_length);
  as_value length;
  length.set_property(new (swf::MEMHINT_DEFAULT) as_property(getter, as_value()));
  new_standard_method_map(BUILTIN_STRING_METHOD)->add(bx_stringi("length"), length);
  struct Case {
    as_value object, name;
    const char* expected;
  };
  const Case cases[] = {
      {as_value(list.get_ptr()), as_value(2), "12"},        // element by index
      {as_value(list.get_ptr()), as_value(2.9), "12"},      // the index truncated
      {as_value(list.get_ptr()), str("2"), "12"},           // the name addresses element 2 too
      {as_value(list.get_ptr()), str("named"), "7"},
      {as_value(plain.get_ptr()), as_value(3), "33"},       // a plain object's decimal name
      {as_value(resolving.get_ptr()), str("nope"), "r:__resolve"},
      {str("abcd"), str("length"), "4"},                    // a primitive's built-in property
      {as_value(7), str("x"), "undefined"},
      {as_value(), str("x"), "undefined"},
  };
  for (const Case& c : cases) {
    env->push(c.object);
    env->push(c.name);
    run_op(&ActionAssembler::getMember);
    EXPECT_EQ(stack(), std::vector<std::string>{c.expected}) << scripttest::show(c.name);
    env->m_stack.resize(0);
  }
  // "__resolve" receives the name as its only argument, with the object as this.
  EXPECT_EQ(g_calls, std::vector<std::string>{"__resolve(nope) this=object"});

  // set_member by index, by name, and nothing on a primitive (its three values popped).
  for (const as_value& target : {as_value(list.get_ptr()), as_value(5), as_value()}) {
    env->push(target);
    env->push(as_value(4));
    env->push(str("four"));
    env->push(target);
    env->push(str("k"));
    env->push(as_value(8));
    ActionAssembler a;
    a.setMember();
    a.setMember();
    run(a);
    EXPECT_EQ(env->stack_size(), 0);
  }
  as_value element;
  ASSERT_TRUE(list->get_member(4, &element));
  EXPECT_EQ(scripttest::show(element), "four");
  EXPECT_EQ(member(list.get_ptr(), "k"), "8");

  // An element far beyond the expected indexes would ask for gigabytes: refused, logged.
  env->push(as_value(list.get_ptr()));
  env->push(as_value(1e9));
  env->push(as_value(1));
  run_op(&ActionAssembler::setMember);
  EXPECT_EQ(list->size(), 5);
  EXPECT_TRUE(logged("array element 1000000000 refused: past 1048576 elements\n"));
}

TEST_F(ActionObjects, PropertiesOfATargetByNumber) {
  smart_ptr<character> clip(new (swf::MEMHINT_DEFAULT) character(p.get_ptr(), stage.get_ptr(), 5, character::KIND_GENERIC));
  stage->set_member("clip", as_value(clip.get_ptr()));
  env->push(str("clip"));
  env->push(as_value(0));  // _x
  env->push(as_value(12.5));
  run_op(&ActionAssembler::setProp);
  env->push(str("clip"));
  env->push(as_value(0));
  run_op(&ActionAssembler::getProp);
  env->push(str("nobody"));
  env->push(as_value(0));
  run_op(&ActionAssembler::getProp);
  EXPECT_EQ(stack(), (std::vector<std::string>{"12.5", "undefined"}));
  EXPECT_FLOAT_EQ(clip->get_matrix().m_[0][2], 250.0f);
}

TEST_F(ActionObjects, ObjectAndArrayLiterals) {
  // decl_obj: the pair pushed last is stored first, so the first pair wins a repeated name.
  env->push(str("a"));
  env->push(as_value(1));
  env->push(str("a"));
  env->push(as_value(2));
  env->push(str("b"));
  env->push(as_value(3));
  env->push(as_value(3));
  run_op(&ActionAssembler::declObj);
  ASSERT_EQ(env->stack_size(), 1);
  as_object* made = env->m_stack[0].to_object();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(member(made, "a"), "1");
  EXPECT_EQ(member(made, "b"), "3");
  EXPECT_EQ(made->get_proto(), nullptr);
  env->m_stack.resize(0);

  // decl_array: the first value popped is element 0.
  env->push(str("z"));
  env->push(str("y"));
  env->push(str("x"));
  env->push(as_value(3));
  run_op(&ActionAssembler::declArray);
  ASSERT_EQ(env->stack_size(), 1);
  as_array* list = cast_to<as_array>(env->m_stack[0].to_object());
  ASSERT_NE(list, nullptr);
  EXPECT_STREQ(list->to_string(), "x,y,z");
}

// Counts read from the stack never take more than it holds, and a negative one takes none.
TEST_F(ActionObjects, CountsPastTheStackTakeWhatItHolds) {
  struct Case {
    const char* name;
    void (ActionAssembler::*record)();
    std::vector<as_value> below;  // bottom first, the count last
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"decl_obj huge", &ActionAssembler::declObj, {str("a"), as_value(1), as_value(1e9)}, {"object"}},
      {"decl_obj negative", &ActionAssembler::declObj, {as_value(7), as_value(-3)}, {"7", "object"}},
      {"decl_array huge", &ActionAssembler::declArray, {as_value(1), as_value(2), as_value(2147483647)}, {"object"}},
      {"decl_array negative", &ActionAssembler::declArray, {as_value(1), as_value(-2)}, {"1", "object"}},
      {"decl_array empty stack", &ActionAssembler::declArray, {}, {"object"}},
  };
  for (const Case& c : cases) {
    for (const as_value& v : c.below) env->push(v);
    run_op(c.record);
    EXPECT_EQ(stack(), c.expected) << c.name;
    env->m_stack.resize(0);
  }
  // A call with a count past the stack passes what is there; a negative count passes none.
  stage->set_member("f", as_value(native()));
  for (double count : {1e12, -4.0}) {
    env->push(as_value(1));
    env->push(as_value(count));
    env->push(str("f"));
    run_op(&ActionAssembler::callFunc);
    EXPECT_EQ(stack().back(), "r:f") << count;
    EXPECT_EQ(env->stack_size(), count > 0 ? 1 : 2) << count;
    env->m_stack.resize(0);
  }
  EXPECT_EQ(g_calls, (std::vector<std::string>{"f(1) this=none", "f() this=none"}));
  // Missing operands read as undefined: a method call on an empty stack finds no name.
  run_op(&ActionAssembler::callMethod);
  EXPECT_EQ(stack(), std::vector<std::string>{"undefined"});
}

TEST_F(ActionObjects, NewByNameNativeAndUnknownClasses) {
  p->get_global()->set_member("Maker", as_value(native()));
  env->push(as_value(2));
  env->push(as_value(1));
  env->push(as_value(2));
  env->push(str("Maker"));
  run_op(&ActionAssembler::swfNew);
  EXPECT_EQ(stack(), std::vector<std::string>{"r:new"});
  EXPECT_EQ(g_calls, std::vector<std::string>{"new(1,2) this=none"});
  env->m_stack.resize(0);

  // No variable holds the class: the extension table remembers the name, nothing loads.
  for (int i = 0; i < 2; ++i) {
    env->push(as_value(0));
    env->push(str("Gadget"));
    run_op(&ActionAssembler::swfNew);
  }
  EXPECT_EQ(stack(), (std::vector<std::string>{"undefined", "undefined"}));
  EXPECT_TRUE(logged("can't create object with unknown class 'Gadget'\n"));
  EXPECT_EQ(get_shared_libs()->size(), 1);
}

TEST_F(ActionObjects, ExtendsInstanceOfAndCast) {
  as_value super_class(object());
  super_class.set_as_c_function(&recording_native);
  smart_ptr<as_function> super_fn(super_class.to_function());
  smart_ptr<as_object> super_proto(object());
  super_fn->set_member("prototype", as_value(super_proto.get_ptr()));
  as_value sub_class;
  sub_class.set_as_c_function(&as_global_object_ctor);
  env->push(sub_class);
  env->push(super_class);
  run_op(&ActionAssembler::extendsClass);
  EXPECT_EQ(env->stack_size(), 0);
  as_value prototype;
  sub_class.to_object()->get_member("prototype", &prototype);
  ASSERT_NE(prototype.to_object(), nullptr);
  EXPECT_EQ(prototype.to_object()->get_proto(), super_proto.get_ptr());
  as_value ctor;
  ASSERT_TRUE(prototype.to_object()->get_ctor(&ctor));
  EXPECT_EQ(ctor.to_object(), super_fn.get_ptr());

  // A bad subclass asserts and only pops.
  env->push(as_value(3));
  env->push(super_class);
  run_op(&ActionAssembler::extendsClass);
  EXPECT_EQ(env->stack_size(), 0);

  // instanceof and cast through the prototype chain made above.
  smart_ptr<as_object> instance(object());
  instance->m_proto = prototype.to_object();
  env->push(as_value(instance.get_ptr()));
  env->push(super_class);
  run_op(&ActionAssembler::isInstOf);
  env->push(as_value(7));
  env->push(super_class);
  run_op(&ActionAssembler::isInstOf);
  env->push(super_class);
  env->push(as_value(instance.get_ptr()));
  run_op(&ActionAssembler::castObject);
  env->push(sub_class);
  env->push(as_value(7));
  run_op(&ActionAssembler::castObject);
  EXPECT_EQ(stack(), (std::vector<std::string>{"true", "false", "object", "null"}));
}

TEST_F(ActionObjects, EnumerationsPushTheMarkerThenTheNames) {
  smart_ptr<as_object> o(object());
  o->set_member("only", as_value(1));
  stage->set_member("o", as_value(o.get_ptr()));
  env->push(str("o"));
  run_op(&ActionAssembler::enumerate);
  EXPECT_EQ(stack(), (std::vector<std::string>{"null", "only"}));
  env->m_stack.resize(0);
  env->push(as_value(o.get_ptr()));
  run_op(&ActionAssembler::enumObject);
  env->push(as_value(5));
  run_op(&ActionAssembler::enumObject);
  EXPECT_EQ(stack(), (std::vector<std::string>{"null", "only", "null"}));
}

TEST_F(ActionObjects, MethodCalls) {
  smart_ptr<as_object> o(object());
  o->set_member("m", as_value(native()));
  as_value getter;
  getter.set_as_c_function(&native_getter);
  as_value method_property;
  method_property.set_property(new (swf::MEMHINT_DEFAULT) as_property(getter, as_value()));
  o->set_member("viaGetter", method_property);
  smart_ptr<as_function> f(native());
  struct Case {
    as_value self, name;
    std::vector<std::string> calls;
    const char* result;
    const char* log;
  };
  const Case cases[] = {
      {as_value(o.get_ptr()), str("m"), {"m(1,2) this=object"}, "r:m", nullptr},
      // A method that a getter answers is read through the object, then called on it.
      {as_value(o.get_ptr()), str("viaGetter"), {"viaGetter(1,2) this=object"}, "r:viaGetter", nullptr},
      // No name: the function value is called with itself as this.
      {as_value(f.get_ptr()), as_value(), {"(1,2) this=function"}, "r:", nullptr},
      {as_value(o.get_ptr()), str("gone"), {}, "undefined", "error: can't find method gone\n"},
      {as_value(o.get_ptr()), str(""), {}, "undefined", "error: call_method can't call constructor 0x"},
  };
  for (const Case& c : cases) {
    g_calls.clear();
    scripttest::errors().clear();
    env->push(as_value(2));
    env->push(as_value(1));
    env->push(as_value(2));
    env->push(c.self);
    env->push(c.name);
    run_op(&ActionAssembler::callMethod);
    EXPECT_EQ(stack(), std::vector<std::string>{c.result}) << scripttest::show(c.name);
    EXPECT_EQ(g_calls, c.calls);
    if (c.log) {
      EXPECT_TRUE(logged(c.log)) << c.log;
    }
    env->m_stack.resize(0);
  }
}

TEST_F(ActionObjects, FunctionCallsByNameAndWithTheWithStackTarget) {
  // A name found on the with-stack makes that entry's character the target during the call.
  smart_ptr<character> clip(new (swf::MEMHINT_DEFAULT) character(p.get_ptr(), stage.get_ptr(), 5, character::KIND_GENERIC));
  clip->set_member("g", as_value(native()));
  with_stack with;
  with.push_back(with_stack_entry(clip.get_ptr(), 1000));
  env->push(as_value(0));
  env->push(str("g"));
  ActionAssembler a;
  a.callFunc();
  run(a, with);
  EXPECT_EQ(stack(), std::vector<std::string>{"r:g"});
  EXPECT_EQ(env->get_target(), stage.get_ptr());  // set back afterwards
  env->m_stack.resize(0);
  // A value that is no function: logged, and the call gives undefined.
  stage->set_member("n", as_value(3));
  env->push(as_value(0));
  env->push(str("n"));
  run_op(&ActionAssembler::callFunc);
  EXPECT_EQ(stack(), std::vector<std::string>{"undefined"});
  EXPECT_TRUE(logged("error in call_function: 'n' is not a function\n"));
}

TEST_F(ActionObjects, TargetsAndGetUrl) {
  smart_ptr<character> clip(new (swf::MEMHINT_DEFAULT) character(p.get_ptr(), stage.get_ptr(), 5, character::KIND_GENERIC));
  stage->set_member("clip", as_value(clip.get_ptr()));
  ActionAssembler a;
  a.setTarget("clip");
  run(a);
  EXPECT_EQ(env->get_target(), clip.get_ptr());
  env->set_target(stage.get_ptr());
  ActionAssembler back;
  back.setTarget("clip");
  back.setTarget("");  // the run's entry target
  run(back);
  EXPECT_EQ(env->get_target(), stage.get_ptr());
  env->push(as_value(clip.get_ptr()));
  run_op(&ActionAssembler::setTargetExp);
  EXPECT_EQ(env->get_target(), clip.get_ptr());
  env->push(str("no/such"));
  run_op(&ActionAssembler::setTargetExp);
  EXPECT_EQ(env->get_target(), clip.get_ptr());
  env->set_target(stage.get_ptr());

  // FSCommand goes to the handler with the root movie; nothing without one; other URLs
  // whose window names no character do nothing.
  ActionAssembler quit;
  quit.getURL("FSCommand:quit", "now");
  run(quit);
  EXPECT_TRUE(g_fscommands.empty());
  register_fscommand_callback(&record_fscommand);
  run(quit);
  env->push(str("FSCommand:show"));
  env->push(as_value(3));
  ActionAssembler url2;
  url2.getURL2();
  run(url2);
  ActionAssembler web;
  web.getURL("http://example.com/", "_blank");
  run(web);
  // Strings that run to the record's end without their terminator end there.
  ActionAssembler cut;
  const std::string text = "FSCommand:cut";
  cut.record(0x83, std::vector<unsigned char>(text.begin(), text.end()));
  cut.record(0x8B, {'c', 'l', 'i', 'p'});
  run(cut);
  EXPECT_EQ(env->get_target(), clip.get_ptr());
  env->set_target(stage.get_ptr());
  ASSERT_EQ(g_fscommands.size(), 3u);
  EXPECT_EQ(g_fscommands[2].command, "cut");
  EXPECT_EQ(g_fscommands[2].arg, "");
  EXPECT_EQ(g_fscommands[0].movie, stage.get_ptr());
  EXPECT_EQ(g_fscommands[0].command, "quit");
  EXPECT_EQ(g_fscommands[0].arg, "now");
  EXPECT_EQ(g_fscommands[1].command, "show");
  EXPECT_EQ(g_fscommands[1].arg, "3");
  EXPECT_EQ(env->stack_size(), 0);
  EXPECT_EQ(env->get_target(), stage.get_ptr());
  EXPECT_TRUE(scripttest::errors().empty());
}

// Names from a movie never leave the data folder: absolute paths elsewhere and ".."
// segments are refused before anything is opened.
TEST_F(ActionObjects, LoadFileStaysInsideTheDataFolder) {
  struct Case {
    const char* url;
    bool loadable;
  };
  std::string inside = std::string(GetDataFolder()) + "menus/a.swf";
  const Case cases[] = {{"a.swf", true},          {"menus/a.swf", true},     {inside.c_str(), true},
                        {"../a.swf", false},      {"menus/../../a.swf", false}, {"/etc/passwd", false},
                        {"c:/a.swf", false},      {"..\\a.swf", false},       {"menus/..", false}};
  for (const Case& c : cases) EXPECT_EQ(is_loadable_url(c.url), c.loadable) << c.url;
  smart_ptr<character> clip(new (swf::MEMHINT_DEFAULT) character(p.get_ptr(), stage.get_ptr(), 5, character::KIND_GENERIC));
  stage->set_member("clip", as_value(clip.get_ptr()));
  EXPECT_EQ(env->load_file("../../secret.swf", str("clip")), nullptr);
  EXPECT_TRUE(logged("error: load_file('../../secret.swf') refused: the name leaves the data folder\n"));

  // The kinds that cannot load say so; an image needs a parent to stand in; a missing
  // texture gives null quietly; a target value that names nothing does nothing.
  struct Load {
    const char* url;
    const char* target;
    const char* log;
  };
  const Load loads[] = {{"pic.JPG", "clip", "swfcore is not linked to jpeglib -- can't load jpeg image data!\n"},
                        {"a.3ds", "clip", "swfcore is not linked to lib3ds -- can't load 3DS file\n"},
                        {"pic.png", "", "character can't replace _root\n"},
                        {"pic.png", "clip", nullptr},
                        {"a.swf", "nobody", nullptr}};
  for (const Load& l : loads) {
    scripttest::errors().clear();
    EXPECT_EQ(env->load_file(l.url, str(l.target)), nullptr) << l.url;
    if (l.log) {
      EXPECT_EQ(scripttest::errors(), std::vector<std::string>{l.log});
    } else {
      EXPECT_TRUE(scripttest::errors().empty()) << l.url;
    }
  }
}

}  // namespace

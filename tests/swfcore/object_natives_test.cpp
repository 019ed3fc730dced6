// The Object methods every script object answers, called as scripts call them: found as a
// member of the object, arguments on the environment's stack.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kestrhost/log_capture.h"
#include "script_fixture.h"
#include "swfcore/as/as_function.h"
#include "swfcore/movie/character_def.h"
#include "swfcore/as/object_natives.h"

using namespace swfcore;
using scripttest::ScriptFixture;
using scripttest::show;

namespace {

// A target whose movie exports one definition.
class exporting_target : public character {
 public:
  // The exported definition is held by a counted pointer, so it lives at least as long as this
  // target does.
  exporting_target(player* p, character_def* exported) : character(p, nullptr, -1, KIND_SPRITE), def(exported) {}
  // Any name but "Car" gives null, which is how the registerClass test reaches the message for a
  // missing resource.
  character_def* find_exported_resource(const bx_string& name) override {
    return name == "Car" ? def.get_ptr() : nullptr;
  }
  smart_ptr<character_def> def;
};

// The natives below are plain functions with no state of their own, so they all write to this one
// record. SetUp empties it before each test.
struct Seen {
  std::vector<std::string> calls;
};
Seen& seen() {
  static Seen s_seen;
  return s_seen;
}

// The value read is always 42; the recorded line shows whether the property read bound the object
// as this. RegisterClassBindsAnExportedDefinition also uses it simply as some function to
// register.
void getter_42(const fn_call& fn) {
  seen().calls.push_back(std::string("get this=") + (fn.this_ptr ? "object" : "none"));
  fn.result->set_double(42);
}

void setter_record(const fn_call& fn) { seen().calls.push_back("set " + show(fn.arg(0))); }

// A watch callback: records (name, old, new, user data) and lets the new value through.
void watcher(const fn_call& fn) {
  // The result becomes the value that is stored. WatchAndUnwatch relies on this: its second
  // recorded line shows 1 as the old value, so the first assignment went through.
  seen().calls.push_back("watch " + show(fn.arg(0)) + " " + show(fn.arg(1)) + " " + show(fn.arg(2)) + " " +
                         show(fn.arg(3)));
  *fn.result = fn.arg(2);
}

// Adds to the script fixture an environment on the player p and one fresh object o. Tests reach
// the methods mainly through call(), which does both the member lookup and the stack work.
class ObjectNatives : public ScriptFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    seen().calls.clear();
    env.reset(new as_environment(p.get_ptr()));
    o = object();
  }
  void TearDown() override {
    // The reverse of SetUp: the object and the environment go before the base fixture is torn
    // down.
    o = nullptr;
    env.reset();
    ScriptFixture::TearDown();
  }

  // o.name(args...) as a script calls it.
  as_value call(as_object* self, const char* name, const std::vector<as_value>& args) {
    as_value method;
    EXPECT_TRUE(self->get_member(name, &method)) << name;
    // Arguments are pushed last to first, so the first one ends on top and get_top_index() points
    // at it. For ("x", getter, setter) the pushes are setter, getter, "x".
    for (int i = static_cast<int>(args.size()) - 1; i >= 0; --i) env->push(args[i]);
    const int n = static_cast<int>(args.size());
    as_value result = call_method(method, env.get(), as_value(self), n, env->get_top_index(), name);
    // call_method leaves the arguments where they are, so the caller drops exactly the n it
    // pushed. Without this the stack would grow with each call and later checks of its size would
    // fail.
    env->m_stack.resize(env->m_stack.size() - n);
    return result;
  }
  static as_value native(as_c_function_ptr f) {
    as_value v;
    v.set_as_c_function(f);
    return v;
  }

  std::unique_ptr<as_environment> env;
  smart_ptr<as_object> o;
};

}  // namespace

// The built-in methods are found by name but are not entries in the object's own table. Hence
// hasOwnProperty("watch") is false until a member of that name is set, and true afterwards,
// although get_member still gives the built-in.
TEST_F(ObjectNatives, MethodsAnswerOnEveryObjectBeforeItsOwnMembers) {
  for (const char* name : {"addProperty", "registerClass", "hasOwnProperty", "watch", "unwatch", "addEventListener"}) {
    as_value method;
    EXPECT_TRUE(get_builtin(BUILTIN_OBJECT_METHOD, name, &method)) << name;
    EXPECT_TRUE(method.is_function()) << name;
  }
  EXPECT_EQ(show(call(o.get_ptr(), "hasOwnProperty", {"watch"})), "false");
  o->set_member("WATCH", as_value(5));
  as_value still;
  ASSERT_TRUE(o->get_member("watch", &still));
  EXPECT_TRUE(still.is_function());  // the own member of that name is never seen
  EXPECT_EQ(show(call(o.get_ptr(), "hasOwnProperty", {"watch"})), "true");
}

// Writing to x runs the setter and reading it runs the getter. Lookups use both "X" and "x"
// because member names ignore case.
TEST_F(ObjectNatives, AddPropertyStoresAHiddenGetterSetterPair) {
  EXPECT_EQ(show(call(o.get_ptr(), "addProperty", {"x", native(&getter_42), native(&setter_record)})), "true");
  as_value x;
  ASSERT_TRUE(o->get_member("X", &x));
  EXPECT_EQ(show(x), "42");
  o->set_member("x", as_value("seven"));
  EXPECT_EQ(seen().calls, (std::vector<std::string>{"get this=object", "set seven"}));
  const bx_string name("x");
  // The entry is examined in place in the own table, because copying a property value out would
  // run its getter. The key points at the local string, which must stay alive during the search.
  const int index = o->m_members.find_index(stringi_pointer(&name));
  ASSERT_GE(index, 0);
  EXPECT_TRUE(o->m_members.E(index).second.is_property());
  EXPECT_TRUE(o->m_members.E(index).second.get_flags() & as_value::DONT_ENUM);
  // The empty stack afterwards also depends on call() having removed its own arguments.
  o->enumerate(env.get());
  EXPECT_EQ(env->m_stack.size(), 0);  // hidden from for-in
}

TEST_F(ObjectNatives, AddPropertyEdges) {
  // Only a string gives a name: a number stores under the empty name.
  EXPECT_EQ(show(call(o.get_ptr(), "addProperty", {12, native(&getter_42), as_value()})), "true");
  // Shows where the number 12 went: the entry is under the empty name, and none exists under "12".
  EXPECT_EQ(show(call(o.get_ptr(), "hasOwnProperty", {""})), "true");
  EXPECT_EQ(show(call(o.get_ptr(), "hasOwnProperty", {"12"})), "false");
  // A getter that is no function: reads call nothing.
  seen().calls.clear();
  EXPECT_EQ(show(call(o.get_ptr(), "addProperty", {"y", 5, native(&setter_record)})), "true");
  as_value y;
  ASSERT_TRUE(o->get_member("y", &y));
  // get_member hands back the property itself here, still unread; the copy below is what triggers
  // the read.
  ASSERT_TRUE(y.is_property());
  const as_value read(y);  // copying a bound property reads it
  EXPECT_TRUE(read.is_undefined());
  EXPECT_TRUE(seen().calls.empty());
  // Any other argument count does nothing.
  EXPECT_EQ(show(call(o.get_ptr(), "addProperty", {"z", native(&getter_42)})), "false");
  // Two arguments and four both fail, so exactly three are needed, and the check below shows that
  // neither call stored anything.
  EXPECT_EQ(show(call(o.get_ptr(), "addProperty", {"z", native(&getter_42), as_value(), as_value()})), "false");
  EXPECT_EQ(show(call(o.get_ptr(), "hasOwnProperty", {"z"})), "false");
}

// A watch needs a name and a function, with user data optional. Refused calls return false and
// leave no watch behind.
TEST_F(ObjectNatives, WatchAndUnwatch) {
  EXPECT_EQ(show(call(o.get_ptr(), "watch", {"x", 5})), "false");  // no function: no watch
  // The watch table does not exist until a watch is accepted, so a null pointer proves that the
  // refused call made nothing.
  EXPECT_EQ(o->m_watches, nullptr);
  EXPECT_EQ(show(call(o.get_ptr(), "watch", {"x"})), "false");
  EXPECT_EQ(show(call(o.get_ptr(), "watch", {"x", native(&watcher), "first"})), "true");
  o->set_member("x", as_value(1));
  // Watching again replaces callback and user data; two arguments give undefined data.
  EXPECT_EQ(show(call(o.get_ptr(), "watch", {"X", native(&watcher)})), "true");
  o->set_member("x", as_value(2));
  // The first line has old value undefined because x did not exist, new value 1 and data "first".
  // The second has old value 1, new value 2 and undefined data, and there is only one line for it,
  // so the second watch took the place of the first.
  EXPECT_EQ(seen().calls, (std::vector<std::string>{"watch x undefined 1 first", "watch x 1 2 undefined"}));
  EXPECT_EQ(show(call(o.get_ptr(), "unwatch", {"never"})), "false");
  // The extra argument makes the call fail without touching the watch, as the successful unwatch
  // that follows shows.
  EXPECT_EQ(show(call(o.get_ptr(), "unwatch", {"x", "extra"})), "false");
  EXPECT_EQ(show(call(o.get_ptr(), "unwatch", {"x"})), "true");
  EXPECT_EQ(show(call(o.get_ptr(), "unwatch", {"x"})), "false");
  seen().calls.clear();
  o->set_member("x", as_value(3));
  EXPECT_TRUE(seen().calls.empty());
}

TEST_F(ObjectNatives, HasOwnPropertyLooksAtTheOwnTableOnly) {
  smart_ptr<as_object> proto(object());
  proto->set_member("inherited", as_value(1));
  o->m_proto = proto;
  o->set_member("Own", as_value(2));
  as_value inherited;
  // Checks first that the prototype link works, so the false below can only come from looking at
  // the own table alone.
  ASSERT_TRUE(o->get_member("inherited", &inherited));
  EXPECT_EQ(show(call(o.get_ptr(), "hasOwnProperty", {"inherited"})), "false");
  EXPECT_EQ(show(call(o.get_ptr(), "hasOwnProperty", {"oWN"})), "true");
  EXPECT_EQ(show(call(o.get_ptr(), "hasOwnProperty", {})), "false");
  EXPECT_EQ(show(call(o.get_ptr(), "hasOwnProperty", {"Own", "Own"})), "false");
}

// The steps go from no target, to an unknown name, to bad arguments, to success. The definition's
// constructor must stay null until the last one.
TEST_F(ObjectNatives, RegisterClassBindsAnExportedDefinition) {
  smart_ptr<character_def> def(new (swf::MEMHINT_DEFAULT) character_def(p.get_ptr()));
  smart_ptr<exporting_target> target(new (swf::MEMHINT_DEFAULT) exporting_target(p.get_ptr(), def.get_ptr()));
  const as_value ctor = native(&getter_42);
  // No target: false, nothing logged.
  EXPECT_EQ(show(call(o.get_ptr(), "registerClass", {"Car", ctor})), "false");
  EXPECT_TRUE(scripttest::errors().empty());
  // The exported name is looked up through the environment's target, so nothing can be found
  // before this is set.
  env->set_target(target.get_ptr());
  EXPECT_EQ(show(call(o.get_ptr(), "registerClass", {"Truck", ctor})), "false");
  EXPECT_EQ(scripttest::errors(), std::vector<std::string>{"can't find exported resource 'Truck'\n"});
  EXPECT_EQ(show(call(o.get_ptr(), "registerClass", {"Car", 5})), "false");
  EXPECT_EQ(show(call(o.get_ptr(), "registerClass", {"Car"})), "false");
  // Neither the non-function nor the missing constructor may leave anything bound to the
  // definition.
  EXPECT_EQ(def->get_registered_class_constructor(), nullptr);
  EXPECT_EQ(show(call(o.get_ptr(), "registerClass", {"Car", ctor})), "true");
  EXPECT_EQ(def->get_registered_class_constructor(), ctor.to_function());
  // The environment belongs to the fixture and outlives the local target, so the pointer is
  // cleared before the target goes.
  env->set_target(nullptr);
}

// The native is called directly, not through call(), so that the result can be filled beforehand
// and seen to keep its value. The event name is pushed last and is therefore argument 0. Both
// arguments remain on the stack because nothing here removes them.
TEST_F(ObjectNatives, AddEventListenerChangesNothing) {
  o->set_member("a", as_value(1));
  env->push(as_value(native(&watcher)));
  env->push(as_value("onPress"));
  as_value result("kept");
  as_value this_value(o.get_ptr());
  as_object_add_event_listener(fn_call(&result, o.get_ptr(), &this_value, env.get(), 2, env->get_top_index(), "x"));
  EXPECT_EQ(show(result), "kept");
  EXPECT_EQ(o->m_members.size(), 1);
  EXPECT_EQ(o->m_watches, nullptr);
  EXPECT_EQ(env->m_stack.size(), 2);
}

TEST_F(ObjectNatives, WithoutAThisObjectEachMethodAssertsAndFails) {
  struct Row {
    as_c_function_ptr native;
    const char* line;
  };
  const Row rows[] = {{&as_object_addproperty, "swfcore_object: as_object_addproperty: 26"},
                      {&as_object_hasownproperty, "swfcore_object: as_object_hasownproperty: 73"},
                      {&as_object_watch, "swfcore_object: as_object_watch: 94"},
                      {&as_object_unwatch, "swfcore_object: as_object_unwatch: 111"},
                      {&as_object_add_event_listener, "swfcore_object: as_object_add_event_listener: 141"}};
  for (const Row& row : rows) {
    // A new capture for each row ensures that a line logged by an earlier method cannot satisfy
    // this one.
    kestrhost::LogCapture capture;
    env->push(as_value("x"));
    as_value result("untouched");
    as_value this_value;
    row.native(fn_call(&result, nullptr, &this_value, env.get(), 1, env->get_top_index(), "m"));
    env->m_stack.clear();
    EXPECT_TRUE(capture.contains("ASSERT", row.line)) << row.line;
    // The result starts as "untouched", so "false" proves that the method wrote it. Only the
    // listener method leaves it alone.
    EXPECT_EQ(show(result), row.native == &as_object_add_event_listener ? "untouched" : "false") << row.line;
  }
  // The debug listing without a this object does nothing.
  as_value result;
  as_object_dump(fn_call(&result, nullptr, &result, env.get(), 0, 0, "dump"));
  EXPECT_TRUE(result.is_undefined());
}

// The constructor is taken from the global object and called with an undefined this and no
// arguments, as a script's plain Object call would be.
TEST_F(ObjectNatives, ObjectConstructorMakesAPlainObjectOfThePlayer) {
  as_value ctor;
  ASSERT_TRUE(p->get_global()->get_member("Object", &ctor));
  as_value made = call_method(ctor, env.get(), as_value(), 0, env->get_top_index(), "Object");
  ASSERT_NE(made.to_object(), nullptr);
  EXPECT_EQ(made.to_object()->get_player(), p.get_ptr());
  EXPECT_EQ(made.to_object()->m_members.size(), 0);
}

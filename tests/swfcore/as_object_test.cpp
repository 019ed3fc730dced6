/*
 * Checks the member store of as_object and what hangs on it: names, flags, watches, properties,
 * path lookup, constructors, events and the prototype chain. A store goes to the setter when the
 * member is a property of the object itself; otherwise the watch and the notice hook run, even if
 * a read-only member keeps its value. A read that finds nothing on the object goes up the chain of
 * prototypes. Native callbacks report through variables at file level, which live on from one test
 * to the next, so tests clear them before a check or put them back at the end.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script_fixture.h"
#include "swfcore/as/as_array.h"
#include "swfcore/as/as_s_function.h"
#include "swfcore/as/global_ctors.h"

using namespace swfcore;
using scripttest::ScriptFixture;
using scripttest::show;

namespace {

class AsObject : public ScriptFixture {
 protected:
  as_value native(as_c_function_ptr fn) { return as_value(new (swf::MEMHINT_DEFAULT) as_c_function(p.get_ptr(), fn)); }
  // enumerate pushes the names on an environment's stack, so a throwaway environment collects
  // them. The list runs from the bottom of the stack up, in the order of the pushes.
  std::vector<std::string> enumerated(as_object* o) {
    as_environment env(p.get_ptr());
    o->enumerate(&env);
    std::vector<std::string> names;
    for (int i = 0; i < env.stack_size(); ++i) names.push_back(show(env.m_stack[i]));
    return names;
  }
};

// A native callback is a plain function pointer that can capture nothing, so what it sees leaves
// through variables like this one.
std::vector<std::string> g_watch_args;
as_value g_watch_return;
// Serves as a watch and as an event handler. Clearing first makes the list describe the last call
// alone.
void watch_callback(const fn_call& fn) {
  g_watch_args.clear();
  for (int i = 0; i < fn.nargs; ++i) g_watch_args.push_back(show(fn.arg(i)));
  *fn.result = g_watch_return;
}

// Only compared, never followed, so no reference is held.
as_object* g_getter_this = nullptr;
void this_getter(const fn_call& fn) {
  g_getter_this = fn.this_ptr;
  fn.result->set_double(42);
}
// The tests that fill this set it back to undefined at their end, so that nothing made in one test
// lives on in it.
as_value g_setter_value;
void value_setter(const fn_call& fn) { g_setter_value = fn.arg(0); }

void builtin_watch(const fn_call& fn) { fn.result->set_string("builtin"); }

// A member store that a derived class reacts to.
class noticing_object : public as_object {
 public:
  explicit noticing_object(player* p) : as_object(p) {}
  // Records names only, as proof that the hook ran for a store, even one that changed nothing.
  void notify_set_member(const bx_stringi& name, const as_value&) override { notices.push_back(name.c_str()); }
  std::vector<std::string> notices;
};

}  // namespace

TEST_F(AsObject, NamesIgnoreCaseAndKeepTheFirstSpelling) {
  smart_ptr<as_object> o(object());
  o->set_member("Foo", as_value(1));
  o->set_member("FOO", as_value(2));
  as_value v;
  ASSERT_TRUE(o->get_member("foo", &v));
  EXPECT_EQ(v.to_number(), 2);
  EXPECT_EQ(o->m_members.size(), 1);
  EXPECT_STREQ(o->m_members.begin()->first.m_string->c_str(), "Foo");
  // The key is interned in the player's table, once per spelling.
  EXPECT_EQ(o->m_members.begin()->first.m_string, p->get_const_string("Foo"));
  EXPECT_FALSE(o->get_member("bar", &v));

  // Without a player the process-wide table interns.
  smart_ptr<as_object> loose(new (swf::MEMHINT_DEFAULT) as_object(nullptr));
  loose->set_member("Name", as_value(3));
  EXPECT_EQ(loose->m_members.begin()->first.m_string, get_static_string("Name"));
}

TEST_F(AsObject, ObjectBuiltinsShadowOwnMembers) {
  register_as_native_function("watch", &builtin_watch);
  register_as_native_function("WATCH", &builtin_watch);  // one entry, any case
  smart_ptr<as_object> o(object());
  o->set_member("watch", as_value(5));
  // The 5 was stored as an own member all the same; the built-in of that name only hides it from
  // reads.
  EXPECT_EQ(o->m_members.size(), 1);
  as_value v;
  ASSERT_TRUE(o->get_member("Watch", &v));
  EXPECT_TRUE(v.is_function());
  EXPECT_EQ(cast_to<as_c_function>(v.to_object())->m_callback, &builtin_watch);
}

// The flag that hides a member from enumeration belongs to the stored value and not to the name. b
// is hidden after builtin_member and listed once set_member has replaced its value.
TEST_F(AsObject, EnumerationSkipsDontEnumUntilAPlainStore) {
  smart_ptr<as_object> o(object());
  o->set_member("a", as_value(1));
  o->builtin_member("b", as_value(2));
  o->set_member("c", as_value(3));
  std::vector<std::string> names = enumerated(o.get_ptr());
  EXPECT_EQ(names, (std::vector<std::string>{"a", "c"}));  // slot order of this table
  o->set_member("b", as_value(4));  // the new value brings flags 0
  names = enumerated(o.get_ptr());
  // Only the count is checked, as the order follows the slots of the table and not the stores.
  EXPECT_EQ(names.size(), 3u);
}

TEST_F(AsObject, ReadOnlyMembersIgnoreStoresButWatchesAndNoticesStillRun) {
  smart_ptr<noticing_object> o(new (swf::MEMHINT_DEFAULT) noticing_object(p.get_ptr()));
  as_value fixed(1);
  // The flag travels with the value, so the first store both creates k and locks it.
  fixed.set_flags(as_value::READ_ONLY);
  o->set_member("k", fixed);
  as_value cb = native(&watch_callback);
  ASSERT_TRUE(o->watch("k", cb.to_function(), as_value("user")));
  // The result is true although the value is not taken, so it does not tell whether the member
  // changed.
  EXPECT_TRUE(o->set_member("k", as_value(2)));
  as_value v;
  o->get_member("k", &v);
  EXPECT_EQ(v.to_number(), 1);
  // The watch is told the new value 2 even though the member stays at 1.
  EXPECT_EQ(g_watch_args, (std::vector<std::string>{"k", "1", "2", "user"}));
  // One notice is for the store that made k, the other for the store that was ignored.
  EXPECT_EQ(o->notices, (std::vector<std::string>{"k", "k"}));
}

TEST_F(AsObject, WatchesSeeNameOldNewAndUserDataAndCannotChangeTheStore) {
  smart_ptr<as_object> o(object());
  as_value cb = native(&watch_callback);
  EXPECT_FALSE(o->watch("x", nullptr, as_value()));
  ASSERT_TRUE(o->watch("x", cb.to_function(), as_value(7)));
  // If the callback's result replaced the stored value, x would read "ignored" below instead of
  // 10.
  g_watch_return = as_value("ignored");
  o->set_member("X", as_value(10));
  // The name comes as this store spells it, "X", not as the watch was given it. The old value is
  // undefined because the member is new.
  EXPECT_EQ(g_watch_args, (std::vector<std::string>{"X", "undefined", "10", "7"}));  // as stored
  as_value v;
  o->get_member("x", &v);
  EXPECT_EQ(v.to_number(), 10);
  // A second watch of the name (another case) replaces the first.
  ASSERT_TRUE(o->watch("X", cb.to_function(), as_value(8)));
  EXPECT_EQ(o->m_watches->size(), 1);
  o->set_member("x", as_value(11));
  EXPECT_EQ(g_watch_args, (std::vector<std::string>{"x", "10", "11", "8"}));
  EXPECT_TRUE(o->unwatch("x"));
  EXPECT_FALSE(o->unwatch("x"));
  g_watch_args.clear();
  o->set_member("x", as_value(12));
  EXPECT_TRUE(g_watch_args.empty());
  // Put back, so that the callback returns undefined in other tests.
  g_watch_return = as_value();
}

TEST_F(AsObject, PropertiesBindToTheObjectReadThroughAndRunNoWatch) {
  smart_ptr<as_object> proto(object()), o(object());
  smart_ptr<as_property> prop(new (swf::MEMHINT_DEFAULT) as_property(native(&this_getter), native(&value_setter)));
  as_value pv;
  pv.set_property(prop.get_ptr());
  proto->builtin_member("p", pv);
  // o only inherits the property, so the test can tell which of the two objects the getter runs
  // for.
  o->m_proto = proto.get_ptr();

  as_value read;
  ASSERT_TRUE(o->get_member("p", &read));
  ASSERT_TRUE(read.is_property());
  // The property is found on proto but bound to o, where the read began.
  EXPECT_EQ(read.get_property_target(), o.get_ptr());
  // Copying a bound property evaluates it: the getter runs here, and copied holds the number 42.
  as_value copied = read;
  EXPECT_EQ(copied.to_number(), 42);
  EXPECT_EQ(g_getter_this, o.get_ptr());

  // A property that is an own member is written through its setter, without a watch.
  proto->watch("p", native(&watch_callback).to_function(), as_value());
  g_watch_args.clear();
  proto->set_member("p", as_value("via setter"));
  EXPECT_STREQ(g_setter_value.to_string(), "via setter");
  EXPECT_TRUE(g_watch_args.empty());
  as_value still;
  // Shows that the store went through the setter and did not replace the property in its slot.
  proto->get_member("p", &still);
  EXPECT_TRUE(still.is_property());
  g_setter_value = as_value();
}

TEST_F(AsObject, FindTargetWalksSlashAndDotPaths) {
  smart_ptr<as_object> top(object()), a(object()), b(object()), c(object()), dotted(object());
  top->set_member("a", as_value(a.get_ptr()));
  a->set_member("b", as_value(b.get_ptr()));
  b->set_member("c", as_value(c.get_ptr()));
  // A member with a dot in its own name. Its c is the same object as that of b, so "a.b.c" and
  // "a.b/c" give c whether the first step is read as "a" or as "a.b".
  top->set_member("a.b", as_value(dotted.get_ptr()));
  dotted->set_member("c", as_value(c.get_ptr()));
  // Two dots in a row do not separate, so "..x" is looked up whole as one name.
  top->set_member("..x", as_value(a.get_ptr()));
  // A path that ends at something other than an object finds null.
  top->set_member("n", as_value(3));

  struct Case {
    const char* path;
    as_object* found;
  } cases[] = {
      {"", top.get_ptr()},       {"a", a.get_ptr()},          {"a/", a.get_ptr()},      {"a/b.c", c.get_ptr()},
      {"a.b.c", c.get_ptr()},    {"a.b/c", c.get_ptr()},      {"..x", a.get_ptr()},     {"n", nullptr},
      {"missing", nullptr},      {"a/missing/c", nullptr},    {"/a", nullptr},
  };
  // An empty path is the object itself, a closing slash adds no step, and a missing step ends the
  // walk with null. "/a" finds nothing here because there is no root yet.
  for (const Case& cs : cases) EXPECT_EQ(top->find_target(cs.path), cs.found) << cs.path;
  // A value works too: a string is walked as a path, an object is returned as it is, and a number
  // gives null.
  EXPECT_EQ(top->find_target(as_value("a")), a.get_ptr());
  EXPECT_EQ(top->find_target(as_value(b.get_ptr())), b.get_ptr());
  EXPECT_EQ(top->find_target(as_value(3)), nullptr);

  // With a root, "/" starts at the root movie.
  smart_ptr<root> r(new (swf::MEMHINT_DEFAULT) root(p.get_ptr()));
  smart_ptr<character> movie(new (swf::MEMHINT_DEFAULT) character(p.get_ptr(), nullptr, -1, character::KIND_SPRITE));
  r->set_root_movie(movie.get_ptr());
  movie->set_member("a", as_value(a.get_ptr()));
  // A leading slash leaves top out of it: both lookups start from movie.
  EXPECT_EQ(top->find_target("/"), movie.get_ptr());
  EXPECT_EQ(top->find_target("/a/b"), b.get_ptr());
}

TEST_F(AsObject, InstanceTestsFollowConstructorsAndPrototypes) {
  smart_ptr<as_object> o(object());
  smart_ptr<as_c_function> object_ctor(new (swf::MEMHINT_DEFAULT) as_c_function(p.get_ptr(), &as_global_object_ctor));
  smart_ptr<as_c_function> other_wrapper(new (swf::MEMHINT_DEFAULT) as_c_function(p.get_ptr(), &as_global_object_ctor));
  // No constructor was recorded for o, and such an object counts as made by Object.
  EXPECT_TRUE(o->is_instance_of(object_ctor.get_ptr()));
  EXPECT_TRUE(o->is_instance_of(other_wrapper.get_ptr()));  // same callback: same class

  action_buffer block;
  with_stack none;
  smart_ptr<as_s_function> klass(new (swf::MEMHINT_DEFAULT) as_s_function(p.get_ptr(), &block, 0, none));
  // Has the same block and start as klass, so only the identity of the function object tells them
  // apart. Native functions are compared by their callback instead.
  smart_ptr<as_s_function> unrelated(new (swf::MEMHINT_DEFAULT) as_s_function(p.get_ptr(), &block, 0, none));
  smart_ptr<as_object> instance(object());
  instance->create_proto(as_value(klass.get_ptr()));
  EXPECT_TRUE(instance->is_instance_of(klass.get_ptr()));
  EXPECT_FALSE(instance->is_instance_of(unrelated.get_ptr()));
  // Its prototype has no constructor of its own, so it counts as made by Object.
  EXPECT_TRUE(instance->is_instance_of(object_ctor.get_ptr()));
}

TEST_F(AsObject, CreateProtoCopiesTheClassAndKeepsOwnValues) {
  action_buffer block;
  with_stack none;
  smart_ptr<as_s_function> klass(new (swf::MEMHINT_DEFAULT) as_s_function(p.get_ptr(), &block, 0, none));
  as_object* class_proto = klass->m_prototype.get_ptr();
  class_proto->set_member("shared", as_value(1));
  class_proto->set_member("mine", as_value("class"));
  smart_ptr<as_property> prop(new (swf::MEMHINT_DEFAULT) as_property(as_value(), as_value(native(&value_setter))));
  as_value pv;
  pv.set_property(prop.get_ptr());
  class_proto->set_member("prop", pv);
  // Gives the class prototype a constructor, which the prototype made from it is expected to
  // report as well.
  class_proto->set_ctor(as_value(klass.get_ptr()));

  smart_ptr<as_object> o(object());
  // Both stores must come before create_proto, so that they are own values when the class arrives.
  // "mine" then has to survive the class's value, and "prop" has to be handed to the class's
  // setter.
  o->set_member("mine", as_value("own"));
  o->set_member("prop", as_value("given"));
  as_object* proto = o->create_proto(as_value(klass.get_ptr()));
  EXPECT_EQ(o->get_proto(), proto);
  as_value v;
  o->get_member("shared", &v);
  EXPECT_EQ(v.to_number(), 1);
  o->get_member("mine", &v);
  EXPECT_STREQ(v.to_string(), "own");
  EXPECT_STREQ(g_setter_value.to_string(), "given");  // the class's setter received it
  EXPECT_TRUE(proto->get_ctor(&v));
  EXPECT_EQ(v.to_object(), klass.get_ptr());
  EXPECT_TRUE(o->get_ctor(&v));
  g_setter_value = as_value();

  // An undefined constructor: an empty prototype and an undefined ctor.
  smart_ptr<as_object> bare(object());
  as_object* empty = bare->create_proto(as_value());
  EXPECT_EQ(empty->m_members.size(), 0);
  EXPECT_FALSE(bare->get_ctor(&v));
}

TEST_F(AsObject, OnEventCallsTheHandlerWithItsArguments) {
  smart_ptr<as_object> o(object());
  o->set_member("onKeyDown", native(&watch_callback));
  array<as_value> args;
  args.push_back(as_value("first"));
  args.push_back(as_value(2));
  g_watch_args.clear();
  // The event is matched to the member onKeyDown and carries its arguments by pointer, so args
  // must live until on_event returns. The result tells whether a handler was found.
  EXPECT_TRUE(o->on_event(event_id(event_id::KEY_DOWN, 0, &args)));
  EXPECT_EQ(g_watch_args, (std::vector<std::string>{"first", "2"}));
  EXPECT_FALSE(o->on_event(event_id(event_id::KEY_UP)));
}

TEST_F(AsObject, CopyToSetsThroughTheTargetsSetMember) {
  smart_ptr<as_object> from(object());
  smart_ptr<noticing_object> to(new (swf::MEMHINT_DEFAULT) noticing_object(p.get_ptr()));
  from->set_member("a", as_value(1));
  from->set_member("b", as_value(2));
  from->copy_to(to.get_ptr());
  // A null target is accepted and copies nothing, so the counts below stay at two.
  from->copy_to(nullptr);
  EXPECT_EQ(to->notices.size(), 2u);
  EXPECT_EQ(to->m_members.size(), 2);
}

// A script can link prototypes without end (a class extending the last one in a loop): the
// chain is walked in a loop, a name found within the bound is found, a chain longer than
// the bound answers undefined with a log line, and a missing name ends the same way, all
// without taking the native stack one frame per link.
TEST_F(AsObject, PrototypeChainsOfAnyLengthAreWalkedInALoop) {
  // A hundred times the bound of 10,000 links, so that a walk or a release taking one native frame
  // per link would show.
  const int kLinks = 1000000;
  std::vector<smart_ptr<as_object> > chain;
  chain.reserve(kLinks + 1);
  chain.push_back(new (swf::MEMHINT_DEFAULT) as_object(nullptr));
  chain[0]->set_member("base", as_value(7));
  for (int i = 1; i <= kLinks; ++i) {
    chain.push_back(new (swf::MEMHINT_DEFAULT) as_object(nullptr));
    // Each object links to the one before it, so an index is also the number of links down to
    // "base" at chain[0].
    chain[i]->m_proto = chain[i - 1];
  }
  // 500 links from chain[9500], which finds it, but 991,000 from the far end, which gives up long
  // before.
  chain[9000]->set_member("near", as_value(3));
  as_value v;
  EXPECT_TRUE(chain[10000]->get_member("base", &v));  // 10,000 links up: within the bound
  EXPECT_EQ(v.to_number(), 7);
  // Has to come before the next lookup, which writes that very line. Exactly 10,000 links are
  // still allowed.
  EXPECT_FALSE(logged("prototype chain"));
  EXPECT_TRUE(chain[kLinks - 500]->get_member("base", &v) == false);
  EXPECT_TRUE(logged("prototype chain longer than 10000 links"));
  EXPECT_FALSE(chain[kLinks]->get_member("missing", &v));
  EXPECT_TRUE(chain[kLinks]->get_member("near", &v) == false);
  EXPECT_TRUE(chain[9500]->get_member("near", &v));
  EXPECT_EQ(v.to_number(), 3);
  // Releasing the chain from its far end takes no native stack per link either.
  for (int i = 0; i < kLinks; ++i) chain[i] = nullptr;
  // The loop above freed nothing, as each object is still held by the m_proto of the next.
  // Dropping this last reference releases the whole chain in one go, where destructors calling
  // each other would nest a million deep.
  chain.back() = nullptr;
}

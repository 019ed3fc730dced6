/*
 * Checks a listener list that does not keep its objects alive, reuses freed slots and calls a
 * named handler on each live object. The handler is a plain function, so it records its calls in
 * globals and can also change the list while a notification is running. The fixture resets those
 * globals and holds a root, without which the list notifies nobody.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script_fixture.h"
#include "swfcore/as/listener.h"

using namespace swfcore;
using scripttest::ScriptFixture;
using scripttest::show;

namespace {

std::vector<std::string> g_calls;
listener* g_list = nullptr;
as_object* g_to_remove = nullptr;
as_object* g_to_add = nullptr;

// Records the object's name and arguments as one string, such as "b,1,two", then applies the
// requested removal and addition in the middle of the notification.
void handler(const fn_call& fn) {
  as_value name;
  fn.this_ptr->get_member("name", &name);
  std::string call = name.to_string();
  for (int i = 0; i < fn.nargs; ++i) call += "," + show(fn.arg(i));
  g_calls.push_back(call);
  if (g_to_remove) g_list->remove(g_to_remove);
  if (g_to_add) g_list->add(g_to_add);
}

class Listener : public ScriptFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    r = new (swf::MEMHINT_DEFAULT) root(p.get_ptr());
    g_calls.clear();
    g_list = &list;
    g_to_remove = g_to_add = nullptr;
  }
  void TearDown() override {
    r = nullptr;
    g_list = nullptr;
    ScriptFixture::TearDown();
  }
  as_object* named(const char* name, bool with_handler = true) {
    as_object* o = object();
    o->set_member("name", as_value(name));
    if (with_handler) {
      as_value fn;
      fn.set_as_c_function(&handler);
      o->set_member("onEvent", fn);
    }
    return o;
  }
  void notify(std::vector<as_value> args) {
    as_environment env(p.get_ptr());
    // Pushes from last to first so that argument 0 ends on top, where the call's first index
    // points. For {1, "two"} the string is pushed first and the handler still reads 1, then "two".
    for (int i = static_cast<int>(args.size()) - 1; i >= 0; --i) env.push(args[i]);
    as_value result;
    fn_call fn(&result, nullptr, nullptr, &env, static_cast<int>(args.size()), env.get_top_index(), "broadcast");
    // The handler is stored as "onEvent", so the lower-case name also checks that letter case does
    // not matter.
    list.notify(bx_string("onevent"), fn);
  }
  listener list;
  smart_ptr<root> r;
};

}  // namespace

TEST_F(Listener, SlotsAreReusedLastFreeFirstAndObjectsListedOnce) {
  smart_ptr<as_object> a(named("a")), b(named("b")), c(named("c")), d(named("d"));
  list.add(a.get_ptr());
  list.add(a.get_ptr());
  EXPECT_EQ(list.size(), 1);
  list.add(nullptr);
  list.add(b.get_ptr());
  list.add(c.get_ptr());
  list.remove(a.get_ptr());
  list.remove(c.get_ptr());
  // Slots 0 and 2 are free here. Taking the last one puts d behind b; taking slot 0 would reverse
  // the order of the calls.
  list.add(d.get_ptr());
  EXPECT_EQ(list.slot_count(), 3);
  EXPECT_EQ(list[0], b.get_ptr());
  EXPECT_EQ(list[1], d.get_ptr());
  notify({as_value(1), as_value("two")});
  EXPECT_EQ(g_calls, (std::vector<std::string>{"b,1,two", "d,1,two"}));
}

TEST_F(Listener, DeadObjectsDropOutAndIndexesCountLiveSlots) {
  smart_ptr<as_object> a(named("a")), c(named("c"));
  {
    smart_ptr<as_object> b(named("b"));
    list.add(a.get_ptr());
    list.add(b.get_ptr());
    list.add(c.get_ptr());
    EXPECT_EQ(list.size(), 3);
    // After this b lives by its local pointer alone and dies at the end of the block, while a and
    // c are still held outside it.
    p->clear_heap();  // the heap lets go: only the test's references remain
  }
  EXPECT_EQ(list.size(), 2);
  EXPECT_EQ(list[1], c.get_ptr());
  EXPECT_EQ(list[bx_stringi("1")], c.get_ptr());
  EXPECT_EQ(list[bx_stringi("x")], a.get_ptr());
  // Text is read as a leading number: the space, the plus sign and the trailing letter do not
  // count, so this is index 1. Text without digits, as above, gives 0.
  EXPECT_EQ(list[bx_stringi(" +1z")], c.get_ptr());
  EXPECT_EQ(list[bx_stringi("-1")], nullptr);
  EXPECT_EQ(list[2], nullptr);
  as_environment env(p.get_ptr());
  list.enumerate(&env);
  ASSERT_EQ(env.stack_size(), 2);
  // The pushed indexes run over the live objects, 0 and 1, although the list still has three
  // slots.
  EXPECT_EQ(env.m_stack[0].to_number(), 0);
  EXPECT_EQ(env.m_stack[1].to_number(), 1);
  smart_ptr<as_object> d(named("d"));
  list.add(d.get_ptr());  // takes the dead object's slot
  EXPECT_EQ(list.slot_count(), 3);
  EXPECT_EQ(list[1], d.get_ptr());
}

TEST_F(Listener, NotificationsRunOverASnapshot) {
  smart_ptr<as_object> a(named("a")), b(named("b")), late(named("late")), silent(named("silent", false));
  list.add(a.get_ptr());
  list.add(silent.get_ptr());
  list.add(b.get_ptr());
  g_to_remove = b.get_ptr();
  g_to_add = late.get_ptr();
  notify({});
  // b was removed by a's handler and still called; late was added and not called.
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "b"}));
  g_to_remove = g_to_add = nullptr;
  g_calls.clear();
  notify({});
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a", "late"}));
}

TEST_F(Listener, EventsAliveAndNoRootMeansNoNotification) {
  smart_ptr<as_object> a(named("a"));
  as_value fn;
  fn.set_as_c_function(&handler);
  a->set_member("onKeyDown", fn);
  list.add(a.get_ptr());
  list.notify(event_id(event_id::KEY_DOWN));
  EXPECT_EQ(g_calls, (std::vector<std::string>{"a"}));
  p->set_as_garbage();
  list.alive();
  EXPECT_EQ(a->get_alive_stamp(), p->get_current_stamp());

  g_calls.clear();
  // The object is still listed and has its handler, so the silence comes from the missing root.
  r = nullptr;
  notify({});
  EXPECT_TRUE(g_calls.empty());
}

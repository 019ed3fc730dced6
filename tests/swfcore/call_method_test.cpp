/*
 * Checks the script runtime's call paths and the name tables around them. Most call tests go
 * through a native recorder, which writes the arguments and this pointer it receives into
 * file-level variables and answers with a value the test chose beforehand. The fixture puts that
 * native under a plain name and under a dotted path, and resets the shared variables before each
 * test. The table tests clear and refill tables reached through free functions, so the order of
 * clearing, asking and initialising inside them matters.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <string>
#include <vector>

#include <kestrhost/log_capture.h>

#include "script_fixture.h"
#include "swfcore/as/event_id.h"

using namespace swfcore;
using scripttest::ScriptFixture;
using scripttest::show;

namespace {

// The native is registered as a plain function pointer and can carry no state, so what it sees and
// answers travels through these variables.
std::vector<std::string> g_args;
as_object* g_this = nullptr;
as_value g_return;

// Replaces the recorded arguments on each call, so a test sees the latest call only. A call that
// never reaches it leaves the earlier record standing.
void recorder(const fn_call& fn) {
  g_args.clear();
  for (int i = 0; i < fn.nargs; ++i) g_args.push_back(show(fn.arg(i)));
  g_this = fn.this_ptr;
  *fn.result = g_return;
}

class CallMethod : public ScriptFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    r = new (swf::MEMHINT_DEFAULT) root(p.get_ptr());
    movie = new (swf::MEMHINT_DEFAULT) character(p.get_ptr(), nullptr, -1, character::KIND_SPRITE);
    r->set_root_movie(movie.get_ptr());
    menu = new (swf::MEMHINT_DEFAULT) character(p.get_ptr(), movie.get_ptr(), 2, character::KIND_SPRITE);
    movie->set_member("menu", as_value(menu.get_ptr()));
    as_value fn;
    fn.set_as_c_function(&recorder);
    // The same function value is reachable as "menu.show" and, from the movie, as "f".
    menu->set_member("show", fn);
    movie->set_member("f", fn);
    g_args.clear();
    g_this = nullptr;
    g_return = as_value();
  }
  void TearDown() override {
    // The answer may hold a reference to a script object, so it is emptied, and the characters and
    // root released, before the base fixture tears down.
    g_return = as_value();
    menu = nullptr;
    movie = nullptr;
    r = nullptr;
    ScriptFixture::TearDown();
  }
  smart_ptr<root> r;
  smart_ptr<character> movie, menu;
};

}  // namespace

// The named form hands back text only when the function returned a string: the number 5 gives "",
// the string "5" gives "5".
TEST_F(CallMethod, NamedCallsResolvePathsAndReturnOnlyStringText) {
  as_environment env(p.get_ptr());
  env.set_target(movie.get_ptr());
  as_value args[] = {as_value(1), as_value("b")};
  g_return = as_value(5);
  bx_string text = call_method(&env, movie.get_ptr(), "menu.show", args, 2);
  EXPECT_STREQ(text.c_str(), "");
  EXPECT_EQ(g_args, (std::vector<std::string>{"1", "b"}));
  // The this pointer is the object passed in, not the menu on which the path found the function.
  EXPECT_EQ(g_this, movie.get_ptr());
  EXPECT_EQ(env.stack_size(), 0);
  g_return = as_value("5");
  EXPECT_STREQ(call_method(&env, nullptr, "f", args, 0).c_str(), "5");
  EXPECT_EQ(g_this, nullptr);
  // An unknown name answers with empty text, and the two arguments supplied do not stay on the
  // stack.
  EXPECT_STREQ(call_method(&env, nullptr, "missing", args, 2).c_str(), "");
  EXPECT_EQ(env.stack_size(), 0);
}

TEST_F(CallMethod, ParsedFormatsPushInOrderAndStopAtTheEnd) {
  as_environment env(p.get_ptr());
  env.set_target(movie.get_ptr());
  g_return = as_value("done");
  EXPECT_STREQ(call_method_parsed(&env, nullptr, "f", "%d,%s", 3, "x"), "done");
  EXPECT_EQ(g_args, (std::vector<std::string>{"3", "x"}));
  // "%ls" is given zero-terminated 16-bit units here, not wchar_t, whose size differs between
  // platforms.
  const uint16_t wide[] = {'w', 0};
  call_method_parsed(&env, nullptr, "f", " %f\t%ls", 0.5, wide);
  EXPECT_EQ(g_args, (std::vector<std::string>{"0.5", "w"}));
  EXPECT_EQ(env.stack_size(), 0);

  struct Case {
    const char* format;
    const char* message;
    size_t args;
  } cases[] = {
      {"%q", "invalid fmt '%q'", 0},
      {"%lq", "invalid fmt '%lq'", 0},
      {"x", "invalid char 'x'", 0},
      {"%d%", "", 1},   // a trailing "%" ends the format
      {"%d%l", "", 1},  // so does a trailing "%l"
  };
  for (const Case& c : cases) {
    // Old messages are dropped so that a match below can only come from this format.
    scripttest::errors().clear();
    call_method_parsed(&env, nullptr, "f", c.format, 9);
    // The call before the loop recorded two arguments, so a count of 0 for "%q" shows that the
    // function still ran, with none. For "%d%" the 9 is pushed before the format ends, giving 1.
    EXPECT_EQ(g_args.size(), c.args) << c.format;
    if (c.message[0]) {
      EXPECT_TRUE(logged(c.message)) << c.format;
    }
    EXPECT_EQ(env.stack_size(), 0);
  }
}

TEST_F(CallMethod, BasicFormNeedsAFunction) {
  as_environment env(p.get_ptr());
  as_value not_a_function(3);
  // Nothing was pushed, hence a count of 0 and a first index of -1. Calling the number 3 yields
  // undefined.
  EXPECT_TRUE(call_method(not_a_function, &env, as_value(), 0, -1, "x").is_undefined());
}

namespace {

as_value* g_only_holder = nullptr;
// Weak, so that watching the function does not keep it alive.
weak_ptr<as_object> g_called;
// Starts true, so the test also fails if the native never runs.
bool g_alive_after_release = true;

// Lets go of the only value that holds the function being called, then answers its argument.
void release_self(const fn_call& fn) {
  // The release comes before the check and before the argument is read, which proves that argument
  // and result outlive the function object.
  g_only_holder->set_undefined();
  g_alive_after_release = g_called.get_ptr() != nullptr;
  fn.result->set_double(fn.arg(0).to_number());
}

}  // namespace

TEST_F(CallMethod, ANativeMayLetGoOfItsOwnFunctionDuringTheCall) {
  as_environment env(p.get_ptr());
  as_value* method = new as_value;
  method->set_as_c_function(&release_self);
  g_only_holder = method;
  g_called = method->to_object();
  // Pushed before the call reads the top index, which then names this argument.
  env.push(as_value(7));
  // The callback is read before the call, so nothing of the function is used after it.
  const as_value result = call_method(*method, &env, as_value(), 1, env.get_top_index(), "release");
  EXPECT_FALSE(g_alive_after_release);
  EXPECT_EQ(result.to_number(), 7);
  // Unlike the named form, this one leaves the argument on the stack for its caller to drop.
  EXPECT_EQ(env.stack_size(), 1);
  delete method;
  g_only_holder = nullptr;
}

TEST_F(CallMethod, EventHandlerNames) {
  struct Case {
    int code;
    const char* name;
  } cases[] = {{1, "onPress"}, {3, "onRelease_Outside"}, {12, "onEnterFrame"}, {20, "onSetFocus"}, {26, "onLoadStart"}};
  for (const Case& c : cases) EXPECT_STREQ(event_id(c.code).get_function_name().c_str(), c.name);
  const bx_stringi* first = &event_id(12).get_function_name();
  // Names must still be answered after their table has been cleared.
  clear_standard_fnames();
  EXPECT_STREQ(event_id(12).get_function_name().c_str(), "onEnterFrame");
  (void)first;
  EXPECT_STREQ(event_id(0).get_function_name().c_str(), "INVALID");
  EXPECT_STREQ(event_id(200).get_function_name().c_str(), "INVALID");
}

// A key press must have a key code and other events must not. A mismatch is reported, yet the
// constructor stores the code it was given either way.
TEST_F(CallMethod, OnlyKeyPressEventsCarryAKeyCode) {
  struct Case {
    int code, key;
    bool reported;
  } cases[] = {{event_id::KEY_PRESS, 13, false}, {event_id::KEY_PRESS, 0, true},
               {event_id::KEY_DOWN, 0, false},   {event_id::KEY_DOWN, 13, true}};
  for (const Case& c : cases) {
    // One capture per case keeps a report from counting for the next.
    kestrhost::LogCapture capture;
    event_id ev(c.code, c.key);
    EXPECT_EQ(ev.m_key_code, c.key);
    EXPECT_EQ(capture.contains("ASSERT", "event_id"), c.reported) << c.code << " " << c.key;
  }
}

TEST_F(CallMethod, PluginsNeverLoadButAreListedOncePerName) {
  array<as_value> args;
  testing::internal::CaptureStdout();
  EXPECT_EQ(action_buffer::load_as_plugin(p.get_ptr(), "Extension", args), nullptr);
  EXPECT_EQ(action_buffer::load_as_plugin(p.get_ptr(), "Extension", args), nullptr);
  std::string printed = testing::internal::GetCapturedStdout();
  EXPECT_EQ(get_shared_libs()->size(), 1);
  EXPECT_EQ(printed.find("libExtension.so"), printed.rfind("libExtension.so"));
  // The equality above also holds when the text is absent, since both searches then return npos.
  // This check rules that out.
  EXPECT_NE(printed.find("libExtension.so"), std::string::npos);
}

// The answer cached on a name holds while the name keeps its text, whatever the answer
// was (a member, or none), and a name whose text changed is looked up afresh.
TEST_F(CallMethod, StandardMemberAnswersFollowTheNamesText) {
  bx_stringi name("_x");
  EXPECT_EQ(get_standard_member(name), M_X);
  EXPECT_EQ(get_standard_member(name), M_X);
  name = "_Y";
  EXPECT_EQ(get_standard_member(name), M_Y);
  // The text is now "_Yz", which names no member. Asking twice covers the cached miss as well as
  // the first lookup.
  name += "z";
  EXPECT_EQ(get_standard_member(name), M_INVALID_MEMBER);
  EXPECT_EQ(get_standard_member(name), M_INVALID_MEMBER);
  // Cutting "_Yz" to two characters gives "_Y" again, so the cached miss must not survive.
  name.resize(2);
  EXPECT_EQ(get_standard_member(name), M_Y);
  // Every name of the name-to-code map, asked twice, and once more after its text went
  // to another name and back.
  int names = 0;
  for (auto it = get_standard_property_map()->begin(); !it.at_end(); ++it, ++names) {
    // A copy, because its text is reassigned below and the map's key has to stay intact.
    bx_stringi asked(it->first);
    const int code = it->second;
    EXPECT_EQ(get_standard_member(asked), code) << it->first.c_str();
    EXPECT_EQ(get_standard_member(asked), code) << it->first.c_str();
    const bx_stringi text(asked);
    asked = "_alpha";
    EXPECT_EQ(get_standard_member(asked), M_ALPHA);
    asked = text;
    EXPECT_EQ(get_standard_member(asked), code) << it->first.c_str();
  }
  EXPECT_EQ(names, AS_STANDARD_MEMBER_COUNT);
  clear_standard_property_map();
}

TEST_F(CallMethod, StandardMembersAndBuiltinTables) {
  EXPECT_EQ(get_standard_member("_X"), M_X);
  EXPECT_EQ(get_standard_member("STAGE"), M_STAGE);
  EXPECT_EQ(get_standard_member("This"), M_THIS2);
  EXPECT_EQ(get_standard_member("_xmouse"), 19);
  EXPECT_EQ(get_standard_member("_ymouse"), 20);
  EXPECT_EQ(get_standard_member(""), M_INVALID_MEMBER);
  clear_standard_property_map();
  EXPECT_EQ(get_standard_member("concatenatedColorTransform"), 45);

  // A null output pointer asks only whether the entry exists.
  EXPECT_TRUE(get_builtin(BUILTIN_FUNCTION_METHOD, "call", nullptr));
  register_as_native_function("gameNative", &recorder);
  // Registering again in another letter case is accepted, and a third spelling finds the entry.
  register_as_native_function("GAMENATIVE", &recorder);
  as_value v;
  EXPECT_TRUE(get_builtin(BUILTIN_OBJECT_METHOD, "gamenative", &v));
  clear_standard_method_map();
  EXPECT_FALSE(get_builtin(BUILTIN_FUNCTION_METHOD, "call", nullptr));
  EXPECT_FALSE(get_builtin(BUILTIN_NUMBER_METHOD, "toString", nullptr));
  // Method lookups fail after a clear until this runs, whereas the property lookup above still
  // answers after its own clear. Without it, later tests would find the tables empty.
  standard_method_map_init();

  // Equal text yields the same string object whichever overload is used, and here letter case does
  // count.
  EXPECT_EQ(get_static_string("Abc"), get_static_string(bx_string("Abc")));
  EXPECT_NE(get_static_string("Abc"), get_static_string("abc"));
  EXPECT_TRUE(get_static_string("Abc")->is_permanent());
}

// The lookup answers every name of the property map in any letter case, and only those.
TEST(StandardMembers, EveryNameInAnyCaseAndNothingElse) {
  stringi_hash<int>* map = get_standard_property_map();
  ASSERT_EQ(map->size(), AS_STANDARD_MEMBER_COUNT);
  for (stringi_hash<int>::iterator it = map->begin(); !it.at_end(); ++it) {
    std::string upper = it->first.c_str(), lower = upper;
    // The cast matters because toupper is undefined for negative char values other than EOF.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    EXPECT_EQ(get_standard_member(it->first), it->second) << it->first.c_str();
    EXPECT_EQ(get_standard_member(upper.c_str()), it->second) << upper;
    EXPECT_EQ(get_standard_member(lower.c_str()), it->second) << lower;
    // One extra character at the end or the front must miss, so matching only part of a name is
    // not enough.
    EXPECT_EQ(get_standard_member((upper + "_").c_str()), M_INVALID_MEMBER) << upper;
    EXPECT_EQ(get_standard_member(("q" + lower).c_str()), M_INVALID_MEMBER) << lower;
  }
  for (const char* other : {"@@ mystery", "_X ", "x", "_", "...", "stage\xc4"})
    EXPECT_EQ(get_standard_member(other), M_INVALID_MEMBER) << other;
}

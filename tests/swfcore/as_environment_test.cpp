/*
 * Checks how an as_environment turns names and paths into values: splitting a path, searching the
 * local frames, choosing a scope for a read or a write, changing the target, and keeping to the
 * bounds of its stack and registers. The fixture builds a root whose root movie holds one sprite
 * under the member "clip", so that a test can aim an environment at either and see where a value
 * lands. Environments are made fresh inside the tests that use them. Within a test the statements
 * build on the ones before, so their order is part of what is checked.
 */
#include <gtest/gtest.h>

#include <string>

#include "script_fixture.h"

using namespace swfcore;
using scripttest::ScriptFixture;
using scripttest::show;

namespace {

class AsEnvironment : public ScriptFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    // Comes after the base SetUp, since the root, the movie and the clip are all built on the
    // player p.
    r = new (swf::MEMHINT_DEFAULT) root(p.get_ptr());
    movie = new (swf::MEMHINT_DEFAULT) scripttest::root_movie(p.get_ptr());
    // From here "_root", "_level0" and a path with a leading slash resolve to this movie, which
    // the tests of the read order and of paths count on.
    r->set_root_movie(movie.get_ptr());
    clip = new (swf::MEMHINT_DEFAULT) character(p.get_ptr(), movie.get_ptr(), 5, character::KIND_SPRITE);
    // Gives the clip the name by which paths such as "clip.x" and "/clip:x" find it.
    movie->set_member("clip", as_value(clip.get_ptr()));
  }
  // Releases child before parent, in the reverse of the order of SetUp. Left to the member
  // destructors, these references would outlive the base TearDown.
  void TearDown() override {
    clip = nullptr;
    movie = nullptr;
    r = nullptr;
    ScriptFixture::TearDown();
  }
  // The tests hand out raw pointers from get_ptr(); these members keep the objects alive for the
  // length of a test.
  smart_ptr<root> r;
  smart_ptr<character> movie, clip;
};

}  // namespace

// A colon wins even over a later dot: "a:b.c" splits into "a" and "b.c", not "a:b" and "c".
// Without a colon the last dot is taken. Slashes alone do not split, so "/a/b" has no variable
// part.
TEST_F(AsEnvironment, ParsePathSplitsAtTheLastColonOrDot) {
  struct Case {
    const char* path;
    bool split;
    const char* target;
    const char* variable;
  } cases[] = {
      {"a/:x", true, "a", "x"},           {"/:x", true, "/", "x"},
      {"a.b.c", true, "a.b", "c"},        {"_parent._parent.x", true, "_parent._parent", "x"},
      {"a:b.c", true, "a", "b.c"},        {":x", true, "", "x"},
      {"a", false, "keep", "keep"},       {"/a/b", false, "keep", "keep"},
  };
  for (const Case& c : cases) {
    // Both outputs start as "keep", so the rows without a split prove that parse_path leaves them
    // alone when it returns false.
    bx_string target("keep"), variable("keep");
    EXPECT_EQ(as_environment::parse_path(c.path, &target, &variable), c.split) << c.path;
    EXPECT_STREQ(target.c_str(), c.target) << c.path;
    EXPECT_STREQ(variable.c_str(), c.variable) << c.path;
  }
}

// The extension is matched in any case, and 0 is the answer for an unknown one, for a null name
// and for ".swf", which has nothing before its dot.
TEST_F(AsEnvironment, FileTypesAndUrls) {
  struct Case {
    const char* name;
    int type;
  } cases[] = {{"movie.SWF", 1}, {"pic.jpg", 2}, {"pic.JPG", 2}, {"a.3ds", 3},
               {"pic.png", 0},   {"x.jpeg", 0},  {".swf", 0},    {nullptr, 0}};
  for (const Case& c : cases) EXPECT_EQ(get_file_type(c.name), c.type) << (c.name ? c.name : "null");
  EXPECT_STREQ(get_full_url("/data/", "a.swf").c_str(), "/data/a.swf");
  // Folder and name are joined as they are, with no slash put between them, so the folder has to
  // bring its own: "/data" and "a.swf" run together.
  EXPECT_STREQ(get_full_url("/data", "a.swf").c_str(), "/dataa.swf");
  // A name that is already absolute, by a leading slash or a drive, comes back without the folder.
  EXPECT_STREQ(get_full_url("/data/", "/sdcard/a.swf").c_str(), "/sdcard/a.swf");
  EXPECT_STREQ(get_full_url("/data/", "c:/a.swf").c_str(), "c:/a.swf");
  EXPECT_STREQ(get_full_url("/data/", "").c_str(), "/data/");

  // Two dots in a row do not count as separators: the scan passes offsets 1 and 2 and stops at the
  // slash, offset 4.
  const char* text = "a..b/c";
  EXPECT_EQ(next_slash_or_dot(text), text + 4);
  const char* dotted = "x.y";
  EXPECT_EQ(next_slash_or_dot(dotted), dotted + 1);
  EXPECT_EQ(next_slash_or_dot("name"), nullptr);
}

// Locals of nested calls lie in one array, m_local_frames, where an entry with an empty name marks
// the start of a call. The second argument of find_local tells whether the search may go past that
// mark to the callers' entries.
TEST_F(AsEnvironment, LocalsAreCaseSensitiveAndFramesSeeTheirCallers) {
  as_environment env(p.get_ptr());
  env.add_local("x", as_value(1));
  // The top is 1 here, x being the one entry. Going back to it later removes the barrier at index
  // 1 and whatever was added above.
  const int top = env.get_local_frame_top();
  env.add_local(bx_string(), as_value());  // a call's barrier
  EXPECT_EQ(env.find_local("x", false), -1);
  EXPECT_EQ(env.find_local("x", true), 0);
  EXPECT_EQ(env.find_local("X", true), -1);
  EXPECT_EQ(env.find_local(bx_string(), true), 1);
  EXPECT_EQ(env.find_local(bx_string(), false), -1);

  with_stack none;
  // set_variable changes an existing local even beyond the barrier, so index 0 goes from 1 to 2.
  // set_local below looks at the current frame only, finds no x there and appends one at index 2,
  // which makes the top 3.
  env.set_variable("x", as_value(2), none);  // the caller's x
  EXPECT_EQ(env.m_local_frames[0].m_value.to_number(), 2);
  env.set_local("x", as_value(3));  // a new x in this frame
  EXPECT_EQ(env.get_local_frame_top(), 3);
  EXPECT_EQ(env.get_variable("x", none).to_number(), 3);
  // This frame already has an x, so declaring it adds no entry.
  env.declare_local("x");
  EXPECT_EQ(env.get_local_frame_top(), 3);
  env.set_local_frame_top(top);
  EXPECT_EQ(env.get_variable("x", none).to_number(), 2);
}

// Binds v in one scope after another, weakest first (global object, target, local, with-object),
// and reads after each step, so each result shows the new scope hiding the earlier ones.
TEST_F(AsEnvironment, ReadOrderWithStackLocalsTargetSpecialNamesGlobals) {
  as_environment env(p.get_ptr());
  env.set_target(clip.get_ptr());
  smart_ptr<as_object> scope(object());
  with_stack with;
  // The lookup passes over an entry without an object. It also moves the real scope to index 1, so
  // that the index reported below cannot be mistaken for a default of 0.
  with.push_back(with_stack_entry(nullptr, 0));
  with.push_back(with_stack_entry(scope.get_ptr(), 20));
  as_object* global = p->get_global();

  global->set_member("v", as_value("global"));
  with_stack none;
  EXPECT_EQ(show(env.get_variable("v", with)), "global");
  clip->set_member("v", as_value("target"));
  EXPECT_EQ(show(env.get_variable("v", with)), "target");
  env.add_local("v", as_value("local"));
  EXPECT_EQ(show(env.get_variable("v", with)), "local");
  scope->set_member("v", as_value("with"));
  int with_index = -1;
  EXPECT_EQ(show(env.get_variable("v", with, &with_index)), "with");
  EXPECT_EQ(with_index, 1);
  // The with-stack is an argument of the read and not a state of the environment: with an empty
  // one the local shows again.
  EXPECT_EQ(show(env.get_variable("v", none)), "local");

  // Special names, after the target's own members.
  EXPECT_EQ(env.get_variable("THIS", none).to_object(), clip.get_ptr());
  EXPECT_EQ(env.get_variable("_root", none).to_object(), movie.get_ptr());
  EXPECT_EQ(env.get_variable("_LEVEL0", none).to_object(), movie.get_ptr());
  EXPECT_EQ(env.get_variable("_global", none).to_object(), global);
  // A member of the target comes before the special name, so a clip can redefine "this".
  clip->set_member("this", as_value(5));
  EXPECT_EQ(env.get_variable("this", none).to_number(), 5);
  as_environment no_target(p.get_ptr());
  // Without a target "this" is still an object value, holding null, while an unknown name is
  // undefined. Code that must tell them apart has to ask is_object, not just look at the pointer.
  as_value this_value = no_target.get_variable("this", none);
  EXPECT_TRUE(this_value.is_object());
  EXPECT_EQ(this_value.to_object(), nullptr);
  EXPECT_TRUE(no_target.get_variable("nothing", none).is_undefined());
}

TEST_F(AsEnvironment, PathsResolveFromTheTargetThenTheGlobalObject) {
  as_environment env(p.get_ptr());
  env.set_target(movie.get_ptr());
  with_stack none;
  clip->set_member("x", as_value(7));
  EXPECT_EQ(env.get_variable("clip.x", none).to_number(), 7);
  EXPECT_EQ(env.get_variable("clip:x", none).to_number(), 7);
  EXPECT_EQ(env.get_variable("/clip:x", none).to_number(), 7);
  env.set_variable("clip.y", as_value(8), none);
  as_value y;
  EXPECT_TRUE(clip->get_member("y", &y));

  // Found only from the global object: read works, write is dropped.
  smart_ptr<as_object> mc(object());
  mc->set_member("x", as_value(9));
  p->get_global()->set_member("mc", as_value(mc.get_ptr()));
  EXPECT_EQ(env.get_variable("mc.x", none).to_number(), 9);
  env.set_variable("mc.x", as_value(10), none);
  as_value x;
  mc->get_member("x", &x);
  EXPECT_EQ(x.to_number(), 9);
}

TEST_F(AsEnvironment, WritesGoToWithObjectsOnlyWhenTheyHaveTheMember) {
  as_environment env(p.get_ptr());
  smart_ptr<as_object> scope(object());
  with_stack with;
  with.push_back(with_stack_entry(scope.get_ptr(), 20));
  // A with-object takes a store only for a member it already has. y is missing there, and with no
  // target to fall back on it becomes the local at index 0.
  env.set_variable("y", as_value(1), with);  // no target: a new local
  EXPECT_EQ(env.find_local("y", true), 0);
  // With a null output, get_member is a plain test of presence.
  EXPECT_FALSE(scope->get_member("y", nullptr));
  scope->set_member("z", as_value(0));
  env.set_variable("z", as_value(2), with);
  as_value z;
  scope->get_member("z", &z);
  EXPECT_EQ(z.to_number(), 2);
  env.set_target(clip.get_ptr());
  // Once there is a target, a name found nowhere becomes a member of the target instead of a
  // local.
  env.set_variable("w", as_value(3), with);
  EXPECT_TRUE(clip->get_member("w", nullptr));
}

// An empty string selects the movie passed as second argument; a path or a character selects that
// clip. A path that leads nowhere, a plain object or a number leaves the target as it was, which
// is why the clip is selected before those are tried.
TEST_F(AsEnvironment, SetTarget2AndTargetMembers) {
  as_environment env(p.get_ptr());
  env.set_target(movie.get_ptr());
  env.set_target(as_value("clip"), movie.get_ptr());
  EXPECT_EQ(env.get_target(), clip.get_ptr());
  env.set_target(as_value("nowhere"), movie.get_ptr());
  EXPECT_EQ(env.get_target(), clip.get_ptr());
  env.set_target(as_value(""), movie.get_ptr());
  EXPECT_EQ(env.get_target(), movie.get_ptr());
  env.set_target(as_value(clip.get_ptr()), movie.get_ptr());
  EXPECT_EQ(env.get_target(), clip.get_ptr());
  smart_ptr<as_object> plain(object());
  env.set_target(as_value(plain.get_ptr()), movie.get_ptr());
  EXPECT_EQ(env.get_target(), clip.get_ptr());
  env.set_target(as_value(3), movie.get_ptr());
  EXPECT_EQ(env.get_target(), clip.get_ptr());
}

TEST_F(AsEnvironment, BoundsStayInsideTheStorage) {
  as_environment env(p.get_ptr());
  EXPECT_TRUE(env.pop().is_undefined());
  // top returns a reference even when out of range. The read that follows shows that the slot
  // handed out did not keep the 1.
  env.top(3) = as_value(1);  // goes nowhere
  EXPECT_TRUE(env.top(3).is_undefined());
  EXPECT_EQ(env.stack_size(), 0);
  env.set_register(2, as_value(1));  // no register frame
  EXPECT_TRUE(env.local_register_ptr(0)->is_undefined());
  env.m_local_register.resize(3);
  // Registers count down from the end of the array: with three of them, register 0 is element 3 -
  // 1 - 0 = 2.
  env.set_register(0, as_value(5));
  EXPECT_EQ(env.m_local_register[2].to_number(), 5);
  env.set_local_frame_top(2);  // above the count: blank slots
  EXPECT_EQ(env.get_local_frame_top(), 2);

  // Arguments are read in place on the stack; outside the call or below the stack they
  // read undefined, and a write there reaches no stack slot.
  env.push(as_value(2));
  env.push(as_value(1));
  as_value result;
  // Argument 0 is on top of the stack, at index 1, and argument n is read at 1 - n. The call
  // claims three arguments where two were pushed, so argument 2 would lie at -1, below the stack.
  fn_call call(&result, nullptr, nullptr, &env, 3, env.get_top_index(), "f");
  EXPECT_EQ(call.arg(0).to_number(), 1);
  EXPECT_EQ(call.arg(1).to_number(), 2);
  call.arg(2) = as_value(9);
  for (int n : {2, 3, -1}) EXPECT_TRUE(call.arg(n).is_undefined()) << n;
  fn_call above(&result, nullptr, nullptr, &env, 1, 5, "f");
  EXPECT_TRUE(above.arg(0).is_undefined());
  fn_call no_env(&result, nullptr, nullptr, nullptr, 1, 0, "f");
  EXPECT_TRUE(no_env.arg(0).is_undefined());
  EXPECT_EQ(env.stack_size(), 2);
  EXPECT_EQ(env.m_stack[0].to_number(), 2);

  // A dead player gives undefined.
  as_environment orphan(nullptr);
  with_stack none;
  EXPECT_TRUE(orphan.get_variable("_global", none).to_object() == nullptr);
  EXPECT_TRUE(orphan.get_variable("x.y", none).is_undefined());
}

// Plants x as the target, on the stack, in a global register, in a local and inside another object
// on the stack. Cut slots turn undefined in place, so their neighbours keep their indexes: the 1
// stays at 0 and the holder at 2.
TEST_F(AsEnvironment, ClearRefsCutsTheObjectEverywhere) {
  as_environment env(p.get_ptr());
  smart_ptr<character> x(new (swf::MEMHINT_DEFAULT) character(p.get_ptr(), nullptr, 1, character::KIND_SPRITE));
  smart_ptr<as_object> holder(object());
  holder->set_member("x", as_value(x.get_ptr()));
  env.set_target(x.get_ptr());
  env.push(as_value(1));
  env.push(as_value(x.get_ptr()));
  env.push(as_value(holder.get_ptr()));
  env.m_global_register[2] = as_value(x.get_ptr());
  env.add_local("l", as_value(x.get_ptr()));
  gc_visited_set visited;
  env.clear_refs(&visited, x.get_ptr());
  EXPECT_EQ(env.get_target(), nullptr);
  EXPECT_EQ(env.m_stack[0].to_number(), 1);
  EXPECT_TRUE(env.m_stack[1].is_undefined());
  EXPECT_EQ(env.m_stack[2].to_object(), holder.get_ptr());
  // The member may be gone or be left undefined; both count as cut. The holder has no other
  // member, so begin() is x.
  EXPECT_FALSE(holder->get_member("x", nullptr) && !holder->m_members.begin()->second.is_undefined());
  EXPECT_TRUE(env.m_global_register[2].is_undefined());
  EXPECT_TRUE(env.m_local_frames[0].m_value.is_undefined());
  // A counted reference left behind anywhere would raise this above 2, so it also covers places
  // not looked at one by one.
  EXPECT_EQ(x->get_ref_count(), 2);  // x's smart_ptr and the heap
}

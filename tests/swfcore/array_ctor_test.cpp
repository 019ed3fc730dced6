// The Array constructor in its three forms: an array literal popping its elements, a
// length, and a list of elements.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "script_fixture.h"
#include "swfcore/as/as_array.h"
#include "swfcore/as/global_ctors.h"

using namespace swfcore;
using scripttest::ScriptFixture;
using scripttest::show;

namespace {

class ArrayCtor : public ScriptFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    env.reset(new as_environment(p.get_ptr()));
  }
  void TearDown() override {
    env.reset();
    ScriptFixture::TearDown();
  }

  // The constructor's array as element texts; the stack, bottom first, as it was left.
  std::vector<std::string> make(const std::vector<as_value>& stack, int nargs, int first_arg_index) {
    env->m_stack.clear();
    for (const as_value& v : stack) env->push(v);
    as_value result;
    as_global_array_ctor(fn_call(&result, nullptr, &result, env.get(), nargs, first_arg_index, "Array"));
    as_array* a = cast_to<as_array>(result.to_object());
    EXPECT_NE(a, nullptr);
    std::vector<std::string> out;
    if (!a) return out;
    EXPECT_EQ(a->get_player(), p.get_ptr());
    for (int i = 0; i < a->size(); ++i) {
      as_value element;
      a->get_member(i, &element);
      out.push_back(element.is_undefined() ? "u" : show(element));
    }
    return out;
  }
  std::vector<std::string> stack() const {
    std::vector<std::string> out;
    for (int i = 0; i < env->m_stack.size(); ++i) out.push_back(show(env->m_stack[i]));
    return out;
  }
  // Arguments as a script passes them: argument 0 on top.
  std::vector<std::string> call(std::vector<as_value> args) {
    std::vector<as_value> stack(args.rbegin(), args.rend());
    return make(stack, static_cast<int>(args.size()), static_cast<int>(args.size()) - 1);
  }

  std::unique_ptr<as_environment> env;
};

typedef std::vector<std::string> texts;

}  // namespace

TEST_F(ArrayCtor, LiteralPopsTheCountThenTheElementsFirstPoppedFirst) {
  EXPECT_EQ(make({"keep", "c", "b", "a", 3}, -1, -1), (texts{"a", "b", "c"}));
  EXPECT_EQ(stack(), texts{"keep"});
  EXPECT_EQ(make({"keep", "a", 0}, -1, -1), texts{});
  EXPECT_EQ(stack(), (texts{"keep", "a"}));
  EXPECT_EQ(make({"keep", -2}, -1, -1), texts{});
  EXPECT_EQ(stack(), texts{"keep"});
  EXPECT_EQ(make({"b", "a", "2.9"}, -1, -1), (texts{"a", "b"}));
  // A count past the stack takes what it holds; an empty stack gives an empty array.
  EXPECT_EQ(make({"b", "a", 1e9}, -1, -1), (texts{"a", "b"}));
  EXPECT_EQ(stack(), texts{});
  EXPECT_EQ(make({}, -1, -1), texts{});
}

TEST_F(ArrayCtor, OneArgumentIsALength) {
  EXPECT_EQ(call({3}), (texts{"u", "u", "u"}));
  EXPECT_EQ(call({"2"}), (texts{"u", "u"}));
  EXPECT_EQ(call({2.7}), (texts{"u", "u"}));
  EXPECT_EQ(call({0}), texts{});
  EXPECT_EQ(call({-4}), texts{});
  EXPECT_EQ(call({"x"}), texts{});
  EXPECT_EQ(stack(), texts{"x"});  // arguments stay for the caller to pop
  // A length no movie fills is refused rather than allocated.
  EXPECT_EQ(call({2e9}), texts{});
  EXPECT_TRUE(logged("length refused"));
}

// An element far past any movie's arrays is refused the same way, not allocated; the name
// then stays an ordinary member.
TEST_F(ArrayCtor, AnElementPastTheLongestArrayIsRefused) {
  smart_ptr<as_array> a(new (swf::MEMHINT_DEFAULT) as_array(p.get_ptr()));
  EXPECT_FALSE(a->set_member(2000000000, as_value(1)));
  EXPECT_TRUE(logged("array element 2000000000 refused"));
  EXPECT_EQ(0, a->m_values.size());
  EXPECT_TRUE(a->set_member(as_array::kMaxLength - 1, as_value(1)));
  EXPECT_EQ(as_array::kMaxLength, a->m_values.size());
}

TEST_F(ArrayCtor, OtherCountsMakeTheArgumentsTheElements) {
  EXPECT_EQ(call({}), texts{});
  EXPECT_EQ(call({1, "two", true}), (texts{"1", "two", "true"}));
  EXPECT_EQ(call({5, 6}), (texts{"5", "6"}));
}

/*
 * Checks how property numbers turn into member names. A recording object stands in for a script
 * object: set_property and get_property must reach its virtual store and lookup with the expected
 * name, or not reach it at all when the number is out of range.
 */
#include <gtest/gtest.h>

#include "script_fixture.h"
#include "swfcore/as/property_numbers.h"

using namespace swfcore;
using scripttest::ScriptFixture;
using scripttest::show;

namespace {

// Records the names that reach its own lookup and store.
class NameRecorder : public as_object {
 public:
  explicit NameRecorder(player* p) : as_object(p) {}
  using as_object::get_member;
  using as_object::set_member;
  // The name is noted before the base class searches, so a lookup that finds nothing is recorded
  // too.
  bool get_member(const bx_stringi& name, as_value* result) override {
    last_read = name.c_str();
    return as_object::get_member(name, result);
  }
  bool set_member(const bx_stringi& name, const as_value& value) override {
    last_written = name.c_str();
    return as_object::set_member(name, value);
  }
  // Both stay empty until a first call, which the out-of-range test relies on.
  std::string last_read, last_written;
};

class PropertyNumbers : public ScriptFixture {};

}  // namespace

TEST_F(PropertyNumbers, NumbersNameTheClassicProperties) {
  smart_ptr<NameRecorder> o(new (swf::MEMHINT_DEFAULT) NameRecorder(p.get_ptr()));
  struct Case { int number; const char* name; };
  for (Case c : {Case{0, "_x"}, Case{6, "_alpha"}, Case{13, "_name"}, Case{18, "_soundbuftime"},
                 Case{19, "@@ mystery"}, Case{20, "_xmouse"}, Case{21, "_ymouse"}}) {
    // The store comes first because the read must return its value: number 6 stores 12 under
    // "_alpha" and reads back "12".
    set_property(o.get_ptr(), c.number, as_value(c.number * 2.0));
    EXPECT_EQ(o->last_written, c.name);
    EXPECT_EQ(show(get_property(o.get_ptr(), c.number)), std::to_string(c.number * 2));
    EXPECT_EQ(o->last_read, c.name);
    EXPECT_STREQ(get_property_name(c.number)->c_str(), c.name);
  }
  // Number 19 names no property: nothing answers it unless a script made the member.
  smart_ptr<NameRecorder> fresh(new (swf::MEMHINT_DEFAULT) NameRecorder(p.get_ptr()));
  // A new object is needed, as the loop has already made member 19 on o. The number is in range,
  // so the miss is silent.
  EXPECT_TRUE(get_property(fresh.get_ptr(), 19).is_undefined());
  EXPECT_FALSE(logged("invalid"));
}

TEST_F(PropertyNumbers, NumbersOutOfRangeLogAndDoNothing) {
  smart_ptr<NameRecorder> o(new (swf::MEMHINT_DEFAULT) NameRecorder(p.get_ptr()));
  // 22 is the first number past "_ymouse" at 21, and -1 the first below "_x" at 0.
  for (int number : {22, -1, 1000}) {
    // Emptied for each number, so that a message from an earlier round cannot satisfy the checks.
    scripttest::errors().clear();
    EXPECT_TRUE(get_property(o.get_ptr(), number).is_undefined());
    EXPECT_TRUE(logged("error: invalid property query, property number " + std::to_string(number) + "\n"));
    set_property(o.get_ptr(), number, as_value(1.0));
    EXPECT_TRUE(logged("error: invalid set_property, property number " + std::to_string(number) + "\n"));
    EXPECT_EQ(get_property_name(number), nullptr);
  }
  EXPECT_EQ(o->last_read, "");
  EXPECT_EQ(o->last_written, "");
}

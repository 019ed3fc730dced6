/*
 * Exercises the script value type as_value: how each kind is stored, copied, converted, compared
 * and released. Tests build values from literals, counted objects and strings, and native
 * functions, then look at type tags, text, addresses and reference counts. Comparing addresses
 * proves sharing, which equal text would not. Counts are mostly compared with a baseline taken
 * once the originals exist, so only the effect of the step under test shows. The two native
 * callbacks report through globals that outlive a test, so the tests that read the getter count
 * set it to zero first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>

#include "script_fixture.h"
#include "swfcore/as/as_array.h"
#include "swfcore/as/as_string.h"
#include "swfcore/as/global_ctors.h"

using namespace swfcore;
using scripttest::ScriptFixture;

namespace {

class AsValue : public ScriptFixture {};

// Gives a value of object kind that holds no object, which scripts see as null. It is distinct
// from a default value, which is undefined, and from a null C string, which becomes an empty
// string.
as_value null_object() {
  as_value v;
  v.set_as_object(nullptr);
  return v;
}

// A native that answers its first argument plus one, or the number of getter calls.
int g_getter_calls = 0;
// Increments before answering, so after a reset the first read gives 1 and the second 2. The
// answer itself therefore tells whether a read ran the getter again and how often it has run.
void count_getter(const fn_call& fn) { fn.result->set_double(++g_getter_calls); }
as_value g_last_set;
void record_setter(const fn_call& fn) { g_last_set = fn.arg(0); }

}  // namespace

TEST_F(AsValue, ConstructionAndStrings) {
  as_value v;
  EXPECT_EQ(v.get_type(), as_value::UNDEFINED);
  EXPECT_EQ(v.get_flags(), 0);
  // A null C string becomes an owned empty string, not undefined or null, so its text can be read
  // without a null check.
  as_value empty(""), from_null(static_cast<const char*>(nullptr));
  EXPECT_EQ(empty.get_type(), as_value::OWNED_STRING);
  EXPECT_EQ(from_null.get_type(), as_value::OWNED_STRING);
  EXPECT_STREQ(from_null.to_string(), "");

  // A permanent string is shared by pointer; any other is copied and no longer follows.
  const bx_string* name = p->get_const_string("member");
  as_value shared(name);
  EXPECT_EQ(shared.get_type(), as_value::SHARED_STRING);
  // The address is compared because equal text would also be true of a copy.
  EXPECT_EQ(&shared.to_bx_string(), name);
  bx_string source("abc");
  as_value copy;
  copy.set_bx_string(source);
  source = "xyz";
  EXPECT_STREQ(copy.to_string(), "abc");

  // An as_string is shared by count.
  smart_ptr<as_string> text(new (swf::MEMHINT_DEFAULT) as_string("shared"));
  as_value a, b;
  a.set_string(text.get_ptr());
  b = a;
  // The three holders are the local text, a and b.
  EXPECT_EQ(text->get_ref_count(), 3);
  EXPECT_EQ(&a.to_bx_string(), &b.to_bx_string());

  // Setting a value from its own text is safe.
  as_value self("self");
  // The argument points into the text the value already owns. A setter that released the old text
  // before copying the new one would read freed memory; the self-assignment below has the same
  // hazard.
  self.set_string(self.to_string());
  EXPECT_STREQ(self.to_string(), "self");
  self = self;
  EXPECT_STREQ(self.to_string(), "self");

  // UTF-16 units, ended by a zero, come out as UTF-8: 0x48 stays one byte, 0xE9 becomes C3 A9, and
  // 0x20AC becomes the three bytes E2 82 AC.
  const uint16_t wide[] = {0x48, 0xE9, 0x20AC, 0};
  EXPECT_STREQ(as_value(wide).to_string(), "H\xC3\xA9\xE2\x82\xAC");
}

// Copies made by construction (as the stack's pushes make them) of every kind that holds
// a reference take their own and give it back when they die; the other kinds copy their
// payload and flags, and an undefined copy carries no flags.
TEST_F(AsValue, ConstructedCopiesHoldTheirReferencesUntilTheyDie) {
  smart_ptr<as_object> o(object());
  smart_ptr<as_string> text(new (swf::MEMHINT_DEFAULT) as_string("shared"));
  as_value getter;
  getter.set_as_c_function(&count_getter);
  smart_ptr<as_property> prop(new (swf::MEMHINT_DEFAULT) as_property(getter, as_value()));
  as_value object_value(o.get_ptr()), string_value, property_value, owned("owned text");
  string_value.set_string(text.get_ptr());
  property_value.set_property(prop.get_ptr());
  object_value.set_flags(as_value::DONT_ENUM);
  // These baselines already include the references held by object_value, string_value and
  // property_value, so each copy made below must show up as exactly one more.
  const int object_refs = o->get_ref_count(), text_refs = text->get_ref_count(), prop_refs = prop->get_ref_count();
  {
    // This form runs the copy constructor, not the assignment operator: the new value has no
    // earlier content to release, only references to take.
    as_value object_copy(object_value), string_copy(string_value), property_copy(property_value), owned_copy(owned);
    EXPECT_EQ(o->get_ref_count(), object_refs + 1);
    EXPECT_EQ(object_copy.to_object(), o.get_ptr());
    EXPECT_EQ(object_copy.get_flags(), as_value::DONT_ENUM);
    EXPECT_EQ(text->get_ref_count(), text_refs + 1);
    // The string copy exposes the very text inside the counted as_string, so no characters were
    // duplicated.
    EXPECT_EQ(&string_copy.to_bx_string(), &text->m_string);
    EXPECT_EQ(prop->get_ref_count(), prop_refs + 1);
    EXPECT_EQ(property_copy.to_property(), prop.get_ptr());
    EXPECT_NE(&owned_copy.to_bx_string(), &owned.to_bx_string());  // an owned string is copied
    EXPECT_STREQ(owned_copy.to_string(), "owned text");
  }
  EXPECT_EQ(o->get_ref_count(), object_refs);
  EXPECT_EQ(text->get_ref_count(), text_refs);
  EXPECT_EQ(prop->get_ref_count(), prop_refs);

  // A bound property copied by construction is read, and lets go of the property and its target.
  property_value.set_property_target(o.get_ptr());
  g_getter_calls = 0;
  {
    as_value read(property_value);
    EXPECT_EQ(read.get_type(), as_value::NUMBER);
    EXPECT_EQ(read.to_number(), 1);
  }
  property_value.set_undefined();
  EXPECT_EQ(o->get_ref_count(), object_refs);
  // The property's count ends one below its baseline because property_value's own reference was
  // part of that baseline. The object was bound as target only after its baseline was taken, so
  // its count returns to exactly that number.
  EXPECT_EQ(prop->get_ref_count(), prop_refs - 1);

  as_value number(2.5), truth(true), undefined;
  number.set_flags(as_value::READ_ONLY);
  undefined.set_flags(as_value::READ_ONLY);
  const as_value number_copy(number), truth_copy(truth), undefined_copy(undefined);
  EXPECT_EQ(number_copy.to_number(), 2.5);
  EXPECT_EQ(number_copy.get_flags(), as_value::READ_ONLY);
  EXPECT_TRUE(truth_copy.is_bool() && truth_copy.to_bool());
  EXPECT_TRUE(undefined_copy.is_undefined());
  EXPECT_EQ(undefined_copy.get_flags(), 0);
}

TEST_F(AsValue, FlagsRideOnCopiesAndUndefinedResetsThem) {
  as_value flagged(5);
  flagged.set_flags(as_value::READ_ONLY | as_value::DONT_ENUM);
  as_value copy;
  copy = flagged;
  EXPECT_EQ(copy.get_flags(), as_value::READ_ONLY | as_value::DONT_ENUM);
  as_value undefined;
  undefined.set_flags(7);
  // The two bits copied from flagged do not survive this assignment: an undefined value brings
  // flags of zero with it.
  copy = as_value();
  EXPECT_EQ(copy.get_flags(), 0);
  // Setters never change the flags.
  flagged.set_double(6);
  flagged.set_string("x");
  EXPECT_EQ(flagged.get_flags(), as_value::READ_ONLY | as_value::DONT_ENUM);

  // Through members: a flagged member's value copied into a new member keeps its bits.
  smart_ptr<as_object> o(object());
  // The value passed in has no flags set, so the DONT_ENUM bit seen at the end was added by
  // builtin_member and then travelled through get_member and set_member.
  o->builtin_member("hidden", as_value(1));
  as_value read;
  ASSERT_TRUE(o->get_member("hidden", &read));
  o->set_member("other", read);
  as_value other;
  o->get_member("other", &other);
  EXPECT_EQ(other.get_flags(), as_value::DONT_ENUM);
}

TEST_F(AsValue, TextConversions) {
  bx_string buffer("untouched");
  as_value s("text");
  // A string value answers with its own text, by reference, and leaves the buffer untouched. The
  // buffer serves kinds that have no stored text.
  EXPECT_EQ(&s.to_string(&buffer), &s.to_bx_string());
  EXPECT_STREQ(buffer.c_str(), "untouched");

  // Numbers keep fourteen significant digits: 1/3 stops after fourteen threes, 0.1 shows no
  // rounding tail, 1e21 uses an exponent, and negative zero keeps its sign.
  struct Case {
    as_value value;
    const char* text;
  } cases[] = {
      {as_value(), "undefined"},         {as_value(true), "true"},         {as_value(false), "false"},
      {as_value(3), "3"},                {as_value(NAN), "NaN"},           {as_value(1.0 / 3), "0.33333333333333"},
      {as_value(0.1), "0.1"},            {as_value(1e21), "1e+21"},        {as_value(-0.0), "-0"},
      {null_object(), "null"},
  };
  for (const Case& c : cases) {
    bx_string out;
    EXPECT_STREQ(c.value.to_string(&out).c_str(), c.text) << c.text;
  }
  // Without a buffer a number has nowhere to put its text, so 5 gives an empty string and not "5".
  EXPECT_STREQ(as_value(5).to_string(), "");
  smart_ptr<as_object> o(object());
  as_value ov(o.get_ptr());
  bx_string out;
  EXPECT_STREQ(ov.to_string(&out).c_str(), "[object Object]");
  // The address text is complete for a 64-bit pointer.
  char expected[64];
  std::snprintf(expected, sizeof expected, "0x%p", static_cast<void*>(o.get_ptr()));
  EXPECT_STREQ(ov.to_xstring(), expected);
  // Where %p writes its own 0x, as glibc's does, the text starts with 0x0x. A twelve-digit address
  // then makes sixteen characters, just over this bound, while an address cut to eight digits
  // would fail it.
  EXPECT_GT(std::strlen(ov.to_xstring()), 15u);
}

TEST_F(AsValue, NumberTextMatchesPythonPercent14g) {
  // The seed is fixed and the generator's sequence is defined by the standard, so a failing number
  // turns up again on the next run.
  std::mt19937_64 random(20261227);
  // Chosen extremes: the smallest subnormal, the largest finite double, and a fifteen-digit
  // integer. The last has one digit too many for %.14g, so it must switch to an exponent and print
  // as 1.2345678901234e+14.
  std::vector<double> numbers = {0.0, 1.0, -1.5, 123456789012345.0, 1e-300, 5e-324, 1.7976931348623157e308};
  for (int i = 0; i < 300; ++i) {
    uint64_t bits = random();
    double d;
    std::memcpy(&d, &bits, sizeof d);
    // NaN is spelled "NaN" here but "nan" by Python, so non-finite patterns are left out. The
    // continue also skips the decimal number paired with them, so the list may hold fewer than 607
    // entries.
    if (std::isnan(d) || std::isinf(d)) continue;
    numbers.push_back(d);
    // Random bits mostly give huge or tiny magnitudes; this adds everyday numbers with up to three
    // decimals between -1000000 and 1000000. A remainder of 1234567890 becomes 234567890 and then
    // 234567.89. The cast to a signed type comes before the subtraction, which would otherwise
    // wrap for small remainders.
    numbers.push_back(static_cast<double>(static_cast<int64_t>(random() % 2000000001) - 1000000000) / 1000.0);
  }
  char path[] = "/tmp/as_value_numbersXXXXXX";
  int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  FILE* out = fdopen(fd, "w");
  // %a writes the double exactly in hexadecimal and float.fromhex restores the same bits, so a
  // mismatch can only come from the final formatting.
  for (double d : numbers) std::fprintf(out, "%a\n", d);
  // Closing flushes the buffered lines, so it must happen before Python opens the path.
  std::fclose(out);
  // The newline inside the quoted program is needed because a for statement cannot follow the
  // import on the same line. With -c, the first argument after the program is sys.argv[1], here
  // the path.
  std::string command = std::string("python3 -c \"import sys\nfor l in open(sys.argv[1]): print('%.14g' % float.fromhex(l.strip()))\" ") + path;
  FILE* in = popen(command.c_str(), "r");
  ASSERT_TRUE(in);
  char line[128];
  size_t index = 0;
  while (std::fgets(line, sizeof line, in) && index < numbers.size()) {
    line[std::strcspn(line, "\n")] = 0;
    bx_string buffer;
    EXPECT_STREQ(as_value(numbers[index]).to_string(&buffer).c_str(), line) << numbers[index];
    ++index;
  }
  pclose(in);
  std::remove(path);
  // popen succeeds as soon as a shell starts, even if python3 is not there to run. Without this
  // count, a run that produced no lines would compare nothing and pass.
  EXPECT_EQ(index, numbers.size());
}

TEST_F(AsValue, NumberAndTruthConversions) {
  EXPECT_TRUE(std::isnan(as_value("").to_number()));
  EXPECT_TRUE(std::isnan(as_value("abc").to_number()));
  // Leading blanks are skipped but a trailing one spoils the number: "  12.5" gives 12.5 while "12
  // " gives NaN.
  EXPECT_TRUE(std::isnan(as_value("12 ").to_number()));
  EXPECT_TRUE(std::isnan(as_value().to_number()));
  EXPECT_TRUE(std::isnan(null_object().to_number()));
  EXPECT_EQ(as_value("  12.5").to_number(), 12.5);
  EXPECT_EQ(as_value(true).to_number(), 1);

  // Truth differs from ECMAScript here: NaN is true. Strings go by length and not by content, so
  // "0" and "false" are true and only "" is false.
  EXPECT_TRUE(as_value(NAN).to_bool());
  EXPECT_FALSE(as_value(0.0).to_bool());
  EXPECT_FALSE(as_value("").to_bool());
  EXPECT_TRUE(as_value("0").to_bool());
  EXPECT_TRUE(as_value("false").to_bool());
  EXPECT_FALSE(null_object().to_bool());
  EXPECT_STREQ(null_object()._typeof(), "null");
  EXPECT_STREQ(as_value("s")._typeof(), "string");
  EXPECT_STREQ(as_value()._typeof(), "undefined");

  as_value acc(2);
  acc += 0.5;
  EXPECT_EQ(acc.to_number(), 2.5);
}

TEST_F(AsValue, EqualityTableBothWays) {
  smart_ptr<as_object> o(object()), other(object());
  as_value obj(o.get_ptr()), obj2(other.get_ptr());
  // Operand order matters when a boolean meets a number. In true == 2 the 2 counts as true, so
  // they are equal; in 2 == true the true counts as 1, so they differ. Undefined and null equal
  // each other, but neither equals 0.
  struct Case {
    as_value left, right;
    bool equal;
  } cases[] = {
      {as_value(true), as_value(2), true},       {as_value(2), as_value(true), false},
      {as_value(true), as_value(1), true},       {as_value(1), as_value(true), true},
      {as_value(), null_object(), true},         {null_object(), as_value(), true},
      {null_object(), as_value(0), false},       {as_value(0), null_object(), false},
      {as_value("10"), as_value(10), true},      {as_value(10), as_value("10"), true},
      {as_value("abc"), as_value("ABC"), false}, {as_value("abc"), as_value("abc"), true},
      {as_value(true), as_value("1"), true},     {as_value("1"), as_value(true), true},
      {as_value(NAN), as_value(NAN), false},     {as_value(), as_value(), true},
      {as_value(), as_value(0), false},          {as_value(false), as_value(), false},
      {obj, obj, true},                          {obj, obj2, false},
      {null_object(), null_object(), true},      {obj, as_value(), false},
      {as_value("x"), obj, false},               {obj, as_value("[object Object]"), false},
  };
  int i = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(c.left == c.right, c.equal) << "case " << i;
    // Both operators are checked on each row so that they stay exact opposites, also for NaN,
    // where == is false and != must be true.
    EXPECT_EQ(c.left != c.right, !c.equal) << "case " << i;
    ++i;
  }
}

TEST_F(AsValue, PropertiesCallTheirGetterWhenCopiedAndOnlyOnTheLeft) {
  g_getter_calls = 0;
  as_value getter, setter;
  getter.set_as_c_function(&count_getter);
  setter.set_as_c_function(&record_setter);
  smart_ptr<as_property> prop(new (swf::MEMHINT_DEFAULT) as_property(getter, setter));
  smart_ptr<as_object> o(object());

  as_value unbound;
  unbound.set_property(prop.get_ptr());
  as_value shared_copy = unbound;  // unbound: shares the property
  EXPECT_TRUE(shared_copy.is_property());
  EXPECT_EQ(shared_copy.to_property(), prop.get_ptr());
  EXPECT_EQ(g_getter_calls, 0);

  as_value bound = unbound;
  bound.set_property_target(o.get_ptr());
  as_value read = bound;  // bound: the getter runs now
  EXPECT_EQ(read.get_type(), as_value::NUMBER);
  EXPECT_EQ(read.to_number(), 1);
  // The copy above was call 1 and this is call 2. The comparison below, with the property on the
  // left, makes call 3 and so matches 3.
  EXPECT_EQ(bound.to_number(), 2);  // nothing is cached

  // A property is read only when it stands on the left.
  EXPECT_TRUE(bound == as_value(3));
  // Had the property been read here, this would have been call 4 and would have answered 4, making
  // the two equal. The false result shows that the getter did not run.
  EXPECT_FALSE(as_value(4) == bound);

  // Given a value, set_property on a bound property runs the setter with it; given an as_property
  // pointer, as above, it stores that property.
  bound.set_property(as_value("written"));
  EXPECT_STREQ(g_last_set.to_string(), "written");
  // The global lives on after the fixture, so it is emptied here and holds nothing from this
  // test's player.
  g_last_set = as_value();
}

TEST_F(AsValue, InstanceTestsOfPrimitivesAndCasts) {
  // This wrapper is created here around the native Object constructor, so the matches below cannot
  // depend on it being a function object that scripts already know.
  smart_ptr<as_c_function> object_ctor(new (swf::MEMHINT_DEFAULT) as_c_function(p.get_ptr(), &as_global_object_ctor));
  EXPECT_TRUE(as_value(1).is_instance_of(object_ctor.get_ptr()));
  EXPECT_TRUE(as_value("s").is_instance_of(object_ctor.get_ptr()));
  EXPECT_TRUE(as_value(true).is_instance_of(object_ctor.get_ptr()));
  // Undefined and null are instances of nothing, not even of Object, although the other primitives
  // are.
  EXPECT_FALSE(as_value().is_instance_of(object_ctor.get_ptr()));
  EXPECT_FALSE(null_object().is_instance_of(object_ctor.get_ptr()));
  // Number's constructor is not linked in: its wrapper (null callback) matches nothing.
  smart_ptr<as_c_function> none(new (swf::MEMHINT_DEFAULT) as_c_function(p.get_ptr(), nullptr));
  EXPECT_FALSE(as_value(1).is_instance_of(none.get_ptr()));
  EXPECT_FALSE(as_value("s").is_instance_of(none.get_ptr()));

  smart_ptr<as_object> plain(object());
  smart_ptr<as_array> arr(new (swf::MEMHINT_DEFAULT) as_array(p.get_ptr()));
  // A cast to a class the object does not have answers null and does not fail, a cast to a base
  // keeps the same pointer, and null stays null.
  EXPECT_EQ(cast_to<as_array>(plain.get_ptr()), nullptr);
  EXPECT_EQ(cast_to<as_object>(arr.get_ptr()), arr.get_ptr());
  EXPECT_EQ(cast_to<as_function>(object_ctor.get_ptr()), object_ctor.get_ptr());
  EXPECT_EQ(cast_to<as_object>(static_cast<as_object*>(nullptr)), nullptr);
  EXPECT_TRUE(as_value(object_ctor.get_ptr()).is_function());
  EXPECT_STREQ(as_value(object_ctor.get_ptr())._typeof(), "function");
}

TEST_F(AsValue, PrimitiveMembersComeFromTheirKindsTables) {
  as_value method;
  method.set_as_c_function(&count_getter);
  // The entry goes into the table for numbers only. The value 3 then finds it, in whatever letter
  // case it is asked for, while a string and a boolean do not.
  new_standard_method_map(BUILTIN_NUMBER_METHOD)->set("numberOnly", method);
  as_value found;
  EXPECT_TRUE(as_value(3).get_member("NUMBERONLY", &found));
  EXPECT_TRUE(found.is_function());
  EXPECT_FALSE(as_value("s").get_member("numberOnly", &found));
  EXPECT_FALSE(as_value(true).get_member("numberOnly", &found));
  EXPECT_TRUE(as_value("s").get_member("charAt", &found));
  EXPECT_FALSE(as_value(3).get_member("charAt", &found));
  // Undefined has no method table, so even a name as common as toString is not found.
  EXPECT_FALSE(as_value().get_member("toString", &found));
}

TEST_F(AsValue, AStackCutReleasesEveryValuePastItAndNothingBelow) {
  // Where the first value that holds references lies past the cut: nowhere, first, after
  // plain values, last. Each layout is cut once at every size, from all of it to nothing.
  const std::string layouts[] = {"nbu", "onbs", "nbnos", "unbbo", "osos"};
  smart_ptr<as_object> o(object());
  smart_ptr<as_string> text(new (swf::MEMHINT_DEFAULT) as_string("shared"));
  const int object_refs = o->get_ref_count(), text_refs = text->get_ref_count();
  for (const std::string& layout : layouts) {
    const int length = static_cast<int>(layout.size());
    for (int n = length; n >= 0; --n) {
      {
        array<as_value> stack;
        for (char c : layout) {
          // Declared inside the loop so that it dies after each push, leaving the stack's copy as
          // the only extra holder.
          as_value v;
          if (c == 'n') v = as_value(2.5);
          if (c == 'b') v = as_value(true);
          if (c == 'o') v = as_value(o.get_ptr());
          if (c == 's') v.set_string(text.get_ptr());
          stack.push_back(v);
        }
        stack.resize(n);
        const std::string kept = layout.substr(0, static_cast<size_t>(n));
        const int objects = static_cast<int>(std::count(kept.begin(), kept.end(), 'o'));
        const int strings = static_cast<int>(std::count(kept.begin(), kept.end(), 's'));
        EXPECT_EQ(stack.size(), n) << layout;
        EXPECT_EQ(o->get_ref_count(), object_refs + objects) << layout << " cut to " << n;
        EXPECT_EQ(text->get_ref_count(), text_refs + strings) << layout << " cut to " << n;
        // The counts cover only the o and s entries; checking each kept kind also shows that the
        // plain values below the cut are intact.
        for (int i = 0; i < n; ++i) {
          const char c = layout[static_cast<size_t>(i)];
          EXPECT_EQ(stack[i].get_type(), c == 'n'   ? as_value::NUMBER
                                         : c == 'b' ? as_value::BOOLEAN
                                         : c == 'o' ? as_value::OBJECT
                                         : c == 's' ? as_value::SHARED_STRING
                                                    : as_value::UNDEFINED)
              << layout << " cut to " << n << " at " << i;
        }
      }
      // By now the stack has been destroyed and has given back what it kept. A cut that released a
      // value but left it to be released again would push the count below the baseline.
      EXPECT_EQ(o->get_ref_count(), object_refs) << layout;
      EXPECT_EQ(text->get_ref_count(), text_refs) << layout;
    }
  }
}

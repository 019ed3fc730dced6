// The operator actions over assembled records: each case lays its operands on a fresh
// stack (bottom first), runs the records as a block through the interpreter loop and
// compares the whole stack afterwards, so the values popped count as much as the result. Arithmetic
// is checked against python3 on random operands (action_operators_oracle.py).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "base/bx_random.h"
#include "base/bx_timer.h"
#include "script_fixture.h"
#include "support/ActionAssembler.h"
#include "support/TempDataFolder.h"
#include "swfcore/action/action_run.h"
#include "swfcore/as/as_function.h"
#include "swfcore/as/global_ctors.h"
#include "swfcore/sound_handler.h"

using namespace swfcore;
using kestrtest::ActionAssembler;
namespace op = kestrtest::ActionOp;
using scripttest::ScriptFixture;

namespace {

// A value with its kind: "n:5", "s:a5", "b:true", "u", "null", "o" (object), "f" (function).
std::string typed(const as_value& v) {
  // The number case copies its text into the returned std::string before buffer is destroyed, so
  // the result never points into it.
  bx_string buffer;
  switch (v.get_type()) {
    case as_value::UNDEFINED:
      return "u";
    case as_value::BOOLEAN:
      return std::string("b:") + (v.to_bool() ? "true" : "false");
    case as_value::NUMBER:
      return std::string("n:") + v.to_string(&buffer).c_str();
    // Both string kinds print as "s:", so the tables can't tell a shared text from an owned one;
    // StringResultsAreOwnedCopies looks at get_type for that.
    case as_value::SHARED_STRING:
    case as_value::OWNED_STRING:
      return std::string("s:") + v.to_string();
    case as_value::OBJECT:
      // A null object still has type OBJECT, so the pointer is tested before is_function is asked.
      return v.to_object() ? (v.is_function() ? "f" : "o") : "null";
    default:
      // No expected list contains "?", so a value of another kind left on the stack makes the
      // comparison fail.
      return "?";
  }
}

// NaN is unequal even to itself, so results are compared as the text "n:NaN" and not as doubles.
const double kNaN = std::nan("");

// The list lives as long as the process and is shared by the tests that capture messages, so each
// of them clears it before the runs it checks.
std::vector<std::string>& traced() {
  static std::vector<std::string> s_lines;
  return s_lines;
}

// Error messages are dropped here; a test that expects one must have scripttest::capture_log
// registered instead, as logged() is used with the fixture's own callback.
void capture_messages(bool error, const char* text) {
  if (!error) traced().push_back(text);
}

// Counts only stop_all_sounds; the other overrides return fixed values or do nothing, so a
// StopSounds record shows up as exactly one increment of stops.
struct stop_counter : sound_handler {
  int make_sound(const void*, int, int, int, int, bool) override { return -1; }
  int load_sound(const char*) override { return -1; }
  void append_sound(int, const void*, int) override {}
  void play_sound(int, int) override {}
  void set_volume(int, int) override {}
  void stop_sound(int) override {}
  void stop_all_sounds() override { ++stops; }
  void delete_sound(int) override {}
  bool is_usable() const override { return true; }
  void pause(int, bool) override {}
  int get_position(int) override { return 0; }
  int stops = 0;
};

// The one source of time for both clocks below. It moves only when a test changes it, so elapsed
// times come out exact.
int64_t s_wall_ms = 0;
// Splits the milliseconds into seconds and the rest in microseconds: 1700000000123 gives
// 1700000000 and 123000.
void test_wall_clock(int64_t* seconds, int64_t* microseconds) {
  *seconds = s_wall_ms / 1000;
  *microseconds = (s_wall_ms % 1000) * 1000;
}
// Reads the same variable as test_wall_clock, so the two clocks can't disagree about the second.
int64_t test_second_clock() { return s_wall_ms / 1000; }

class OperatorActions : public ScriptFixture {
 protected:
  void SetUp() override {
    // The base goes first: the environment is built on the fixture's player p.
    ScriptFixture::SetUp();
    env.reset(new as_environment(p.get_ptr()));
  }
  void TearDown() override {
    // The environment goes before the base tears down, the reverse of SetUp, because it was built
    // on the fixture's player.
    env.reset();
    ScriptFixture::TearDown();
  }

  // Runs the records as a block through the interpreter loop on the stack as it stands.
  void run(const ActionAssembler& a) {
    // Each call assembles a new block, so nothing kept in the bytes of one run reaches the next.
    // The stack is not cleared here: the and/or test lays a property on it by hand first.
    action_buffer block;
    for (unsigned char b : a.bytes(true)) block.bytes().append(b);
    block.execute(env.get());
  }
  // Pushes in list order, so the last operand is the top. {5, "10"} with LtT puts 5 below "10" and
  // asks whether 5 is less than 10. The stack is cleared first, so whatever an earlier run left
  // can't hide a missing operand.
  std::vector<std::string> run_on(const std::vector<as_value>& operands, const std::vector<uint8_t>& codes) {
    env->m_stack.clear();
    for (const as_value& v : operands) env->push(v);
    ActionAssembler a;
    a.ops(codes);
    run(a);
    return stack();
  }
  std::vector<std::string> stack() const {
    std::vector<std::string> out;
    // Index 0 is the bottom, so the list reads in the same order as the operands given to run_on.
    for (int i = 0; i < env->m_stack.size(); ++i) out.push_back(typed(env->m_stack[i]));
    return out;
  }

  std::unique_ptr<as_environment> env;
};

struct Case {
  const char* what;
  std::vector<as_value> operands;  // bottom first
  uint8_t code;
  std::vector<std::string> expected;  // the whole stack afterwards, bottom first
};

}  // namespace

// Uses EXPECT, so a failing row is reported by its name and the remaining rows still run. It calls
// run_on unqualified and so works only inside an OperatorActions test.
#define RUN_TABLE(cases)                                                              \
  for (const Case& c : cases) {                                                       \
    EXPECT_EQ(run_on(c.operands, {c.code}), c.expected) << c.what;                    \
  }

TEST_F(OperatorActions, ConversionsAreTheOnesEachActionNames) {
  // The cast picks the object constructor and gives a null of type OBJECT, a different value from
  // the undefined u: type_of and string tell the two apart below.
  const as_value u, null_value(static_cast<as_object*>(nullptr));
  as_value function_value;
  function_value.set_as_c_function(&as_global_object_ctor);
  // Some rows worked out: ord reads the first byte as signed, so 0xC3 gives 195 - 256 = -61, while
  // the text comparisons read it as 195, above 'z' at 122. chr keeps the low eight bits of the
  // whole part: 321 - 256 = 65 is "A", and 256 becomes 0, an empty text. str_len counts
  // characters, so the two bytes C3 A9 count once.
  const std::vector<Case> cases = {
      // raw text: non-strings contribute nothing; converted text: everything is text
      {"str_cat a 5", {"a", 5}, op::StrCat, {"s:a"}},
      {"str_cat 5 a", {5, "a"}, op::StrCat, {"s:a"}},
      {"add_t a 5", {"a", 5}, op::AddT, {"s:a5"}},
      {"add_t 5 a", {5, "a"}, op::AddT, {"s:5a"}},
      {"add_t undefined x", {u, "x"}, op::AddT, {"s:undefinedx"}},
      {"add_t numbers", {1, true}, op::AddT, {"n:2"}},
      {"add_t null 1", {null_value, 1}, op::AddT, {"n:NaN"}},
      {"str_len number", {12345}, op::StrLen, {"n:0"}},
      {"str_len two-byte character", {"\xC3\xA9"}, op::StrLen, {"n:1"}},
      {"str_len mixed", {"a\xC3\xA9z"}, op::StrLen, {"n:3"}},
      // lt_t and gt_t: second's type alone chooses the text comparison
      {"lt_t 5 '10'", {5, "10"}, op::LtT, {"b:true"}},
      {"lt_t '5' 10", {"5", 10}, op::LtT, {"b:false"}},
      {"gt_t '5' 10", {"5", 10}, op::GtT, {"b:true"}},
      {"gt_t 5 '10'", {5, "10"}, op::GtT, {"b:false"}},
      {"lt_t texts by bytes", {"B", "a"}, op::LtT, {"b:true"}},
      {"lt_t '10' '9'", {"10", "9"}, op::LtT, {"b:true"}},
      {"lt numbers of texts", {"10", "9"}, op::Lt, {"b:false"}},
      {"lt NaN", {kNaN, 1}, op::Lt, {"b:false"}},
      {"lt to NaN", {1, kNaN}, op::Lt, {"b:false"}},
      {"str_lt unsigned bytes", {"\xC3\xA9", "z"}, op::StrLt, {"b:false"}},
      {"gt_str unsigned bytes", {"\xC3\xA9", "z"}, op::GtStr, {"b:true"}},
      {"str_lt number is empty", {5, "0"}, op::StrLt, {"b:true"}},
      {"str_eq texts", {"ab", "ab"}, op::StrEq, {"b:true"}},
      {"str_eq case", {"ab", "AB"}, op::StrEq, {"b:false"}},
      {"str_eq numbers are both empty", {1, 2}, op::StrEq, {"b:true"}},
      {"number of text", {"12"}, op::Number, {"n:12"}},
      {"number of bad text", {"x"}, op::Number, {"n:NaN"}},
      {"number of true", {true}, op::Number, {"n:1"}},
      {"string of number", {1.0 / 3}, op::String, {"s:0.33333333333333"}},
      {"string of undefined", {u}, op::String, {"s:undefined"}},
      {"string of null", {null_value}, op::String, {"s:null"}},
      {"inc text", {"5"}, op::Inc, {"n:6"}},
      {"dec undefined", {u}, op::Dec, {"n:NaN"}},
      {"not of '0'", {"0"}, op::Not, {"b:false"}},
      {"not of 0", {0}, op::Not, {"b:true"}},
      {"and", {1, "x"}, op::And, {"b:true"}},
      {"or", {0, ""}, op::Or, {"b:false"}},
      {"type_of number", {5}, op::TypeOf, {"s:number"}},
      {"type_of text", {"x"}, op::TypeOf, {"s:string"}},
      {"type_of boolean", {false}, op::TypeOf, {"s:boolean"}},
      {"type_of undefined", {u}, op::TypeOf, {"s:undefined"}},
      {"type_of null", {null_value}, op::TypeOf, {"s:null"}},
      {"type_of object", {as_value(object())}, op::TypeOf, {"s:object"}},
      {"type_of function", {function_value}, op::TypeOf, {"s:function"}},
      {"ord A", {"A"}, op::Ord, {"n:65"}},
      {"ord byte 0xC3", {"\xC3\xA9"}, op::Ord, {"n:-61"}},
      {"ord empty", {""}, op::Ord, {"n:0"}},
      {"ord of a number's text", {5}, op::Ord, {"n:53"}},
      {"chr 256", {256}, op::Chr, {"s:"}},
      {"chr 321", {321}, op::Chr, {"s:A"}},
      {"chr 65.9", {65.9}, op::Chr, {"s:A"}},
  };
  RUN_TABLE(cases);
}

TEST_F(OperatorActions, OneValueEqualityForAllThreeCodes) {
  const as_value u, null_value(static_cast<as_object*>(nullptr));
  // One object is used on both sides of a pair and compared with a second, new object elsewhere:
  // objects are equal by identity, not by content.
  const as_value obj(object());
  struct Pair {
    as_value a, b;
    bool equal;
  };
  // The value equality as it stands, with its one-sided boolean rule: true == 2 converts 2
  // to a boolean, 2 == true converts true to 1.
  const std::vector<Pair> pairs = {
      {1, "1", true},     {"1", 1, true},    {u, null_value, true}, {null_value, u, true},
      {"a", "A", false},  {true, 1, true},   {true, 2, true},       {2, true, false},
      {0, "", false},     {kNaN, kNaN, false}, {obj, obj, true},    {obj, as_value(object()), false},
      {"", u, false},     {false, "0", true},
  };
  // The three codes are held to the same table, so EqStrict too must find 1 equal to "1" and
  // undefined equal to null.
  for (uint8_t code : {op::Equ, op::EqT, op::EqStrict}) {
    for (const Pair& pair : pairs) {
      // pair.a is pushed first and is the left side. The order matters for the boolean pairs: true
      // with 2 is equal, 2 with true is not.
      EXPECT_EQ(run_on({pair.a, pair.b}, {code}), std::vector<std::string>{pair.equal ? "b:true" : "b:false"})
          << "code 0x" << std::hex << int(code) << ": " << typed(pair.a) << " == " << typed(pair.b);
      // Checks the C++ operator on the same pair, so the actions and as_value's own equality can't
      // drift apart unnoticed.
      EXPECT_EQ(pair.a == pair.b, pair.equal);
    }
  }
}

TEST_F(OperatorActions, SubstringCountsBytesFromOne) {
  // Operands are text, start, count. Start 2 is byte offset 1, so "hello", 2, 3 gives "ell"; from
  // start 4 only two bytes remain, so a count of 10 gives "lo". Starts below 1 act as 1. Bytes are
  // cut without regard to characters, so one byte of C3 A9 leaves C3 alone.
  const std::vector<Case> cases = {
      {"middle", {"hello", 2, 3}, op::Substr, {"s:ell"}},
      {"start 0 counts as 1", {"hello", 0, 2}, op::Substr, {"s:he"}},
      {"count cut to the end", {"hello", 4, 10}, op::Substr, {"s:lo"}},
      {"start past the end", {"hello", 9, 2}, op::Substr, {"s:"}},
      {"negative count", {"hello", 2, -1}, op::Substr, {"s:"}},
      {"half a character", {"\xC3\xA9", 1, 1}, op::Substr, {"s:\xC3"}},
      {"a number has no text", {12345, 1, 3}, op::Substr, {"s:"}},
      {"huge start and count", {"hello", -3e10, 3e10}, op::Substr, {"s:hello"}},
      {"NaN count", {"hello", 1, kNaN}, op::Substr, {"s:"}},
  };
  RUN_TABLE(cases);
}

TEST_F(OperatorActions, ArithmeticAndIntegerEdges) {
  const as_value u;
  // Shift counts are taken modulo 256, so 257 shifts by 1 and -1 by 255. A count of 32 or more
  // shifts every bit out: 0 for shl, the sign for asr, hence -1 from -8. lsr first saturates to
  // unsigned, so -1 becomes 0 and 1e12 becomes 4294967295, which shifted by 4 is 268435455.
  // Division by 0 gives infinity or NaN, but mod by 0 gives undefined.
  const std::vector<Case> cases = {
      {"mod by 0", {7, 0}, op::Mod, {"u"}},
      {"mod sign of dividend", {-7, 2}, op::Mod, {"n:-1"}},
      {"mod fraction", {7.5, 2}, op::Mod, {"n:1.5"}},
      {"div by 0", {1, 0}, op::Div, {"n:inf"}},
      {"div 0 by 0", {0, 0}, op::Div, {"n:NaN"}},
      {"sub texts", {"10", "4"}, op::Sub, {"n:6"}},
      {"mul undefined", {u, 2}, op::Mul, {"n:NaN"}},
      {"floor -1.5", {-1.5}, op::Floor, {"n:-2"}},
      {"floor NaN", {kNaN}, op::Floor, {"n:0"}},
      {"floor 3e10", {3e10}, op::Floor, {"n:2147483647"}},
      {"floor -3e10", {-3e10}, op::Floor, {"n:-2147483648"}},
      {"floor -infinity", {-INFINITY}, op::Floor, {"n:-2147483648"}},
      {"shl 1 by 31", {1, 31}, op::Shl, {"n:-2147483648"}},
      {"shl 1 by 32", {1, 32}, op::Shl, {"n:0"}},
      {"shl 1 by 257", {1, 257}, op::Shl, {"n:2"}},
      {"shl by -1 is 255", {1, -1}, op::Shl, {"n:0"}},
      {"asr -8 by 1", {-8, 1}, op::Asr, {"n:-4"}},
      {"asr -8 by 40", {-8, 40}, op::Asr, {"n:-1"}},
      {"asr 8 by 40", {8, 40}, op::Asr, {"n:0"}},
      {"lsr -1 by 0", {-1, 0}, op::Lsr, {"n:0"}},
      {"lsr 4294967295 by 0", {4294967295.0, 0}, op::Lsr, {"n:-1"}},
      {"lsr 4294967295 by 28", {4294967295.0, 28}, op::Lsr, {"n:15"}},
      {"lsr 1e12 saturates", {1e12, 4}, op::Lsr, {"n:268435455"}},
      {"bit_and clamps", {4294967295.0, 1}, op::BitAnd, {"n:1"}},
      {"bit_or", {1, 2}, op::BitOr, {"n:3"}},
      {"bit_xor text", {5, "3"}, op::BitXor, {"n:6"}},
      {"bit_or NaN", {kNaN, 4}, op::BitOr, {"n:4"}},
  };
  RUN_TABLE(cases);
}

// int32 and uint32 as the bit actions expose them: x | 0 and x >>> 0.
TEST_F(OperatorActions, IntegerConversionsSaturate) {
  // The expected texts leave out the "n:" prefix, which the loop adds.
  struct Row {
    double x;
    const char* int32;
    const char* uint32;
  };
  // Values sit on, just inside and just outside each limit. The unsigned result is put back on the
  // stack as a signed number: 2147483648 sets the top bit and reads -2147483648, and anything from
  // 4294967295 up saturates to all bits set and reads -1.
  const std::vector<Row> rows = {
      {0.0, "0", "0"},
      {-0.0, "0", "0"},
      {2.9, "2", "2"},
      {-2.9, "-2", "0"},
      {2147483647.0, "2147483647", "2147483647"},
      {2147483647.9, "2147483647", "2147483647"},
      {2147483648.0, "2147483647", "-2147483648"},
      {-2147483648.0, "-2147483648", "0"},
      {-2147483649.0, "-2147483648", "0"},
      {4294967295.0, "2147483647", "-1"},
      {4294967296.0, "2147483647", "-1"},
      {1e300, "2147483647", "-1"},
      {-1e300, "-2147483648", "0"},
      {INFINITY, "2147483647", "-1"},
      {-INFINITY, "-2147483648", "0"},
      {kNaN, "0", "0"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(run_on({row.x, 0}, {op::BitOr}), std::vector<std::string>{std::string("n:") + row.int32}) << row.x;
    EXPECT_EQ(run_on({row.x, 0}, {op::Lsr}), std::vector<std::string>{std::string("n:") + row.uint32}) << row.x;
  }
}

TEST_F(OperatorActions, StackActionsAndMissingOperands) {
  const as_value u;
  // With one operand present it is the top, and the second is the one missing. So add_t on "x"
  // gives "undefinedx", substr takes "abc" as its count and has no text, and swap moves the
  // undefined second above the 1.
  const std::vector<Case> cases = {
      {"pop", {1, 2}, op::Pop, {"n:1"}},
      {"pop on empty", {}, op::Pop, {}},
      {"dup", {1, "a"}, op::Dup, {"n:1", "s:a", "s:a"}},
      {"swap", {1, 2, "a"}, op::Swap, {"n:1", "s:a", "n:2"}},
      // Operands below the bottom read as undefined; nothing pops past it.
      {"add on empty", {}, op::Add, {"n:NaN"}},
      {"add_t on one text", {"x"}, op::AddT, {"s:undefinedx"}},
      {"str_cat on empty", {}, op::StrCat, {"s:"}},
      {"substr on one text", {"abc"}, op::Substr, {"s:"}},
      {"mod on one", {3}, op::Mod, {"n:NaN"}},
      {"equ on empty", {}, op::Equ, {"b:true"}},
      {"swap on one", {1}, op::Swap, {"n:1", "u"}},
      {"dup on empty", {}, op::Dup, {"u", "u"}},
      {"not on empty", {}, op::Not, {"b:true"}},
      {"trace on empty", {}, op::Trace, {}},
  };
  RUN_TABLE(cases);
  // Records run one after another on the same stack: (3 + 4) * 2 - 1 as text.
  EXPECT_EQ(run_on({1, 2, 3, 4, "="}, {op::Pop, op::Add, op::Mul, op::Swap, op::Sub, op::String}),
            std::vector<std::string>{"s:13"});
}

// A getter counts its reads: the value on the stack is the property itself, unread.
namespace {
// Set to 0 before each row, so the count belongs to a single And or Or.
int s_reads = 0;
void counted_getter(const fn_call& fn) {
  ++s_reads;
  // The getter yields true, so a row whose second doesn't decide must end with true.
  fn.result->set_bool(true);
}
}  // namespace

TEST_F(OperatorActions, AndOrConvertTheTopOnlyWhenSecondDoesNotDecide) {
  as_value getter;
  getter.set_as_c_function(&counted_getter);
  // This reference and the holder's keep both objects alive while the stack slot refers to them
  // through plain pointers.
  smart_ptr<as_property> property(new (swf::MEMHINT_DEFAULT) as_property(getter, as_value()));
  smart_ptr<as_object> holder(object());
  struct Row {
    bool second;
    uint8_t code;
    int reads;
    bool result;
  };
  // A false second settles And and a true second settles Or, both with 0 reads; in the other two
  // rows the result has to come from the getter, read exactly once.
  for (const Row& row : {Row{false, op::And, 0, false}, Row{true, op::And, 1, true}, Row{true, op::Or, 0, true},
                         Row{false, op::Or, 1, true}}) {
    s_reads = 0;
    env->m_stack.clear();
    env->push(row.second);
    // The slot is made by resizing and then filled in place, so that no push or conversion can
    // read the property before the action does. For the same reason run_on isn't used: it would
    // clear the stack.
    env->m_stack.resize(2);
    env->m_stack[1].set_property(property.get_ptr());
    env->m_stack[1].set_property_target(holder.get_ptr());
    ActionAssembler a;
    a.op(row.code);
    run(a);
    EXPECT_EQ(s_reads, row.reads) << row.second << " " << int(row.code);
    EXPECT_EQ(stack(), std::vector<std::string>{row.result ? "b:true" : "b:false"});
  }
}

TEST_F(OperatorActions, StringResultsAreOwnedCopies) {
  const bx_string* shared = p->get_const_string(bx_string("abc"));
  for (uint8_t code : {op::String, op::StrCat}) {
    env->m_stack.clear();
    env->push(as_value(shared));
    // String takes one operand and StrCat two; either way a single result is left.
    if (code == op::StrCat) env->push(as_value("d"));
    ActionAssembler a;
    a.op(code);
    run(a);
    // An ASSERT, because the next lines index the stack.
    ASSERT_EQ(env->m_stack.size(), 1);
    EXPECT_EQ(env->m_stack[0].get_type(), as_value::OWNED_STRING);
    // The result must have its own storage: writing to it through the shared text would change
    // every user of that text. The last check sees that "abc" is unchanged.
    EXPECT_NE(&env->m_stack[0].to_bx_string(), shared);
  }
  EXPECT_STREQ(shared->c_str(), "abc");
}

TEST_F(OperatorActions, RandomDrawsFromThePlayersGenerator) {
  // A second generator with the same seed, advanced once for each Random record, predicts each
  // draw. An extra or missing draw in the action would put the two out of step and fail the rows
  // that follow.
  bx_random::generator expected;
  expected.seed_random(4242);
  bx_random::seed_random(4242);
  for (int n : {10, 1000, 7}) {
    const uint32_t want = expected.next_random() % static_cast<uint32_t>(n);
    EXPECT_EQ(run_on({n}, {op::Random}), std::vector<std::string>{"n:" + std::to_string(want)});
  }
  // Below 1 the modulus is 1; the generator still advances.
  for (double n : {0.0, -5.0, kNaN, 0.5}) {
    // The drawn number is thrown away, since anything modulo 1 is 0, but the draw keeps expected
    // in step for the check after the loop.
    expected.next_random();
    EXPECT_EQ(run_on({n}, {op::Random}), std::vector<std::string>{"n:0"}) << n;
  }
  // 1e12 saturates to 2147483647, the largest int32, and that is the modulus.
  const uint32_t want = expected.next_random() % 2147483647u;
  EXPECT_EQ(run_on({1e12}, {op::Random}), std::vector<std::string>{"n:" + std::to_string(want)});
}

TEST_F(OperatorActions, TimerCountsFromThePlayersStart) {
  s_wall_ms = 1700000000123;
  // The clocks must be in place before the player is made, because its start is what GetTimer
  // counts from.
  bx_timer::set_clocks(&test_wall_clock, &test_second_clock);
  {
    smart_ptr<player> own(new (swf::MEMHINT_DEFAULT) player(nullptr));
    // The fixture's environment is set aside, not destroyed, while env points at one built on the
    // new player.
    std::unique_ptr<as_environment> saved(std::move(env));
    env.reset(new as_environment(own.get_ptr()));
    s_wall_ms += 1234;
    EXPECT_EQ(run_on({"x"}, {op::GetTimer}), (std::vector<std::string>{"s:x", "n:1234"}));
    // An unsigned difference: a clock set back gives a huge count, not a negative one.
    s_wall_ms -= 1235;
    // The clock now stands 1 ms before the start, so the difference wraps to 2^64 - 1, which is
    // 1.844674407371e+19 at 14 significant digits.
    EXPECT_EQ(run_on({}, {op::GetTimer}), std::vector<std::string>{"n:1.844674407371e+19"});
    // Puts the fixture's environment back and destroys the temporary one while its player, own,
    // still exists.
    env = std::move(saved);
  }
  // Detaches the test clocks, so later tests don't run on the frozen s_wall_ms.
  bx_timer::set_clocks(nullptr, nullptr);
}

TEST_F(OperatorActions, TraceLogsTheConvertedTextAndPops) {
  traced().clear();
  register_log_callback(&capture_messages);
  // Only the top is popped: the 1 below "hello" stays.
  EXPECT_EQ(run_on({1, "hello"}, {op::Trace}), std::vector<std::string>{"n:1"});
  EXPECT_EQ(run_on({1.5}, {op::Trace}), std::vector<std::string>{});
  EXPECT_EQ(run_on({as_value()}, {op::Trace}), std::vector<std::string>{});
  EXPECT_EQ(run_on({as_value(object())}, {op::Trace}), std::vector<std::string>{});
  EXPECT_EQ(traced(), (std::vector<std::string>{"hello\n", "1.5\n", "undefined\n", "[object Object]\n"}));
  // The same native is the global "trace".
  traced().clear();
  as_value trace;
  ASSERT_TRUE(p->get_global()->get_member("trace", &trace));
  ASSERT_TRUE(trace.is_function());
  env->m_stack.clear();
  env->push(as_value(true));
  // Passes one argument, found at the top of the stack, with undefined as the this value.
  call_method(trace, env.get(), as_value(), 1, env->get_top_index(), "trace");
  EXPECT_EQ(traced(), std::vector<std::string>{"true\n"});
  // Gives the log back to the fixture's capture, which the logged() checks in other tests depend
  // on.
  register_log_callback(&scripttest::capture_log);
}

TEST_F(OperatorActions, StopSoundsReachesTheHandlerWhenThereIsOne) {
  EXPECT_EQ(run_on({1}, {op::StopSounds}), std::vector<std::string>{"n:1"});  // none: nothing happens
  stop_counter handler;
  // The handler is a local object, so it has to be unregistered before the test returns; the
  // registration is undone before the count is checked.
  set_sound_handler(&handler);
  run_on({}, {op::StopSounds, op::StopSounds});
  set_sound_handler(nullptr);
  EXPECT_EQ(handler.stops, 2);
}

// The group takes exactly its own codes and leaves every other one to the loop's groups.
TEST_F(OperatorActions, TheGroupTakesItsOwnCodesOnly) {
  action_buffer block;
  const unsigned char bytes[] = {0x00};
  block.bytes().append(bytes, 1);
  // Built only to be handed to execute_operator_action directly. The loop doesn't run; m_code is
  // set by hand, so each answer is the group's alone.
  action_run r(&block, env.get(), 0, 1, nullptr, with_stack(), false);
  for (int code : {0x09, 0x0A, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x17, 0x18, 0x21,
                   0x26, 0x29, 0x30, 0x32, 0x33, 0x34, 0x3F, 0x44, 0x47, 0x48, 0x49, 0x4A, 0x4B, 0x4C, 0x4D, 0x50,
                   0x51, 0x60, 0x61, 0x62, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68}) {
    // The codes are really executed here, on whatever the earlier ones left. Missing operands read
    // as undefined, so the order of the list doesn't matter.
    r.m_code = code;
    EXPECT_TRUE(execute_operator_action(r)) << std::hex << code;
  }
  env->m_stack.clear();
  // A known value, so the last check can show that refusing a code neither pushed nor popped
  // anything.
  env->push(as_value(1));
  for (int code : {0x00, 0x08, 0x1C, 0x1D, 0x2A, 0x3D, 0x3E, 0x42, 0x4E, 0x52, 0x69, 0x7F, 0x87, 0x96, 0x99, 0x9D}) {
    r.m_code = code;
    EXPECT_FALSE(execute_operator_action(r)) << std::hex << code;
  }
  EXPECT_EQ(stack(), std::vector<std::string>{"n:1"});
}

// Random operands of every magnitude through the arithmetic, integer and bit actions; a
// python3 script recomputes each result ("%.14g", math.fmod, IEEE division, floor, the
// saturating integer rules) and reports every line that differs.
TEST_F(OperatorActions, ArithmeticMatchesPython) {
  // A fixed seed: a failing line comes back on the next run.
  std::mt19937 random(20261227);
  std::uniform_real_distribution<double> unit(-1.0, 1.0);
  // Scales from 2^-8 to 2^40, so values fall both well inside and well beyond the 32-bit limits.
  std::uniform_int_distribution<int> exponent(-8, 40);
  const double specials[] = {0.0, -0.0, 1.0, -1.0, 0.5, -0.5, 2147483647.0, -2147483648.0, 2147483648.0,
                             4294967295.0, 4294967296.0, 1e300, -1e300, INFINITY, -INFINITY, kNaN};
  // Every seventh index takes the next special value, other multiples of 3 give whole numbers from
  // -100 to 99, and the rest are scaled fractions. With 300 rounds an operand meets all 16
  // specials.
  auto operand_value = [&](int i) {
    if (i % 7 == 0) return specials[(i / 7) % (sizeof specials / sizeof specials[0])];
    if (i % 3 == 0) return std::floor(unit(random) * 100);
    return unit(random) * std::pow(2.0, exponent(random));
  };
  struct Op {
    const char* name;
    uint8_t code;
    bool binary;
  };
  const Op ops[] = {{"add", op::Add, true},     {"sub", op::Sub, true},       {"mul", op::Mul, true},
                    {"div", op::Div, true},     {"mod", op::Mod, true},       {"lt", op::Lt, true},
                    {"add_t", op::AddT, true},  {"floor", op::Floor, false},  {"inc", op::Inc, false},
                    {"dec", op::Dec, false},    {"bit_and", op::BitAnd, true}, {"bit_or", op::BitOr, true},
                    {"bit_xor", op::BitXor, true}, {"shl", op::Shl, true},    {"asr", op::Asr, true},
                    {"lsr", op::Lsr, true}};
  kestrtest::TempDataFolder folder;
  const std::string table = folder.file("operators.txt");
  std::ofstream out(table);
  int lines = 0;
  for (const Op& o : ops) {
    for (int i = 0; i < 300; ++i) {
      const double a = operand_value(i);
      // The offset of 5 puts b's specials on other rounds than a's: a has one when i % 7 is 0, b
      // when it is 2. Each special is so paired with an ordinary number.
      double b = operand_value(i + 5);
      // Shift counts are whole numbers from 0 to 299, which covers counts under 32, those that
      // shift everything out, and those past 255 that wrap.
      if (o.code == op::Shl || o.code == op::Asr || o.code == op::Lsr) b = std::floor((unit(random) + 1) * 150);
      std::vector<as_value> operands = {a};
      // For a unary action b is still drawn and written to the line, so every line has the same
      // four fields.
      if (o.binary) operands.push_back(b);
      std::vector<std::string> result = run_on(operands, {o.code});
      ASSERT_EQ(result.size(), 1u);
      char line[200];
      // 17 significant digits bring a double back exactly, so the script computes from the same
      // operands. The result keeps its kind prefix, so "b:true" from lt or "u" from mod by 0 is
      // compared as such.
      std::snprintf(line, sizeof line, "%s %.17g %.17g %s\n", o.name, a, b, result[0].c_str());
      out << line;
      ++lines;
    }
  }
  // Closing flushes the table before the script opens it.
  out.close();
  EXPECT_EQ(lines, 16 * 300);
  EXPECT_EQ(0, kestrtest::runCommand("/usr/bin/python3 " KESTR_SOURCE_DIR
                                     "/tests/swfcore/action_operators_oracle.py '" + table + "'"));
}

// The operators inside blocks the loop runs: literals arrive as the player's shared strings
// (cached in the bytes from the second run on), registers feed a counting loop.
TEST_F(OperatorActions, OperatorsRunInsideBlocks) {
  using kestrtest::PushValue;
  ActionAssembler a;
  // storeRegister leaves the value on the stack, so one 0 sets both registers and then needs the
  // Pop.
  a.push({PushValue::integer(0)});
  a.storeRegister(0);  // sum
  a.storeRegister(1);  // i
  a.op(op::Pop);
  a.label("top");
  a.push({PushValue::reg(0), PushValue::reg(1)});
  a.op(op::Add);
  a.storeRegister(0);
  a.op(op::Pop);
  // i goes up before the test, and the copy left by storeRegister is the left side of Lt, so no
  // Pop is needed. The body runs for i = 0 to 4 and the sum is 10.
  a.push({PushValue::reg(1)});
  a.op(op::Inc);
  a.storeRegister(1);
  a.push({PushValue::integer(5)});
  a.op(op::Lt);
  a.branchIfTrue("top");
  a.push({PushValue::string("sum "), PushValue::reg(0)});
  a.ops({op::AddT, op::Trace});
  a.push({PushValue::string("a"), PushValue::integer(5)});
  a.ops({op::StrCat, op::Trace});
  // The second operand is the text "5", so "5" and "10" compare as text and the answer is false,
  // though 5 is less than 10.
  a.push({PushValue::string("5"), PushValue::integer(10)});
  a.ops({op::LtT, op::Trace});
  a.push({PushValue::string("abc"), PushValue::string("abc")});
  a.ops({op::StrEq, op::Trace});
  a.push({PushValue::integer(7), PushValue::integer(0)});
  a.ops({op::Mod, op::TypeOf, op::Trace});
  action_buffer block;
  for (unsigned char b : a.bytes(true)) block.bytes().append(b);
  register_log_callback(&capture_messages);
  // The same block object runs twice, so the second pass meets the literals already cached; both
  // must log the same lines and leave the stack empty.
  for (int pass = 0; pass < 2; ++pass) {
    traced().clear();
    env->m_stack.clear();
    block.execute(env.get());
    EXPECT_EQ(traced(), (std::vector<std::string>{"sum 10\n", "a\n", "false\n", "true\n", "undefined\n"})) << pass;
    EXPECT_EQ(stack(), std::vector<std::string>{}) << pass;
  }
  register_log_callback(&scripttest::capture_log);
}

// A concatenation past 1 MiB is refused: a short loop doubling a text would otherwise ask
// for gigabytes.
TEST_F(OperatorActions, JoinedTextsStopAtOneMebibyte) {
  const std::string half(1 << 19, 'x');
  for (uint8_t code : {op::StrCat, op::AddT}) {
    // Two halves of 524288 bytes make exactly 1048576, the longest text still allowed.
    run_on({half.c_str(), half.c_str()}, {code});
    ASSERT_EQ(env->m_stack.size(), 1);
    EXPECT_EQ(env->m_stack[0].to_bx_string().size(), 1 << 20);
    EXPECT_FALSE(logged("refused"));
    // One more byte gives 1048577: the join leaves an empty text in place of the result, not a
    // shortened one.
    EXPECT_EQ(run_on({half.c_str(), (half + "y").c_str()}, {code}), std::vector<std::string>{"s:"});
    EXPECT_TRUE(logged("text of 1048577 bytes refused: longer than 1048576"));
    // Without this the message from StrCat would still be there when AddT checks that nothing was
    // refused.
    scripttest::errors().clear();
  }
}

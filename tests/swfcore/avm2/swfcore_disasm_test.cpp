// The action record and method body listings, with their exact output, and the u30 reader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "abc_fixture.h"
#include "swfcore/avm2/swfcore_disasm.h"

namespace {

using namespace swfcore;
using kestrtest::AbcCode;
using kestrtest::AbcWriter;

// Text from all log calls is joined into one string, because a listing line may arrive in several
// pieces and the tests compare the whole output.
std::string& logged_text() {
  static std::string s_text;
  return s_text;
}

// Null text counts as empty, since appending a null pointer to a std::string is undefined. The
// flag is ignored.
void collect(bool, const char* text) { logged_text() += text ? text : ""; }

struct RecordCase {
  std::vector<uint8_t> record;
  std::string expected;
  int size = -1;  // bytes given to the listing; -1: the whole record
};

class Disasm : public abctest::AbcFixture {
 protected:
  // Clearing and registering after the base SetUp keeps its messages out of the text and makes
  // collect the callback in force.
  void SetUp() override {
    AbcFixture::SetUp();
    logged_text().clear();
    register_log_callback(&collect);
  }
  // The listing's tables are dropped while the base fixture is still up.
  void TearDown() override {
    clear_disasm();
    AbcFixture::TearDown();
  }
};

TEST_F(Disasm, ActionRecords) {
  // A string that reaches the end of its record without a zero byte prints what it has, then this
  // text with its line break, and only then the closing quote. Strings still owed by the count
  // print it alone.
  const std::string kExceeded = "<disasm error -- length exceeded>\n";
  // Codes from 0x80 up carry a two-byte length, low byte first. Operands are little-endian too:
  // 0x34 0x12 is 4660, and 0xF0 0xFF as a signed jump is -16. A double stores its high half first,
  // so 00 00 F8 3F followed by four zeros is 1.5, and one cut short prints 0. An unknown push type
  // (0x42) ends the list after the indentation. The function2 flags 0x01 0x01 set pt from the low
  // byte and pg from the high one.
  const std::vector<RecordCase> cases = {
      {{0x07}, "stop           \n"},
      {{0x70}, "<unknown>[0x70]\n"},
      {{0x85, 0x02, 0x00, 0xAB, 0xCD}, "<unknown>[0x85] 0xAB 0xCD\n"},
      {{0x00}, "<end>          \n"},
      {{0x96, 0x00, 0x00}, "push_data      \n"},
      {{0x96, 23, 0, 0, 'a', 'b', 0, 2, 3, 4, 7, 5, 1, 7, 0xFE, 0xFF, 0xFF, 0xFF, 8, 3, 9, 0x01, 0x02, 0x42},
       "push_data      \n\t\t\"ab\"\n\t\tNULL\n\t\tundef\n\t\treg[7]\n\t\tbool(1)\n\t\t(int) -2\n"
       "\t\tdict_lookup[3]\n\t\tdict_lookup_lg[513]\n\t\t"},
      {{0x96, 9, 0, 1, 0x00, 0x00, 0xC0, 0x3F, 6, 0x00, 0x00, 0xF8},
       "push_data      \n\t\t(float) 1.500000\n\t\t(double) 0.000000\n", 12},
      {{0x96, 9, 0, 6, 0x00, 0x00, 0xF8, 0x3F, 0, 0, 0, 0}, "push_data      \n\t\t(double) 1.500000\n"},
      {{0x8E, 17, 0, 'f', 0, 1, 0, 3, 0x01, 0x01, 2, 'a', 0, 5, 0},
       "function2      \n\t\tname = 'f', arg_count = 1, reg_count = 3\n\t\t        pg = 1\n\t\t        pp = 0\n"
       "\t\t        pr = 0\n\t\tss = 0, ps = 0\n\t\tsa = 0, pa = 0\n\t\tst = 0, pt = 1\n"
       "\t\targ[0] - reg[2] - 'a'\n\t\tfunction length = 5\n"},
      {{0x88, 2, 0, 0, 0}, "decl_dict       [0]\n"},
      {{0x88, 6, 0, 1, 0, 'h', 'i', 0, 9}, "decl_dict       [1]\n\t\t\"hi\"\n"},
      {{0x88, 5, 0, 2, 0, 'a', 'b', 'c', 'x'},
       "decl_dict       [2]\n\t\t\"abc" + kExceeded + "\"\n\t\t\"" + kExceeded + "\"\n"},
      {{0x81, 2, 0, 0x34, 0x12}, "goto_frame      4660\n"},
      {{0x99, 2, 0, 0xF0, 0xFF}, "goto            -16\n"},
      {{0x87, 1, 0, 200}, "store_register  200\n"},
      {{0x83, 2, 0, 'h', 'i'}, "get_url         \"hi\"\n"},
      // A length past the bytes given reads only those bytes.
      {{0x83, 0xFF, 0x00, 'h', 'i'}, "get_url         \"hi\"\n"},
      {{0x88, 0x40, 0x00, 3, 0, 'a'}, "decl_dict       [3]\n\t\t\"a" + kExceeded + "\"\n\t\t\"" + kExceeded + "\"\n\t\t\"" +
                                           kExceeded + "\"\n"},
      {{0x8E, 0x40, 0x00, 'g'}, "function2      \n\t\tname = 'g', arg_count = 0, reg_count = 0\n\t\t        pg = 0\n"
                                "\t\t        pp = 0\n\t\t        pr = 0\n\t\tss = 0, ps = 0\n\t\tsa = 0, pa = 0\n"
                                "\t\tst = 0, pt = 0\n\t\tfunction length = 0\n"},
  };
  for (const RecordCase& c : cases) {
    logged_text().clear();
    const int size = c.size >= 0 ? c.size : static_cast<int>(c.record.size());
    // The second pointer is one past the last byte available, and it limits the listing even when
    // the record's own length is larger.
    log_disasm(c.record.data(), c.record.data() + size);
    EXPECT_EQ(logged_text(), c.expected) << "record 0x" << std::hex << int(c.record[0]);
  }
}

// The listing has two outputs: opcode names go to stdout and operands to the log callback, so each
// is captured and compared separately.
TEST_F(Disasm, MethodBodies) {
  AbcWriter w;
  const uint32_t name = w.qname(w.packageNs(""), "trace");
  const uint32_t text = w.string("hello");
  const uint32_t i = w.integer(-3);
  const uint32_t u = w.uinteger(7);
  const uint32_t d = w.number(0.5);
  AbcWriter::Method m;
  // Gives method 0 a name, which the 0x40 operand prints as "function: go".
  m.name = w.string("go");
  w.method(m);
  AbcCode code;
  code.op(0xD0)
      .op(0x01)
      .op(0x12).s24(-16)
      .op(0x1B).s24(5).u30(1).s24(10).s24(-2)
      .op(0x5D).u30(name)
      .op(0x60).u30(2)  // the multiname count: a runtime name
      .op(0x2C).u30(text)
      .op(0x2D).u30(i)
      .op(0x2E).u30(u)
      .op(0x2F).u30(d)
      .op(0x24).byte(0xFF)
      .op(0x40).u30(0)
      .op(0x4F).u30(name).u30(1)
      .op(0x31).u30(1)
      .op(0xEF).byte(1).u30(text).byte(2).u30(3)
      .op(0x1B).s24(0).u30(1000);  // its cases run past the code
  w.body(0, code);
  abc_def* abc = load(w);
  ASSERT_NE(abc, nullptr);
  // Drops whatever loading the block logged, so only the listing is compared.
  logged_text().clear();
  testing::internal::CaptureStdout();
  log_disasm_avm2(abc->methods[0]->code, abc);
  const std::string names = testing::internal::GetCapturedStdout();
  // Fifteen names for sixteen instructions: 0x01 has no name and shows up in the log text instead.
  EXPECT_EQ(names,
            ":\tgetlocal_0\n:\tiffalse\n:\tlookupswitch\n:\tfindpropstrict\n:\tgetlex\n:\tpushstring\n:\tpushint\n"
            ":\tpushuint\n:\tpushdouble\n:\tpushbyte\n:\tnewfunction\n:\tcallpropvoid\n:\tpushnamespace\n:\tdebug\n"
            ":\tlookupswitch\n");
  // A switch stores its case count minus one, so a count of 1 lists offsets 0 and 1. The last
  // switch claims 1001 cases but has no bytes for them, and only its default is printed. The empty
  // namespace line is the package with the empty name.
  EXPECT_EQ(logged_text(),
            ":\tunknown opcode 0x01\n"
            "\t\toffset: -16\n"
            "\t\tdefault offset: 5\n\t\toffset 0: 10\n\t\toffset 1: -2\n"
            "\t\tmultiname: trace\n"
            "\t\tmultiname: runtime 2\n"
            "\t\tstring: hello\n"
            "\t\tvalue: -3\n"
            "\t\tvalue: 7i\n"
            "\t\tvalue: 0.5\n"
            "\t\tvalue: 255\n"
            "\t\tfunction: go\n"
            "\t\tmultiname: trace\n\t\tcount: 1\n"
            "\t\tnamespace: \n"
            "\t\tvalue: 1\n\t\tstring: hello\n\t\tvalue: 2\n\t\tvalue: 3\n"
            "\t\tdefault offset: 0\n");
  // Cleared and built again on the next listing.
  clear_disasm();
  testing::internal::CaptureStdout();
  log_disasm_avm2(abc->methods[0]->code, abc);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), names);
}

// Each byte gives seven bits, lowest first, and its high bit says that another follows: 0x81 0x80
// 0x01 is 1 + 0 + (1 << 14) = 16385. Five bytes can fill all 32 bits, which reads as -1 in a
// signed int.
TEST_F(Disasm, ReadVu30) {
  struct Case {
    std::vector<uint8_t> bytes;
    int value, length;
  };
  const std::vector<Case> cases = {
      {{0x7F}, 127, 1}, {{0x80, 0x01}, 128, 2}, {{0xFF, 0xFF, 0xFF, 0xFF, 0x0F}, -1, 5}, {{0x81, 0x80, 0x01}, 16385, 3},
  };
  for (const Case& c : cases) {
    int v = 0;
    // This overload has no end pointer, so it relies on the bytes holding a complete number.
    EXPECT_EQ(read_vu30(v, c.bytes.data()), c.length);
    EXPECT_EQ(v, c.value);
    int bounded = 0;
    EXPECT_EQ(read_vu30(bounded, c.bytes.data(), c.bytes.data() + c.bytes.size()), c.length);
    EXPECT_EQ(bounded, c.value);
    // With the last byte withheld the number is incomplete and the length is 0. For the one-byte
    // case the range is empty.
    EXPECT_EQ(read_vu30(bounded, c.bytes.data(), c.bytes.data() + c.bytes.size() - 1), 0);
  }
}

}  // namespace

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/alloc_count.h"
#include "base/bx_file.h"
#include "script_fixture.h"
#include "support/ActionAssembler.h"
#include "support/SwfWriter.h"
#include "swfcore/stream.h"

using namespace swfcore;
using kestrtest::ActionAssembler;
using kestrtest::PushValue;
using scripttest::ScriptFixture;

namespace {

// A tag of the given type over the body, then a trailing byte that must never be read.
struct TagStream {
  TagStream(int type, const std::vector<unsigned char>& body, bool compressed = false)
      : bytes(kestrtest::tagHeader(type, static_cast<int>(body.size()))),
        file(nullptr),
        in(nullptr) {
    bytes.insert(bytes.end(), body.begin(), body.end());
    bytes.push_back(0x77);
    file = new (swf::MEMHINT_DEFAULT) bx_file(bx_file::memory_buffer, static_cast<int>(bytes.size()), bytes.data());
    in = new (swf::MEMHINT_DEFAULT) stream(file, compressed);
    in->open_tag();
  }
  ~TagStream() {
    delete in;
    delete file;
  }
  std::vector<unsigned char> bytes;
  bx_file* file;
  stream* in;
};

std::vector<unsigned char> block_bytes(const action_buffer& b) {
  return std::vector<unsigned char>(b.get_bytes(), b.get_bytes() + b.get_length());
}

std::vector<std::string> dictionary(const action_buffer& b) {
  std::vector<std::string> out;
  for (int i = 0; i < b.dictionary().size(); ++i) out.push_back(b.dictionary()[i]->c_str());
  return out;
}

class ActionBlock : public ScriptFixture {};

}  // namespace

TEST_F(ActionBlock, ReadCopiesOneListVerbatimUpToItsEndCode) {
  ActionAssembler a;
  a.constantPool({"alpha", "beta"});
  a.push({PushValue::string("s"), PushValue::floating(1.5f), PushValue::null(), PushValue::undefined(),
          PushValue::reg(2), PushValue::boolean(true), PushValue::number(0.25), PushValue::integer(-7),
          PushValue::constant8(1), PushValue::constant16(0)});
  a.op(0x1D);
  a.label("end");
  a.jump("end");
  std::vector<unsigned char> code = a.bytes(true);
  std::vector<unsigned char> body = code;
  body.push_back(0x42);  // after the end code: not part of the list
  TagStream tag(12, body);
  action_buffer block;
  block.read(tag.in);
  EXPECT_EQ(block_bytes(block), code);
  EXPECT_EQ(tag.in->get_position(), 2 + static_cast<int>(code.size()));
  EXPECT_EQ(block.get_action_offset(), 2);
  EXPECT_TRUE(scripttest::errors().empty());

  TagStream only_end(12, {0x00});
  action_buffer empty;
  empty.read(only_end.in);
  EXPECT_EQ(empty.get_length(), 1);
  as_environment env(p.get_ptr());
  empty.execute(&env);  // the recording interpreter sees the whole block once
  empty.execute(nullptr);  // no environment: reported, nothing runs
  ASSERT_EQ(scripttest::runs().size(), 1u);
  EXPECT_EQ(scripttest::runs()[0].exec_bytes, 1);
}

TEST_F(ActionBlock, CompressedMoviesReportOffsetsAfterTheFileHeader) {
  TagStream tag(12, {0x00}, true);
  action_buffer block;
  block.read(tag.in);
  EXPECT_EQ(block.get_action_offset(), 2 + 8);
}

TEST_F(ActionBlock, AnInitActionBodyStartsAfterTheSpriteId) {
  ActionAssembler a;
  a.op(0x06);
  std::vector<unsigned char> body = {0x05, 0x00};
  std::vector<unsigned char> code = a.bytes(true);
  body.insert(body.end(), code.begin(), code.end());
  TagStream tag(59, body);
  EXPECT_EQ(tag.in->read_u16(), 5);
  action_buffer block;
  block.read(tag.in);
  EXPECT_EQ(block_bytes(block), code);
}

TEST_F(ActionBlock, ReadStopsAtTheTagEnd) {
  struct Case {
    std::vector<unsigned char> body;
    std::vector<unsigned char> kept;
  } cases[] = {
      {{0x06, 0x07}, {0x06, 0x07, 0x00}},                       // no end code
      {{0x06, 0x96, 0x09, 0x00, 0x07}, {0x06, 0x00}},           // a length past the tag
      {{0x06, 0x96}, {0x06, 0x00}},                             // a length cut by the tag end
      {{}, {0x00}},                                             // an empty tag
  };
  for (const Case& c : cases) {
    scripttest::errors().clear();
    TagStream tag(12, c.body);
    action_buffer block;
    block.read(tag.in);
    EXPECT_EQ(block_bytes(block), c.kept);
    EXPECT_EQ(tag.in->get_position(), 2 + static_cast<int>(c.body.size()));
    EXPECT_FALSE(scripttest::errors().empty());
  }
}

TEST_F(ActionBlock, ConstantPoolsAreDecodedOnceAndTheFirstStaysInForce) {
  ActionAssembler a;
  a.constantPool({"x", "", "yz"});
  int second = a.size();
  a.constantPool({"other"});
  int end = a.size();
  std::vector<unsigned char> code = a.bytes(true);
  TagStream tag(12, code);
  action_buffer block;
  block.read(tag.in);
  block.process_decl_dict(0, second, p.get_ptr());
  EXPECT_EQ(dictionary(block), (std::vector<std::string>{"x", "", "yz"}));
  EXPECT_EQ(block.dictionary()[0], p->get_const_string("x"));
  block.process_decl_dict(0, second, p.get_ptr());  // met again: nothing decoded, nothing said
  EXPECT_TRUE(scripttest::errors().empty());
  block.process_decl_dict(second, end, p.get_ptr());
  EXPECT_TRUE(logged("decl_dict was already processed at 0"));
  EXPECT_EQ(block.dictionary().size(), 3);

  // A copy shares bytes and dictionary and carries the processed position.
  action_buffer copy;
  copy = block;
  EXPECT_TRUE(copy.shares_bytes_with(block));
  EXPECT_EQ(copy.get_decl_dict_processed_at(), 0);
  EXPECT_EQ(block.m_buffer->get_ref_count(), 2);
}

TEST_F(ActionBlock, PoolStringsThatRunPastTheRecordBecomeInvalid) {
  // count 3, but the record ends inside the second string.
  std::vector<unsigned char> code = {0x88, 0x06, 0x00, 0x03, 0x00, 'a', 0x00, 'b', 'c', 0x06, 0x00};
  TagStream tag(12, code);
  action_buffer block;
  block.read(tag.in);
  block.process_decl_dict(0, 9, p.get_ptr());
  EXPECT_EQ(dictionary(block), (std::vector<std::string>{"a", "<invalid>", "<invalid>"}));
  EXPECT_TRUE(logged("action buffer dict length exceeded"));

  // A stop position beyond the bytes: decoding stays inside the block.
  action_buffer other;
  const unsigned char short_pool[] = {0x88, 0x09, 0x00, 0x02, 0x00, 'q', 0x00};
  other.bytes().append(short_pool, sizeof short_pool);
  other.process_decl_dict(0, 40, p.get_ptr());
  EXPECT_EQ(dictionary(other), (std::vector<std::string>{"q", "<invalid>"}));
  // A start so close to the end that the header is cut: an empty pool.
  action_buffer cut;
  TagStream tag3(12, {0x06, 0x88, 0x00});
  cut.read(tag3.in);
  cut.process_decl_dict(2, 5, p.get_ptr());
  EXPECT_EQ(cut.dictionary().size(), 0);
  TagStream tag4(12, {0x88, 0x02, 0x00, 0x00, 0x00, 0x00});
  action_buffer zero;
  zero.read(tag4.in);
  zero.process_decl_dict(0, 5, p.get_ptr());
  EXPECT_EQ(zero.dictionary().size(), 0);
}

TEST_F(ActionBlock, FunctionRecordsCarryTheirBodies) {
  ActionAssembler body;
  body.op(0x3E);  // Return
  ActionAssembler a;
  a.defineFunction("f", {"a", "b"}, body);
  a.defineFunction2("", 3, 0x0045, {{1, "x"}, {0, "y"}}, body);
  std::vector<unsigned char> code = a.bytes(false);
  // DefineFunction: name, count, names, code size, then the body.
  const std::vector<unsigned char> f1 = {0x9B, 10, 0, 'f', 0, 2, 0, 'a', 0, 'b', 0, 1, 0, 0x3E};
  ASSERT_GE(code.size(), f1.size());
  EXPECT_EQ(std::vector<unsigned char>(code.begin(), code.begin() + f1.size()), f1);
  // DefineFunction2: name, count, register count, flags, (register, name) pairs, code size.
  const std::vector<unsigned char> f2 = {0x8E, 14, 0, 0, 2, 0, 3, 0x45, 0x00, 1, 'x', 0, 0, 'y', 0, 1, 0, 0x3E};
  EXPECT_EQ(std::vector<unsigned char>(code.begin() + f1.size(), code.end()), f2);
}

TEST_F(ActionBlock, ATagClaimingMoreThanItHoldsReservesOnlyWhatItReads) {
  // The tag claims a gigabyte; the list it holds is two bytes.
  std::vector<unsigned char> bytes = kestrtest::tagHeader(12, 0x40000000);
  bytes.insert(bytes.end(), {0x06, 0x00});
  bx_file file(bx_file::memory_buffer, static_cast<int>(bytes.size()), bytes.data());
  stream in(&file, false);
  in.open_tag();
  const size_t before = swfAllocBytes();
  action_buffer block;
  block.read(&in);
  EXPECT_LT(swfAllocBytes() - before, 256u * 1024u);
  EXPECT_EQ(block_bytes(block), (std::vector<unsigned char>{0x06, 0x00}));
}

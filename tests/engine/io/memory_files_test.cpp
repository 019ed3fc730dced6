/*
 * Tests the memory backed files and the window that exposes part of another file. Reads are
 * checked for what happens at the end of the data, seeks for the range they accept, and clones and
 * owned blocks for who frees the memory. Asynchronous reads report through a callback that fills a
 * result struct, which the tests inspect as soon as the call returns. The window tests share a
 * fixture whose base file already stands at the position where a window will begin.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "io/CLimitReadFile.h"
#include "io/CMemoryReadFile.h"
#include "io/CMemoryWriteFile.h"

using namespace strova::io;

namespace {

// The -1 defaults tell a callback that did not run from one that reported zero.
struct AsyncResult {
  int bytes = -1;
  int failed = -1;
  IReadFile* file = nullptr;
};

void record(int bytes, int failed, IReadFile* file, void* user) {
  AsyncResult* r = static_cast<AsyncResult*>(user);
  r->bytes = bytes;
  r->failed = failed;
  r->file = file;
}

// Returns a new[] block without a terminating zero, for a file that takes ownership. Callers pass
// the length by hand: 12 for "shared bytes", 5 for "owned".
unsigned char* newBlock(const char* text) {
  size_t n = std::strlen(text);
  unsigned char* block = new unsigned char[n];
  std::memcpy(block, text, n);
  return block;
}

}  // namespace

TEST(MemoryReadFile, ReadsClampAtTheEnd) {
  CMemoryReadFile f("0123456789", 10, "m", false);
  ASSERT_TRUE(f.seek(8));
  char buf[8] = {};
  // Two bytes remain after position 8. A short read is no error, and the next one returns 0
  // without moving the position.
  EXPECT_EQ(2, f.read(buf, 5));
  EXPECT_EQ(0, std::memcmp(buf, "89", 2));
  EXPECT_EQ(0, f.read(buf, 5));
  EXPECT_EQ(10, f.getPos());
}

TEST(MemoryReadFile, SeekAllowsTheEndButNothingOutside) {
  CMemoryReadFile f("0123456789", 10, "m", false);
  // The end itself is a valid position. A refused seek leaves the position alone, so the relative
  // -11 is counted from 10, gives -1 and fails, while -4 leads to 6.
  EXPECT_TRUE(f.seek(10));
  EXPECT_FALSE(f.seek(11));
  EXPECT_EQ(10, f.getPos());
  EXPECT_FALSE(f.seek(-11, true));
  EXPECT_TRUE(f.seek(-4, true));
  EXPECT_EQ(6, f.getPos());
}

TEST(MemoryReadFile, ClonesShareTheBlockUntilTheLastOneGoes) {
  // AddressSanitizer reports a leak or a use after free if the count is wrong.
  IReadFile* a = createMemoryReadFile(newBlock("shared bytes"), 12, "blk", true);
  a->seek(7);
  // clone(true) takes over the position, clone(false) starts at 0. Either way the clone moves
  // independently afterwards.
  IReadFile* b = a->clone(true);
  IReadFile* c = a->clone(false);
  EXPECT_EQ(7, b->getPos());
  EXPECT_EQ(0, c->getPos());
  // The creator goes first, and the block has to stay alive for the two clones.
  a->drop();
  char buf[6] = {};
  EXPECT_EQ(5, b->read(buf, 5));
  EXPECT_STREQ("bytes", buf);
  b->drop();
  EXPECT_EQ(6, c->read(buf, 6));
  EXPECT_EQ(0, std::memcmp(buf, "shared", 6));
  EXPECT_EQ("blk", c->getFileName());
  EXPECT_TRUE(c->isAllInMemory());
  c->drop();
}

TEST(MemoryReadFile, AsyncReadsCallBackWithTheCountAndFailureFlag) {
  CMemoryReadFile f("abcdef", 6, "m", false);
  char buf[4] = {};
  AsyncResult r;
  // Starts at offset 3, so only "def" is left of the four bytes asked for. Getting fewer bytes
  // does not count as failure.
  EXPECT_TRUE(f.readAsync(buf, 4, 3, record, &r));
  EXPECT_EQ(3, r.bytes);
  EXPECT_EQ(0, r.failed);
  EXPECT_EQ(&f, r.file);
  // Without an offset the read starts at the current position, now the end. The request is
  // accepted, but the callback reports zero bytes as failed.
  EXPECT_TRUE(f.readAsync(buf, 4, record, &r));
  EXPECT_EQ(0, r.bytes);
  EXPECT_EQ(1, r.failed);
  // Offset 7 lies outside the six bytes, so the call itself is refused.
  EXPECT_FALSE(f.readAsync(buf, 4, 7, record, &r));
}

TEST(MemoryReadFile, SetKeepsOwnershipOfTheFirstBlock) {
  static const char other[] = "xyz";
  CMemoryReadFile* f = new CMemoryReadFile(newBlock("owned"), 5, "a", true);
  f->seek(2);
  // Points the file at memory it must not free and resets the position to 0.
  f->set(other, 3, "b");
  long pos = -1;
  EXPECT_EQ(other, f->getBuffer(&pos));
  EXPECT_EQ(0, pos);
  EXPECT_EQ("b", f->getFullPath());
  EXPECT_TRUE(f->isValid());
  f->drop();  // frees the first block, leaves the static one alone
  // A null block makes the file invalid whatever its size says, and reads return 0.
  CMemoryReadFile invalid(nullptr, 4, "n", false);
  EXPECT_FALSE(invalid.isValid());
  EXPECT_EQ(0, invalid.read(nullptr, 4));
}

TEST(MemoryWriteFile, GrowsZeroFilledAndSeeksPastTheEnd) {
  CMemoryWriteFile f(0);
  EXPECT_EQ(3, f.write("abc", 3));
  // This seek is relative when no second argument is given, unlike the read file's: 3 + 5 = 8. The
  // buffer grows to 9 bytes so that position 8 lies inside it.
  EXPECT_TRUE(f.seek(5));
  ASSERT_EQ(9u, f.getBufferSize());
  EXPECT_EQ(0, std::memcmp(f.getBuffer(), "abc\0\0\0\0\0\0", 9));
  EXPECT_EQ(8, f.getPos());
  // A seek before the start stops at 0 and still succeeds. Writing there overwrites in place and
  // does not shorten the buffer.
  EXPECT_TRUE(f.seek(-100));
  EXPECT_EQ(0, f.getPos());
  EXPECT_EQ(2, f.write("XY", 2));
  EXPECT_EQ(0, std::memcmp(f.getBuffer(), "XYc", 3));
  EXPECT_EQ(9u, f.getBufferSize());
  EXPECT_EQ("<memory>", f.getFileName());
  EXPECT_EQ("<memory>", f.getFullPath());
}

class LimitReadFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pattern repeats after 256 bytes, so data from 1000 and from 1500 differs. The vector is
    // filled completely before its pointer is handed out, as growth would move the storage.
    for (int i = 0; i < 2000; ++i) bytes.push_back(static_cast<unsigned char>(i * 7));
    base = createMemoryReadFile(bytes.data(), static_cast<long>(bytes.size()), "base.bin", false);
    // A window begins where its base file stands at construction.
    base->seek(1000);
  }
  void TearDown() override { base->drop(); }
  std::vector<unsigned char> bytes;
  IReadFile* base = nullptr;
};

TEST_F(LimitReadFileTest, WindowOfAHundredBytes) {
  CLimitReadFile* w = new CLimitReadFile(base, 100, "entry");
  EXPECT_EQ(0, w->getPos());
  EXPECT_EQ(100, w->getSize());
  EXPECT_EQ("base.bin/entry", w->getFullPath());
  std::vector<unsigned char> buf(200);
  EXPECT_EQ(100, w->read(buf.data(), 200));
  EXPECT_EQ(0, std::memcmp(buf.data(), bytes.data() + 1000, 100));
  EXPECT_EQ(0, w->read(buf.data(), 1));
  EXPECT_TRUE(w->seek(0));
  // Relative seeks are cut to the window's end and succeed, whereas the absolute seek to 101 is
  // refused.
  EXPECT_TRUE(w->seek(500, true));
  EXPECT_EQ(100, w->getPos());
  EXPECT_TRUE(w->seek(100));
  EXPECT_FALSE(w->seek(101));
  EXPECT_FALSE(w->seek(-1));
  w->drop();
}

TEST_F(LimitReadFileTest, SharedUnderlyingFileIsReSoughtForEveryRead) {
  CLimitReadFile* a = new CLimitReadFile(base, 10, "a", "A", false);
  base->seek(1500);
  CLimitReadFile* b = new CLimitReadFile(base, 10, "b", "B", false);
  unsigned char x[4], y[4];
  // Each window has to move the shared base back to its own place. The read through b leaves the
  // base at 1504, yet a's next read has to come from 1004.
  EXPECT_EQ(4, a->read(x, 4));
  EXPECT_EQ(4, b->read(y, 4));
  EXPECT_EQ(0, std::memcmp(x, bytes.data() + 1000, 4));
  EXPECT_EQ(0, std::memcmp(y, bytes.data() + 1500, 4));
  EXPECT_EQ(4, a->read(x, 4));
  EXPECT_EQ(0, std::memcmp(x, bytes.data() + 1004, 4));
  IReadFile* c = a->clone(true);
  EXPECT_EQ(8, c->getPos());
  // The clone starts at 8 of 10, so two bytes remain.
  EXPECT_EQ(2, c->read(x, 4));
  EXPECT_EQ(0, std::memcmp(x, bytes.data() + 1008, 2));
  EXPECT_EQ("A", c->getFullPath());
  c->drop();
  a->drop();
  b->drop();
}

TEST_F(LimitReadFileTest, AsyncReadAtAnOffsetStaysInTheWindow) {
  CLimitReadFile* w = new CLimitReadFile(base, 10, "w");
  unsigned char buf[16];
  AsyncResult r;
  // Offset 6 leaves 4 of the window's 10 bytes; the base file has more, but they must not be
  // delivered.
  EXPECT_TRUE(w->readAsync(buf, 16, 6, record, &r));
  EXPECT_EQ(4, r.bytes);
  EXPECT_EQ(0, std::memcmp(buf, bytes.data() + 1006, 4));
  EXPECT_EQ(10, w->getPos());
  // An offset equal to the window's size is refused outright.
  EXPECT_FALSE(w->readAsync(buf, 1, 10, record, &r));
  w->drop();
  // Without a base file the size is 0, not the 10 that was asked for.
  CLimitReadFile empty(nullptr, 10, "e", nullptr, true);
  EXPECT_EQ(0, empty.getSize());
  EXPECT_EQ(0, empty.read(buf, 1));
}

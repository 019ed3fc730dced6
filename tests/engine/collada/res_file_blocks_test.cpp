// Loads that reuse the blocks of earlier ones, and relocation while the image is read,
// against fresh blocks and one pass after the whole file is in.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "ResFileTestSupport.h"
#include "collada/file/ResBlocks.h"
#include "collada/file/ResRecord.h"
#include "support/BdaeSamples.h"
#include "support/EngineLogCapture.h"

namespace strova {
namespace res {
namespace test {
namespace {

using kestrtest::BdaeWriter;

const uint32_t BulkSlots = 3000;
// Where in the file the first piece of the image body read at a time ends: a quarter of a
// megabyte on, back to the end of a 4 KB page of the file.
uint32_t firstPieceEnd(uint32_t bodyStart) { return (bodyStart + (256u << 10)) / 4096 * 4096; }
const uint32_t BulkStride = 400;

// The sample's records behind a 1.2 MB record whose slots, spread over it, name texts,
// other places of it and the start of a 1 MB segment; the image and the segment data are
// both large enough to be kept.
// A file of the external kind (base 0x80000000) when external is set.
std::vector<unsigned char> largeFile(int segments, bool external = false) {
  BdaeWriter w(external);
  BdaeWriter::Ref bulk = w.addRecord(BulkSlots * BulkStride);
  BdaeWriter::Ref big = w.addSegment(1, 1u << 20);
  for (uint32_t i = 0; i < BulkSlots; ++i) {
    BdaeWriter::Ref at = bulk.at(i * BulkStride);
    w.string(at, 0, ("bulk" + std::to_string(i)).c_str());
    if (i % 100 == 7)
      w.pointer(at, 4, big);
    else
      w.pointer(at, 4, bulk.at(((i * 7919u) % BulkSlots) * BulkStride));
    w.u32(at, 8, 0x5a000000u + i);
  }
  for (uint32_t i = 4; i < (1u << 20); i += 4096) w.u32(big, i, 0xc0de0000u + i);
  kestrtest::SBdaeSample sample;
  sample.Segments = segments;
  kestrtest::writeSample(w, sample);
  return w.build();
}

uint32_t word(const std::vector<unsigned char>& b, size_t at) {
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// A reader that reports all the bytes but reads none from cut on (save the external-file
// record at the end, which is read first): a short read of a region.
class CCutReader : public FileReader {
 public:
  CCutReader(const std::vector<unsigned char>& bytes, size_t cut)
      : Bytes(bytes), Cut(std::min(cut, bytes.size())), Record(Bytes.size() >= 40 ? word(Bytes, 36) : 0) {}
  long tell() override { return Pos; }
  int read(void* buffer, uint32_t size) override {
    const size_t end = Pos >= Record && Record >= Cut ? Bytes.size() : Cut;
    const size_t n = Pos < end ? std::min<size_t>(size, end - Pos) : 0;
    if (n) std::memcpy(buffer, Bytes.data() + Pos, n);
    Pos += n;
    return static_cast<int>(n);
  }
  bool seek(long position, bool relative) override {
    Pos = static_cast<size_t>(relative ? static_cast<long>(Pos) + position : position);
    return true;
  }
  long getSize() override { return static_cast<long>(Bytes.size()); }

 private:
  const std::vector<unsigned char>& Bytes;
  size_t Cut;
  size_t Record;
  size_t Pos = 0;
};

std::unique_ptr<File> readCut(const std::vector<unsigned char>& bytes, size_t cut, int* result) {
  CCutReader reader(bytes, cut);
  std::unique_ptr<File> file(new File());
  file->setName("sample.bdae");
  *result = file->Init(&reader);
  return file;
}

struct SLoaded {
  int Result = -5;
  std::string Logs;
  std::vector<uint8_t> Image;
  std::vector<std::vector<uint8_t>> Segments;
};

// Everything a load gives: result, log lines, image and each segment's bytes.
SLoaded load(const std::vector<unsigned char>& bytes, bool ahead = true, size_t cut = ~size_t(0)) {
  File::RelocateWhileReading = ahead;
  kestrtest::EngineLogCapture logs;
  SLoaded out;
  std::unique_ptr<File> file = readCut(bytes, cut, &out.Result);
  File::RelocateWhileReading = true;
  out.Logs = logs.all();
  if (!file->isLoaded()) return out;
  out.Image.assign(file->Image, file->Image + file->ImageSize);
  uint32_t address = file->ImageSize;
  for (uint32_t i = 0; i < file->getSegmentCount(); ++i) {
    const uint32_t size = file->regionRemaining(address);
    const uint8_t* data = file->resolve(address, size);
    out.Segments.emplace_back(data, data + size);
    address += size;
  }
  return out;
}

void expectSame(const SLoaded& a, const SLoaded& b, const std::string& what) {
  EXPECT_EQ(a.Result, b.Result) << what;
  EXPECT_EQ(a.Logs, b.Logs) << what;
  EXPECT_TRUE(a.Image == b.Image) << what;
  EXPECT_TRUE(a.Segments == b.Segments) << what;
}

void put(std::vector<unsigned char>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

class ResFileBlocks : public ::testing::TestWithParam<int> {
 protected:
  void SetUp() override { Blocks::release(); }
  void TearDown() override { Blocks::release(); }
};

TEST_P(ResFileBlocks, SecondLoadAfterTheFirstWasFreedGivesTheSame) {
  const std::vector<unsigned char> bytes = largeFile(GetParam());
  const SLoaded fresh = load(bytes);
  ASSERT_EQ(fresh.Result, 0) << fresh.Logs;
  // The image and the large segment block were kept; the next load takes them.
  const size_t kept = Blocks::keptCount();
  EXPECT_GE(kept, 2u);
  const SLoaded again = load(bytes);
  EXPECT_EQ(Blocks::keptCount(), kept);  // taken and given back
  expectSame(fresh, again, "reused blocks");
  std::unique_ptr<File> file = readFile(bytes);
  EXPECT_LT(Blocks::keptCount(), kept);
  EXPECT_STREQ(file->getRoot().string(0).c_str(), "0,0,0,779");
}

TEST_P(ResFileBlocks, LoadThatFailsPartWayShowsNothingOfTheFileBefore) {
  const std::vector<unsigned char> bytes = largeFile(GetParam());
  const SLoaded good = load(bytes);
  ASSERT_EQ(good.Result, 0);
  const uint32_t offsets = 4 * word(bytes, 16);
  const uint32_t boundary = static_cast<uint32_t>(bytes.size()) - word(bytes, 44);
  // Cut in the image body, then in the segment data: what was not read reads as zeroes.
  const size_t cuts[] = {60 + offsets + 300000, boundary + 8 * word(bytes, 48) + 5000};
  for (size_t cut : cuts) {
    ASSERT_GE(Blocks::keptCount(), 2u);
    kestrtest::EngineLogCapture logs;
    int result = 0;
    std::unique_ptr<File> file = readCut(bytes, cut, &result);
    EXPECT_EQ(result, 1);
    EXPECT_EQ(logs.count(cut < boundary ? "short image" : "short segment data"), 1) << logs.all();
    ASSERT_NE(file->Image, nullptr);
    const uint32_t imageCut = cut < boundary ? static_cast<uint32_t>(cut - offsets) : file->ImageSize;
    EXPECT_EQ(std::count(file->Image + imageCut, file->Image + file->ImageSize, 0),
              static_cast<long>(file->ImageSize - imageCut));
    if (cut > boundary) {
      // The large segment comes first, in either layout.
      const uint8_t* data = file->getSegmentBlock(0);
      ASSERT_NE(data, nullptr);
      const uint32_t size = file->regionRemaining(file->ImageSize);
      const uint32_t read = static_cast<uint32_t>(cut - boundary - 8 * file->getSegmentCount());
      ASSERT_GT(size, read);
      EXPECT_EQ(std::count(data + read, data + size, 0), static_cast<long>(size - read));
    }
    file.reset();
    expectSame(good, load(bytes), "after a cut at " + std::to_string(cut));
  }
}

// The image body and the segment data lie in memory as in the file within 64 bytes, in
// fresh blocks and in kept ones, whatever the file's offset table length.
TEST_P(ResFileBlocks, ReadBytesLieAsInTheFileWithin64Bytes) {
  std::vector<unsigned char> bytes = largeFile(GetParam());
  const uint32_t count = word(bytes, 16);
  const uint32_t boundary = static_cast<uint32_t>(bytes.size()) - word(bytes, 44);
  const uint32_t segmentData = boundary + 8 * word(bytes, 48);
  for (int round = 0; round < 3; ++round) {
    int result = -1;
    std::unique_ptr<File> file = readCut(bytes, bytes.size(), &result);
    ASSERT_EQ(result, 0) << round;
    const uintptr_t image = reinterpret_cast<uintptr_t>(file->Image);
    EXPECT_EQ((image + 60 - (60 + 4u * count)) % 64, 0u) << round;
    if (GetParam() == 1) {
      EXPECT_EQ((reinterpret_cast<uintptr_t>(file->getSegmentBlock(0)) - segmentData) % 64, 0u) << round;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Segments, ResFileBlocks, ::testing::Values(1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(info.param == 1 ? "OneBlock" : "SeparateBlocks");
                         });

TEST(ResFileBlocksBound, KeptBlocksStayWithinTheirBound) {
  Blocks::release();
  std::vector<uint8_t*> taken;
  for (int round = 0; round < 20; ++round) {
    for (int i = 0; i < 4; ++i) taken.push_back(Blocks::take((1u + (round * 4 + i) % 9) << 20, memory::EMH_SCENE_FILE));
    for (uint8_t* block : taken) Blocks::give(block);
    taken.clear();
    EXPECT_LE(Blocks::keptCount(), Blocks::MaxKept);
    EXPECT_LE(Blocks::keptBytes(), Blocks::MaxKeptBytes);
  }
  // Small blocks and blocks past the bound are not kept; a kept block does not serve a
  // request of less than three quarters of it.
  Blocks::release();
  Blocks::give(Blocks::take(Blocks::MinKept / 2, memory::EMH_DEFAULT));
  Blocks::give(Blocks::take(Blocks::MaxKeptBytes + 1, memory::EMH_DEFAULT));
  EXPECT_EQ(Blocks::keptCount(), 0u);
  uint8_t* large = Blocks::take(8u << 20, memory::EMH_DEFAULT);
  Blocks::give(large);
  uint8_t* small = Blocks::take(4u << 20, memory::EMH_DEFAULT);
  EXPECT_EQ(Blocks::keptCount(), 1u);
  Blocks::give(small);
  EXPECT_EQ(Blocks::take(7u << 20, memory::EMH_DEFAULT), large);
  Blocks::give(large);
  Blocks::release();
  EXPECT_EQ(Blocks::keptCount(), 0u);
  EXPECT_EQ(Blocks::keptBytes(), 0u);
}

TEST(ResFileBlocksBound, TakenAndGivenFromSeveralThreads) {
  Blocks::release();
  std::atomic<int> bad{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t, &bad] {
      for (int i = 0; i < 200; ++i) {
        const size_t size = (1u + (t + i) % 3) << 19;
        uint8_t* block = Blocks::take(size, memory::EMH_SCENE_FILE);
        if (!block) {
          ++bad;
          continue;
        }
        block[0] = static_cast<uint8_t>(t);
        block[size - 1] = static_cast<uint8_t>(i);
        if (block[0] != t || block[size - 1] != static_cast<uint8_t>(i)) ++bad;
        Blocks::give(block);
      }
    });
  for (std::thread& t : threads) t.join();
  EXPECT_EQ(bad.load(), 0);
  EXPECT_LE(Blocks::keptCount(), Blocks::MaxKept);
  Blocks::release();
}

// Relocating entries while the image is read leaves the same file, the same failure and
// the same log line as one pass in table order after the whole file is read.
TEST(ResFileAhead, RelocatingWhileReadingMatchesOnePassAfterReading) {
  for (int kind = 0; kind < 3; ++kind) {
    const int segments = kind == 1 ? 2 : 1;
    const bool external = kind == 2;
    const uint32_t base = external ? 0x80000000u : 0u;
    const std::vector<unsigned char> good = largeFile(segments, external);
    const uint32_t count = word(good, 16);
    const uint32_t boundary = static_cast<uint32_t>(good.size()) - word(good, 44);
    // A table entry's slot, as a position in the file.
    auto slotOf = [&](uint32_t entry) { return word(good, 60 + 4 * entry) - base; };
    uint32_t segmentSlotEntry = 0;  // an early entry whose value names the big segment
    for (uint32_t e = 2; e < count && !segmentSlotEntry; ++e)
      if (slotOf(e) < boundary && word(good, slotOf(e)) - base > boundary) segmentSlotEntry = e;
    ASSERT_NE(segmentSlotEntry, 0u);
    const uint32_t late = count - 40;
    const uint32_t bodyStart = 60 + 4 * count;
    const uint32_t pieceEnd = firstPieceEnd(bodyStart);

    struct SCase {
      std::string What;
      std::vector<unsigned char> Bytes;
    };
    std::vector<SCase> cases;
    cases.push_back({"as written", good});
    std::vector<unsigned char> reversed = good;
    for (uint32_t e = 1; e < count; ++e) put(reversed, 60 + 4 * e, slotOf(count - e) + base);
    cases.push_back({"table reversed", reversed});
    std::vector<unsigned char> twice = good;
    put(twice, 60 + 4 * late, slotOf(segmentSlotEntry) + base);  // a deferred slot named again
    cases.push_back({"segment slot named twice", twice});
    std::vector<unsigned char> plainTwice = good;
    put(plainTwice, 60 + 4 * late, slotOf(5) + base);
    cases.push_back({"image slot named twice", plainTwice});
    struct SPatch {
      const char* What;
      size_t At;
      uint32_t Value;  // a position in the file: the base is added
    } const patches[] = {
        {"late value inside the offset table", slotOf(late), 64},
        {"value starting no segment", slotOf(segmentSlotEntry), word(good, slotOf(segmentSlotEntry)) - base + 1},
        {"value past the file", slotOf(9), static_cast<uint32_t>(good.size() + 100)},
        {"entry outside the file", 60 + 4 * 30, 0x00fffff0u},
        {"entry inside the offset table", 60 + 4 * 30, 64},
        {"entry in the segment table", 60 + 4 * 30, boundary + 4},
        // The edges of the one range check most entries take: values at the first byte of
        // the body, at the segment boundary and just before the body; slots ending at the
        // first piece's end and reaching over it.
        {"value at the body's first byte", slotOf(9), bodyStart},
        {"value at the segment boundary", slotOf(9), boundary},
        {"value just before the body", slotOf(9), bodyStart - 4},
        {"slot ending at a piece's end", 60 + 4 * 30, pieceEnd - 4},
        {"slot over a piece's end", 60 + 4 * 30, pieceEnd - 2},
        {"slot over the body's end", 60 + 4 * 30, boundary - 2},
    };
    // A slot over the first piece's end that holds a value of the body: it may only be
    // relocated once all of it is read.
    std::vector<unsigned char> straddling = good;
    put(straddling, 60 + 4 * 30, pieceEnd - 2 + base);
    put(straddling, pieceEnd - 2, 0x20010u + base);  // relocated, its upper half changes
    cases.push_back({"body value in a slot over a piece's end", straddling});
    for (const SPatch& p : patches) {
      std::vector<unsigned char> bytes = good;
      put(bytes, p.At, p.Value + base);
      cases.push_back({p.What, bytes});
    }
    for (const SCase& c : cases) {
      const std::string what = c.What + (external ? " (external kind)" : segments == 1 ? " (one block)" : " (separate blocks)");
      const SLoaded onePass = load(c.Bytes, false);
      expectSame(load(c.Bytes, true), onePass, what);
      if (c.What == "as written") {
        EXPECT_EQ(onePass.Result, 0) << onePass.Logs;
      }
    }
  }
  Blocks::release();
}

TEST(ResFileAhead, ShortImageFailsAsOnePassDoes) {
  const std::vector<unsigned char> good = largeFile(1);
  const size_t bodyStart = 60 + 4 * word(good, 16);
  for (size_t cut : {bodyStart + 10, bodyStart + 500000, good.size() - word(good, 44) - 3}) {
    const SLoaded onePass = load(good, false, cut);
    EXPECT_EQ(onePass.Result, 1);
    expectSame(load(good, true, cut), onePass, "cut at " + std::to_string(cut));
  }
}

}  // namespace
}  // namespace test
}  // namespace res
}  // namespace strova

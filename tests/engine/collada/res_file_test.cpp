/*
 * Exercises binary scene files one level below the manager: a File is read from bytes or set over
 * a caller's buffer, Init relocates its stored offsets, and records are then read through getRoot,
 * ref, list and string. The first part builds valid files in several segment and on-demand layouts
 * and expects the same records from them. The second part damages header words, table entries or
 * lengths and expects the file to be refused, or an empty result where just one record is bad.
 * Positions are byte offsets, and words are stored low byte first.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ResFileTestSupport.h"
#include "collada/file/ResRecord.h"
#include "support/BdaeSamples.h"
#include "support/EngineLogCapture.h"
#include "support/TempDataFolder.h"

namespace strova {
namespace res {
namespace test {
namespace {

using kestrtest::BdaeWriter;
using kestrtest::SBdaeSample;

// The records every layout must give back, field for field.
void expectSampleRecords(File& file) {
  // A failing assert returns from this helper only; the calling test goes on with its next line.
  Record root = file.getRoot();
  ASSERT_FALSE(root.isNull());
  EXPECT_STREQ(root.string(0x00).c_str(), "0,0,0,779");
  // The second argument of list is the record size in bytes and sets the step between elements.
  // Nodes take 80 bytes, so nodes[1] starts 80 bytes after nodes[0].
  vector scenes = root.list(0x94, 16);
  ASSERT_EQ(scenes.size(), 1);
  EXPECT_STREQ(scenes[0].string(0x04).c_str(), "Scene");
  vector nodes = scenes[0].list(0x08, 80);
  ASSERT_EQ(nodes.size(), 2);
  EXPECT_STREQ(nodes[0].string(0).c_str(), "root");
  EXPECT_STREQ(nodes[1].string(0).c_str(), "other");
  // Adding 8 picks the third float of a group: the one at 0x0c is the first, 0x10 the second and
  // 0x14 the third.
  EXPECT_FLOAT_EQ(nodes[0].f32(0x0c + 8), 3.0f);
  EXPECT_FLOAT_EQ(nodes[0].f32(0x28 + 8), 6.0f);
  Record child = nodes[0].list(0x38, 80)[0];
  EXPECT_STREQ(child.string(0).c_str(), "child");
  EXPECT_STREQ(child.list(0x38, 80)[0].string(0).c_str(), "grandchild");
  EXPECT_STREQ(child.list(0x40, 8)[0].ref(4).string(4).c_str(), "#geo0");
  EXPECT_TRUE(nodes[0].list(0x38, 80)[1].isNull());  // past the end
  // Vertex and index data, wherever they lie.
  Record mesh = root.list(0x64, 16)[0].ref(0x0c);
  const uint8_t* vertices = mesh.ref(0x08).ref(0x24).bytes(0, 24);
  ASSERT_NE(vertices, nullptr);
  // The bytes count up from 0 here and from 100 in the index data, so a pointer that is off by a
  // single byte fails.
  for (int i = 0; i < 24; ++i) EXPECT_EQ(vertices[i], i);
  const uint8_t* indices = mesh.list(0x0c, 56)[0].ref(0x2c).bytes(0, 12);
  ASSERT_NE(indices, nullptr);
  for (int i = 0; i < 12; ++i) EXPECT_EQ(indices[i], 100 + i);
  Record skinData = root.list(0x6c, 12)[0].ref(0x08).ref(0x00);
  // The low half of each word equals its offset in the record, 0 and then 4, so a read from the
  // wrong place gives another value.
  EXPECT_EQ(skinData.u32(0), 0xabcd0000u);
  EXPECT_EQ(skinData.u32(4), 0xabcd0004u);
  Record events = root.ref(0x2c);
  EXPECT_EQ(events.u32(0), 3u);
  EXPECT_STREQ(events.ref(0x14).at(8).ref(4).string(4).c_str(), "mid2");
}

// Segments is 0 for none, 1 for all segments in one block and 2 for a block each. OnDemand is the
// number of on-demand bytes added to the file, and Name becomes part of the test's name.
struct SLayout {
  const char* Name;
  int Segments;
  size_t OnDemand;
};

class ResFileLayouts : public ::testing::TestWithParam<SLayout> {};

TEST_P(ResFileLayouts, WriterFilesReadBackRecordForRecord) {
  SBdaeSample sample;
  sample.Segments = GetParam().Segments;
  sample.OnDemand.assign(GetParam().OnDemand, 0xee);
  const std::vector<unsigned char> bytes = kestrtest::sampleBytes(sample);
  // The start value is one that no check expects, so the assert passes only if readFile has set
  // the result.
  int result = -5;
  std::unique_ptr<File> file = readFile(bytes, &result);
  ASSERT_EQ(result, 0);
  EXPECT_TRUE(file->isLoaded());
  expectSampleRecords(*file);
  EXPECT_EQ(file->hasSegmentBlocks(), sample.Segments != 0);
  EXPECT_EQ(file->getSegmentCount(), sample.Segments ? 3u : 0u);
  // The image ends where the segment region begins; the on-demand region is not read.
  EXPECT_EQ(file->ImageSize + file->PrefixSize + file->SegmentRegionSize + file->OnDemandSize, bytes.size());
  EXPECT_EQ(file->OnDemandSize, GetParam().OnDemand);
  // Both tables are gone once the file is loaded, so code that runs later cannot go back to them.
  EXPECT_EQ(file->OffsetTable, nullptr);
  EXPECT_EQ(file->SegmentTable, nullptr);
  if (sample.Segments) {
    EXPECT_EQ(file->getSegmentFlags(0), 1u);
    EXPECT_EQ(file->getSegmentFlags(2), 2u);
    // One block: segments lie side by side in it; separate: each has its own.
    EXPECT_EQ(file->getSegmentBlock(1) == file->getSegmentBlock(0) + 28, sample.Segments == 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Layouts, ResFileLayouts,
                         ::testing::Values(SLayout{"NoSegments", 0, 0}, SLayout{"OneBlock", 1, 0},
                                           SLayout{"SeparateBlocks", 2, 0}, SLayout{"OnDemand", 1, 37},
                                           SLayout{"OnDemandNoSegments", 0, 64}),
                         [](const ::testing::TestParamInfo<SLayout>& info) { return std::string(info.param.Name); });

TEST(ResFile, SegmentValuesAndLocationsInsideSegments) {
  // Both modes must resolve alike: a stored value is a position in the file, while the segments
  // may sit in unrelated blocks of memory.
  for (int mode = 1; mode <= 2; ++mode) {
    SBdaeSample sample;
    sample.Segments = mode;
    std::unique_ptr<File> file = readFile(kestrtest::sampleBytes(sample));
    ASSERT_TRUE(file->isLoaded());
    // A value equal to a segment's start names the byte after its flags word.
    Record shared = file->getRoot().list(0x64, 16)[0].ref(0x0c).ref(0x08);
    // Segment 0 takes 28 bytes, a flags word of 4 and the 24 vertex bytes, so the first vertex
    // byte is at +4.
    EXPECT_EQ(shared.ref(0x24).bytes(0, 1), file->getSegmentBlock(0) + 4);
    // A slot inside a segment is rewritten in place: to a text of the records, and byte
    // for byte into another segment.
    Record inSegment = file->getRoot().list(0x6c, 12)[0].ref(0x08).ref(0x00);  // segment 2 + 4
    EXPECT_EQ(inSegment.bytes(0, 1), file->getSegmentBlock(2) + 4);
    EXPECT_STREQ(inSegment.string(12).c_str(), "inside");
    EXPECT_EQ(inSegment.ref(16).bytes(0, 1), file->getSegmentBlock(0) + 8);
  }
}

TEST(ResFile, RelocatingAgainChangesNothing) {
  std::unique_ptr<File> file = readFile(kestrtest::sampleBytes(SBdaeSample{1, {}, "0,0,0,779"}));
  ASSERT_TRUE(file->isLoaded());
  // Bit 31 of the word at offset 4 marks a relocated image; shifted down by 16 it is 0x8000.
  EXPECT_EQ(file->getHeaderWord(4) >> 16 & 0x8000u, 0x8000u);
  const std::vector<unsigned char> before(file->Image, file->Image + file->ImageSize);
  // The mark makes this second Init leave the image alone. Relocating slots that are already
  // resolved would spoil them.
  EXPECT_EQ(file->Init(), 0);
  EXPECT_EQ(0, std::memcmp(before.data(), file->Image, before.size()));
  expectSampleRecords(*file);
}

TEST(ResFile, InPlaceFromMemory) {
  std::vector<unsigned char> bytes = kestrtest::sampleBytes(SBdaeSample());
  File file;
  file.setInPlaceImage(bytes.data(), static_cast<uint32_t>(bytes.size()));
  EXPECT_EQ(file.Init(), 0);
  EXPECT_TRUE(file.isLoaded());
  EXPECT_EQ(file.Image, bytes.data());
  // Byte 7 is the highest byte of the word at offset 4, so its 0x80 is bit 31, the relocation
  // mark.
  EXPECT_EQ(bytes[7] & 0x80, 0x80);  // marked in the caller's buffer
  expectSampleRecords(file);
  // The image is relocated once: another in-place file over it only registers.
  File again;
  again.setInPlaceImage(bytes.data(), static_cast<uint32_t>(bytes.size()));
  EXPECT_EQ(again.Init(), 0);
  expectSampleRecords(again);
}

TEST(ResFile, InPlaceRefusesSegmentsAndWrongMagic) {
  kestrtest::EngineLogCapture logs;
  std::vector<unsigned char> bytes = kestrtest::sampleBytes(SBdaeSample{1, {}, "0,0,0,779"});
  File segmented;
  segmented.setInPlaceImage(bytes.data(), static_cast<uint32_t>(bytes.size()));
  // In-place use does not take files with segments, even when they are well formed.
  EXPECT_EQ(segmented.Init(), 1);
  EXPECT_FALSE(segmented.isLoaded());
  std::vector<unsigned char> wrong = kestrtest::sampleBytes(SBdaeSample());
  wrong[0] = 'X';
  File bad;
  bad.setInPlaceImage(wrong.data(), static_cast<uint32_t>(wrong.size()));
  EXPECT_EQ(bad.Init(), -1);
  int result = 0;
  EXPECT_FALSE(readFile(wrong, &result)->isLoaded());
  // The same wrong magic gives 1 when the file is read and -1 when it is set in place, so a test
  // for failure has to be "not 0" and not one fixed code.
  EXPECT_EQ(result, 1);
}

TEST(ResFile, EveryOffsetTableEntryNamesASlot) {
  kestrtest::TempDataFolder folder;
  // Each round overwrites the same file, with 0, 5 and 10 on-demand bytes. The script passes a
  // file by ending with status 0.
  for (int segments = 0; segments <= 2; ++segments) {
    SBdaeSample sample;
    sample.Segments = segments;
    sample.OnDemand.assign(segments * 5, 1);
    folder.write("check.bdae", kestrtest::sampleBytes(sample));
    EXPECT_EQ(0, kestrtest::runCommand("python3 " KESTR_SOURCE_DIR "/tests/engine/collada/bdae_offsets.py '" +
                                       folder.file("check.bdae") + "'"))
        << segments;
  }
}

TEST(ResFile, FirstEntryIsNeverRelocated) {
  // An offset table whose first entry names a slot leaves that slot as stored.
  BdaeWriter w;
  BdaeWriter::Ref held = w.addRecord(4);
  w.pointer(w.root(), 0x2c, held);
  std::vector<unsigned char> plain = w.build();
  const uint32_t at = w.position(held);
  const uint32_t stored = w.value(w.root());  // a value relocation would rewrite
  // Writes two words low byte first: the held record gets the stored value, and entry 0 of the
  // offset table, at byte 60, gets the position of that record.
  for (int i = 0; i < 4; ++i) {
    plain[at + i] = static_cast<unsigned char>(stored >> (8 * i));
    plain[60 + i] = static_cast<unsigned char>(at >> (8 * i));
  }
  std::unique_ptr<File> file = readFile(plain);
  ASSERT_TRUE(file->isLoaded());
  EXPECT_EQ(file->getRoot().ref(0x2c).u32(0), stored);
}

}  // namespace
}  // namespace test
}  // namespace res
}  // namespace strova

namespace strova {
namespace res {
namespace test {
namespace {

// Writes the low byte first on any machine: 0x80000100 becomes the bytes 00 01 00 80.
void put(std::vector<unsigned char>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}
uint32_t get(const std::vector<unsigned char>& b, size_t at) {
  // The top byte is made unsigned before the shift, since a byte of 0x80 or more moved up by 24
  // bits does not fit an int.
  return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

// Expects a refusal to show as result 1, an unloaded file, a null root and a log line naming the
// file. result starts at 0, so a reader that sets nothing fails, and the log is captured anew per
// call, so lines from an earlier case cannot satisfy this one.
void expectRefused(const std::vector<unsigned char>& bytes, const std::string& what) {
  kestrtest::EngineLogCapture logs;
  int result = 0;
  std::unique_ptr<File> file = readFile(bytes, &result);
  EXPECT_EQ(result, 1) << what;
  EXPECT_FALSE(file->isLoaded()) << what;
  EXPECT_TRUE(file->getRoot().isNull()) << what;
  EXPECT_GE(logs.count("sample.bdae"), 1) << what << "\n" << logs.all();
}

TEST(ResFileChecks, TruncatedCopiesDoNotLoad) {
  for (int segments = 0; segments <= 2; ++segments) {
    SBdaeSample sample;
    sample.Segments = segments;
    sample.OnDemand.assign(segments ? 12 : 0, 7);
    const std::vector<unsigned char> bytes = kestrtest::sampleBytes(sample);
    // The step grows with the length: 0 to 16 are all tried, then 18, 20 and so on, so early cuts
    // lie close together and later ones further apart. The first cut is an empty file.
    for (size_t keep = 0; keep < bytes.size(); keep += 1 + keep / 16) {
      // The header still claims the whole size, so every cut is a short file.
      expectRefused(std::vector<unsigned char>(bytes.begin(), bytes.begin() + keep), "cut at " + std::to_string(keep));
    }
  }
}

TEST(ResFileChecks, PatchedCopiesDoNotLoad) {
  SBdaeSample sample;
  sample.Segments = 2;
  BdaeWriter w;
  kestrtest::SBdaeSampleRefs refs = kestrtest::writeSample(w, sample);
  const std::vector<unsigned char> good = w.build();
  const uint32_t count = get(good, 16);
  // The word at 44 is the size of the segment region, which ends this file, so boundary is the
  // region's first byte. The region opens with pairs of size and start, 8 bytes each: the first
  // start is at +4, the second at +12.
  const uint32_t boundary = static_cast<uint32_t>(good.size()) - get(good, 44);
  const uint32_t sharedDataSlot = w.position(refs.Shared.at(0x24));
  // A patch replaces one word of a good file. Offset table entries take 4 bytes from byte 60, so
  // 60 + 4 * 5 is entry 5; entry 0 would show nothing, as it is never relocated.
  struct SPatch {
    const char* What;
    size_t At;
    uint32_t Value;
  } const patches[] = {
      {"header size", 8, 64},
      {"file size", 12, static_cast<uint32_t>(good.size() + 4)},
      {"offset count", 16, 0xffffffffu},
      {"offset count past the body", 16, count + 1000},
      {"base offset", 20, 5},
      {"string table", 28, 4},
      {"root past the image", 32, boundary + 8},
      {"external record", 36, static_cast<uint32_t>(good.size())},
      {"segment region", 44, get(good, 44) + 4},
      {"segment count", 48, 40},
      {"entry outside the file", 60 + 4 * 5, 0x00fffff0u},
      {"entry inside the offset table", 60 + 4 * 5, 64},
      {"value starting no segment", sharedDataSlot, get(good, sharedDataSlot) + 1},
      {"value past the file", sharedDataSlot, static_cast<uint32_t>(good.size() + 100)},
      {"value into an absent external file", sharedDataSlot, 0x80000100u},
      {"value inside the offset table", sharedDataSlot, 64},
      {"segment size", boundary, 3},
      {"segment start", boundary + 4, get(good, boundary + 4) + 4},
      {"second segment start", boundary + 12, get(good, boundary + 12) - 4},
      {"flags say relocated", 4, 0x80000000u},
  };
  for (const SPatch& p : patches) {
    // Starting from the good bytes each time ties a refusal to one word. The last patch sets the
    // relocation mark, which is accepted in place but not in a file being read.
    std::vector<unsigned char> bytes = good;
    put(bytes, p.At, p.Value);
    expectRefused(bytes, p.What);
  }
  std::vector<unsigned char> magic = good;
  magic[1] = 'X';
  expectRefused(magic, "magic");
}

TEST(ResFileChecks, ExternalNameLongerThanItsBufferIsRefused) {
  BdaeWriter w;
  w.setExternalFile(std::string(300, 'x') + ".bdae");
  expectRefused(w.build(), "long external name");
  // A record of length 1 (only a terminator) names no external file.
  BdaeWriter one;
  std::vector<unsigned char> bytes = one.build();
  // The word at 36 gives the position of the external name record, whose first word is its length
  // with the terminator counted.
  put(bytes, get(bytes, 36), 1);
  int result = 1;
  readFile(bytes, &result);
  EXPECT_EQ(result, 0);
}

TEST(ResFileChecks, ListsStringsAndReferencesThatLeaveTheirRegionReadEmpty) {
  BdaeWriter w;
  SBdaeSample sample;
  sample.Segments = 2;
  kestrtest::SBdaeSampleRefs refs = kestrtest::writeSample(w, sample);
  // A text running to the end of segment 0 without a terminator, from inside segment 2.
  w.pointer(refs.Segment2, 24, refs.Segment0.at(26));
  // A list longer than the image and a negative one.
  BdaeWriter::Ref lists = w.addRecord(16);
  w.pointer(w.root(), 0x14, lists);
  // A list is a count followed by a pointer, 8 bytes together. With elements of 4 bytes this count
  // asks for 400000 bytes.
  w.u32(lists, 0, 100000);
  w.pointer(lists, 4, w.addRecord(8));
  w.s32(lists, 8, -2);
  w.pointer(lists, 12, w.addRecord(8));
  std::vector<unsigned char> bytes = w.build();
  std::unique_ptr<File> file = readFile(bytes);
  // Bad counts and unterminated texts do not stop the load; they are found when the record is
  // read.
  ASSERT_TRUE(file->isLoaded());
  kestrtest::EngineLogCapture logs;
  Record inSegment = file->getRoot().list(0x6c, 12)[0].ref(0x08).ref(0x00);
  EXPECT_TRUE(inSegment.string(20).isNull());
  EXPECT_EQ(logs.count("leaves its region"), 1);
  Record l = file->getRoot().ref(0x14);
  EXPECT_TRUE(l.list(0, 4).empty());
  EXPECT_TRUE(l.list(8, 4).empty());
  // One message came from the text and one from each of the two lists.
  EXPECT_EQ(logs.count("leaves its region"), 3) << logs.all();
  // A field past the end of the image reads 0.
  Record last(file.get(), file->ImageSize - 2);
  // A word starting at ImageSize - 2 would need two bytes beyond the image.
  EXPECT_EQ(last.u32(0), 0u);
  // Freed segments no longer resolve.
  file->freeSegments(1);
  EXPECT_EQ(file->getRoot().list(0x64, 16)[0].ref(0x0c).ref(0x08).ref(0x24).bytes(0, 1), nullptr);
  // Flag 1 belongs to segment 0 in this sample and flag 2 to segment 2. The first call therefore
  // takes the vertex bytes and leaves inSegment readable, and the second leaves no block.
  EXPECT_NE(inSegment.bytes(0, 4), nullptr);
  EXPECT_TRUE(file->hasSegmentBlocks());
  file->freeSegments(2);
  EXPECT_FALSE(file->hasSegmentBlocks());
}

}  // namespace
}  // namespace test
}  // namespace res
}  // namespace strova

// The pack directory and the information and text sub-files, read from memory: a pack
// laid out by python3's struct module from the format's table matches the writer's, and
// lengths, counts and offsets from the pack are trusted only as far as its bytes go.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/SAllocator.h"
#include "game/data/PackFile.h"
#include "io/CMemoryReadFile.h"
#include "io/IReadFile.h"
#include "support/PackFileWriter.h"
#include "support/TempDataFolder.h"

using namespace kestrtest;

namespace {

struct MemoryFile {
  explicit MemoryFile(const std::vector<uint8_t>& content)
      : bytes(content),
        file(strova::io::createMemoryReadFile(bytes.data(), static_cast<long>(bytes.size()), "test.car", false)) {}
  ~MemoryFile() { file->drop(); }
  const std::vector<uint8_t> bytes;  // the file reads these in place
  strova::io::IReadFile* file;
};

std::vector<int32_t> countingInfo(int count, int base) {
  std::vector<int32_t> info;
  for (int i = 0; i < count; ++i) info.push_back(base + i * 7 - 300);
  return info;
}

// Five sub-files: info (369 bytes), two raw blocks, nothing, texts.
std::vector<uint8_t> fivePartPack(const std::vector<int32_t>& info, const std::vector<std::string>& texts) {
  PackFileWriter pack;
  pack.add(packInfo(info));
  pack.add({1, 2, 3});
  pack.add({9});
  pack.add({});
  pack.add(packTexts(texts));
  return pack.bytes();
}

}  // namespace

TEST(PackFile, PythonStructAndTheWriterLayThePackOutAlike) {
  TempDataFolder folder;
  const std::vector<int32_t> info = countingInfo(92, 11);
  const std::vector<std::string> texts = {"", "", "Tesla", "Roadster", "x"};
  writeWholeFile(folder.file("ours.car"), fivePartPack(info, texts));
  std::string fields;
  for (int32_t v : info) fields += std::to_string(v) + ",";
  const std::string script =
      "import struct, sys\n"
      "info = bytes([0xAB]) + struct.pack('<92i', *[" + fields + "])\n"
      "texts = struct.pack('<i', 0)\n"
      "for t in [b'', b'', b'Tesla', b'Roadster', b'x']:\n"
      "    texts += struct.pack('<i', len(t)) + (t + b'\\0' if t else b'')\n"
      "subs = [info, bytes([1, 2, 3]), bytes([9]), b'', texts]\n"
      "out = struct.pack('<H', len(subs))\n"
      "offset = 0\n"
      "for s in subs:\n"
      "    out += struct.pack('<IH', offset, 0)\n"
      "    offset += len(s)\n"
      "open(sys.argv[1], 'wb').write(out + b''.join(subs))\n";
  folder.write("pack.py", script);
  ASSERT_EQ(runCommand("cd " + folder.path() + " && python3 " + folder.file("pack.py") + " " + folder.file("python.car")), 0);
  EXPECT_EQ(readWholeFile(folder.file("python.car")), readWholeFile(folder.file("ours.car")));
}

TEST(PackFile, SubFilesStartAfterTheDirectoryAtTheirOffsets) {
  const std::vector<uint8_t> bytes = fivePartPack(countingInfo(92, 5), {"a"});
  MemoryFile pack(bytes);
  // N = 5: the directory ends at 2 + 30 = 32; offsets 0, 369, 372, 373, 373.
  const long starts[5] = {32, 401, 404, 405, 405};
  for (int i = 0; i < 4; ++i) {
    if (i == 3) continue;  // an empty sub-file right before the texts
    ASSERT_TRUE(SeekPackSubFile(pack.file, i)) << i;
    EXPECT_EQ(pack.file->getPos(), starts[i]) << i;
  }
  ASSERT_TRUE(SeekPackSubFile(pack.file, 4));
  EXPECT_EQ(pack.file->getPos(), starts[4]);
  ASSERT_TRUE(SeekPackSubFile(pack.file, 0));
  int info[92] = {};
  EXPECT_EQ(ReadPackInfo(pack.file, info, 92), 92);
  for (int i = 0; i < 92; ++i) EXPECT_EQ(info[i], 5 + i * 7 - 300) << i;
}

TEST(PackFile, DirectoriesAndOffsetsOutsideThePackGiveNoSubFile) {
  const std::vector<uint8_t> good = fivePartPack(countingInfo(92, 0), {"a"});
  {
    MemoryFile pack(good);
    EXPECT_FALSE(SeekPackSubFile(pack.file, 5)) << "entry i >= N";
    EXPECT_FALSE(SeekPackSubFile(pack.file, -1));
  }
  {
    PackFileWriter writer;
    writer.add({1, 2, 3, 4});
    writer.addEntry(100000);  // far past the end
    writer.addEntry(0xFFFFFFFFu);
    MemoryFile pack(writer.bytes());
    EXPECT_TRUE(SeekPackSubFile(pack.file, 0));
    EXPECT_FALSE(SeekPackSubFile(pack.file, 1));
    EXPECT_FALSE(SeekPackSubFile(pack.file, 2));
  }
  {
    // A directory of 60000 entries in a file of 20 bytes.
    std::vector<uint8_t> bytes = {0x60, 0xEA};
    bytes.resize(20, 0);
    MemoryFile pack(bytes);
    EXPECT_FALSE(SeekPackSubFile(pack.file, 0));
  }
  {
    MemoryFile pack(std::vector<uint8_t>{5});
    EXPECT_FALSE(SeekPackSubFile(pack.file, 0)) << "no whole count";
  }
}

TEST(PackFile, AShortInfoBlockKeepsZerosWhereItEnds) {
  std::vector<uint8_t> info = packInfo(countingInfo(92, 1000));
  info.resize(1 + 10 * 4 + 3);  // ten whole fields and three bytes of the eleventh
  PackFileWriter writer;
  writer.add(info);
  MemoryFile pack(writer.bytes());
  ASSERT_TRUE(SeekPackSubFile(pack.file, 0));
  int fields[92] = {};
  EXPECT_EQ(ReadPackInfo(pack.file, fields, 92), 10);
  EXPECT_EQ(fields[9], 1000 + 9 * 7 - 300);
  for (int i = 10; i < 92; ++i) EXPECT_EQ(fields[i], 0) << i;
}

TEST(PackFile, TextLengthsAreTakenOnlyWhenTheBytesAreThere) {
  struct Case {
    const char* name;
    int32_t badLength;  // written as the third text's length, with nothing after it
    int extraBytes;
  } cases[] = {
      {"negative", -5, 0},
      {"most negative", INT32_MIN, 16},
      {"one past the bytes left", 10, 10},  // 10 needs 11 bytes
      {"gigabytes", 0x7FFFFFFF, 8},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> texts = packTexts({"first", ""});
    for (int shift = 0; shift < 32; shift += 8) texts.push_back(static_cast<uint8_t>(static_cast<uint32_t>(c.badLength) >> shift));
    texts.resize(texts.size() + static_cast<size_t>(c.extraBytes), 'z');
    PackFileWriter writer;
    writer.add(texts);
    MemoryFile pack(writer.bytes());
    ASSERT_TRUE(SeekPackSubFile(pack.file, 0));
    strova::core::stringc read[20];
    EXPECT_EQ(ReadPackTexts(pack.file, read, 20), 2) << c.name;
    EXPECT_EQ(read[0], "first") << c.name;
    for (int i = 1; i < 20; ++i) EXPECT_TRUE(read[i].empty()) << c.name << " " << i;
  }
}

TEST(PackFile, ATextEndsAtItsLengthWhateverItsLastByteHolds) {
  std::vector<uint8_t> texts = packTexts({});
  // Length 3, then "abcd": the fourth byte should be the terminator but is not.
  for (int b : std::initializer_list<int>{3, 0, 0, 0, 'a', 'b', 'c', 'd'}) texts.push_back(static_cast<uint8_t>(b));
  // Length 4 with an inner zero byte: the text ends there.
  for (int b : std::initializer_list<int>{4, 0, 0, 0, 'x', 0, 'y', 'w', 0}) texts.push_back(static_cast<uint8_t>(b));
  PackFileWriter writer;
  writer.add(texts);
  MemoryFile pack(writer.bytes());
  ASSERT_TRUE(SeekPackSubFile(pack.file, 0));
  strova::core::stringc read[20];
  EXPECT_EQ(ReadPackTexts(pack.file, read, 20), 2);
  EXPECT_EQ(read[0], "abc");
  EXPECT_EQ(read[1], "x");
}

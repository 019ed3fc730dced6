/*
 * Tests the pak archive reader against archives that the test support writes into memory. An
 * archive has a 12 byte header, the file data and a directory of 64 byte entries, each with a 56
 * byte name, an offset and a length. The tests cover reading files back, the rules for matching
 * names, the order of the entries, and headers or entries that point outside the archive. Each
 * test wraps its bytes in a memory file, hands that to a reader and looks entries up by name or
 * index.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "io/CMemoryReadFile.h"
#include "io/CPakReader.h"
#include "support/EngineLogCapture.h"
#include "support/PakWriter.h"
#include "support/ReadFileBytes.h"
#include "support/ZipFixtures.h"

using namespace strova::io;
using namespace kestrtest;

namespace {

// Copies the bytes so that callers may pass a temporary. The memory file owns the copy (the true
// argument) and the reader keeps the file alive after the local reference is dropped. The caller
// drops the reader.
CPakReader* overBytes(const std::vector<unsigned char>& bytes, bool ignoreCase, bool ignorePaths) {
  unsigned char* copy = new unsigned char[bytes.size() + 1];
  std::copy(bytes.begin(), bytes.end(), copy);
  IReadFile* file = createMemoryReadFile(copy, static_cast<long>(bytes.size()), "level.pak", true);
  CPakReader* pak = new CPakReader(file, ignoreCase, ignorePaths);
  file->drop();
  return pak;
}

}  // namespace

TEST(PakReader, WrittenArchiveReadsBack) {
  // The 56 character name fills its field completely, leaving no room for a terminator. The last
  // entry has no data, yet opening it still has to give a file.
  std::vector<PakEntry> entries = {{"maps/level1/obj.bin", patternBytes(300, 1)},
                                   {"sound/Engine.WAV", patternBytes(1000, 2)},
                                   {std::string(56, 'L'), patternBytes(10, 3)},
                                   {"readme", {}}};
  CPakReader* pak = overBytes(writePak(entries), false, false);
  ASSERT_EQ(4, pak->getFileCount());
  for (const PakEntry& e : entries) {
    IReadFile* file = pak->openFile(e.name.c_str());
    ASSERT_NE(nullptr, file) << e.name;
    EXPECT_EQ(e.data, readAll(file)) << e.name;
    file->drop();
  }
  IReadFile* file = pak->openFile("sound/Engine.WAV");
  EXPECT_EQ("sound/Engine.WAV", file->getFileName());
  EXPECT_EQ("level.pak/sound/Engine.WAV", file->getFullPath());
  file->drop();
  // With both options off, the case and the full path have to match.
  EXPECT_EQ(-1, pak->findFile("sound/engine.wav"));
  EXPECT_EQ(-1, pak->findFile("obj.bin"));
  pak->drop();
}

TEST(PakReader, CaseAndPathRules) {
  std::vector<PakEntry> entries = {{"maps/level1/obj.bin", patternBytes(30, 1)}, {"Sound/Engine.WAV", {1, 2}}};
  CPakReader* pak = overBytes(writePak(entries), true, true);
  // The path part of a request is ignored, with either kind of slash, and so is the case.
  for (const char* request : {"obj.bin", "other/obj.bin", "OBJ.BIN", "x\\obj.bin", "engine.wav"})
    EXPECT_GE(pak->findFile(request), 0) << request;
  // A request whose only slash is its first character does not match the bare name.
  EXPECT_EQ(-1, pak->findFile("/obj.bin"));
  const SPakFileEntry* info = pak->getFileInfo(pak->findFile("obj.bin"));
  EXPECT_EQ("maps/level1/", info->path);
  EXPECT_EQ("obj.bin", info->simpleFileName);
  // Ignoring case stores the names in lower case, so the original spelling is gone.
  EXPECT_EQ("sound/engine.wav", pak->getFileInfo(pak->findFile("engine.wav"))->pakFileName);
  pak->drop();
}

TEST(PakReader, SortsBySignedBytes) {
  // The escape ends at the t, which is no hexadecimal digit. The names are deliberately unsorted
  // here, since indices follow the sorted order and not the directory's.
  std::vector<PakEntry> entries = {{"b", {1}}, {"\xe9t\xe9", {2}}, {"a", {3}}, {"ab", {4}}};
  CPakReader* pak = overBytes(writePak(entries), false, false);
  // 0xE9 is negative as a signed byte, so it sorts first.
  EXPECT_EQ("\xe9t\xe9", pak->getFileInfo(0)->simpleFileName);
  EXPECT_EQ("a", pak->getFileInfo(1)->simpleFileName);
  EXPECT_EQ("ab", pak->getFileInfo(2)->simpleFileName);
  EXPECT_EQ("b", pak->getFileInfo(3)->simpleFileName);
  EXPECT_EQ(1, pak->findFile("a"));
  // "aa" would belong between "a" and "ab", so a lookup has to miss between two neighbours.
  EXPECT_EQ(-1, pak->findFile("aa"));
  pak->drop();
}

TEST(PakReader, AcceptanceAndDirectoryBounds) {
  std::vector<PakEntry> one = {{"x.bin", patternBytes(64, 5)}};
  std::vector<unsigned char> good = writePak(one);
  struct Case {
    const char* what;
    char tag[4];
    bool override;
    int offset;
    int length;
    int entries;
    bool logged;
  } cases[] = {
      {"P first", {'P', 'x', 'x', 'x'}, false, 0, 0, 1, false},
      {"A second", {'x', 'A', 'x', 'x'}, false, 0, 0, 1, false},
      {"neither", {'x', 'x', 'C', 'K'}, false, 0, 0, 0, false},
      {"directory of 63 bytes", {'P', 'A', 'C', 'K'}, true, 76, 63, 0, false},
      {"directory past the end", {'P', 'A', 'C', 'K'}, true, 76, 128, 0, true},
      {"directory offset past the end", {'P', 'A', 'C', 'K'}, true, 1 << 30, 64, 0, true},
      {"negative directory offset", {'P', 'A', 'C', 'K'}, true, -64, 64, 0, true},
      {"length that overflows", {'P', 'A', 'C', 'K'}, true, 76, 0x7FFFFFFF, 0, true},
  };
  for (const Case& c : cases) {
    PakLayout layout;
    std::copy(c.tag, c.tag + 4, layout.tag);
    layout.overrideDirectory = c.override;
    layout.directoryOffset = c.offset;
    layout.directoryLength = c.length;
    // A new capture for each case keeps its count apart from the others.
    EngineLogCapture log;
    CPakReader* pak = overBytes(writePak(one, layout), false, false);
    EXPECT_EQ(c.entries, pak->getFileCount()) << c.what;
    EXPECT_EQ(c.logged ? 1 : 0, log.count("Pak directory reaches past the end")) << c.what;
    if (c.entries == 0) {
      EXPECT_EQ(nullptr, pak->openFile("x.bin")) << c.what;
    }
    pak->drop();
  }
  // A reader without a file is valid and simply empty.
  CPakReader* empty = new CPakReader(nullptr, true, true);
  EXPECT_EQ(0, empty->getFileCount());
  empty->drop();
  // Eight bytes are fewer than the header needs.
  CPakReader* tiny = overBytes(std::vector<unsigned char>(good.begin(), good.begin() + 8), false, false);
  EXPECT_EQ(0, tiny->getFileCount());
  tiny->drop();
}

TEST(PakReader, EntriesReachingPastTheEndReadFewerBytes) {
  std::vector<unsigned char> bytes = writePak({{"a.bin", patternBytes(100, 1)}, {"b.bin", patternBytes(50, 2)}});
  // Make b.bin claim 10000 bytes from its offset, and a.bin start before the archive.
  size_t directory = bytes.size() - 128;
  // Stores the value with its low byte first.
  auto put32 = [&](size_t at, unsigned v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<unsigned char>(v >> (8 * i));
  };
  put32(directory + 64 + 60, 10000);
  // Read as a signed 32 bit number this is -256.
  put32(directory + 56, 0xFFFFFF00u);
  CPakReader* pak = overBytes(bytes, false, false);
  IReadFile* b = pak->openFile("b.bin");
  ASSERT_NE(nullptr, b);
  std::vector<unsigned char> got = readAll(b);
  // b.bin starts at 112 in an archive of 290 bytes, so 178 come back: its own 50 and the 128 of
  // the directory.
  EXPECT_EQ(bytes.size() - (12 + 100), got.size());  // up to the archive's end
  b->drop();
  EXPECT_EQ(nullptr, pak->openFile("a.bin"));  // the seek to a negative offset fails
  pak->drop();
}

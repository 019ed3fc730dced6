/*
 * Checks the zip reader against archives made by the zip tool, by the fixture helpers that write
 * raw entries, and by patching bytes of a good archive. The usual path is to pack known files,
 * scan the archive by constructing a reader, open entries by name or index and compare their bytes
 * with the originals. Stored entries are expected to be windows onto the archive, while deflated
 * ones are inflated on opening, so a broken stream shows up in openFile and a broken header in the
 * entry count. Readers and entries are reference counted, and several tests drop the reader first
 * to prove that an open entry keeps what it needs.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <dirent.h>

#include <cstring>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "io/CMemoryReadFile.h"
#include "io/CZipReader.h"
#include "io/CZipPoolReadFile.h"
#include "support/EngineLogCapture.h"
#include "support/ReadFileBytes.h"
#include "support/TempDataFolder.h"
#include "support/ZipFixtures.h"

using namespace strova::io;
using namespace kestrtest;

namespace {

// Writes five source files, among them an empty one, one with capitals in its name and one in a
// subdirectory, and keeps their content in files as the expected result. Archives are built by the
// tests themselves, since options and entry lists differ.
class ZipReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    files["stored.bin"] = patternBytes(5000, 1);
    files["text.txt"] = textBytes(40000, 2);
    files["Car.TGA"] = patternBytes(777, 3);
    files["empty.dat"] = {};
    for (const auto& f : files) folder.write(f.first, f.second);
    runCommand("mkdir -p '" + folder.path() + "textures'");
    // This entry joins the map only after the loop above, because its directory has to exist
    // before it can be written.
    files["textures/a.png"] = textBytes(3000, 4);
    folder.write("textures/a.png", files["textures/a.png"]);
  }
  std::vector<std::string> names() const {
    std::vector<std::string> n;
    for (const auto& f : files) n.push_back(f.first);
    return n;
  }
  // A reader over an archive held in memory (the damaged ones never touch the disk).
  static CZipReader* overBytes(const std::vector<unsigned char>& bytes, bool ignoreCase = true,
                               bool ignorePaths = true) {
    // The memory file takes over this array through the true argument below. The extra byte is not
    // part of the size it is told.
    unsigned char* copy = new unsigned char[bytes.size() + 1];
    std::copy(bytes.begin(), bytes.end(), copy);
    IReadFile* file = createMemoryReadFile(copy, static_cast<long>(bytes.size()), "mem.zip", true);
    CZipReader* zip = new CZipReader(file, ignoreCase, ignorePaths, 0);
    // Gives up the local reference, so dropping the returned reader is all a caller has to do.
    file->drop();
    return zip;
  }
  // Walks the whole of files, so an archive that lacks one of them fails here unless the test
  // erases it from the map first. A failed ASSERT leaves only this helper, and the calling test
  // goes on.
  void expectEntriesIdentical(CZipReader* zip) {
    for (const auto& f : files) {
      IReadFile* entry = zip->openFile(f.first.c_str());
      ASSERT_NE(nullptr, entry) << f.first;
      EXPECT_EQ(static_cast<long>(f.second.size()), entry->getSize()) << f.first;
      EXPECT_EQ(f.second, readAll(entry)) << f.first;
      entry->drop();
    }
  }

  TempDataFolder folder;
  std::map<std::string, std::vector<unsigned char>> files;
};

}  // namespace

TEST_F(ZipReaderTest, StoredAndDeflatedArchivesFromTheZipToolReadBackByteIdentical) {
  for (const char* options : {"-0", "-6", "-9"}) {
    ASSERT_FALSE(runZipTool(folder.path(), "t.zip", options, names()).empty());
    CZipReader* zip = new CZipReader("t.zip", false, false, 0);
    EXPECT_EQ(static_cast<int>(files.size()), zip->getFileCount()) << options;
    expectEntriesIdentical(zip);
    const SZipFileEntry* info = zip->getFileInfo(zip->findFile("text.txt"));
    ASSERT_NE(nullptr, info);
    // The option's digit decides the expected method: -0 stores (0), while -6 and -9 deflate (8).
    // Only text.txt is checked, because zip stores an entry that deflate would not shrink, such as
    // empty.dat, at any level.
    EXPECT_EQ(options[1] == '0' ? 0 : 8, info->header.CompressionMethod);
    zip->drop();
  }
}

TEST_F(ZipReaderTest, StoredEntriesAreWindowsNamedByTheirSimpleName) {
  ASSERT_FALSE(runZipTool(folder.path(), "t.zip", "-0", names()).empty());
  CZipReader* zip = new CZipReader("t.zip", true, true, 0);
  IReadFile* entry = zip->openFile("a.png");
  ASSERT_NE(nullptr, entry);
  EXPECT_EQ("a.png", entry->getFileName());
  EXPECT_EQ("t.zip/a.png", entry->getFullPath());  // the archive's name as opened
  // A stored entry is read from the archive and not copied into memory first.
  EXPECT_FALSE(entry->isAllInMemory());
  entry->drop();
  zip->setBelongsToFileSystem(true);
  // The entry is opened again after the switch, and its full path no longer starts with the
  // archive's name.
  entry = zip->openFile("a.png");
  EXPECT_EQ("a.png", entry->getFullPath());
  entry->drop();
  zip->drop();
}

TEST_F(ZipReaderTest, CaseAndPathRules) {
  ASSERT_FALSE(runZipTool(folder.path(), "t.zip", "-9", names()).empty());
  CZipReader* exact = new CZipReader("t.zip", false, false, 0);
  CZipReader* loose = new CZipReader("t.zip", true, true, 0);
  // The exact reader compares the full name with its case. The loose one ignores case and drops
  // the directories of the request, with either kind of slash, so x/y/a.png finds textures/a.png.
  // A slash at the very start is not dropped, so /a.png finds nothing. The last two names differ
  // from real ones by a single letter and must not match.
  struct Case { const char* request; bool exactFinds; bool looseFinds; } cases[] = {
      {"Car.TGA", true, true},     {"car.tga", false, true},     {"CAR.tga", false, true},
      {"textures/a.png", true, true}, {"a.png", false, true},     {"x/y/a.png", false, true},
      {"x\\a.png", false, true},    {"/a.png", false, false},     {"cas.tga", false, false},
      {"stored.bim", false, false}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.exactFinds, exact->findFile(c.request) >= 0) << c.request;
    EXPECT_EQ(c.looseFinds, loose->findFile(c.request) >= 0) << c.request;
  }
  const SZipFileEntry* info = loose->getFileInfo(loose->findFile("a.png"));
  // Ignoring paths affects the lookup only: the directory stays available in path and the full
  // name in zipFileName.
  EXPECT_EQ("textures", info->path);
  EXPECT_EQ("textures/a.png", info->zipFileName);
  info = loose->getFileInfo(loose->findFile("car.tga"));
  EXPECT_EQ("car.tga", info->zipFileName);  // lowered when ignoring case
  IReadFile* deflated = loose->openFile("CAR.TGA");
  ASSERT_NE(nullptr, deflated);
  EXPECT_EQ("car.tga", deflated->getFileName());  // memory files carry the stored name
  EXPECT_EQ(files["Car.TGA"], readAll(deflated));
  deflated->drop();
  // Both ends of the index range give null, so the -1 of a failed findFile can be passed on
  // without a check.
  EXPECT_EQ(nullptr, loose->getFileInfo(-1));
  EXPECT_EQ(nullptr, loose->openFile(loose->getFileCount()));
  exact->drop();
  loose->drop();
}

TEST_F(ZipReaderTest, ZipInsideAZip) {
  ASSERT_FALSE(runZipTool(folder.path(), "inner.zip", "-9", names()).empty());
  // The outer option decides what the inner archive is read from: a window onto outer.zip with -0,
  // inflated memory with -9.
  for (const char* options : {"-0", "-9"}) {
    ASSERT_FALSE(runZipTool(folder.path(), "outer.zip", options, {"inner.zip"}).empty());
    CZipReader* outer = new CZipReader("outer.zip", true, true, 0);
    IReadFile* inner = outer->openFile("inner.zip");
    ASSERT_NE(nullptr, inner);
    EXPECT_TRUE(CZipReader::isValid(inner));
    CZipReader* zip = new CZipReader(inner, true, true, 0);
    // Both references go before any entry is read, so the new reader has to keep the inner file
    // alive, and that file whatever it reads from.
    inner->drop();
    outer->drop();
    expectEntriesIdentical(zip);
    zip->drop();
  }
}

TEST_F(ZipReaderTest, Bzip2EntryIsRefusedWithOneLogLineAndTheOthersStillOpen) {
  ASSERT_FALSE(runZipTool(folder.path(), "b.zip", "-0", {"stored.bin"}).empty());
  // The second run adds to the existing archive, which gives one stored entry and one with method
  // 12, bzip2.
  ASSERT_EQ(0, runCommand("cd '" + folder.path() + "' && zip -q -X -Z bzip2 b.zip text.txt"));
  CZipReader* zip = new CZipReader("b.zip", true, true, 0);
  ASSERT_EQ(2, zip->getFileCount());
  // Capturing starts after the scan, so the total of one line belongs to openFile alone.
  EngineLogCapture log;
  EXPECT_EQ(12, zip->getFileInfo(zip->findFile("text.txt"))->header.CompressionMethod);
  EXPECT_EQ(nullptr, zip->openFile("text.txt"));
  EXPECT_EQ(1, log.total()) << log.all();
  EXPECT_EQ(1, log.count("file has unsupported compression method.: text.txt")) << log.all();
  IReadFile* stored = zip->openFile("stored.bin");
  ASSERT_NE(nullptr, stored);
  EXPECT_EQ(files["stored.bin"], readAll(stored));
  stored->drop();
  zip->drop();
}

TEST_F(ZipReaderTest, EntriesWithDataDescriptorsFromAStreamedArchive) {
  // Written to a pipe, zip cannot go back to the headers: sizes follow the data.
  for (const char* level : {"-6", "-0"}) {
    std::string command = "cd '" + folder.path() + "' && zip -q " + level +
                          " - stored.bin text.txt Car.TGA empty.dat | cat > s.zip";
    ASSERT_EQ(0, runCommand(command));
    std::vector<unsigned char> bytes = folder.read("s.zip");
    // Bit 3 of the flags says that CRC and sizes follow the data. The assertion makes sure that
    // zip really produced such an archive, without which the test would prove nothing.
    ASSERT_TRUE(listLocalEntries(bytes).at(0).flags & 8);
    // The streamed archive has only four entries, so the fifth file must leave the expected set.
    // On the second pass the erase does nothing.
    files.erase("textures/a.png");
    CZipReader* zip = overBytes(bytes);
    EXPECT_EQ(4, zip->getFileCount()) << level;
    expectEntriesIdentical(zip);
    zip->drop();
  }
}

TEST_F(ZipReaderTest, NotAZip) {
  // A local file header starts with PK 03 04. Only the fourth byte differs here, so a test of the
  // first three would accept this file.
  folder.write("fake.zip", std::string("PK\x03\x05 not really"));
  EXPECT_FALSE(CZipReader::isValid("fake.zip"));
  EXPECT_FALSE(CZipReader::isValid("missing.zip"));
  // Construction succeeds even without a usable archive. The result is a reader with no entries,
  // whose lookups give -1 and null.
  CZipReader* zip = new CZipReader("fake.zip", true, true, 0);
  EXPECT_EQ(0, zip->getFileCount());
  EXPECT_EQ(-1, zip->findFile("x"));
  EXPECT_EQ(nullptr, zip->openFile("x"));
  zip->drop();
  CZipReader* none = new CZipReader("missing.zip", true, true, 0);
  EXPECT_EQ(0, none->getFileCount());
  none->drop();
  ASSERT_FALSE(runZipTool(folder.path(), "t.zip", "-0", names()).empty());
  IReadFile* file = createMemoryReadFile("\0\0\0\0", 4, "m", false);
  EXPECT_FALSE(CZipReader::isValid(file));
  file->drop();
}

TEST_F(ZipReaderTest, PoolGivesEveryOpenStoredEntryItsOwnHandle) {
  ASSERT_FALSE(runZipTool(folder.path(), "t.zip", "-0", names()).empty());
  // The last argument turns the pool on and is no limit of one handle: three entries open together
  // get handles 1, 2 and 3.
  CZipReader* zip = new CZipReader("t.zip", true, true, 1);
  const char* three[] = {"stored.bin", "text.txt", "car.tga"};
  IReadFile* open[3];
  for (int i = 0; i < 3; ++i) open[i] = zip->openFile(three[i]);
  // Clones only: the archive file itself stays with the scan and the deflated entries.
  EXPECT_EQ(1, static_cast<CZipPoolReadFile*>(open[0])->getPoolHandle());
  EXPECT_EQ(2, static_cast<CZipPoolReadFile*>(open[1])->getPoolHandle());
  EXPECT_EQ(3, static_cast<CZipPoolReadFile*>(open[2])->getPoolHandle());
  EXPECT_EQ(3, zip->getPoolHandleCount());
  EXPECT_EQ(3, zip->getOpenPoolFileCount());
  // Interleaved reads through the three handles each see their own entry.
  std::vector<unsigned char> got[3];
  // A hundred rounds of 97 bytes offer 9700 bytes to each entry. Car.TGA ends in round 9 with a
  // single byte (8 * 97 = 776 of 777) and stored.bin in round 52, while text.txt is read only up
  // to byte 9700, hence the shortened comparison below.
  for (int step = 0; step < 100; ++step) {
    for (int i = 0; i < 3; ++i) {
      unsigned char chunk[97];
      int n = open[i]->read(chunk, sizeof(chunk));
      // Once an entry has ended, read returns zero or less, and the range must then be empty.
      got[i].insert(got[i].end(), chunk, chunk + (n > 0 ? n : 0));
    }
  }
  EXPECT_EQ(files["stored.bin"], got[0]);
  EXPECT_EQ(std::vector<unsigned char>(files["text.txt"].begin(), files["text.txt"].begin() + 9700), got[1]);
  EXPECT_EQ(files["Car.TGA"], got[2]);
  open[1]->drop();
  EXPECT_EQ(1, zip->releaseUnusedPoolHandles());  // two open: their two clones kept
  EXPECT_EQ(2, zip->getPoolHandleCount());
  open[0]->drop();
  open[2]->drop();
  // With the last entry closed there is nothing left to release, and the next open is given handle
  // 1 again.
  EXPECT_EQ(0, zip->releaseUnusedPoolHandles());
  IReadFile* again = zip->openFile("stored.bin");
  EXPECT_EQ(1, static_cast<CZipPoolReadFile*>(again)->getPoolHandle());
  zip->drop();  // the entry keeps the reader alive
  EXPECT_EQ(files["stored.bin"], readAll(again));
  again->drop();
}

TEST_F(ZipReaderTest, TruncatedDeflateStreamIsAnErrorNotAZeroPaddedFile) {
  ASSERT_FALSE(runZipTool(folder.path(), "t.zip", "-9", {"text.txt"}).empty());
  std::vector<unsigned char> bytes = folder.read("t.zip");
  LocalEntry entry = listLocalEntries(bytes).at(0);
  EngineLogCapture log;
  // The headers still agree with the shortened stream, so the scan accepts the entry and the
  // failure appears only when it is inflated.
  CZipReader* zip = overBytes(shortenDeflateStream(bytes, 0, entry.compressedSize / 2));
  ASSERT_EQ(1, zip->getFileCount());
  EXPECT_EQ(nullptr, zip->openFile("text.txt"));
  EXPECT_EQ(1, log.count("Error decompressing: text.txt")) << log.all();
  zip->drop();
  // Garbage in place of the stream.
  std::vector<unsigned char> garbage = bytes;
  // With all bits set, the first block claims the reserved block type 3, so inflate fails at once
  // instead of running out of input.
  for (size_t i = entry.dataOffset; i < entry.dataOffset + entry.compressedSize; ++i) garbage[i] = 0xFF;
  zip = overBytes(garbage);
  EXPECT_EQ(nullptr, zip->openFile("text.txt"));
  // The capture spans both archives, so the count includes the line from the shortened stream.
  EXPECT_EQ(2, log.count("Error decompressing")) << log.all();
  zip->drop();
}

TEST_F(ZipReaderTest, DamagedHeadersEndTheScanKeepingEarlierEntries) {
  ASSERT_FALSE(runZipTool(folder.path(), "t.zip", "-6", {"stored.bin", "text.txt", "Car.TGA"}).empty());
  std::vector<unsigned char> bytes = folder.read("t.zip");
  ASSERT_EQ(3u, listLocalEntries(bytes).size());
  // The index given to a helper is the entry it changes, and the expected count equals that index
  // because the scan stops there: damage to entry 1 leaves entry 0. In the ratio case about 4.29
  // billion bytes are claimed from some thousands, while deflate reaches roughly 1032 to 1. The
  // last archive has 20 bytes, fewer than the 30 of a local header.
  struct Case {
    const char* what;
    std::vector<unsigned char> archive;
    int entries;
    const char* logged;  // null: no line expected
  } cases[] = {
      {"patched second signature", patchSignature(bytes, 1), 1, nullptr},
      {"data cut short", truncateInData(bytes, 1, 100), 1, "past the end of the archive"},
      {"compressed size past the end", setSizes(bytes, 2, 0x7FFFFFF0u, 777), 2, "past the end of the archive"},
      {"impossible deflate ratio", setSizes(bytes, 0, listLocalEntries(bytes)[0].compressedSize, 0xFFFFFFF0u), 0,
       "sizes do not fit"},
      {"header cut short", std::vector<unsigned char>(bytes.begin(), bytes.begin() + 20), 0, nullptr},
  };
  for (Case& c : cases) {
    // A new capture for each case lets its count start at zero.
    EngineLogCapture log;
    CZipReader* zip = overBytes(c.archive);
    EXPECT_EQ(c.entries, zip->getFileCount()) << c.what;
    if (c.logged) {
      EXPECT_EQ(1, log.count(c.logged)) << c.what << log.all();
    }
    for (int i = 0; i < zip->getFileCount(); ++i) {
      IReadFile* entry = zip->openFile(i);
      ASSERT_NE(nullptr, entry) << c.what;
      // The reader lowers names here, but files is keyed by the original case, and a missing key
      // would quietly give an empty vector. This works because Car.TGA, the only name with
      // capitals, is the third entry and survives in none of the cases.
      EXPECT_EQ(files[zip->getFileInfo(i)->zipFileName.c_str()], readAll(entry)) << c.what;
      entry->drop();
    }
    zip->drop();
  }
}

TEST_F(ZipReaderTest, StoredSizeBeyondItsDataIsRefused) {
  // The last two numbers are the compressed and uncompressed size. Without compression they have
  // to be equal, so 10 against 5000 is refused. The scan ends there, which is why the intact b.bin
  // is not listed either.
  std::vector<unsigned char> raw = writeRawLocalEntries(
      {{"a.bin", patternBytes(10, 1), 0, 0, 0, 10, 5000}, {"b.bin", patternBytes(10, 2)}});
  EngineLogCapture log;
  CZipReader* zip = overBytes(raw);
  EXPECT_EQ(0, zip->getFileCount());
  EXPECT_EQ(1, log.count("sizes do not fit")) << log.all();
  zip->drop();
}

TEST_F(ZipReaderTest, NamesOf1024BytesOrMoreAreSkipped) {
  // The two lengths sit on either side of the limit: 1024 is skipped, 1023 is kept. Unlike a
  // damaged header, a long name does not end the scan, so after.bin is still found.
  RawEntry longName{std::string(1024, 'n'), patternBytes(50, 1)};
  RawEntry justFits{std::string(1023, 'm'), patternBytes(60, 2)};
  RawEntry after{"after.bin", patternBytes(70, 3)};
  EngineLogCapture log;
  CZipReader* zip = overBytes(writeRawLocalEntries({longName, justFits, after}), false, false);
  EXPECT_EQ(2, zip->getFileCount());
  EXPECT_EQ(1, log.count("name of 1024 bytes or more skipped")) << log.all();
  EXPECT_GE(zip->findFile(justFits.name.c_str()), 0);
  IReadFile* entry = zip->openFile("after.bin");
  ASSERT_NE(nullptr, entry);
  EXPECT_EQ(after.data, readAll(entry));
  entry->drop();
  zip->drop();
  // A name length that runs past the end of the archive.
  std::vector<unsigned char> cut = writeRawLocalEntries({after});
  // 65535 bytes of name cannot fit into this small archive, so the scan stops with no entries and
  // does not go looking for a next header.
  cut = setNameLength(cut, 0, 0xFFFF);
  zip = overBytes(cut);
  EXPECT_EQ(0, zip->getFileCount());
  zip->drop();
}

TEST_F(ZipReaderTest, LookupBetweenEntriesAndSortOrder) {
  std::vector<unsigned char> raw = writeRawLocalEntries(
      {{"m.txt", {'m'}}, {"b.txt", {'b'}}, {"bb", {'x'}}, {"b", {'y'}}, {"z.txt", {'z'}}});
  // Entries are sorted by name, not kept in archive order. A name comes before its own extensions,
  // and the dot sorts before letters, which gives b, b.txt, bb.
  CZipReader* zip = overBytes(raw, false, false);
  const char* order[] = {"b", "b.txt", "bb", "m.txt", "z.txt"};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(order[i], zip->getFileInfo(i)->simpleFileName);
  // The three misses fall between two entries, before the first and after the last, the places
  // where a search in a sorted list can go wrong.
  EXPECT_EQ(-1, zip->findFile("c.txt"));
  EXPECT_EQ(-1, zip->findFile("a"));
  EXPECT_EQ(-1, zip->findFile("zz"));
  EXPECT_EQ(3, zip->findFile("m.txt"));
  zip->drop();
}

TEST_F(ZipReaderTest, EmptyDeflatedEntryAndSizeMismatch) {
  std::vector<unsigned char> text = textBytes(500, 8);
  // Even empty input deflates to a few bytes, so this entry has data to inflate and yet a size of
  // zero.
  RawEntry empty{"empty.z", rawDeflate({}), 8};
  empty.uncompressedSize = 0;
  RawEntry claimsMore{"more.z", rawDeflate(text), 8};
  claimsMore.uncompressedSize = 600;  // the stream ends after 500 bytes
  RawEntry claimsLess{"less.z", rawDeflate(text), 8};
  claimsLess.uncompressedSize = 400;  // the stream goes on past the announced size
  EngineLogCapture log;
  CZipReader* zip = overBytes(writeRawLocalEntries({empty, claimsMore, claimsLess}));
  // The claimed sizes are possible for deflate, so all three pass the scan. The mismatch is
  // noticed on opening: 600 bytes cannot be filled from 500, and 400 are full before the stream
  // ends.
  ASSERT_EQ(3, zip->getFileCount());
  IReadFile* file = zip->openFile("empty.z");
  ASSERT_NE(nullptr, file);
  EXPECT_EQ(0, file->getSize());
  file->drop();
  EXPECT_EQ(nullptr, zip->openFile("more.z"));
  EXPECT_EQ(nullptr, zip->openFile("less.z"));
  EXPECT_EQ(2, log.count("Error decompressing")) << log.all();
  zip->drop();
}

// A bit flipped inside a deflate stream that still inflates to the announced length:
// only the CRC-32 shows the damage (unzip -t reports "bad CRC" for the same archive).
TEST_F(ZipReaderTest, DeflatedEntryWhoseCrcDoesNotMatchIsAnInflateFailure) {
  ASSERT_FALSE(runZipTool(folder.path(), "t.zip", "-9", {"text.txt", "stored.bin"}).empty());
  std::vector<unsigned char> bytes = folder.read("t.zip");
  LocalEntry entry = listLocalEntries(bytes).at(0);
  ASSERT_EQ(8u, entry.method);
  const std::vector<unsigned char>& original = files["text.txt"];
  std::vector<unsigned char> damaged;
  // Searches for a usable flip instead of fixing one: from the middle of the stream on, each bit
  // is flipped in a fresh copy until one still inflates to the original length with different
  // content. Most flips break the stream or change the length.
  for (size_t at = entry.dataOffset + entry.compressedSize / 2; damaged.empty() && at < entry.dataOffset + entry.compressedSize; ++at) {
    for (int bit = 0; bit < 8 && damaged.empty(); ++bit) {
      std::vector<unsigned char> candidate = bytes;
      candidate[at] ^= static_cast<unsigned char>(1u << bit);
      // One spare byte tells a longer result apart: with room for exactly the original size, a
      // stream that goes on could not be told by its length.
      std::vector<unsigned char> out(original.size() + 1);
      z_stream s;
      std::memset(&s, 0, sizeof(s));
      // Negative window bits select raw deflate, as zip stores it, without the zlib header and
      // checksum. Inflate therefore cannot notice the changed content itself.
      inflateInit2(&s, -15);
      s.next_in = candidate.data() + entry.dataOffset;
      s.avail_in = entry.compressedSize;
      s.next_out = out.data();
      s.avail_out = static_cast<unsigned>(out.size());
      int result = inflate(&s, Z_FINISH);
      out.resize(s.total_out);
      inflateEnd(&s);
      if (result == Z_STREAM_END && out.size() == original.size() && out != original) damaged = candidate;
    }
  }
  ASSERT_FALSE(damaged.empty());
  folder.write("bad.zip", damaged);
  // The status of the pipeline is that of grep, so zero means that the message was found, whatever
  // unzip returned.
  EXPECT_EQ(0, runCommand("unzip -tq '" + folder.file("bad.zip") + "' 2>&1 | grep -q 'bad CRC'"));

  EngineLogCapture log;
  CZipReader* zip = overBytes(damaged);
  ASSERT_EQ(2, zip->getFileCount());
  EXPECT_EQ(nullptr, zip->openFile("text.txt"));
  EXPECT_EQ(1, log.count("Error decompressing: text.txt")) << log.all();
  IReadFile* good = zip->openFile("stored.bin");  // its CRC still matches
  ASSERT_NE(nullptr, good);
  EXPECT_EQ(files["stored.bin"], readAll(good));
  good->drop();
  zip->drop();

  // A stored entry is a window read in place: a flipped byte is read as it is.
  ASSERT_FALSE(runZipTool(folder.path(), "s.zip", "-0", {"stored.bin"}).empty());
  std::vector<unsigned char> stored = folder.read("s.zip");
  stored[listLocalEntries(stored).at(0).dataOffset + 10] ^= 0x40;
  zip = overBytes(stored);
  IReadFile* window = zip->openFile("stored.bin");
  ASSERT_NE(nullptr, window);
  std::vector<unsigned char> expected = files["stored.bin"];
  expected[10] ^= 0x40;
  EXPECT_EQ(expected, readAll(window));
  window->drop();
  zip->drop();
}

TEST_F(ZipReaderTest, ReaderOverAFileAlreadyReadScansFromTheArchiveStart) {
  ASSERT_FALSE(runZipTool(folder.path(), "t.zip", "-6", names()).empty());
  std::vector<unsigned char> bytes = folder.read("t.zip");
  unsigned char* copy = new unsigned char[bytes.size()];
  std::copy(bytes.begin(), bytes.end(), copy);
  IReadFile* file = createMemoryReadFile(copy, static_cast<long>(bytes.size()), "mem.zip", true);
  unsigned char head[100];
  // Moves the position to 100, past the first local header. A scan starting from there would miss
  // at least the first entry.
  ASSERT_EQ(100, file->read(head, sizeof(head)));
  CZipReader* zip = new CZipReader(file, true, true, 0);
  file->drop();
  EXPECT_EQ(static_cast<int>(files.size()), zip->getFileCount());
  expectEntriesIdentical(zip);
  zip->drop();
}

namespace {
// Descriptors the process holds open now.
int openDescriptors() {
  // The count includes the dot entries and the descriptor opendir itself uses, so it is only good
  // for comparing two calls.
  int count = 0;
  if (DIR* dir = opendir("/proc/self/fd")) {
    while (readdir(dir)) ++count;
    closedir(dir);
  }
  return count;
}
}  // namespace

// A stored entry of a reader without a pool reads through the archive's own open handle at
// a position of its own: opening opens no further descriptor, entries read interleaved
// and moving one (or the archive file) moves no other.
TEST_F(ZipReaderTest, UnpooledStoredEntriesShareTheOpenArchiveAtTheirOwnPositions) {
  ASSERT_FALSE(runZipTool(folder.path(), "t.zip", "-0", names()).empty());
  CZipReader* zip = new CZipReader("t.zip", true, true, 0);
  // Taken after the reader has opened its archive, so that only descriptors opened for entries
  // could raise the count.
  const int before = openDescriptors();
  IReadFile* a = zip->openFile("stored.bin");
  IReadFile* b = zip->openFile("text.txt");
  ASSERT_NE(nullptr, a);
  ASSERT_NE(nullptr, b);
  EXPECT_EQ(before, openDescriptors());
  const std::vector<unsigned char>& wantA = files["stored.bin"];
  const std::vector<unsigned char>& wantB = files["text.txt"];
  std::vector<unsigned char> gotA, gotB;
  unsigned char chunk[333];
  for (;;) {
    int n = a->read(chunk, sizeof chunk);
    if (n > 0) gotA.insert(gotA.end(), chunk, chunk + n);
    zip->getArchiveFile()->seek(0);  // the archive's position is no entry's
    int m = b->read(chunk, sizeof chunk);
    if (m > 0) gotB.insert(gotB.end(), chunk, chunk + m);
    // The entries end at different times, after 16 reads for stored.bin and 121 for text.txt, so
    // the loop runs until both give nothing.
    if (n <= 0 && m <= 0) break;
  }
  EXPECT_EQ(wantA, gotA);
  EXPECT_EQ(wantB, gotB);
  // Seeks stay inside each window; a clone keeps its own position.
  ASSERT_TRUE(a->seek(10));
  IReadFile* copy = a->clone(true);
  // Moving the original after cloning shows that the copy stays at 10.
  ASSERT_TRUE(a->seek(0));
  unsigned char first = 0;
  ASSERT_EQ(1, copy->read(&first, 1));
  EXPECT_EQ(wantA[10], first);
  copy->drop();
  a->drop();
  // The entry outlives the reader: it holds the handle.
  zip->drop();
  ASSERT_TRUE(b->seek(0));
  EXPECT_EQ(wantB, readAll(b));
  b->drop();
}

// The string packs and the string manager: the sample packs through the hub's file system,
// and written packs through a counting file layer for the failure answers, the skipped
// records and the mended reads.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../game/career/CareerHubFixture.h"
#include "memory_packs.h"
#include "menu/StringManager.h"
#include "support/StringPackWriter.h"
#include "swfcore/as/as_environment.h"
#include "swfcore/as/as_value.h"

namespace {

using menutest::bytesRead;
using menutest::openWritten;
using menutest::packFiles;
using Tables = std::vector<std::vector<std::string>>;

// Every table holds "<table>.<index>" texts at the given counts (0: no record).
Tables tablesOf(const std::vector<int>& counts, const char* prefix) {
  // There are 15 tables whatever the length of counts, and those past its end stay empty. With {1,
  // 0, 1} and "T" the result holds "T0.0" and "T2.0" only, so each text names the place it must be
  // found at.
  Tables tables(15);
  for (int t = 0; t < 15 && t < static_cast<int>(counts.size()); ++t)
    for (int i = 0; i < counts[t]; ++i) tables[t].push_back(prefix + std::to_string(t) + "." + std::to_string(i));
  return tables;
}

// Packs live in a map of file names to bytes, and the opener set here makes the manager read from
// that map. A test can therefore damage single bytes, drop a file or count the bytes read without
// touching the disk.
class WrittenPacks : public ::testing::Test {
 protected:
  void SetUp() override {
    packFiles().clear();
    bytesRead() = 0;
    // The opener belongs to the class and not to an instance, so it is set before the manager
    // exists and TearDown has to put null back.
    StringManager::SetPackOpener(&openWritten);
    strings = StringManager::CreateStringManager();
  }
  void TearDown() override {
    StringManager::DestroyStringManager();
    StringManager::SetPackOpener(nullptr);
    packFiles().clear();
  }
  // The same tables in "ID.bar" (labels) and "UK.bar" (texts).
  void writeBoth(const std::vector<int>& counts) {
    // The two prefixes show which file an answer came from: "L" for the labels, "T" for the texts.
    packFiles()["ID.bar"] = kestrtest::writeStringPack(tablesOf(counts, "L"));
    packFiles()["UK.bar"] = kestrtest::writeStringPack(tablesOf(counts, "T"));
  }
  StringManager* strings = nullptr;
};

// The string count of each table. Table 4 has none, which gives a record of size zero, and table 6
// has five, so index 4 is its last and 5 the first one out of range.
const std::vector<int> kSmall = {3, 2, 4, 1, 0, 2, 5, 3, 1, 1, 1, 1, 2, 1, 1};

TEST_F(WrittenPacks, RefreshAnswersByTheFailureTable) {
  writeBoth(kSmall);
  ASSERT_EQ(strings->InitStrings(1), 0);
  ASSERT_STREQ(strings->GetString(6, 4), "T6.4");
  // Table counts 14 and 16 change no pack; a missing file gives -2.
  for (int count : {14, 16}) {
    // The second argument overrides the table count in the header. The texts carry "X" so that a
    // rejected pack that had been taken in even partly would show in the lookup below.
    packFiles()["UK.bar"] = kestrtest::writeStringPack(tablesOf(kSmall, "X"), count);
    EXPECT_EQ(strings->RefreshPacks(1), -3) << count;
    EXPECT_STREQ(strings->GetString(6, 4), "T6.4");
  }
  packFiles().erase("UK.bar");
  // The same missing file gives -2 from a refresh but -1 from InitStrings, so callers can't share
  // one error check.
  EXPECT_EQ(strings->RefreshPacks(1), -2);
  EXPECT_EQ(strings->InitStrings(1), -1);
  // A failing "ID.bar" leaves the language packs refreshed.
  packFiles()["UK.bar"] = kestrtest::writeStringPack(tablesOf(kSmall, "N"));
  packFiles()["ID.bar"] = kestrtest::writeStringPack(tablesOf(kSmall, "L"), 16);
  // A failure code doesn't mean that the texts are unchanged: the lookup below already gives the
  // new "N" text although the call answers -3.
  EXPECT_EQ(strings->RefreshPacks(1), -3);
  EXPECT_STREQ(strings->GetString(6, 4), "N6.4");
}

TEST_F(WrittenPacks, LookupsAnswerTheirFixedTexts) {
  writeBoth(kSmall);
  ASSERT_EQ(strings->InitStrings(1), 0);
  // An id holds the table in its upper 16 bits and the index in its lower 16: 0x60002 is table 6,
  // index 2. The id -1 gives null, while -2 shifts down to table -1 and gives the error text. All
  // the lookups run while the array is filled, so each returned pointer must stay good through the
  // later ones.
  struct Case {
    const char* what;
    const char* got;
    const char* want;
  } cases[] = {
      {"id", strings->GetString(0x60002), "T6.2"},
      {"id -1", strings->GetString(-1), nullptr},
      {"id of table 15", strings->GetString(0xF0000), "ERR!!"},
      {"id of a negative table", strings->GetString(-2), "ERR!!"},
      {"id past the table's own count", strings->GetString(0x60005), "ERR: INDEX OVER LIMIT!!!"},
      {"table 12 unmarked", strings->GetString(0xC0000), "!!NOT LOADED!!"},
      {"table and index", strings->GetString(2, 3), "T2.3"},
      {"table 15", strings->GetString(15, 0), "ERR!!"},
      {"index at the compiled-in count", strings->GetString("General", 379), "ERR: INDEX OVER LIMIT!!!"},
      {"index past the loaded count", strings->GetString("General", 20), "ERR: INDEX OVER LIMIT!!!"},
      {"index -1: the whole block", strings->GetString("General", -1), "T6.0"},
      {"unknown table name", strings->GetString("Nope", 0), "ERR!!"},
      {"label", strings->GetString("MENU_TEXTS", "L2.1"), "T2.1"},
      {"empty label", strings->GetString("MENU_TEXTS", ""), nullptr},
      {"absent label", strings->GetString("MENU_TEXTS", "L9.0"), nullptr},
      {"label in an unknown table", strings->GetString("Nope", "L2.1"), nullptr},
      {"label path by id", strings->GetStringPath(0x20001), "L2.1"},
      {"label path by name", strings->GetStringPath("Credits", 2), "L7.2"},
      {"label path of table 15", strings->GetStringPath(15, 0), "ERR!!"},
  };
  for (const Case& c : cases) {
    // A null answer and an error text are different results: of these cases, null comes back for
    // the id -1 and for labels that can't be resolved, and a bad table or index gives a readable
    // text.
    if (!c.want) EXPECT_EQ(c.got, nullptr) << c.what;
    else EXPECT_STREQ(c.got, c.want) << c.what;
  }
  EXPECT_EQ(StringManager::GetTableID("Credits"), 7);
  // Table names are matched with their case.
  EXPECT_EQ(StringManager::GetTableID("credits"), -1);
  EXPECT_EQ(strings->GetTableLength("Credits"), 3);  // as "ID.bar" holds it, not 119
  EXPECT_EQ(strings->GetTableLength("Nope"), 0);
  // The label is looked up within the one table and gives the index, or -1 when it is absent.
  EXPECT_EQ(strings->GetIdxInTable(6, "L6.3"), 3);
  EXPECT_EQ(strings->GetIdxInTable(6, "L6.9"), -1);
  EXPECT_EQ(strings->GetStringID("L6.3"), 0);
  // Menu strings load table 12, freeing them unloads it again.
  EXPECT_EQ(strings->LoadMenuStrings(), 0);
  EXPECT_STREQ(strings->GetString(0xC0001), "T12.1");
  EXPECT_EQ(strings->FreeMenuStrings(), 0);
  EXPECT_STREQ(strings->GetString(0xC0001), "!!NOT LOADED!!");
  EXPECT_STREQ(strings->GetString(0x20001), "T2.1");  // table 2 keeps its mark
  // Table 0 has three strings in the pack and InitStrings loads it, as other tests here show, but
  // after loading and freeing the menu strings it reads as not loaded too.
  EXPECT_STREQ(strings->GetString(0x0), "!!NOT LOADED!!");
}

TEST_F(WrittenPacks, FlagsZeroSkipsLoadedRecordsWithoutReadingText) {
  writeBoth(kSmall);
  ASSERT_EQ(strings->InitStrings(1), 0);
  // The pointer is kept, not the text, because a reload could bring back equal text at another
  // address.
  const char* before = strings->GetString(6, 1);
  // With its mark cleared, table 3 must be dropped by the refresh.
  strings->m_loadMarks[3] = 0;
  // Zeroed after InitStrings, so that only the refresh is counted.
  bytesRead() = 0;
  EXPECT_EQ(strings->RefreshPacks(0), 0);
  // Per file: the count and sizes, then each record's count only (table 4 has none).
  EXPECT_EQ(bytesRead(), 2 * (2 + 60 + 2 * 14));
  EXPECT_EQ(strings->GetString(6, 1), before);  // the same block, not reloaded
  EXPECT_STREQ(strings->GetString(3, 0), "!!NOT LOADED!!");
}

TEST_F(WrittenPacks, ASizeOfZeroConsumesNothingAndBadRecordsAreSkipped) {
  // Table 0 has no record: table 1's record follows the header at once.
  writeBoth({0, 2, 1});
  ASSERT_EQ(strings->InitStrings(1), 0);
  EXPECT_STREQ(strings->GetString(0, 0), "!!NOT LOADED!!");
  // If the reader took a count for the empty table 0, it would eat the first two bytes of table
  // 1's record and all later tables would be read out of place.
  EXPECT_STREQ(strings->GetString(1, 1), "T1.1");
  EXPECT_STREQ(strings->GetString(2, 0), "T2.0");

  // A record of count 0 and size 4 is skipped whole; the next table still loads.
  std::vector<unsigned char> pack = kestrtest::writeStringPack(tablesOf({1, 0, 1}, "T"));
  // Sizes start at byte 2 with four bytes each, low byte first, so table 1's is at byte 6. A size
  // counts the text bytes alone, without the record's count and offsets.
  pack[2 + 4] = 4;                                      // size of table 1
  // Table 0's record is 2 bytes of count, 2 of offset and 5 of text ("T0.0" and its zero), so it
  // ends at byte 71. The inserted record is a zero count followed by the four text bytes that the
  // size announces.
  pack.insert(pack.begin() + 62 + 2 + 2 + 5, {0, 0, 'a', 'b', 'c', 0});  // after table 0's record
  packFiles()["UK.bar"] = pack;
  packFiles()["ID.bar"] = pack;
  ASSERT_EQ(strings->RefreshPacks(1), 0);
  EXPECT_STREQ(strings->GetString(0, 0), "T0.0");
  EXPECT_STREQ(strings->GetString(1, 0), "!!NOT LOADED!!");
  // This text is found only if the reader passed over both the count and the four bytes of table
  // 1.
  EXPECT_STREQ(strings->GetString(2, 0), "T2.0");
}

TEST_F(WrittenPacks, ARecordLargerThanTheFileStaysUnloadedAndTheRefreshGoesOn) {
  std::vector<unsigned char> pack = kestrtest::writeStringPack(tablesOf({1, 1}, "T"));
  // Table 1 claims 2 GB of text and 65535 strings.
  pack[2 + 4] = 0xFF;
  // With the low byte first, FF FF FF 7F is 2147483647, the largest signed 32-bit value.
  pack[2 + 5] = 0xFF;
  pack[2 + 6] = 0xFF;
  pack[2 + 7] = 0x7F;
  // Byte 71 is where table 1's record begins, after the 62-byte header and table 0's 9 bytes, and
  // its first two bytes are the string count.
  pack[62 + 2 + 2 + 5] = 0xFF;
  pack[62 + 2 + 2 + 5 + 1] = 0xFF;
  packFiles()["UK.bar"] = pack;
  packFiles()["ID.bar"] = pack;
  // One unreadable record isn't a failure of the pack, so the answer is still 0 and table 0, which
  // comes before it, is there.
  EXPECT_EQ(strings->InitStrings(1), 0);
  EXPECT_STREQ(strings->GetString(0, 0), "T0.0");
  EXPECT_STREQ(strings->GetString(1, 0), "!!NOT LOADED!!");
}

TEST_F(WrittenPacks, OffsetsPastTheTextAndAnUnendedLastStringStayInTheBlock) {
  // Table 0: three strings, the second's offset past the block, the last without its zero.
  std::vector<unsigned char> pack = {15, 0, 6, 0, 0, 0};
  for (int t = 1; t < 15; ++t) pack.insert(pack.end(), {0, 0, 0, 0});
  // The record is the count 3, the offsets 0, 200 and 3 as two-byte values, and then the 6 text
  // bytes that the header gives for table 0.
  pack.insert(pack.end(), {3, 0, 0, 0, 200, 0, 3, 0, 'a', 'b', 0, 'x', 'y', 'z'});
  packFiles()["UK.bar"] = pack;
  packFiles()["ID.bar"] = pack;
  ASSERT_EQ(strings->InitStrings(1), 0);
  EXPECT_STREQ(strings->GetString(0, 0), "ab");
  // Offset 200 lies outside the 6-byte text, and the answer is an empty string, not a pointer past
  // the block.
  EXPECT_STREQ(strings->GetString(0, 1), "");
  // The file has no zero after "xyz", so the string ends properly only if the block in memory is
  // closed with one.
  EXPECT_STREQ(strings->GetString(0, 2), "xyz");
}

TEST_F(WrittenPacks, LanguageZeroLoadsTheLabelsAndTheNameMapAddsUnknownNames) {
  writeBoth(kSmall);
  strings->m_language = 0;
  // InitStrings isn't called in this test, so the marks that choose the tables to load are set by
  // hand.
  for (int table = 0; table < 15; ++table) strings->m_loadMarks[table] = 1;
  ASSERT_EQ(strings->RefreshPacks(1), 0);
  EXPECT_STREQ(strings->GetString(0x60002), "L6.2");
  EXPECT_EQ(strings->GetLanguageString(), nullptr);
  swfcore::as_value result;
  swfcore::fn_call call(&result, nullptr, nullptr, nullptr, 0, 0, "getLanguage");
  NativeGetLanguage(call);
  // The native call answers an empty string where GetLanguageString gives null.
  EXPECT_STREQ(result.to_string(), "");
  // Looking up an unknown name changes the map: the name is added with the number 0, so language
  // 0, which had no name until now, is "klingon" from here on.
  EXPECT_EQ(strings->GetLanguageNumber("klingon"), 0);
  EXPECT_STREQ(strings->GetLanguageString(), "klingon");
  EXPECT_EQ(strings->GetLanguageNumber("korean"), 9);
  strings->m_language = 2;
  NativeGetLanguage(call);
  EXPECT_STREQ(result.to_string(), "french");
}

// The shipped sample packs through the hub's engine file system.
class SamplePacks : public kestrtest::CareerHubTest {};

TEST_F(SamplePacks, EveryLanguageAnswersItsOwnTexts) {
  // The packs must be on disk before InitStrings looks for them. The manager itself belongs to the
  // hub, so this test neither creates nor destroys it.
  kestrtest::writeStringPackSamples(folder.path());
  StringManager* strings = StringManager::s_pStringManagerInstance;
  ASSERT_NE(strings, nullptr);  // made by the hub
  ASSERT_EQ(strings->InitStrings(1), 0);
  EXPECT_STREQ(strings->GetString(0xC0000), "!!NOT LOADED!!");
  // Both arrays are indexed by language number. Entry 0 is the label itself, since language 0
  // loads the labels as its texts.
  const char* const currency[10] = {"CURRENCY", "$", "€", "€", "€", "€", "¥", "R$", "元", "₩"};
  const char* const career[10] = {"CAREER", "Career", "Carrière", "Karriere", "Carrera", "Carriera", "キャリア",
                                  "Carreira", "生涯模式", "커리어"};
  for (int language = 0; language <= 9; ++language) {
    strings->m_language = language;
    ASSERT_EQ(strings->RefreshPacks(1), 0) << language;
    // 0xD6 is 214, so this is index 214 of table 6.
    EXPECT_STREQ(strings->GetString(0x600D6), currency[language]) << language;
    EXPECT_STREQ(strings->GetString("MENU_TEXTS", "CAREER"), career[language]) << language;
    for (int table = 0; table < 15; ++table)
      if (table != 12) {
        // The last string of a table is the one that a short count or a wrong offset would lose
        // first. Table 12 is left out because it is not loaded without the menu strings.
        EXPECT_EQ(strings->GetString(table, LocTableStrCount[table] - 1),
                  kestrtest::sampleString(language, table, LocTableStrCount[table] - 1));
      }
  }
}

// A second, separate reader checks the pack files, so a mistake that the writer and the C++ reader
// share can't hide. Table 12 is included here, as load marks play no part in reading the file
// directly.
TEST(SamplePackFiles, PythonReadsEveryTableOfEveryPack) {
  kestrtest::TempDataFolder folder;
  kestrtest::writeStringPackSamples(folder.path());
  for (int language = 0; language <= 9; ++language) {
    const std::string file = folder.file(kestrtest::kSamplePackFiles[language]);
    ASSERT_EQ(0, kestrtest::runCommand("/usr/bin/python3 " KESTR_SOURCE_DIR "/tests/menu/bar_tables.py '" + file +
                                       "' > '" + folder.file("tables.txt") + "'"));
    const std::vector<unsigned char> bytes = folder.read("tables.txt");
    std::string expected;
    // Each line is the table, its string count, a space and then the first and last texts with a
    // bar between them, and it must match the script's output byte for byte.
    for (int table = 0; table < 15; ++table)
      expected += std::to_string(table) + " " + std::to_string(LocTableStrCount[table]) + " " +
                  kestrtest::sampleString(language, table, 0) + "|" +
                  kestrtest::sampleString(language, table, LocTableStrCount[table] - 1) + "\n";
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), expected) << language;
  }
}

}  // namespace

// Every text the shipped sample data asks for has an English text in the sample string
// packs: the "TABLE:LABEL" keys that the data folder's movies hand getString (read out of
// the written movies by python3 with zlib), the string ids of the career tables, and the
// ids that the game's own pages look up on the shipped run. The packs are the data
// folder's own files, read by the game's string manager in English.
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "game/data/CupTable.h"
#include "game/data/EventTable.h"
#include "memory_packs.h"
#include "menu/flash/Loading.h"
#include "support/StringPackWriter.h"
#include "support/TempDataFolder.h"

namespace {

const std::string kData = std::string(KESTR_SAMPLE_DATA) + "/";

std::vector<unsigned char> dataFile(const std::string& name) { return kestrtest::readWholeFile(kData + name); }

std::string hex(int id) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%05X", static_cast<unsigned>(id));
  return text;
}

// The game's string manager over the data folder's ten pack files, in English.
class DataFolderStrings : public ::testing::Test {
 protected:
  void SetUp() override {
    menutest::packFiles().clear();
    for (const char* file : kestrtest::kSamplePackFiles) {
      menutest::packFiles()[file] = dataFile(file);
      ASSERT_FALSE(menutest::packFiles()[file].empty()) << file;
    }
    StringManager::SetPackOpener(&menutest::openWritten);
    strings = StringManager::CreateStringManager();
    ASSERT_EQ(strings->InitStrings(1), 0);
  }
  void TearDown() override {
    StringManager::DestroyStringManager();
    StringManager::SetPackOpener(nullptr);
    menutest::packFiles().clear();
  }

  // A string id is held when the packs give it a label of its own (not the filler label
  // "TABLE_index" of a slot the sample leaves unnamed) and an English text.
  void expectHeld(int id, const std::string& asker) {
    const int table = id >> 16, index = id & 0xFFFF;
    ASSERT_TRUE(table >= 0 && table < 15) << asker << " asks " << hex(id);
    ASSERT_LT(index, kestrtest::kSampleStringCounts[table]) << asker << " asks " << hex(id) << ": past the table";
    const char* label = strings->GetStringPath(id);
    const char* text = strings->GetString(id);
    ASSERT_NE(label, nullptr);
    ASSERT_NE(text, nullptr);
    const std::string filler = std::string(kestrtest::kSampleStringTables[table]) + "_" + std::to_string(index);
    EXPECT_NE(label, filler) << asker << " asks " << hex(id) << ", which the packs leave unnamed";
    EXPECT_STRNE(text, "") << asker << " asks " << hex(id);
    EXPECT_STRNE(text, label) << asker << " asks " << hex(id) << ": the English pack holds the label";
  }

  StringManager* strings = nullptr;
};

TEST_F(DataFolderStrings, EveryKeyTheDataFoldersMoviesAskHasAnEnglishText) {
  // python3 lists each zero-ended "TABLE:LABEL" constant of every movie whose table part
  // names a string table, as "<file> <table> <label>".
  kestrtest::TempDataFolder out;
  std::string tables;
  for (const char* name : kestrtest::kSampleStringTables) tables += std::string(tables.empty() ? "" : "|") + name;
  const std::string script =
      "import os, re, sys, zlib\n"
      "root = sys.argv[1]\n"
      "pat = re.compile(rb'(?<![A-Za-z0-9_])(" + tables + "):([A-Za-z0-9_]+)\\x00')\n"
      "for d, _, files in sorted(os.walk(root)):\n"
      "  for f in sorted(files):\n"
      "    if not f.lower().endswith('.swf'): continue\n"
      "    b = open(os.path.join(d, f), 'rb').read()\n"
      "    body = zlib.decompress(b[8:]) if b[:3] == b'CWS' else b[8:]\n"
      "    for m in pat.finditer(body):\n"
      "      print(f, m.group(1).decode(), m.group(2).decode())\n";
  out.write("keys.py", script);
  ASSERT_EQ(0, kestrtest::runCommand("/usr/bin/python3 '" + out.file("keys.py") + "' '" + kData + "' > '" +
                                     out.file("keys.txt") + "'"));
  const std::vector<unsigned char> listing = out.read("keys.txt");
  std::set<std::string> movies;
  int keys = 0;
  std::string line;
  for (unsigned char c : listing) {
    if (c != '\n') {
      line += static_cast<char>(c);
      continue;
    }
    const size_t a = line.find(' '), b = line.rfind(' ');
    ASSERT_TRUE(a != std::string::npos && b > a) << line;
    const std::string movie = line.substr(0, a), table = line.substr(a + 1, b - a - 1);
    // A key the movie completes at run time ("General:RANK_" + the position) is checked
    // for its first value.
    std::string label = line.substr(b + 1);
    if (!label.empty() && label.back() == '_') label += "1";
    movies.insert(movie);
    ++keys;
    const char* text = strings->GetString(table.c_str(), label.c_str());
    EXPECT_NE(text, nullptr) << movie << " asks " << table << ":" << label << ", which the packs do not hold";
    if (text) {
      EXPECT_STRNE(text, "") << movie << " asks " << table << ":" << label;
      EXPECT_STRNE(text, label.c_str()) << movie << " asks " << table << ":" << label;
    }
    line.clear();
  }
  // The title, the main menu and the HUD are among the movies that ask.
  EXPECT_EQ(movies.count("splash_screen.swf"), 1u);
  EXPECT_EQ(movies.count("main_menu.swf"), 1u);
  EXPECT_EQ(movies.count("hud.swf"), 1u);
  EXPECT_GE(keys, 10);
}

TEST_F(DataFolderStrings, EveryStringIdOfTheCareerTablesHasAnEnglishText) {
  const std::vector<unsigned char> cupBytes = dataFile("file01c.bin"), eventBytes = dataFile("file01e.bin");
  std::vector<CupRecord> cups;
  std::vector<EventRecord> events;
  ASSERT_TRUE(ReadCupTable(cupBytes.data(), cupBytes.size(), cups));
  ASSERT_TRUE(ReadEventTable(eventBytes.data(), eventBytes.size(), events));
  ASSERT_FALSE(cups.empty());
  ASSERT_FALSE(events.empty());
  for (const CupRecord& cup : cups) expectHeld(cup.nameId, "cup " + std::to_string(cup.id) + "'s name");
  for (const EventRecord& event : events) {
    const std::string asker = "event " + std::to_string(event.id);
    ASSERT_LE(event.firstTip, event.lastTip) << asker;
    for (int tip = event.firstTip; tip <= event.lastTip; ++tip) expectHeld(tip, asker + "'s loading tips");
    // Its race type's name, on the loading screen and the result pages, and the names of
    // its track and of the tracks it unlocks, as the loading screen and the menus show them.
    expectHeld(0x60004 + event.raceType, asker + "'s race type");
    std::vector<int> tracks = event.tracks;
    tracks.push_back(event.trackId);
    for (int track : tracks) {
      ASSERT_TRUE(track >= 1 && track <= 12) << asker << "'s track " << track;
      for (const sLoadingString& text : aTrackStrings[track - 1])
        expectHeld(text.table << 16 | text.index, asker + "'s track " + std::to_string(track));
    }
  }
}

TEST_F(DataFolderStrings, EveryStringIdTheShippedRunsPagesLookUpHasAnEnglishText) {
  const struct {
    const char* asker;
    int first, last;
  } asked[] = {
      {"the start tutorial's control pages", 0xB0022, 0xB0031},
      {"the start tutorial's race type pages", 0xB0034, 0xB0043},
      {"the race types", 0x60004, 0x60009},
      {"the race types", 0x6000C, 0x6000D},
      {"the ranks", 0x60023, 0x60028},
      {"the speed units", 0x600CA, 0x600CB},
      {"the currency", 0x600D6, 0x600D6},
      {"the bonus heading and titles", 0x60157, 0x6015B},
      {"the bonus labels", 0x6015C, 0x6015F},
      {"the HUD's counters", 0x60165, 0x6016C},
      {"the career completion", 0x6016F, 0x6016F},
      {"the result's stars", 0x60171, 0x60173},
      {"the win and lose pages", 0x90002, 0x90003},
      {"the next-event page", 0x6012A, 0x6012A},
      {"the scripted race events", 0xD0000, 0xD001A},
      {"the trophies", 0x00000, 0x0003B},
      {"the sponsors' companies, slogans and brands", 0xA0001, 0xA0015},
      {"the sponsors' description lines", 0xA0017, 0xA0024},
      {"the tuning shop's upgrades", 0xA0026, 0xA002F},
  };
  for (const auto& range : asked)
    for (int id = range.first; id <= range.last; ++id) expectHeld(id, range.asker);
  // The loading screen's tip of each race type, from the game's own table.
  for (const sLoadingString& tip : aLoadingTips) expectHeld(tip.table << 16 | tip.index, "a race type's loading tip");
}

}  // namespace

// Writes string-pack files (".bar"): a 16-bit table count, the 15 text-block sizes, then
// for each table with text its string count, its 16-bit offsets and the zero-ended
// strings; all little-endian.
//
//   std::vector<std::vector<std::string>> tables(15);
//   tables[6] = {"Cash", "Laps"};
//   std::vector<unsigned char> bar = writeStringPack(tables);
//
// The sample packs: "ID.bar" with a label for every string of the 15 tables at the game's
// compiled-in counts, and the nine language files with their texts.
#pragma once

#include <string>
#include <vector>

namespace kestrtest {

// tableCount replaces the count field (damaged files); the tables written are those given.
std::vector<unsigned char> writeStringPack(const std::vector<std::vector<std::string>>& tables, int tableCount = 15);

// The sample's tables: their names and string counts, as the game compiles them in.
extern const char* const kSampleStringTables[15];
extern const int kSampleStringCounts[15];
// The sample pack files by language number (0 "ID.bar", 1 "UK.bar" ... 9 "KR.bar").
extern const char* const kSamplePackFiles[10];

// The labels of "ID.bar" (language 0) or the texts of a language (1 to 9).
std::vector<std::vector<std::string>> sampleStringTables(int language);
// A sample string: the text of (table, index) in the language (0: its label).
std::string sampleString(int language, int table, int index);
// Writes the ten sample packs into the folder (ending in '/').
void writeStringPackSamples(const std::string& folder);

}  // namespace kestrtest

// Writes the scrambled asset-name map and scrambles data files the way the data tool
// does, with the scheme the program reads (io/SObfuscationScheme.h).
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace kestrtest {

// One line per pair: stored name ':' requested name '\n' (the last line without '\n'
// when lastLineEnd is false), then the marker, all scrambled with the key.
std::vector<unsigned char> writeAssetMap(const std::vector<std::pair<std::string, std::string>>& storedToRequested,
                                         unsigned char key, bool lastLineEnd = true);
// Scrambles any text as it is (the caller adds or leaves out the marker).
std::vector<unsigned char> scrambleAssetMapText(const std::string& text, unsigned char key);
// The stored form of a data file reached through the map: first four bytes raised.
std::vector<unsigned char> scrambleFirstBytes(std::vector<unsigned char> bytes);

}  // namespace kestrtest

/*
 * Builds the test form of an asset-name map and of the data files it leads to. The map is put
 * together as plain text, marker last, then scrambled in one pass by a running key; a data file
 * only has its first bytes shifted.
 */
#include "AssetMapWriter.h"

#include "io/SObfuscationScheme.h"

namespace kestrtest {

using strova::io::SObfuscationRunningKey;
using strova::io::SObfuscationScheme;

std::vector<unsigned char> scrambleAssetMapText(const std::string& text, unsigned char key) {
  // One running key serves the whole text, so characters must go through it once and in order.
  SObfuscationRunningKey running(key);
  std::vector<unsigned char> out;
  out.reserve(text.size());
  for (char c : text) out.push_back(running.scramble(static_cast<unsigned char>(c)));
  return out;
}

std::vector<unsigned char> writeAssetMap(const std::vector<std::pair<std::string, std::string>>& storedToRequested,
                                         unsigned char key, bool lastLineEnd) {
  std::string text;
  for (size_t i = 0; i < storedToRequested.size(); ++i) {
    text += storedToRequested[i].first + ":" + storedToRequested[i].second;
    if (lastLineEnd || i + 1 < storedToRequested.size()) text += "\n";
  }
  text += SObfuscationScheme::Marker;
  return scrambleAssetMapText(text, key);
}

std::vector<unsigned char> scrambleFirstBytes(std::vector<unsigned char> bytes) {
  // A file shorter than four bytes has just the bytes it holds changed, and sums past 255 wrap.
  for (size_t i = 0; i < bytes.size() && i < 4; ++i)
    bytes[i] = static_cast<unsigned char>(bytes[i] + SObfuscationScheme::RestoreAmounts[i]);
  return bytes;
}

}  // namespace kestrtest

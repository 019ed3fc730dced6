// Writes pak archives: "PACK", directory offset and length, the entries' data, then
// the directory of 64-byte records (56-byte zero-padded name, offset, length).
#pragma once

#include <string>
#include <vector>

namespace kestrtest {

struct PakEntry {
  std::string name;  // at most 56 characters; 56 leaves no terminator
  std::vector<unsigned char> data;
};

struct PakLayout {
  char tag[4] = {'P', 'A', 'C', 'K'};
  // When set, written in place of the real directory offset and length.
  bool overrideDirectory = false;
  int directoryOffset = 0;
  int directoryLength = 0;
};

std::vector<unsigned char> writePak(const std::vector<PakEntry>& entries, const PakLayout& layout = PakLayout());

}  // namespace kestrtest

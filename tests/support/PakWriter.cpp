/*
 * Lays out the archive front to back, noting where each entry's data starts, and fills in the
 * header last, when the directory's place is known. One entry of 5 bytes has its data at 12 and
 * its directory at 17, in a file of 81 bytes.
 */
#include "PakWriter.h"

#include <cstring>

namespace kestrtest {

namespace {
// Overwrites four bytes that must already exist, lowest byte first.
void put32(std::vector<unsigned char>& out, size_t at, unsigned v) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<unsigned char>(v >> (8 * i));
}
}  // namespace

std::vector<unsigned char> writePak(const std::vector<PakEntry>& entries, const PakLayout& layout) {
  std::vector<unsigned char> out(12, 0);
  std::memcpy(out.data(), layout.tag, 4);
  std::vector<unsigned> offsets;
  for (const PakEntry& e : entries) {
    offsets.push_back(static_cast<unsigned>(out.size()));
    out.insert(out.end(), e.data.begin(), e.data.end());
  }
  size_t directory = out.size();
  for (size_t i = 0; i < entries.size(); ++i) {
    size_t at = out.size();
    out.resize(at + 64, 0);
    // The cap keeps a long name out of the offset and length fields; a shorter one keeps the zeros
    // from the resize behind it.
    std::memcpy(out.data() + at, entries[i].name.data(), entries[i].name.size() < 56 ? entries[i].name.size() : 56);
    put32(out, at + 56, offsets[i]);
    put32(out, at + 60, static_cast<unsigned>(entries[i].data.size()));
  }
  unsigned offset = static_cast<unsigned>(directory);
  unsigned length = static_cast<unsigned>(entries.size() * 64);
  if (layout.overrideDirectory) {
    offset = static_cast<unsigned>(layout.directoryOffset);
    length = static_cast<unsigned>(layout.directoryLength);
  }
  put32(out, 4, offset);
  put32(out, 8, length);
  return out;
}

}  // namespace kestrtest

/*
 * Prepares the menu fonts by copying installed system fonts under the names the menus use. One
 * source is a collection, so extractCollectionFace first rebuilds its face 0 as a standalone font:
 * it copies the directory, appends the tables with new offsets and then repairs the whole-file
 * checksum. The big-endian helpers do no bounds checks; the extraction tests sizes before it
 * reads.
 */
#include "FontFileSamples.h"

#include <cstdint>
#include <cstdio>

#include "TempDataFolder.h"

namespace kestrtest {

namespace {

uint32_t be32(const std::vector<unsigned char>& b, size_t at) {
  return static_cast<uint32_t>(b[at]) << 24 | static_cast<uint32_t>(b[at + 1]) << 16 |
         static_cast<uint32_t>(b[at + 2]) << 8 | b[at + 3];
}
uint16_t be16(const std::vector<unsigned char>& b, size_t at) {
  return static_cast<uint16_t>(b[at] << 8 | b[at + 1]);
}
void put32(std::vector<unsigned char>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (24 - 8 * i));
}
// Sums big-endian 32-bit words modulo 2^32, as TrueType defines it. A last partial word is filled
// with zeros, so bytes beyond the length never count.
uint32_t checksum(const std::vector<unsigned char>& b, size_t at, size_t length) {
  uint32_t sum = 0;
  for (size_t i = 0; i < length; i += 4) {
    uint32_t word = 0;
    for (size_t k = 0; k < 4; ++k) word = word << 8 | (at + i + k < at + length ? b[at + i + k] : 0);
    sum += word;
  }
  return sum;
}

}  // namespace

std::vector<unsigned char> extractCollectionFace(const std::vector<unsigned char>& ttc, int face) {
  if (ttc.size() < 12 || be32(ttc, 0) != 0x74746366 || face < 0) return {};  // "ttcf"
  const uint32_t faces = be32(ttc, 8);
  // The offset entry itself must lie inside the data: face 0 needs at least 16 bytes.
  if (static_cast<uint32_t>(face) >= faces || 12 + 4 * static_cast<size_t>(face + 1) > ttc.size()) return {};
  const size_t start = be32(ttc, 12 + 4 * face);
  if (start + 12 > ttc.size()) return {};
  const uint16_t tables = be16(ttc, start + 4);
  if (start + 12 + 16 * tables > ttc.size()) return {};
  // Starts with the face's 12-byte header and its 16-byte table records, whose tags, checksums and
  // lengths are kept.
  std::vector<unsigned char> out(ttc.begin() + start, ttc.begin() + start + 12 + 16 * tables);
  size_t headRecord = 0;
  for (uint16_t t = 0; t < tables; ++t) {
    const size_t record = start + 12 + 16 * t;
    const uint32_t offset = be32(ttc, record + 8), length = be32(ttc, record + 12);
    // Subtracting after the first test avoids the overflow that offset + length could have in 32
    // bits.
    if (offset > ttc.size() || length > ttc.size() - offset) return {};
    // Collection offsets count from the start of the collection, so each is replaced by the
    // table's new place. With two tables the first lands at 12 + 32 = 44; if it is 10 bytes long,
    // padding puts the second at 56.
    put32(out, 12 + 16 * t + 8, static_cast<uint32_t>(out.size()));
    if (be32(ttc, record) == 0x68656164) headRecord = 12 + 16 * t;  // "head"
    out.insert(out.end(), ttc.begin() + offset, ttc.begin() + offset + length);
    while (out.size() % 4) out.push_back(0);
  }
  // Zero can mean "no head table" because the first record is at 12.
  if (headRecord) {
    const size_t head = be32(out, headRecord + 8);
    // The adjustment field must be zero while the file is summed, or its old value would distort
    // the new one. Afterwards the whole font sums to 0xB1B0AFBA.
    put32(out, head + 8, 0);
    put32(out, head + 8, 0xB1B0AFBAu - checksum(out, 0, out.size()));
  }
  return out;
}

bool writeMenuFontFiles(const std::string& folder) {
  const std::string vera = "/usr/share/fonts/truetype/ttf-bitstream-vera/";
  const struct {
    const char* source;
    const char* name;
  } copies[] = {{"Vera.ttf", "Vera.ttf"}, {"VeraBd.ttf", "Vera-Bold.ttf"}};
  for (const auto& c : copies) {
    const std::vector<unsigned char> bytes = readWholeFile(vera + c.source);
    if (bytes.empty()) return false;
    writeWholeFile(folder + c.name, bytes);
  }
  const std::vector<unsigned char> nanum = readWholeFile("/usr/share/fonts/truetype/nanum/NanumGothic.ttf");
  const std::vector<unsigned char> dejavu = readWholeFile("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
  const std::vector<unsigned char> zenhei =
      extractCollectionFace(readWholeFile("/usr/share/fonts/truetype/wqy/wqy-zenhei.ttc"), 0);
  // The Vera copies are already written by now, so a false result can leave a partly filled
  // folder.
  if (nanum.empty() || dejavu.empty() || zenhei.empty()) return false;
  writeWholeFile(folder + "NanumGothic.ttf", nanum);
  writeWholeFile(folder + "hemi_head_426.otf", dejavu);
  writeWholeFile(folder + "wqyzenhei.ttf", zenhei);
  writeWholeFile(folder + "CezanneProDB.ttf", zenhei);
  return true;
}

}  // namespace kestrtest

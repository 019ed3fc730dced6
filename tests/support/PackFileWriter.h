// Pack files as the car, traffic and track catalogues read them: a directory of N entries
// (offset from the end of the directory, then 2 unread bytes), then the sub-files back to
// back. The information and text sub-files are laid out by their own helpers; other
// sub-files are added as raw bytes by the issues that read them.
//
//   PackFileWriter pack;
//   pack.add(packInfo(info, 92));           // sub-file 0
//   pack.add(rawBytes);                      // sub-file 1 ...
//   pack.add(packTexts(texts));              // sub-file 4
//   std::vector<uint8_t> bytes = pack.bytes();
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kestrtest {

class PackFileWriter {
 public:
  // Appends a sub-file; returns its number.
  int add(const std::vector<uint8_t>& subFile);
  // An entry whose offset is given as is (for directories that point anywhere); the
  // bytes are not placed.
  int addEntry(uint32_t offset);
  std::vector<uint8_t> bytes() const;

 private:
  struct Entry {
    uint32_t offset;
    std::vector<uint8_t> data;
    bool placed;
  };
  std::vector<Entry> m_entries;
  uint32_t m_next = 0;
};

// Information sub-file: one skipped byte (0xAB), then the fields little-endian.
std::vector<uint8_t> packInfo(const std::vector<int32_t>& fields);
// Text sub-file: an ignored integer, then each text as a length and, when not empty, the
// text and its zero byte. Texts beyond the given ones are not written.
std::vector<uint8_t> packTexts(const std::vector<std::string>& texts);

// The info fields of a sample car: id, price, class, default state, stars needed and the
// rest 0 (92 fields).
std::vector<int32_t> carInfo(int id, int price, int carClass, int state, int starsNeeded);

}  // namespace kestrtest

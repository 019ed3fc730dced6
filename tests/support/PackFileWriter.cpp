/*
 * Collects sub-files and directory entries, then lays them out in one go as a 16-bit count, 6
 * bytes an entry and the data. Offsets are fixed while adding, which works because they count from
 * the end of the directory and so do not depend on its size. The free functions fill sub-files for
 * add.
 */
#include "PackFileWriter.h"

#include "LittleEndianBytes.h"

namespace kestrtest {

int PackFileWriter::add(const std::vector<uint8_t>& subFile) {
  m_entries.push_back(Entry{m_next, subFile, true});
  m_next += static_cast<uint32_t>(subFile.size());
  return static_cast<int>(m_entries.size()) - 1;
}

int PackFileWriter::addEntry(uint32_t offset) {
  m_entries.push_back(Entry{offset, {}, false});
  // m_next stays as it was, so sub-files added later still get their true offsets.
  return static_cast<int>(m_entries.size()) - 1;
}

std::vector<uint8_t> PackFileWriter::bytes() const {
  std::vector<uint8_t> out;
  put16(out, static_cast<uint32_t>(m_entries.size()));
  for (const Entry& e : m_entries) {
    put32(out, e.offset);
    put16(out, 0);
  }
  for (const Entry& e : m_entries) {
    if (e.placed) out.insert(out.end(), e.data.begin(), e.data.end());
  }
  return out;
}

std::vector<uint8_t> packInfo(const std::vector<int32_t>& fields) {
  std::vector<uint8_t> out{0xAB};
  for (int32_t v : fields) put32(out, static_cast<uint32_t>(v));
  return out;
}

std::vector<uint8_t> packTexts(const std::vector<std::string>& texts) {
  std::vector<uint8_t> out;
  put32(out, 0);
  for (const std::string& text : texts) {
    put32(out, static_cast<uint32_t>(text.size()));
    // An empty text is its zero length alone; "ab" takes 4 + 2 + 1 bytes, its length not counting
    // the zero byte.
    if (text.empty()) continue;
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
  }
  return out;
}

std::vector<int32_t> carInfo(int id, int price, int carClass, int state, int starsNeeded) {
  std::vector<int32_t> info(92, 0);
  info[0] = id;
  info[5] = price;
  info[11] = carClass;
  info[14] = state;
  info[43] = -1;
  // Fields 47 to 56 hold -1, as does field 43.
  for (int kind = 0; kind < 10; ++kind) info[47 + kind] = -1;
  info[57] = starsNeeded;
  return info;
}

}  // namespace kestrtest

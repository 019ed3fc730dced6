// Level object files as a track's pack holds them in sub-file 1: a header word, a record
// count, then each record's type, name, position, rotation (degrees), scale and attribute
// list, all little-endian. Written from the format's table, apart from the game's reader.
//
//   LevelObjectWriter level;
//   level.record(1, "nitro01", {10, 0, 5}).text(0, "Bonus\\Nitro.bdae").integer(1, 3000);
//   std::vector<uint8_t> bytes = level.bytes();
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace kestrtest {

class LevelObjectWriter {
 public:
  typedef std::array<float, 3> vec;

  // A new record; the attribute calls that follow add to it, in order.
  LevelObjectWriter& record(uint8_t type, const std::string& name, vec position, vec rotation = {0, 0, 0},
                            vec scale = {1, 1, 1});
  LevelObjectWriter& integer(uint8_t id, int32_t value);
  LevelObjectWriter& real(uint8_t id, float value);
  // The text's bytes as given (a zero byte inside included), its length byte the size.
  LevelObjectWriter& text(uint8_t id, const std::string& value);
  LevelObjectWriter& boolean(uint8_t id, bool value);
  // An attribute of any kind byte followed by raw value bytes (for kinds without a layout).
  LevelObjectWriter& raw(uint8_t kind, uint8_t id, const std::vector<uint8_t>& value);

  // The count written in the header: the records' number unless set.
  void setCount(int16_t count) { m_count = count; m_countSet = true; }
  std::vector<uint8_t> bytes() const;

 private:
  struct Record {
    uint8_t type;
    std::string name;
    vec position, rotation, scale;
    uint8_t attributeCount = 0;
    std::vector<uint8_t> attributes;
  };
  std::vector<Record> m_records;
  int16_t m_count = 0;
  bool m_countSet = false;
};

}  // namespace kestrtest

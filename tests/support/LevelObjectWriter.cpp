/*
 * Collects records and turns them into a level file's bytes. Each attribute call encodes its value
 * at once and passes through raw(), which appends it to the newest record and counts it; bytes()
 * then joins the header and the records without changing the writer.
 */
#include "LevelObjectWriter.h"

#include <cstring>

namespace kestrtest {

namespace {

void put32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void putFloat(std::vector<uint8_t>& out, float f) {
  // Copies the float's bits, where a cast would convert the value: 1.0f is written as 00 00 80 3F.
  uint32_t v;
  std::memcpy(&v, &f, 4);
  put32(out, v);
}

void putVec(std::vector<uint8_t>& out, const LevelObjectWriter::vec& v) {
  for (float f : v) putFloat(out, f);
}

}  // namespace

LevelObjectWriter& LevelObjectWriter::record(uint8_t type, const std::string& name, vec position, vec rotation,
                                             vec scale) {
  Record r;
  r.type = type;
  r.name = name;
  r.position = position;
  r.rotation = rotation;
  r.scale = scale;
  m_records.push_back(r);
  return *this;
}

// Needs an earlier record() call, since it takes the last record. The count is kept beside the
// bytes because values differ in length and cannot be counted afterwards.
LevelObjectWriter& LevelObjectWriter::raw(uint8_t kind, uint8_t id, const std::vector<uint8_t>& value) {
  Record& r = m_records.back();
  r.attributes.push_back(kind);
  r.attributes.push_back(id);
  r.attributes.insert(r.attributes.end(), value.begin(), value.end());
  ++r.attributeCount;
  return *this;
}

// integer(1, 3000) appends 00 01 B8 0B 00 00: kind, id, then the value.
LevelObjectWriter& LevelObjectWriter::integer(uint8_t id, int32_t value) {
  std::vector<uint8_t> bytes;
  put32(bytes, static_cast<uint32_t>(value));
  return raw(0, id, bytes);
}

LevelObjectWriter& LevelObjectWriter::real(uint8_t id, float value) {
  std::vector<uint8_t> bytes;
  putFloat(bytes, value);
  return raw(1, id, bytes);
}

// The length is one byte, so it holds sizes up to 255: text(0, "ab") appends 02 00 02 61 62.
LevelObjectWriter& LevelObjectWriter::text(uint8_t id, const std::string& value) {
  std::vector<uint8_t> bytes(1, static_cast<uint8_t>(value.size()));
  bytes.insert(bytes.end(), value.begin(), value.end());
  return raw(2, id, bytes);
}

LevelObjectWriter& LevelObjectWriter::boolean(uint8_t id, bool value) {
  return raw(3, id, std::vector<uint8_t>(1, value ? 1 : 0));
}

std::vector<uint8_t> LevelObjectWriter::bytes() const {
  std::vector<uint8_t> out = {0x01, 0x00};  // the header word, unused by the game
  // A set count goes out as its 16 bits, so -1 becomes FF FF, whatever number of records follows.
  const uint16_t count = static_cast<uint16_t>(m_countSet ? m_count : static_cast<int16_t>(m_records.size()));
  out.push_back(static_cast<uint8_t>(count));
  out.push_back(static_cast<uint8_t>(count >> 8));
  for (const Record& r : m_records) {
    out.push_back(r.type);
    out.push_back(static_cast<uint8_t>(r.name.size()));
    out.insert(out.end(), r.name.begin(), r.name.end());
    putVec(out, r.position);
    putVec(out, r.rotation);
    putVec(out, r.scale);
    out.push_back(r.attributeCount);
    out.insert(out.end(), r.attributes.begin(), r.attributes.end());
  }
  return out;
}

}  // namespace kestrtest

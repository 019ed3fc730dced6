/*
 * Assembles a binary scene file from separate byte pools for records, strings and segments.
 * Callers get refs, a pool plus an offset, and fill in fields through them; a pointer is only
 * noted as a slot, because file positions are unknown until all pools have their final size.
 * build() then calls layout() to place the pools, copies them, and patches each slot while listing
 * its position in the offset table. Field writes past a pool's end enlarge it with zeros.
 */
#include "BdaeWriter.h"

#include <gtest/gtest.h>

#include <cstring>

namespace kestrtest {

namespace {

// Values of Ref::Segment from 0 up are segment indices, so the markers for other places must stay
// negative. RawValue is no place: it marks a slot whose value is written as given.
const int InRecords = -1;
const int InStrings = -4;
const int InHeader = -5;
const int RawValue = -3;
// Eight leading bytes and the 13 words of h in build(): 8 + 4 * 13 = 60. Adding a word there means
// changing this too.
const uint32_t HeaderSize = 60;

// Stores the low byte first and grows the buffer when needed; addString relies on that to append
// its length word at the end.
void put32(std::vector<unsigned char>& b, size_t at, uint32_t v) {
  if (b.size() < at + 4) b.resize(at + 4, 0);
  for (int i = 0; i < 4; ++i) b[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

void copyInto(std::vector<unsigned char>& out, size_t at, const void* from, size_t n) {
  if (n) std::memcpy(out.data() + at, from, n);
}

void pad4(std::vector<unsigned char>& b) {
  while (b.size() % 4) b.push_back(0);
}

}  // namespace

// The root record takes offset 0 of the record pool, so it must come before any addRecord call.
BdaeWriter::BdaeWriter(bool external) : m_external(external) { m_records.assign(bdae::RootSize, 0); }

// Sizes are rounded up to a multiple of 4, so 5 takes 8 bytes. The ref is an offset, not an
// address, and survives later growth of the pool.
BdaeWriter::Ref BdaeWriter::addRecord(uint32_t size) {
  pad4(m_records);
  Ref r{InRecords, static_cast<uint32_t>(m_records.size())};
  m_records.resize(m_records.size() + ((size + 3u) & ~3u), 0);
  return r;
}

// The flags word precedes the data, so the segment holds 4 + dataSize bytes and the returned ref
// names the flags. The size is not rounded; a multiple of 4 keeps the next segment aligned.
BdaeWriter::Ref BdaeWriter::addSegment(uint32_t flags, uint32_t dataSize) {
  std::vector<unsigned char> s(4 + dataSize, 0);
  put32(s, 0, flags);
  m_segments.push_back(s);
  return Ref{static_cast<int>(m_segments.size() - 1), 0};
}

// The ref names the first character, with the length word 4 bytes before it. "Scene" in an empty
// pool puts 5 at 0, the text at 4 and its zero at 9, padded to 12. Equal texts are not merged.
BdaeWriter::Ref BdaeWriter::addString(const std::string& text) {
  put32(m_strings, m_strings.size(), static_cast<uint32_t>(text.size()));
  Ref r{InStrings, static_cast<uint32_t>(m_strings.size())};
  m_strings.insert(m_strings.end(), text.begin(), text.end());
  m_strings.push_back(0);
  pad4(m_strings);
  return r;
}

std::vector<unsigned char>& BdaeWriter::bytesOf(Ref ref) {
  if (ref.Segment >= 0) return m_segments[ref.Segment];
  if (ref.Segment == InStrings) return m_strings;
  return m_records;
}

void BdaeWriter::u32(Ref at, uint32_t offset, uint32_t value) { put32(bytesOf(at), at.Offset + offset, value); }

void BdaeWriter::f32(Ref at, uint32_t offset, float value) {
  uint32_t bits;
  std::memcpy(&bits, &value, 4);
  u32(at, offset, bits);
}

void BdaeWriter::u8(Ref at, uint32_t offset, uint8_t value) {
  std::vector<unsigned char>& b = bytesOf(at);
  if (b.size() < at.Offset + offset + 1) b.resize(at.Offset + offset + 1, 0);
  b[at.Offset + offset] = value;
}

void BdaeWriter::u16(Ref at, uint32_t offset, uint16_t value) {
  u8(at, offset, static_cast<uint8_t>(value));
  u8(at, offset + 1, static_cast<uint8_t>(value >> 8));
}

// Writes no bytes now; build() fills in the word. A null target leaves the place as it was,
// including a slot set earlier. The checks record a test failure but still add the slot.
void BdaeWriter::pointer(Ref at, uint32_t offset, Ref target) {
  if (target.isNull()) return;
  if (at.Segment < 0 && target.Segment >= 0 && target.Offset != 0)
    ADD_FAILURE() << "a record can only point at the start of a segment";
  if (at.Segment == 0 && at.Offset + offset < 12) ADD_FAILURE() << "slot too close to the segment table";
  // A slot written again points at the new target (one offset-table entry per slot).
  const Ref where = at.at(offset);
  const auto found = m_slotAt.find(placeKey(where));
  if (found != m_slotAt.end()) {
    m_slots[found->second] = Slot{where, target, 0};
    return;
  }
  addSlot(Slot{where, target, 0});
}

// Only pointer() looks for an existing slot first. The other callers always append, so a place
// used twice gets two table entries, and build() lets the later one win.
void BdaeWriter::addSlot(const Slot& slot) {
  m_slotAt.emplace(placeKey(slot.At), m_slots.size());
  m_slots.push_back(slot);
}

// The value goes into the file unchanged, without the base added, yet its place is still listed in
// the offset table.
void BdaeWriter::externalPointer(Ref at, uint32_t offset, uint32_t value) {
  addSlot(Slot{at.at(offset), Ref{RawValue, 0}, value});
}

void BdaeWriter::rawSlot(Ref at, uint32_t offset, uint32_t value) {
  // Writing the word at once also makes the pool long enough to contain the slot; build() later
  // stores the same value there.
  u32(at, offset, value);
  addSlot(Slot{at.at(offset), Ref{RawValue, 0}, value});
}

void BdaeWriter::string(Ref at, uint32_t offset, const char* text) {
  if (text) pointer(at, offset, addString(text));
}

// The count goes at offset and the pointer slot right after it: a list at 0x94 has its slot at
// 0x98. Elements lie stride bytes apart from the returned ref. A count of 0 yields a null ref and
// no slot.
BdaeWriter::Ref BdaeWriter::addList(Ref at, uint32_t offset, uint32_t count, uint32_t stride) {
  u32(at, offset, count);
  if (!count) return null();
  Ref first = addRecord(count * stride);
  pointer(at, offset + 4, first);
  return first;
}

void BdaeWriter::stringList(Ref at, uint32_t offset, const std::vector<std::string>& texts) {
  Ref first = addList(at, offset, static_cast<uint32_t>(texts.size()), 4);
  for (size_t i = 0; i < texts.size(); ++i) string(first, static_cast<uint32_t>(4 * i), texts[i].c_str());
}

BdaeWriter::Ref BdaeWriter::addEvents(uint32_t format, const std::vector<int32_t>& keys,
                                      const std::vector<std::vector<std::string>>& names) {
  Ref events = addRecord(0x18);
  u32(events, 0x00, format);
  const uint32_t width = format == 1 ? 1 : format == 3 ? 2 : 4;
  // The spare 4 bytes give even an empty key list a record of its own. Three 16-bit keys need 3 *
  // 2 + 4 = 10 bytes, rounded to 12.
  Ref times = addRecord(static_cast<uint32_t>(keys.size()) * width + 4);
  for (size_t i = 0; i < keys.size(); ++i) {
    const uint32_t at = static_cast<uint32_t>(i) * width;
    // Keys are cut to the chosen width, so 300 in format 1 is stored as 44.
    if (width == 1) u8(times, at, static_cast<uint8_t>(keys[i]));
    else if (width == 2) u16(times, at, static_cast<uint16_t>(keys[i]));
    else s32(times, at, keys[i]);
  }
  pointer(events, 0x0c, times);
  u32(events, 0x10, static_cast<uint32_t>(keys.size()));
  Ref entries = addRecord(static_cast<uint32_t>(keys.size()) * 8 + 4);
  pointer(events, 0x14, entries);
  for (size_t i = 0; i < keys.size(); ++i) {
    // Keys beyond the end of names get an empty list, with count 0 and no pointer; names beyond
    // the keys are dropped.
    const std::vector<std::string> list = i < names.size() ? names[i] : std::vector<std::string>();
    u32(entries, static_cast<uint32_t>(8 * i), static_cast<uint32_t>(list.size()));
    if (list.empty()) continue;
    Ref array = addRecord(static_cast<uint32_t>(4 * list.size()));
    pointer(entries, static_cast<uint32_t>(8 * i + 4), array);
    for (size_t k = 0; k < list.size(); ++k) string(array, static_cast<uint32_t>(4 * k), list[k].c_str());
  }
  return events;
}

// Correct only after layout() has set the pool positions for the current contents.
uint32_t BdaeWriter::position(Ref ref) const {
  switch (ref.Segment) {
    case InHeader: return ref.Offset;
    case InStrings: return m_stringsAt + ref.Offset;
    case InRecords: return m_recordsAt + ref.Offset;
    default: return m_segmentAt[ref.Segment] + ref.Offset;
  }
}

uint32_t BdaeWriter::value(Ref ref) const { return position(ref) + (m_external ? 0x80000000u : 0u); }

uint32_t BdaeWriter::layout() {
  pad4(m_records);
  // Two entries beyond the slots are for header words. The table precedes every pool, so one more
  // slot moves them all by 4 bytes; with no slots the strings start at 60 + 8 = 68.
  const uint32_t count = 2 + static_cast<uint32_t>(m_slots.size());
  m_stringsAt = HeaderSize + 4 * count;
  m_recordsAt = m_stringsAt + static_cast<uint32_t>(m_strings.size());
  m_externalAt = m_recordsAt + static_cast<uint32_t>(m_records.size());
  const uint32_t nameBytes = m_externalName.empty() ? 0 : static_cast<uint32_t>((m_externalName.size() + 1 + 3) & ~size_t(3));
  m_segmentTableAt = m_externalAt + 4 + nameBytes;
  uint32_t at = m_segmentTableAt + 8 * static_cast<uint32_t>(m_segments.size());
  m_segmentAt.clear();
  for (const std::vector<unsigned char>& s : m_segments) {
    m_segmentAt.push_back(at);
    at += static_cast<uint32_t>(s.size());
  }
  return at + static_cast<uint32_t>(m_onDemand.size());
}

std::vector<unsigned char> BdaeWriter::build() {
  const uint32_t fileSize = layout();
  const uint32_t base = m_external ? 0x80000000u : 0u;
  std::vector<unsigned char> out(fileSize, 0);
  std::memcpy(out.data(), "BRES", 4);
  out[6] = static_cast<unsigned char>(m_flags);
  out[7] = static_cast<unsigned char>(m_flags >> 8);
  // Covers the segment table and the segments, not the on-demand bytes. Segments of 28, 16 and 36
  // bytes give 3 * 8 + 80 = 104.
  const uint32_t segmentRegion = m_segments.empty() ? 0 : static_cast<uint32_t>(fileSize - m_onDemand.size() - m_segmentTableAt);
  const uint32_t h[] = {HeaderSize, fileSize, 2 + static_cast<uint32_t>(m_slots.size()), base, HeaderSize,
                        m_stringsAt + base, m_recordsAt + base, m_externalAt, 0, segmentRegion,
                        static_cast<uint32_t>(m_segments.size()), m_separate ? 1u : 0u,
                        static_cast<uint32_t>(m_onDemand.size())};
  for (size_t i = 0; i < sizeof(h) / 4; ++i) put32(out, 8 + 4 * i, h[i]);
  copyInto(out, m_stringsAt, m_strings.data(), m_strings.size());
  copyInto(out, m_recordsAt, m_records.data(), m_records.size());
  put32(out, m_externalAt, m_externalName.empty() ? 0u : static_cast<uint32_t>(m_externalName.size() + 1));
  copyInto(out, m_externalAt + 4, m_externalName.data(), m_externalName.size());
  for (size_t k = 0; k < m_segments.size(); ++k) {
    put32(out, m_segmentTableAt + 8 * k, static_cast<uint32_t>(m_segments[k].size()));
    put32(out, m_segmentTableAt + 8 * k + 4, m_segmentAt[k]);
    copyInto(out, m_segmentAt[k], m_segments[k].data(), m_segments[k].size());
  }
  copyInto(out, fileSize - m_onDemand.size(), m_onDemand.data(), m_onDemand.size());
  // Entry 0: the header's offset-table word; entry 1: the root record slot.
  m_table.assign(1, 24 + base);
  // Header word i lies at 8 + 4 * i, so 24 is word 4, the table's offset, and 32 is word 6, the
  // start of the records.
  m_table.push_back(32 + base);
  // Must follow the copying of the pools, which would otherwise overwrite the patched words.
  for (const Slot& s : m_slots) {
    const uint32_t at = position(s.At);
    m_table.push_back(at + base);
    uint32_t v = s.Raw;
    if (s.Target.Segment != RawValue) {
      v = value(s.Target);
      // From a record, a segment is named by its start, whatever the target's offset; slots inside
      // segments keep the offset.
      if (s.Target.Segment >= 0 && s.At.Segment < 0) v = m_segmentAt[s.Target.Segment] + base;
    }
    put32(out, at, v);
  }
  for (size_t i = 0; i < m_table.size(); ++i) put32(out, HeaderSize + 4 * i, m_table[i]);
  return out;
}

}  // namespace kestrtest

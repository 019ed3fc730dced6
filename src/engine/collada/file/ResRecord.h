// Typed access to the records of a relocated scene file.
//
//   res::Record root = file.getRoot();
//   res::String version = root.string(0x00);            // "0,0,0,779"
//   res::vector nodes = scene.list(0x08, 80);            // count, then first element
//   res::Record child = nodes[0];                        // null past the end
//   res::Record effect = material.ref(0x18);             // the record a slot points at
//
// A record is a file and an address of its space (ResAddress.h). Every read is checked:
// a field outside the region that holds the record reads 0, a reference, list or string
// that leaves its region reads as null or empty and logs a line. Runtime fields live in
// the file's side table (runtime()).
#pragma once

#include <cstdint>
#include <set>
#include <utility>

#include "collada/file/ResRuntime.h"

namespace strova {
namespace res {

class File;
class vector;
class String;

class Record {
 public:
  Record() : m_file(nullptr), m_address(0) {}
  Record(File* file, uint32_t address) : m_file(address ? file : nullptr), m_address(file ? address : 0) {}
  explicit Record(const SRecordLink& link) : Record(link.Owner, link.Address) {}

  bool isNull() const { return m_file == nullptr; }
  explicit operator bool() const { return m_file != nullptr; }
  bool operator==(const Record& other) const { return m_file == other.m_file && m_address == other.m_address; }
  bool operator!=(const Record& other) const { return !(*this == other); }
  File* file() const { return m_file; }
  uint32_t address() const { return m_address; }
  SRecordLink link() const { return SRecordLink{m_file, m_address}; }

  // Bytes readable from the record's start to the end of the region that holds it.
  uint32_t remaining() const;
  // The record's bytes at offset (size of them readable), or null.
  uint8_t* bytes(uint32_t offset, uint32_t size) const;
  uint32_t u32(uint32_t offset) const;
  int32_t s32(uint32_t offset) const { return static_cast<int32_t>(u32(offset)); }
  float f32(uint32_t offset) const;
  uint8_t u8(uint32_t offset) const;

  // The record the slot at offset points at.
  Record ref(uint32_t offset) const;
  // The list (count, then a reference to the first element) at offset.
  vector list(uint32_t offset, uint32_t stride) const;
  String string(uint32_t offset) const;
  // This record's field at offset seen as a record of its own (an embedded part).
  Record at(uint32_t offset) const;

  // The side-table entry of the field at offset (null when none and create is false).
  SRuntimeField* runtime(uint32_t offset, bool create) const;

 private:
  File* m_file;
  uint32_t m_address;
};

// A list of records of one size inside a file (the format's vector: count, first).
class vector {
 public:
  vector() : m_count(0), m_stride(0) {}
  vector(const Record& first, int32_t count, uint32_t stride) : m_first(first), m_count(count), m_stride(stride) {}
  int32_t size() const { return m_count; }
  bool empty() const { return m_count <= 0; }
  // Element i, null past the end (and for negative i).
  Record operator[](int32_t i) const;
  uint32_t stride() const { return m_stride; }
  Record first() const { return m_first; }

 private:
  Record m_first;
  int32_t m_count;
  uint32_t m_stride;
};

// A NUL-terminated text of a file's string table (or anywhere in its image).
class String {
 public:
  String() : m_text(nullptr) {}
  explicit String(const char* text) : m_text(text) {}
  const char* c_str() const { return m_text; }
  // The text, or "" for none.
  const char* text() const { return m_text ? m_text : ""; }
  bool isNull() const { return m_text == nullptr; }
  bool equals(const char* other) const;

 private:
  const char* m_text;
};

// Visits the records of a list linked through the runtime field at nextOffset of each, from
// first, while visit returns true. Fields of overlapping records can share an address, so a
// list may come back on itself: the walk ends at the first record it has already visited.
template <typename TVisit>
void forEachLinked(const Record& first, uint32_t nextOffset, TVisit&& visit) {
  std::set<std::pair<const File*, uint32_t>> seen;
  for (Record r = first; r && seen.insert(std::make_pair(r.file(), r.address())).second;) {
    if (!visit(r)) return;
    const SRuntimeField* next = r.runtime(nextOffset, false);
    r = next ? Record(next->Link) : Record();
  }
}

}  // namespace res
}  // namespace strova

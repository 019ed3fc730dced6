// Writes binary scene files (".bdae") for tests, fuzz seeds and sample data.
//
//   BdaeWriter w;                                     // an ordinary file (base offset 0)
//   BdaeWriter::Ref scene = w.addList(w.root(), 0x94, 1, 16);   // root's visual scenes
//   w.string(scene, 0x00, "scene");                   // id
//   BdaeWriter::Ref seg = w.addSegment(1, 64);        // a segment (flags, data bytes)
//   w.pointer(geometryMesh, 0x24, seg);               // stored as the segment's start
//   std::vector<unsigned char> bytes = w.build();
//
// Layout: the 60-byte header, the offset table (entry 0 names the header's offset-table
// word, which no loader relocates), the string table (each text after its u32 length,
// NUL-terminated, padded to 4 bytes), the records (the root SCollada first, so that it
// starts where the string table ends), the segment region (table of size and start,
// then the segments back to back, each opening with its flags word), the on-demand
// region. Every stored offset is the byte's position in the file plus the base offset.
// Records are zeroed; null references stay 0 and are not in the offset table. The file
// is also valid for relocation in place when it has no segments and no external file.
//
// Slots in segment 0 must lie at least 12 bytes into it: loaders skip entries that close
// to the segment table.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace kestrtest {

class BdaeWriter {
 public:
  // A byte of the file being written: in the records (Segment -1) or in a segment.
  struct Ref {
    int Segment = -1;
    uint32_t Offset = 0;
    bool isNull() const { return Segment == -2; }
    Ref at(uint32_t delta) const { return Ref{Segment, Offset + delta}; }
  };
  static Ref null() { return Ref{-2, 0}; }

  // external: the shared file other files point into (base offset 0x80000000).
  explicit BdaeWriter(bool external = false);

  Ref root() const { return Ref{-1, 0}; }
  // Zeroed records, 4-byte aligned.
  Ref addRecord(uint32_t size);
  // A segment of dataSize bytes after its flags word; the Ref is its flags word.
  Ref addSegment(uint32_t flags, uint32_t dataSize);
  // A text in the string table; the Ref is its first character.
  Ref addString(const std::string& text);

  void u32(Ref at, uint32_t offset, uint32_t value);
  void s32(Ref at, uint32_t offset, int32_t value) { u32(at, offset, static_cast<uint32_t>(value)); }
  void f32(Ref at, uint32_t offset, float value);
  void u8(Ref at, uint32_t offset, uint8_t value);
  void u16(Ref at, uint32_t offset, uint16_t value);
  // A reference slot: to a record byte, or (from the records) to a segment, stored as the
  // segment's start value. A null target leaves the slot 0.
  void pointer(Ref at, uint32_t offset, Ref target);
  // A slot holding a value of the external file's offset space (externalValue below).
  void externalPointer(Ref at, uint32_t offset, uint32_t value);
  // A string slot (null text: left 0).
  void string(Ref at, uint32_t offset, const char* text);
  // A list (count, reference to count x stride zeroed records) at offset; returns the first.
  Ref addList(Ref at, uint32_t offset, uint32_t count, uint32_t stride);
  // A list of string references.
  void stringList(Ref at, uint32_t offset, const std::vector<std::string>& texts);
  // An extra offset-table entry naming a slot whose stored value is raw (for patched files).
  void rawSlot(Ref at, uint32_t offset, uint32_t value);

  // An animation events record: key format (1 u8, 3 u16, 4 s32), keys and their names.
  Ref addEvents(uint32_t format, const std::vector<int32_t>& keys, const std::vector<std::vector<std::string>>& names);

  void setVersion(const char* version) { string(root(), 0x00, version); }
  void setExternalFile(const std::string& name) { m_externalName = name; }
  void setOnDemand(const std::vector<unsigned char>& bytes) { m_onDemand = bytes; }
  void setSeparateSegments(bool separate) { m_separate = separate; }
  void setFlags(uint16_t flags) { m_flags = flags; }

  std::vector<unsigned char> build();
  // After build: where a Ref landed, as a value of this file's offset space.
  uint32_t value(Ref ref) const;
  // After build: the file position of a Ref.
  uint32_t position(Ref ref) const;
  // After build: the offset table written.
  const std::vector<uint32_t>& offsetTable() const { return m_table; }

 private:
  struct Slot {
    Ref At;
    Ref Target;  // Segment -3: raw value in Raw
    uint32_t Raw;
  };
  std::vector<unsigned char>& bytesOf(Ref ref);
  uint32_t layout();
  // Adds a slot; the first slot at a place is the one a later pointer() there rewrites.
  void addSlot(const Slot& slot);
  static uint64_t placeKey(Ref at) { return (static_cast<uint64_t>(static_cast<uint32_t>(at.Segment)) << 32) | at.Offset; }

  bool m_external;
  uint16_t m_flags = 0;
  bool m_separate = false;
  std::vector<unsigned char> m_strings;
  std::vector<unsigned char> m_records;
  std::vector<std::vector<unsigned char>> m_segments;
  std::vector<Slot> m_slots;
  std::unordered_map<uint64_t, size_t> m_slotAt;  // place -> index of its first slot
  std::vector<unsigned char> m_onDemand;
  std::string m_externalName;
  // Layout, after build.
  uint32_t m_stringsAt = 0, m_recordsAt = 0, m_segmentTableAt = 0, m_externalAt = 0;
  std::vector<uint32_t> m_segmentAt;
  std::vector<uint32_t> m_table;
};

// A read-back of the standard record sizes, so that tests and writers agree on strides.
namespace bdae {
const uint32_t RootSize = 0xbc;
const uint32_t VisualSceneSize = 16, NodeSize = 80, ImageSize = 20, EffectSize = 116, MaterialSize = 36,
               GeometrySize = 16, ControllerSize = 12, AnimationSize = 32, LightSize = 24, CameraSize = 28,
               ClipSize = 12, EmitterSize = 144, SNPSEmitterSize = 252, ForceSize = 16, CoronasSize = 36,
               InstanceMaterialSize = 60, ParamSize = 24;
}  // namespace bdae

}  // namespace kestrtest

// Relocation: every slot the offset table names is rewritten from an offset of the file's
// offset space into an address of the loaded file's space (ResAddress.h).
#include <cstring>

#include "collada/file/ResAddress.h"
#include "collada/file/ResFile.h"
#include "os/Printer.h"

namespace strova {
namespace res {

int File::Init() {
  if (!Image || ImageSize < header::Size) {
    fail("no image");
    return 1;
  }
  // The image registers before anything is checked, as every relocation does.
  Size = getHeaderWord(header::FileSize);
  registerImage();
  if (std::memcmp(Image, "BRES", 4) != 0) return -1;
  const uint16_t flags = static_cast<uint16_t>(Image[header::Flags] | (Image[header::Flags + 1] << 8));
  if (flags & header::RelocatedFlag) {
    if (InPlace) Loaded = true;
    return 0;
  }
  const int result = InPlace ? relocateInPlace() : relocate();
  if (result != 0) return result;
  const uint16_t marked = flags | header::RelocatedFlag;
  Image[header::Flags] = static_cast<uint8_t>(marked);
  Image[header::Flags + 1] = static_cast<uint8_t>(marked >> 8);
  if (InPlace) Loaded = true;
  return 0;
}

// A file wholly in memory is its own image: every offset is already a position in it, so
// relocation checks that each named slot and its value lie inside the buffer and leaves
// the values as they are. The file may have no segments and no external references.
int File::relocateInPlace() {
  const uint32_t count = getHeaderWord(header::OffsetCount);
  const uint32_t table = getHeaderWord(header::OffsetTable);
  if (Size != ImageSize || getHeaderWord(header::HeaderSize) != header::Size) {
    fail("header sizes differ from the buffer");
    return 1;
  }
  if (getHeaderWord(header::BaseOffset) != 0 || getHeaderWord(header::SegmentRegionSize) != 0) {
    fail("a file relocated in place has no segments and no external file");
    return 1;
  }
  if (static_cast<uint64_t>(table) + 4ull * count > ImageSize) {
    fail("offset table outside the file");
    return 1;
  }
  const uint32_t root = getHeaderWord(header::RootRecord);
  if (root < header::Size || root >= ImageSize) {
    fail("root outside the file");
    return 1;
  }
  for (uint32_t i = 0; i < count; ++i) {
    const uint32_t entry = readU32(Image + table + 4u * i);
    if (static_cast<uint64_t>(entry) + 4 > ImageSize) {
      fail("offset-table entry outside the file");
      return 1;
    }
    if (i >= 1 && readU32(Image + entry) >= ImageSize) {
      fail("relocated value outside the file");
      return 1;
    }
  }
  OffsetCount = count;
  return 0;
}

inline bool File::relocateValue(const SRelocationFrame& frame, uint32_t value, uint32_t& address) const {
  if (value == 0) {
    address = 0;
    return true;
  }
  const uint32_t v = value - frame.Base;
  if (v > Size) return relocateExternal(value, address);
  if (v < frame.BodyStart) {
    if (v >= frame.HeaderSize) return const_cast<File*>(this)->fail("value inside the offset table");
    address = v;
    return true;
  }
  if (v > frame.Boundary) {
    // A pointer into a segment is stored as its start and means the byte after its flags.
    const SSegment* s = segmentStartingAt(v);
    if (!s) return const_cast<File*>(this)->fail("segment-region value that starts no segment");
    address = s->Address + 4;
    return true;
  }
  address = frame.HeaderSize + v - frame.BodyStart;
  return true;
}

int File::relocate() {
  const uint32_t base = getHeaderWord(header::BaseOffset);
  const uint32_t headerSize = getHeaderWord(header::HeaderSize);
  const uint32_t boundary = Size - SegmentRegionSize - OnDemandSize;
  const uint32_t n = headerSize + 4u * OffsetCount;
  const uint32_t index = base >> 31;
  SizeOfHeader = headerSize;
  ExternalFileOffsetTableSize[index] = n;
  ExternalFileStringTableSize[index] = n;
  const SRelocationFrame frame = {base, headerSize, boundary, n};
  for (uint32_t j = 0; j < OffsetCount; ++j) {
    const uint32_t location = OffsetTable[j] - base;
    uint8_t* slot = nullptr;
    if (location < n) {
      // Only the header precedes the offset table in the image.
      if (location + 4 > headerSize) {
        fail("offset-table entry inside the offset table");
        return 1;
      }
      slot = Image + location;
    } else if (location > boundary && (location - boundary - 4) / 8 <= SegmentCount) {
      continue;  // the segment table itself
    } else if (location > boundary) {
      const SSegment* s = segmentContaining(location, 4);
      if (!s || !s->Block) {
        fail("offset-table entry outside every segment");
        return 1;
      }
      slot = s->Block + (location - s->Start);
      const uint32_t value = readU32(slot) - base;
      if (value > boundary) {
        // Inside segments, references into the segment region map byte for byte.
        const SSegment* target = segmentContaining(value, 0);
        if (!target) {
          fail("segment value outside every segment");
          return 1;
        }
        writeU32(slot, target->Address + (value - target->Start));
        continue;
      }
    } else {
      const uint32_t address = headerSize + location - n;
      if (static_cast<uint64_t>(address) + 4 > ImageSize) {
        fail("offset-table entry outside the image");
        return 1;
      }
      slot = Image + address;
    }
    // The first entry's slot keeps what the file stored.
    if (j == 0) continue;
    uint32_t address = 0;
    if (!relocateValue(frame, readU32(slot), address)) return 1;
    writeU32(slot, address);
  }
  return 0;
}

bool File::relocateExternal(uint32_t value, uint32_t& address) const {
  File* self = const_cast<File*>(this);
  if (getHeaderWord(header::BaseOffset) != 0 || (value >> 31) != 1)
    return self->fail("value outside the file");
  if (!External || ExternalFilePtr[1] != External) return self->fail("reference into an external file that is not loaded");
  const uint32_t w = value & ~ExternalAddressBit;
  const uint32_t n = ExternalFileOffsetTableSize[1];
  const uint32_t t = ExternalFileStringTableSize[1];
  const uint32_t externalBoundary = External->Size - External->SegmentRegionSize - External->OnDemandSize;
  uint32_t target;
  if (w < n) {
    if (w >= SizeOfHeader) return self->fail("value inside the external file's offset table");
    target = w;
  } else {
    if (w > externalBoundary) return self->fail("reference into the external file's segments");
    target = SizeOfHeader + w - t;
  }
  if (target > External->ImageSize) return self->fail("reference outside the external file");
  address = ExternalAddressBit | target;
  return true;
}

}  // namespace res
}  // namespace strova

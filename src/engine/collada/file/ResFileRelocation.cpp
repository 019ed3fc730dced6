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

File::SRelocationFrame File::relocationFrame() const {
  const uint32_t headerSize = getHeaderWord(header::HeaderSize);
  const SRelocationFrame frame = {getHeaderWord(header::BaseOffset), headerSize,
                                  Size - SegmentRegionSize - OnDemandSize, headerSize + 4u * OffsetCount};
  return frame;
}

int File::relocate() {
  const SRelocationFrame frame = relocationFrame();
  const uint32_t index = frame.Base >> 31;
  SizeOfHeader = frame.HeaderSize;
  ExternalFileOffsetTableSize[index] = frame.BodyStart;
  ExternalFileStringTableSize[index] = frame.BodyStart;
  // The entries relocated while the image was read are done; those left behind come first.
  for (uint32_t j : Deferred)
    if (!relocateEntry(frame, j)) return 1;
  for (uint32_t j = AheadNext; j < OffsetCount; ++j)
    if (!relocateEntry(frame, j)) return 1;
  return 0;
}

// One offset-table entry: false (logged) when it does not add up.
inline bool File::relocateEntry(const SRelocationFrame& frame, uint32_t j) {
  const uint32_t base = frame.Base, headerSize = frame.HeaderSize, boundary = frame.Boundary, n = frame.BodyStart;
  const uint32_t location = OffsetTable[j] - base;
  uint8_t* slot = nullptr;
  if (location < n) {
    // Only the header precedes the offset table in the image.
    if (location + 4 > headerSize) return fail("offset-table entry inside the offset table");
    slot = Image + location;
  } else if (location > boundary && (location - boundary - 4) / 8 <= SegmentCount) {
    return true;  // the segment table itself
  } else if (location > boundary) {
    const SSegment* s = segmentContaining(location, 4);
    if (!s || !s->Block) return fail("offset-table entry outside every segment");
    slot = s->Block + (location - s->Start);
    const uint32_t value = readU32(slot) - base;
    if (value > boundary) {
      // Inside segments, references into the segment region map byte for byte.
      const SSegment* target = segmentContaining(value, 0);
      if (!target) return fail("segment value outside every segment");
      writeU32(slot, target->Address + (value - target->Start));
      return true;
    }
  } else {
    const uint32_t address = headerSize + location - n;
    if (static_cast<uint64_t>(address) + 4 > ImageSize) return fail("offset-table entry outside the image");
    slot = Image + address;
  }
  // The first entry's slot keeps what the file stored.
  if (j == 0) return true;
  uint32_t address = 0;
  if (!relocateValue(frame, readU32(slot), address)) return false;
  writeU32(slot, address);
  return true;
}

namespace {

// A value naming the header or the image body (or null), as relocateValue maps it; false
// for every other value (another file, a segment, the offset table).
inline bool imageValue(uint32_t base, uint32_t headerSize, uint32_t boundary, uint32_t bodyStart, uint32_t value,
                       uint32_t& address) {
  if (value == 0) {
    address = 0;
    return true;
  }
  const uint32_t v = value - base;
  if (v > boundary) return false;
  if (v < bodyStart) {
    address = v;
    return v < headerSize;
  }
  address = headerSize + v - bodyStart;
  return true;
}

// The run of entries from first on (up to end) that name a slot in the image body at most
// slotLimit bytes in, holding a value at most span bytes into the body, both counted from
// the body's start in the file (from, base included): each value becomes its address
// (headerSize on). Answers the first entry that is not of the run. Out of line, so that
// its few values stay in registers over the whole run.
__attribute__((noinline)) const uint32_t* relocateBodyRun(const uint32_t* first, const uint32_t* end, uint8_t* body,
                                                          uint32_t from, uint32_t slotLimit, uint32_t span,
                                                          uint32_t headerSize) {
  for (const uint32_t* entry = first; entry != end; ++entry) {
    const uint32_t at = *entry - from;
    if (at > slotLimit) return entry;
    uint8_t* slot = body + at;
    const uint32_t v = readU32(slot) - from;
    if (v > span) return entry;
    writeU32(slot, v + headerSize);
  }
  return end;
}

// The walk after the next read goes on in the table from where this one stopped, but the
// table was read before the whole body, and the pieces read since have pushed its lines out
// of the core's caches: each walk waited on them. Fetching as many entries as this walk
// took (at most WarmEntries) before the next read lets them arrive while the piece is
// copied in, and the next walk finds them in the cache (the walks over a 20 MB file took a
// tenth less time).
const uint32_t WarmEntries = 8192;
const uint32_t LineEntries = 64 / sizeof(uint32_t);
void warmTable(const uint32_t* next, uint32_t left, uint32_t walked) {
  const uint32_t wanted = walked < WarmEntries ? walked : WarmEntries;
  const uint32_t n = left < wanted ? left : wanted;
  for (uint32_t i = 0; i < n; i += LineEntries) __builtin_prefetch(next + i);
}

}  // namespace

// Relocates, while the image body is still being read (its first readEnd bytes are in),
// the entries in table order whose slot lies in what has been read and whose value names
// the header or the image body. The others are left to relocate(): an entry whose slot is
// not read yet, in a segment or out of place stops the walk there; an entry whose value
// needs more (a segment, the external file) or does not add up is deferred. Whether an
// entry is deferred depends only on its slot's stored value, so a later entry naming the
// same slot is deferred as well: relocate() then does the deferred entries in order and
// goes on from where the walk stopped, which leaves every slot as the one pass in table
// order would, with the same first failure and its log line.
void File::relocateAhead(uint32_t readEnd) {
  const SRelocationFrame f = relocationFrame();
  const uint32_t* table = OffsetTable;
  uint8_t* image = Image;
  const uint32_t count = OffsetCount;
  const uint32_t start = AheadNext;
  uint32_t j = start;
  if (j == 0 && count > 0) {
    if (!aheadEntry(f, readEnd, 0)) return;
    j = 1;
  }
  // Most entries name a slot in the image body that holds a value in the image body. Both
  // are counted from the body's start in the file (base included), so each takes one
  // unsigned range check: a slot must lie in what has been read, a value in the body.
  const bool plain = f.Boundary >= f.BodyStart && f.BodyStart >= f.HeaderSize && readEnd >= f.HeaderSize + 4;
  const uint32_t from = f.Base + f.BodyStart;
  const uint32_t span = f.Boundary - f.BodyStart;
  const uint32_t readSlots = readEnd - 4 - f.HeaderSize;
  const uint32_t slotLimit = span < readSlots ? span : readSlots;
  uint8_t* body = image + f.HeaderSize;
  const uint32_t headerSize = f.HeaderSize;
  if (plain) {
    for (; j < count; ++j) {
      j = static_cast<uint32_t>(relocateBodyRun(table + j, table + count, body, from, slotLimit, span, headerSize) -
                                table);
      if (j == count || !aheadEntry(f, readEnd, j)) break;
    }
  } else {
    for (; j < count; ++j)
      if (!aheadEntry(f, readEnd, j)) break;
  }
  AheadNext = j;
  warmTable(table + j, count - j, j - start);
}

// One entry of the walk ahead, any entry: false where the walk stops.
bool File::aheadEntry(const SRelocationFrame& f, uint32_t readEnd, uint32_t j) {
  const uint32_t location = OffsetTable[j] - f.Base;
  uint32_t at;
  if (location < f.BodyStart) {
    if (location + 4 > f.HeaderSize) return false;
    at = location;
  } else if (location > f.Boundary) {
    return false;
  } else {
    at = f.HeaderSize + location - f.BodyStart;
    if (static_cast<uint64_t>(at) + 4 > readEnd) return false;
  }
  if (j == 0) return true;
  uint8_t* slot = Image + at;
  uint32_t address;
  if (imageValue(f.Base, f.HeaderSize, f.Boundary, f.BodyStart, readU32(slot), address))
    writeU32(slot, address);
  else
    Deferred.push_back(j);
  return true;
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

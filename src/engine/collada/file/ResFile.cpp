#include "collada/file/ResFile.h"

#include <cstdint>
#include <cstring>

#include "collada/file/ResAddress.h"
#include "collada/file/ResBlocks.h"
#include "collada/file/ResRecord.h"
#include "memory/EMemoryHint.h"
#include "os/Printer.h"
#include "kestrbase/memory/CustomAlloc.h"

namespace strova {
namespace res {

bool File::ExtractStringTable = false;
uint32_t File::SizeOfHeader = 0;
File* File::ExternalFilePtr[2] = {nullptr, nullptr};
uint32_t File::ExternalFileOffsetTableSize[2] = {0, 0};
uint32_t File::ExternalFileStringTableSize[2] = {0, 0};
File::ExternalLoader File::LoadExternal = nullptr;
bool File::RelocateWhileReading = true;

void File::resetStatics() {
  ExtractStringTable = false;
  SizeOfHeader = 0;
  RelocateWhileReading = true;
  for (int i = 0; i < 2; ++i) {
    ExternalFilePtr[i] = nullptr;
    ExternalFileOffsetTableSize[i] = 0;
    ExternalFileStringTableSize[i] = 0;
  }
}

namespace {

// The longest external-file name record the loader holds (terminator and padding included).
const uint32_t MaxExternalName = 256;
// The piece of the image body read at a time while entries are relocated ahead: small
// enough that the bytes the read just wrote are still in the core's own cache (a quarter
// of its megabyte) when their slots are rewritten; with half a megabyte a piece's
// relocation took a fifth longer and its read about as long. Pieces end where a page of
// the file ends: the stream then reads each piece straight into the image in one call,
// where a piece ending inside a page takes a second call for that page through the
// stream's own buffer and a copy from there.
const uint32_t ReadPiece = 256u << 10;
const uint32_t FilePage = 4096;

uint32_t roundUp4(uint32_t v) { return (v + 3u) & ~3u; }

// Reads size bytes into a block; what a short read leaves unread is cleared, so a block
// that held another file never shows its bytes.
bool readAll(FileReader* reader, uint8_t* block, uint32_t size) {
  const int got = reader->read(block, size);
  if (got == static_cast<int>(size)) return true;
  const uint32_t kept = got > 0 ? static_cast<uint32_t>(got) : 0u;
  std::memset(block + kept, 0, size - kept);
  return false;
}

// Where in a block taken with Slack bytes to spare the bytes go that are read from the
// file at delta bytes past their place in the block: at the same place within 64 bytes as
// in the file. The copy from the file cache runs several times slower when the bytes land
// a few bytes past where they lie within the cache's page, and the heap's blocks could
// land there for some files on every load; placed, each read lands as it lies.
const uint32_t Slack = 63;
uint8_t* placed(uint8_t* block, uint32_t delta) {
  return block ? block + ((delta - static_cast<uint32_t>(reinterpret_cast<uintptr_t>(block))) & Slack) : nullptr;
}

}  // namespace

File::File()
    : Image(nullptr),
      Loaded(false),
      OffsetTable(nullptr),
      StringTable(nullptr),
      Size(0),
      SegmentRegionSize(0),
      SegmentCount(0),
      ImageSize(0),
      PrefixSize(0),
      SegmentTable(nullptr),
      SeparateSegments(false),
      OnDemandSize(0),
      InPlace(false),
      OffsetCount(0),
      External(nullptr),
      AheadNext(0),
      ImageBlock(nullptr),
      OffsetTableBlock(nullptr),
      SegmentDataBlock(nullptr) {}

File::~File() { freeAll(); }

void File::freeAll() {
  Runtime.clear();
  if (!Segments.empty()) {
    if (SeparateSegments) {
      for (SSegment& s : Segments) Blocks::give(s.Block);
    } else {
      Blocks::give(SegmentDataBlock);
    }
  }
  SegmentDataBlock = nullptr;
  SegmentBlocks.clear();
  Segments.clear();
  AheadNext = 0;
  Deferred.clear();
  Blocks::give(OffsetTableBlock);
  OffsetTableBlock = nullptr;
  OffsetTable = nullptr;
  StrovaFree(SegmentTable);
  SegmentTable = nullptr;
  Blocks::give(ImageBlock);
  ImageBlock = nullptr;
  Image = nullptr;
  ImageSize = 0;
  Loaded = false;
  for (int i = 0; i < 2; ++i)
    if (ExternalFilePtr[i] == this) ExternalFilePtr[i] = nullptr;
  External = nullptr;
  ExternalOwner.reset();
}

bool File::fail(const char* what) {
  os::Printer::logf(ELOG_ERROR, "Scene file %s does not load: %s", Name.empty() ? "(unnamed)" : Name.c_str(), what);
  return false;
}

void File::setInPlaceImage(uint8_t* buffer, uint32_t size) {
  freeAll();
  InPlace = true;
  Image = buffer;
  ImageSize = size;
  Size = size;
}

void File::setExternal(File* external, IReferenceCounted* owner) {
  External = external;
  ExternalOwner = owner;
}

uint32_t File::getHeaderWord(uint32_t offset) const {
  return Image && offset + 4 <= ImageSize ? readU32(Image + offset) : 0;
}

Record File::getRoot() { return Loaded ? Record(this, getHeaderWord(header::RootRecord)) : Record(); }

void File::registerImage() {
  const uint32_t index = getHeaderWord(header::BaseOffset) >> 31;
  ExternalFilePtr[index] = this;
  const uint32_t n = getHeaderWord(header::HeaderSize) + 4u * getHeaderWord(header::OffsetCount);
  ExternalFileOffsetTableSize[index] = n;
  ExternalFileStringTableSize[index] = n;
  SizeOfHeader = getHeaderWord(header::HeaderSize);
}

// Reading.

int File::Init(FileReader* reader) {
  freeAll();
  InPlace = false;
  uint8_t headerBytes[header::Size];
  const bool ok = readHeader(reader, headerBytes) && readExternal(reader, headerBytes) &&
                  readBody(reader, headerBytes) && readSegments(reader);
  if (ok) {
    const int relocated = Init();
    Loaded = relocated == 0;
    if (relocated == -1) fail("not a binary scene file");
  }
  Blocks::give(OffsetTableBlock);
  OffsetTableBlock = nullptr;
  OffsetTable = nullptr;
  StrovaFree(SegmentTable);
  SegmentTable = nullptr;
  AheadNext = 0;
  Deferred.clear();
  if (!Loaded) {
    for (int i = 0; i < 2; ++i)
      if (ExternalFilePtr[i] == this) ExternalFilePtr[i] = nullptr;
  }
  return Loaded ? 0 : 1;
}

bool File::readHeader(FileReader* reader, uint8_t* h) {
  if (ExtractStringTable) return fail("string-table extraction is not supported");
  const long size = reader->getSize();
  if (size < static_cast<long>(header::Size) || size >= static_cast<long>(ExternalAddressBit))
    return fail("size out of range");
  Size = static_cast<uint32_t>(size);
  if (!reader->seek(0, false) || reader->read(h, header::Size) != static_cast<int>(header::Size))
    return fail("short header");
  if (std::memcmp(h, "BRES", 4) != 0) return fail("not a binary scene file");
  if (readU32(h + header::HeaderSize) != header::Size) return fail("header size is not 60");
  if (readU32(h + header::FileSize) != Size) return fail("header file size differs from the file's");
  if (h[header::Flags + 1] & (header::RelocatedFlag >> 8)) return fail("stored as already relocated");
  const uint32_t base = readU32(h + header::BaseOffset);
  if (base != 0 && base != header::ExternalBase) return fail("base offset is neither 0 nor 0x80000000");
  OffsetCount = readU32(h + header::OffsetCount);
  SegmentRegionSize = readU32(h + header::SegmentRegionSize);
  SegmentCount = readU32(h + header::SegmentCount);
  SeparateSegments = readU32(h + header::SeparateSegments) != 0;
  OnDemandSize = readU32(h + header::OnDemandSize);
  const uint64_t n = header::Size + 4ull * OffsetCount;
  const uint64_t prefixAndTail = 4ull * OffsetCount + SegmentRegionSize + OnDemandSize;
  if (prefixAndTail + header::Size > Size) return fail("regions larger than the file");
  ImageSize = static_cast<uint32_t>(Size - prefixAndTail);
  PrefixSize = 4u * OffsetCount;
  if ((SegmentRegionSize == 0) != (SegmentCount == 0) || 8ull * SegmentCount > SegmentRegionSize)
    return fail("segment table does not fit its region");
  const uint64_t boundary = static_cast<uint64_t>(Size) - SegmentRegionSize - OnDemandSize;
  const uint64_t strings = static_cast<uint32_t>(readU32(h + header::StringTableBegin) - base);
  const uint64_t root = static_cast<uint32_t>(readU32(h + header::RootRecord) - base);
  if (strings < n || root < strings || root >= boundary) return fail("string table or root outside the image");
  return true;
}

bool File::readExternal(FileReader* reader, const uint8_t* h) {
  if (readU32(h + header::BaseOffset) != 0) return true;
  const uint32_t record = readU32(h + header::ExternalFileRecord);
  uint8_t lengthBytes[4];
  if (static_cast<uint64_t>(record) + 4 > Size || !reader->seek(record, false) || reader->read(lengthBytes, 4) != 4)
    return fail("external-file record outside the file");
  const uint32_t length = readU32(lengthBytes);
  if (length <= 1) return true;
  if (length > MaxExternalName) return fail("external-file name longer than 255 characters");
  char name[MaxExternalName];
  const uint32_t padded = roundUp4(length);
  if (static_cast<uint64_t>(record) + 4 + padded > Size ||
      reader->read(name, padded) != static_cast<int>(padded) || !std::memchr(name, 0, length))
    return fail("external-file name unreadable");
  File* external = nullptr;
  IReferenceCounted* owner = nullptr;
  if (!LoadExternal || !LoadExternal(name, &external, &owner) || !external || external == this ||
      ExternalFilePtr[1] != external || external->getBaseOffset() != header::ExternalBase) {
    os::Printer::logf(ELOG_ERROR, "Scene file %s: external file %s did not load", Name.c_str(), name);
    return fail("no external file");
  }
  setExternal(external, owner);
  return true;
}

bool File::readBody(FileReader* reader, const uint8_t* h) {
  if (!reader->seek(header::Size, false)) return fail("short file");
  if (OffsetCount) {
    OffsetTableBlock = Blocks::take(4ull * OffsetCount + Slack, memory::EMH_DEFAULT);
    OffsetTable = reinterpret_cast<uint32_t*>(placed(OffsetTableBlock, header::Size));
    if (!OffsetTable) return fail("no memory for the offset table");
    uint8_t* bytes = reinterpret_cast<uint8_t*>(OffsetTable);
    if (!readAll(reader, bytes, 4u * OffsetCount)) return fail("short offset table");
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
    // The file's words are the host's: the table is usable as read.
#else
    for (uint32_t i = 0; i < OffsetCount; ++i) OffsetTable[i] = readU32(bytes + 4u * i);
#endif
  }
  ImageBlock = Blocks::take(static_cast<size_t>(ImageSize) + Slack, memory::EMH_SCENE_FILE);
  Image = placed(ImageBlock, PrefixSize);
  if (!Image) return fail("no memory for the image");
  std::memcpy(Image, h, header::Size);
  // With an offset table the body is read in pieces that are still in the cache when the
  // entries whose slots they hold are relocated.
  const uint32_t body = ImageSize - header::Size;
  const bool ahead = OffsetCount && RelocateWhileReading;
  const uint32_t piece = ahead ? ReadPiece : body;
  const uint32_t bodyStart = header::Size + PrefixSize;
  for (uint32_t done = 0; done < body;) {
    const uint32_t toPageEnd = ahead ? piece - (bodyStart + done) % FilePage : piece;
    const uint32_t n = body - done < toPageEnd ? body - done : toPageEnd;
    uint8_t* at = Image + header::Size + done;
    done += n;
    if (!readAll(reader, at, n)) {
      std::memset(at + n, 0, body - done);
      return fail("short image");
    }
    if (ahead) relocateAhead(header::Size + done);
  }
  return true;
}

bool File::readSegments(FileReader* reader) {
  if (!SegmentRegionSize) return true;
  SegmentTable = static_cast<uint8_t*>(StrovaAlloc(8ull * SegmentCount, memory::EMH_DEFAULT));
  if (!SegmentTable) return fail("no memory for the segment table");
  if (reader->read(SegmentTable, 8u * SegmentCount) != static_cast<int>(8u * SegmentCount))
    return fail("short segment table");
  if (!checkSegmentTable()) return false;
  const uint32_t dataSize = SegmentRegionSize - 8u * SegmentCount;
  if (!SeparateSegments) {
    SegmentDataBlock = Blocks::take(static_cast<size_t>(dataSize) + Slack, memory::EMH_SCENE_FILE);
    uint8_t* block = placed(SegmentDataBlock, Segments[0].Start);
    if (!block) return fail("no memory for the segments");
    for (SSegment& s : Segments) s.Block = block + (s.Start - Segments[0].Start);
    SegmentBlocks.assign(SegmentCount, nullptr);
    for (uint32_t i = 0; i < SegmentCount; ++i) SegmentBlocks[i] = Segments[i].Block;
    if (!readAll(reader, block, dataSize)) return fail("short segment data");
    return true;
  }
  SegmentBlocks.assign(SegmentCount, nullptr);
  for (uint32_t i = 0; i < SegmentCount; ++i) {
    SSegment& s = Segments[i];
    s.Block = Blocks::take(s.Size, memory::EMH_SCENE_FILE);
    SegmentBlocks[i] = s.Block;
    if (!s.Block) return fail("no memory for a segment");
    if (!readAll(reader, s.Block, s.Size)) return fail("short segment data");
  }
  return true;
}

// Segments lie back to back in table order right after the table, each at least its flags
// word long, and fill the region exactly.
bool File::checkSegmentTable() {
  const uint32_t boundary = Size - SegmentRegionSize - OnDemandSize;
  const uint64_t dataSize = SegmentRegionSize - 8ull * SegmentCount;
  if (static_cast<uint64_t>(ImageSize) + dataSize >= ExternalAddressBit) return fail("segments too large");
  Segments.clear();
  Segments.reserve(SegmentCount);
  uint64_t expected = static_cast<uint64_t>(boundary) + 8ull * SegmentCount;
  for (uint32_t i = 0; i < SegmentCount; ++i) {
    SSegment s;
    s.Size = readU32(SegmentTable + 8u * i);
    s.Start = readU32(SegmentTable + 8u * i + 4);
    if (s.Start != expected || s.Size < 4) return fail("segment entry out of place");
    s.Address = ImageSize + static_cast<uint32_t>(s.Start - (boundary + 8ull * SegmentCount));
    s.Block = nullptr;
    expected += s.Size;
    Segments.push_back(s);
  }
  if (expected != static_cast<uint64_t>(boundary) + SegmentRegionSize) return fail("segments do not fill their region");
  return true;
}

// Addresses.

const File::SSegment* File::segmentContaining(uint32_t location, uint32_t bytes) const {
  // Segments are sorted by start; find the last that starts at or before the location.
  size_t lo = 0, hi = Segments.size();
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    if (Segments[mid].Start <= location)
      lo = mid + 1;
    else
      hi = mid;
  }
  if (lo == 0) return nullptr;
  const SSegment& s = Segments[lo - 1];
  return static_cast<uint64_t>(location) + bytes <= static_cast<uint64_t>(s.Start) + s.Size ? &s : nullptr;
}

const File::SSegment* File::segmentStartingAt(uint32_t value) const {
  const SSegment* s = segmentContaining(value, 0);
  return s && s->Start == value ? s : nullptr;
}

uint8_t* File::resolve(uint32_t address, uint32_t size, File** owner) {
  if (address & ExternalAddressBit) {
    if (!External || External == this) return nullptr;
    return External->resolve(address & ~ExternalAddressBit, size, owner);
  }
  if (owner) *owner = this;
  if (!Image) return nullptr;
  if (static_cast<uint64_t>(address) + size <= ImageSize) return Image + address;
  size_t lo = 0, hi = Segments.size();
  while (lo < hi) {
    const size_t mid = (lo + hi) / 2;
    if (Segments[mid].Address <= address)
      lo = mid + 1;
    else
      hi = mid;
  }
  if (lo == 0) return nullptr;
  const SSegment& s = Segments[lo - 1];
  if (!s.Block || static_cast<uint64_t>(address) + size > static_cast<uint64_t>(s.Address) + s.Size) return nullptr;
  return s.Block + (address - s.Address);
}

uint32_t File::regionRemaining(uint32_t address, File** owner) {
  if (address & ExternalAddressBit) {
    if (!External || External == this) return 0;
    return External->regionRemaining(address & ~ExternalAddressBit, owner);
  }
  if (owner) *owner = this;
  if (!Image) return 0;
  if (address < ImageSize) return ImageSize - address;
  for (const SSegment& s : Segments)
    if (s.Block && address >= s.Address && address < s.Address + s.Size) return s.Address + s.Size - address;
  return 0;
}

uint8_t* File::getSegmentBlock(uint32_t index) const { return index < Segments.size() ? Segments[index].Block : nullptr; }

uint32_t File::getSegmentFlags(uint32_t index) const {
  const uint8_t* block = getSegmentBlock(index);
  return block ? readU32(block) : 0;
}

void File::freeSegments(uint32_t mask) {
  if (Segments.empty() || SegmentBlocks.empty()) return;
  if (!SeparateSegments) {
    Blocks::give(SegmentDataBlock);
    SegmentDataBlock = nullptr;
    for (SSegment& s : Segments) s.Block = nullptr;
    SegmentBlocks.clear();
    return;
  }
  bool remaining = false;
  for (uint32_t i = 0; i < Segments.size(); ++i) {
    SSegment& s = Segments[i];
    if (s.Block && (readU32(s.Block) & mask)) {
      Blocks::give(s.Block);
      s.Block = nullptr;
      SegmentBlocks[i] = nullptr;
    }
    remaining = remaining || s.Block;
  }
  if (!remaining) SegmentBlocks.clear();
}

}  // namespace res
}  // namespace strova

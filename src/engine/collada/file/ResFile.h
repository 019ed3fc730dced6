// A binary scene file (".bdae") read into memory and relocated.
//
// The file is a little-endian memory image: a 60-byte header ("BRES"), an offset table
// naming every 32-bit slot that holds an offset, the image body (string table, then the
// root record), an optional segment region (segment table and data) and an optional
// on-demand region that is never loaded with the file.
//
//   res::File file;
//   if (file.Init(&reader) != 0) ...                 // read and relocate: 0 or 1
//   res::Record root = file.getRoot();               // the SCollada record
//
// A file wholly in memory may instead be relocated where it lies (setInPlaceImage, then
// Init()). Relocation rewrites every named slot into an address of the file's own space
// (ResAddress.h); records are read through the accessors of ResRecord.h, and the runtime
// objects the engine hangs into records sit in the file's side table (ResRuntime.h).
//
// Every size, offset and index of the file is checked against what the file holds: a file
// that does not add up does not load (Init answers 1 and logs a line naming the file).
//
// Not done: the extraction mode of the string table (ExtractStringTable); a file read while
// it is on is refused.
#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

#include <boost/intrusive_ptr.hpp>

#include "IReferenceCounted.h"
#include "collada/file/ResFileReader.h"
#include "collada/file/ResRuntime.h"
#include "core/SAllocator.h"
#include "core/SSharedString.h"

namespace strova {
namespace res {

class Record;

// Header fields, by byte offset.
namespace header {
const uint32_t Magic = 0;
const uint32_t Flags = 6;
const uint32_t HeaderSize = 8;
const uint32_t FileSize = 12;
const uint32_t OffsetCount = 16;
const uint32_t BaseOffset = 20;
const uint32_t OffsetTable = 24;
const uint32_t StringTableBegin = 28;
const uint32_t RootRecord = 32;
const uint32_t ExternalFileRecord = 36;
const uint32_t SegmentRegionSize = 44;
const uint32_t SegmentCount = 48;
const uint32_t SeparateSegments = 52;
const uint32_t OnDemandSize = 56;
const uint32_t Size = 60;
const uint16_t RelocatedFlag = 0x8000;
const uint32_t ExternalBase = 0x80000000u;
}  // namespace header

class File {
 public:
  File();
  ~File();
  File(const File&) = delete;
  File& operator=(const File&) = delete;

  // Reads the whole file through the reader and relocates it: 0 when it loaded, else 1.
  int Init(FileReader* reader);
  // Relocates the image the file holds: 0 on success (also when it was relocated before),
  // -1 for a wrong magic, 1 for an image that does not add up.
  int Init();

  // Makes a caller's buffer holding a whole file the image, to be relocated in place by
  // Init(). The buffer stays the caller's and must outlive the file.
  void setInPlaceImage(uint8_t* buffer, uint32_t size);
  // The name used in log lines.
  void setName(const char* name) { Name = name ? name : ""; }
  const core::stringc& getName() const { return Name; }

  bool isLoaded() const { return Loaded; }
  bool isInPlace() const { return InPlace; }
  // The root record SCollada (null when not loaded).
  Record getRoot();
  uint32_t getHeaderWord(uint32_t offset) const;
  uint32_t getBaseOffset() const { return getHeaderWord(header::BaseOffset); }
  uint32_t getOnDemandSize() const { return OnDemandSize; }

  // Resolves an address of this file's space (ResAddress.h) to size readable bytes: null
  // when they do not lie wholly in the image or in one segment that is still held.
  // Addresses of the external file resolve there.
  uint8_t* resolve(uint32_t address, uint32_t size, File** owner = nullptr);
  // The bytes from address to the end of the region that holds it (0 when none).
  uint32_t regionRemaining(uint32_t address, File** owner = nullptr);

  // Segments.
  uint32_t getSegmentCount() const { return SegmentCount; }
  bool hasSegmentBlocks() const { return !SegmentBlocks.empty(); }
  bool hasSeparateSegments() const { return SeparateSegments; }
  uint8_t* getSegmentBlock(uint32_t index) const;
  uint32_t getSegmentFlags(uint32_t index) const;
  // Frees segment data: with separate segments, every segment whose flags word shares a bit
  // with mask; with one block, the block whatever the mask.
  void freeSegments(uint32_t mask);

  // The runtime objects hung into this file's records.
  RuntimeTable& getRuntime() { return Runtime; }
  // The file this one's external references resolve against (null when none).
  File* getExternal() const { return External; }
  // Keeps the external file's owner alive as long as this file.
  void setExternal(File* external, IReferenceCounted* owner);

  // Registers this image with the loader statics under its index (bit 31 of baseOffset),
  // as relocation does; a file handed out again is registered anew.
  void registerImage();

  // Loader statics, shared by all files.
  static bool ExtractStringTable;
  static uint32_t SizeOfHeader;
  static File* ExternalFilePtr[2];
  static uint32_t ExternalFileOffsetTableSize[2];
  static uint32_t ExternalFileStringTableSize[2];
  // Relocates the entries whose slots lie in the image body while the body is read, piece
  // by piece (true); false reads it whole and relocates after, as a check for tests.
  static bool RelocateWhileReading;
  // For tests: the statics back to their start values.
  static void resetStatics();
  // Called by the reading Init to load the external file named by an ordinary file; set
  // by the resource file manager. Answers the registered file and its owner, or false.
  typedef bool (*ExternalLoader)(const char* name, File** file, IReferenceCounted** owner);
  static ExternalLoader LoadExternal;

 private:
  struct SSegment {
    uint32_t Start;    // file position of the segment (its flags word)
    uint32_t Size;     // bytes, flags word included
    uint32_t Address;  // where it begins in the file's address space
    uint8_t* Block;    // its bytes (null once freed)
  };

  bool fail(const char* what);
  bool readHeader(FileReader* reader, uint8_t* headerBytes);
  bool readExternal(FileReader* reader, const uint8_t* headerBytes);
  bool readBody(FileReader* reader, const uint8_t* headerBytes);
  bool readSegments(FileReader* reader);
  int relocateInPlace();
  int relocate();
  bool checkSegmentTable();
  const SSegment* segmentContaining(uint32_t location, uint32_t bytes) const;
  const SSegment* segmentStartingAt(uint32_t value) const;
  // The frame of one relocation pass: the header's base and size, where the segment
  // region starts and where the body starts.
  struct SRelocationFrame {
    uint32_t Base, HeaderSize, Boundary, BodyStart;
  };
  SRelocationFrame relocationFrame() const;
  bool relocateValue(const SRelocationFrame& frame, uint32_t value, uint32_t& address) const;
  bool relocateEntry(const SRelocationFrame& frame, uint32_t j);
  void relocateAhead(uint32_t readEnd);
  bool aheadEntry(const SRelocationFrame& frame, uint32_t readEnd, uint32_t j);
  bool relocateExternal(uint32_t value, uint32_t& address) const;
  void freeAll();

 public:
  // Fields in the order of the loaded-file description; the port's own follow.
  uint8_t* Image;
  bool Loaded;
  uint32_t* OffsetTable;
  uint8_t* StringTable;
  uint32_t Size;
  std::vector<core::SSharedString, core::SAllocator<core::SSharedString>> SharedStrings;
  uint32_t SegmentRegionSize;
  uint32_t SegmentCount;
  uint32_t ImageSize;
  uint32_t PrefixSize;
  uint8_t* SegmentTable;
  std::vector<uint8_t*, core::SAllocator<uint8_t*>> SegmentBlocks;
  bool SeparateSegments;
  uint32_t OnDemandSize;

 private:
  bool InPlace;
  uint32_t OffsetCount;
  std::vector<SSegment, core::SAllocator<SSegment>> Segments;
  File* External;
  boost::intrusive_ptr<IReferenceCounted> ExternalOwner;
  RuntimeTable Runtime;
  core::stringc Name;
  // Relocation while the image is read: the next entry to look at, and the entries left
  // for relocate() (relocateAhead).
  uint32_t AheadNext;
  std::vector<uint32_t, core::SAllocator<uint32_t>> Deferred;
  // The blocks taken for the image, the offset table and the segments read as one block:
  // each of those lies a few bytes into its block (placed in ResFile.cpp).
  uint8_t* ImageBlock;
  uint8_t* OffsetTableBlock;
  uint8_t* SegmentDataBlock;
};

// Little-endian words of a byte block (on a little-endian host, plain unaligned words).
inline uint32_t readU32(const uint8_t* p) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
#else
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
         (static_cast<uint32_t>(p[3]) << 24);
#endif
}
inline void writeU32(uint8_t* p, uint32_t v) {
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  std::memcpy(p, &v, 4);
#else
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
  p[2] = static_cast<uint8_t>(v >> 16);
  p[3] = static_cast<uint8_t>(v >> 24);
#endif
}

}  // namespace res
}  // namespace strova

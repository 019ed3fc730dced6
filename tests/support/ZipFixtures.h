// Zip fixtures: archives made by the outside `zip` tool, hand-written local headers,
// and makers of damaged archives from good ones.
#pragma once

#include <string>
#include <vector>

namespace kestrtest {

// Runs `zip <options> archive names...` inside folder (names relative to it); returns
// the archive's bytes, empty when zip failed.
std::vector<unsigned char> runZipTool(const std::string& folder, const std::string& archive,
                                      const std::string& options, const std::vector<std::string>& names);

// One local header as the reader sees it.
struct LocalEntry {
  size_t headerOffset;
  unsigned method;
  unsigned flags;
  unsigned compressedSize;
  unsigned uncompressedSize;
  unsigned nameLength;
  unsigned extraLength;
  size_t dataOffset;
  std::string name;
};
// Walks the local headers from offset 0 up to the first one without the signature.
std::vector<LocalEntry> listLocalEntries(const std::vector<unsigned char>& zip);

// A hand-written local header (and data) for cases the tool does not make.
struct RawEntry {
  std::string name;
  std::vector<unsigned char> data;  // as stored (already deflated for method 8)
  unsigned method = 0;
  unsigned flags = 0;
  unsigned crc = 0;
  unsigned compressedSize = 0xFFFFFFFFu;    // the data size unless set
  unsigned uncompressedSize = 0xFFFFFFFFu;  // the data size unless set
  int nameLengthField = -1;                 // the name size unless set
};
std::vector<unsigned char> writeRawLocalEntries(const std::vector<RawEntry>& entries);

// Raw deflate (window bits -15) of the bytes, as zip stores them.
std::vector<unsigned char> rawDeflate(const std::vector<unsigned char>& bytes);

// Damage makers: each returns a copy of the archive with one thing broken.
std::vector<unsigned char> patchSignature(std::vector<unsigned char> zip, size_t entry);
std::vector<unsigned char> setNameLength(std::vector<unsigned char> zip, size_t entry, unsigned length);
std::vector<unsigned char> setSizes(std::vector<unsigned char> zip, size_t entry, unsigned compressed,
                                    unsigned uncompressed);
// Cuts the archive inside the entry's data, keeping `keep` data bytes.
std::vector<unsigned char> truncateInData(std::vector<unsigned char> zip, size_t entry, size_t keep);
// Keeps the archive's length but cuts the deflate stream of the entry short by moving
// its end marker: the compressed size shrinks to `keep` while the bytes stay.
std::vector<unsigned char> shortenDeflateStream(std::vector<unsigned char> zip, size_t entry, unsigned keep);

// Deterministic test bytes.
std::vector<unsigned char> patternBytes(size_t n, unsigned seed);
// Text that compresses well.
std::vector<unsigned char> textBytes(size_t n, unsigned seed);

}  // namespace kestrtest

/*
 * Makes ZIP archives for tests, either with the system's zip command or field by field, and
 * damages chosen parts of them. The patching functions take the archive by value, find the entry
 * through listLocalEntries and return the changed copy; an entry number past the list returns it
 * unchanged. Since the list is walked from the sizes in the headers, one patch can hide or shift
 * later entries for the next call, so patch the later entries first.
 */
#include "ZipFixtures.h"

#include <zlib.h>

#include <cstring>

#include "TempDataFolder.h"

namespace kestrtest {

namespace {
// Reads low byte first without a bounds check; the caller makes sure both bytes exist.
unsigned get16(const std::vector<unsigned char>& b, size_t at) { return b[at] | (b[at + 1] << 8); }
unsigned get32(const std::vector<unsigned char>& b, size_t at) {
  return get16(b, at) | (static_cast<unsigned>(get16(b, at + 2)) << 16);
}
void put16(std::vector<unsigned char>& b, size_t at, unsigned v) {
  b[at] = static_cast<unsigned char>(v);
  b[at + 1] = static_cast<unsigned char>(v >> 8);
}
void put32(std::vector<unsigned char>& b, size_t at, unsigned v) {
  put16(b, at, v & 0xFFFF);
  put16(b, at + 2, v >> 16);
}
}  // namespace

// The old archive is removed first because zip would otherwise update it and keep its entries. The
// && chain stops at the first failure, and the result is then empty. The options are unquoted so
// that several switches can be passed.
std::vector<unsigned char> runZipTool(const std::string& folder, const std::string& archive,
                                      const std::string& options, const std::vector<std::string>& names) {
  std::string command = "cd '" + folder + "' && rm -f '" + archive + "' && zip -q -X " + options + " '" + archive + "'";
  for (const std::string& n : names) command += " '" + n + "'";
  if (runCommand(command) != 0) return {};
  return readWholeFile(folder + "/" + archive);
}

std::vector<LocalEntry> listLocalEntries(const std::vector<unsigned char>& zip) {
  std::vector<LocalEntry> entries;
  size_t at = 0;
  // The walk ends at the first record without the local header signature, normally the central
  // directory, or when fewer than 30 bytes remain.
  while (at + 30 <= zip.size() && get32(zip, at) == 0x04034b50) {
    LocalEntry e;
    e.headerOffset = at;
    e.flags = get16(zip, at + 6);
    e.method = get16(zip, at + 8);
    e.compressedSize = get32(zip, at + 18);
    e.uncompressedSize = get32(zip, at + 22);
    e.nameLength = get16(zip, at + 26);
    e.extraLength = get16(zip, at + 28);
    // With the header at 0, a 5-byte name and no extra field, data starts at 35; 100 compressed
    // bytes put the next header at 135.
    e.dataOffset = at + 30 + e.nameLength + e.extraLength;
    if (at + 30 + e.nameLength <= zip.size())
      e.name.assign(reinterpret_cast<const char*>(zip.data()) + at + 30, e.nameLength);
    entries.push_back(e);
    if (e.flags & 8) break;  // sizes in a descriptor: the walk cannot go on simply
    at = e.dataOffset + e.compressedSize;
  }
  return entries;
}

// Writes local headers and data only, with no central directory. A size of 0xFFFFFFFF or a
// negative name length stands for the real one; other values are written as given, even when they
// contradict the data.
std::vector<unsigned char> writeRawLocalEntries(const std::vector<RawEntry>& entries) {
  std::vector<unsigned char> out;
  for (const RawEntry& e : entries) {
    size_t at = out.size();
    // The zero fill also sets the time, date and extra length fields, which are not written below.
    out.resize(at + 30, 0);
    put32(out, at, 0x04034b50);
    put16(out, at + 4, 20);
    put16(out, at + 6, e.flags);
    put16(out, at + 8, e.method);
    put32(out, at + 14, e.crc);
    put32(out, at + 18, e.compressedSize == 0xFFFFFFFFu ? static_cast<unsigned>(e.data.size()) : e.compressedSize);
    put32(out, at + 22, e.uncompressedSize == 0xFFFFFFFFu ? static_cast<unsigned>(e.data.size()) : e.uncompressedSize);
    put16(out, at + 26, e.nameLengthField < 0 ? static_cast<unsigned>(e.name.size()) : static_cast<unsigned>(e.nameLengthField));
    out.insert(out.end(), e.name.begin(), e.name.end());
    out.insert(out.end(), e.data.begin(), e.data.end());
  }
  return out;
}

std::vector<unsigned char> rawDeflate(const std::vector<unsigned char>& bytes) {
  z_stream s;
  std::memset(&s, 0, sizeof(s));
  // Negative window bits give a bare deflate stream without zlib header and checksum, the form ZIP
  // entries hold.
  deflateInit2(&s, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
  // deflateBound gives room for the worst case, so one deflate call with Z_FINISH can complete the
  // stream.
  std::vector<unsigned char> out(deflateBound(&s, bytes.size()) + 16);
  s.next_in = const_cast<unsigned char*>(bytes.data());
  s.avail_in = static_cast<unsigned>(bytes.size());
  s.next_out = out.data();
  s.avail_out = static_cast<unsigned>(out.size());
  deflate(&s, Z_FINISH);
  out.resize(s.total_out);
  deflateEnd(&s);
  return out;
}

std::vector<unsigned char> patchSignature(std::vector<unsigned char> zip, size_t entry) {
  std::vector<LocalEntry> list = listLocalEntries(zip);
  // Turns the signature's last byte from 0x04 into 0x5E. The walk then stops before this entry, so
  // a second call does not undo the change.
  if (entry < list.size()) zip[list[entry].headerOffset + 3] ^= 0x5A;
  return zip;
}

std::vector<unsigned char> setNameLength(std::vector<unsigned char> zip, size_t entry, unsigned length) {
  std::vector<LocalEntry> list = listLocalEntries(zip);
  // Only the field changes and no bytes move: raising 5 to 9 makes the data seem to start 4 bytes
  // later.
  if (entry < list.size()) put16(zip, list[entry].headerOffset + 26, length);
  return zip;
}

std::vector<unsigned char> setSizes(std::vector<unsigned char> zip, size_t entry, unsigned compressed,
                                    unsigned uncompressed) {
  std::vector<LocalEntry> list = listLocalEntries(zip);
  if (entry < list.size()) {
    put32(zip, list[entry].headerOffset + 18, compressed);
    put32(zip, list[entry].headerOffset + 22, uncompressed);
  }
  return zip;
}

std::vector<unsigned char> truncateInData(std::vector<unsigned char> zip, size_t entry, size_t keep) {
  std::vector<LocalEntry> list = listLocalEntries(zip);
  // Everything after the kept bytes goes, later entries and directory included. A keep beyond the
  // archive's end would lengthen it with zeros.
  if (entry < list.size()) zip.resize(list[entry].dataOffset + keep);
  return zip;
}

std::vector<unsigned char> shortenDeflateStream(std::vector<unsigned char> zip, size_t entry, unsigned keep) {
  std::vector<LocalEntry> list = listLocalEntries(zip);
  // Lowers the stated compressed size but leaves the stream's bytes in place, so the next header
  // is then looked for inside the old data.
  if (entry < list.size()) put32(zip, list[entry].headerOffset + 18, keep);
  return zip;
}

// The same seed gives the same bytes, and a longer result begins with the shorter one. Bits 16 to
// 23 are used because the low bits repeat quickly.
std::vector<unsigned char> patternBytes(size_t n, unsigned seed) {
  std::vector<unsigned char> v(n);
  unsigned x = seed * 2654435761u + 1;
  for (size_t i = 0; i < n; ++i) {
    x = x * 1103515245u + 12345u;
    v[i] = static_cast<unsigned char>(x >> 16);
  }
  return v;
}

// Repeated words give deflate something to compress. The last word is cut so that the length is
// exactly n.
std::vector<unsigned char> textBytes(size_t n, unsigned seed) {
  static const char* words[] = {"track ", "car ", "nitro ", "drift ", "lap ", "boost ", "\n"};
  std::vector<unsigned char> v;
  unsigned x = seed + 7;
  while (v.size() < n) {
    x = x * 1103515245u + 12345u;
    const char* w = words[(x >> 16) % 7];
    v.insert(v.end(), w, w + std::strlen(w));
  }
  v.resize(n);
  return v;
}

}  // namespace kestrtest

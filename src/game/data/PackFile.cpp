/*
 * Reads numbered sub-files out of an open pack. Seeking comes first: it checks the directory and
 * leaves the file at the sub-file's first byte, and the information and text readers then consume
 * bytes from wherever the file stands. Integers are assembled byte by byte, so the host's byte
 * order does not matter.
 */
#include "game/data/PackFile.h"
#include "core/SAllocator.h"

#include <cstdint>
#include <cstring>
#include <vector>

#include "io/IReadFile.h"

namespace {

bool ReadU16(strova::io::IReadFile* file, uint32_t* value) {
  uint8_t bytes[2];
  if (file->read(bytes, 2) != 2) return false;
  *value = static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8;
  return true;
}

uint32_t DecodeU32(const uint8_t* bytes) {
  return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
         static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

bool ReadU32(strova::io::IReadFile* file, uint32_t* value) {
  uint8_t bytes[4];
  if (file->read(bytes, 4) != 4) return false;
  *value = DecodeU32(bytes);
  return true;
}

}  // namespace

bool SeekPackSubFile(strova::io::IReadFile* file, int subFile) {
  if (!file || subFile < 0) return false;
  const int64_t size = file->getSize();
  if (!file->seek(0)) return false;
  uint32_t count = 0;
  if (!ReadU16(file, &count) || static_cast<uint32_t>(subFile) >= count) return false;
  // With 3 sub-files the data starts at 2 + 18 = 20; sub-file 1 has its entry at byte 8, and an
  // offset of 100 there leads to byte 120.
  const int64_t dataStart = 2 + 6 * static_cast<int64_t>(count);
  if (dataStart > size) return false;  // the directory itself does not fit
  if (!file->seek(2 + 6 * static_cast<long>(subFile))) return false;
  uint32_t offset = 0;
  if (!ReadU32(file, &offset)) return false;
  // Summed in 64 bits, so a large unsigned offset cannot wrap round to a position inside the file.
  const int64_t start = dataStart + offset;
  if (start >= size) return false;
  return file->seek(static_cast<long>(start));
}

int ReadPackInfo(strova::io::IReadFile* file, int* fields, int count) {
  if (!file || !fields || count <= 0) return 0;
  uint8_t skipped;
  if (file->read(&skipped, 1) != 1) return 0;
  std::vector<uint8_t> bytes(static_cast<size_t>(count) * 4);
  const int got = file->read(bytes.data(), static_cast<unsigned>(bytes.size()));
  // A partial last field is dropped: 10 bytes give 2 fields. A negative read result counts as no
  // data.
  const int whole = got > 0 ? got / 4 : 0;
  for (int i = 0; i < whole; ++i) fields[i] = static_cast<int32_t>(DecodeU32(&bytes[static_cast<size_t>(i) * 4]));
  return whole;
}

int ReadPackTexts(strova::io::IReadFile* file, strova::core::stringc* texts, int count) {
  if (!file || !texts) return 0;
  uint32_t ignored = 0;
  if (!ReadU32(file, &ignored)) return 0;
  int taken = 0;
  for (int i = 0; i < count; ++i) {
    uint32_t raw = 0;
    if (!ReadU32(file, &raw)) break;
    // The cast restores the sign, so 0xFFFFFFFF becomes -1 and is refused below; the 64-bit type
    // keeps length + 1 from overflowing.
    const int64_t length = static_cast<int32_t>(raw);
    const int64_t left = static_cast<int64_t>(file->getSize()) - file->getPos();
    if (length < 0 || length + 1 > left) break;  // a length the pack cannot hold
    // Counted before the text is read, so an empty text counts too, and a short read below still
    // includes this one although its slot is left untouched.
    ++taken;
    if (length == 0) continue;
    std::vector<char> bytes(static_cast<size_t>(length) + 1);
    if (file->read(bytes.data(), static_cast<unsigned>(bytes.size())) != static_cast<int>(bytes.size())) break;
    // The text ends at its length or at an earlier zero byte, whatever the last byte holds.
    texts[i].assign(bytes.data(), strnlen(bytes.data(), static_cast<size_t>(length)));
  }
  return taken;
}

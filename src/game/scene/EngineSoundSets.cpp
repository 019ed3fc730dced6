// The engine-sound set reader, field by field.
#include "game/scene/EngineSoundSets.h"

#include <android/log.h>

#include <cstdint>

#include "io/IReadFile.h"

namespace {

const char kTag[] = "EngineSoundSets";

bool readBytes(strova::io::IReadFile* file, uint8_t* out, unsigned size) {
  // A short read counts as a failure, as does an error code.
  return file->read(out, size) == static_cast<int>(size);
}

// Put together byte by byte, so the host's byte order doesn't matter: 0x34, 0x12 gives 0x1234.
bool readU16(strova::io::IReadFile* file, uint32_t* value) {
  uint8_t b[2];
  if (!readBytes(file, b, 2)) return false;
  *value = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8;
  return true;
}

bool readU32(strova::io::IReadFile* file, uint32_t* value) {
  uint8_t b[4];
  if (!readBytes(file, b, 4)) return false;
  *value = static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
           static_cast<uint32_t>(b[3]) << 24;
  return true;
}

// Can come out negative: four 0xFF bytes give -1, which is why the entry counts are tested for it.
bool readI32(strova::io::IReadFile* file, int* value) {
  uint32_t u;
  if (!readU32(file, &u)) return false;
  *value = static_cast<int>(static_cast<int32_t>(u));
  return true;
}

bool readEntries(strova::io::IReadFile* file, int count, std::vector<EngineSoundEntry>* out) {
  // Allocates before reading, so the count must already be checked. On failure the vector keeps
  // partly read entries, which the caller clears.
  out->resize(static_cast<size_t>(count));
  for (EngineSoundEntry& e : *out) {
    if (!readI32(file, &e.id) || !readI32(file, &e.startRpm) || !readI32(file, &e.pitchRpm) ||
        !readI32(file, &e.endRpm))
      return false;
  }
  return true;
}

// Returns false so that a caller can log and leave in one statement.
bool fail(const char* what, int setIndex) {
  __android_log_print(ANDROID_LOG_WARN, kTag, "set %d: %s, no engine sound", setIndex, what);
  return false;
}

}  // namespace

bool ReadEngineSoundSet(strova::io::IReadFile* file, int setIndex, EngineSoundSet* out) {
  // Emptied first, so every failure leaves both lists empty.
  out->on.clear();
  out->off.clear();
  if (!file) return fail("no file", setIndex);
  const long long size = file->getSize();
  uint32_t count = 0;
  if (!file->seek(0) || !readU16(file, &count)) return fail("no set count", setIndex);
  if (setIndex < 0 || static_cast<uint32_t>(setIndex) >= count) return fail("beyond the directory", setIndex);
  // With 12 sets the directory ends at byte 74, and set 8 has its entry at byte 50.
  const long long directoryEnd = 2 + 6LL * count;
  uint32_t offset = 0;
  if (directoryEnd > size || !file->seek(2 + 6L * setIndex) || !readU32(file, &offset))
    return fail("directory outside the file", setIndex);
  // Added in 64 bits, so a huge offset can't wrap round to a place inside the file.
  const long long record = directoryEnd + offset;
  int on = 0, off = 0;
  if (record + 8 > size || !file->seek(static_cast<long>(record)) || !readI32(file, &on) || !readI32(file, &off))
    return fail("record outside the file", setIndex);
  const long long left = size - record - 8;
  // An entry takes 16 bytes: 3 on and 2 off need 80 after the record's two counts. This keeps a
  // damaged count from reaching resize.
  if (on < 0 || off < 0 || 16LL * on + 16LL * off > left) return fail("entry counts outside the file", setIndex);
  if (!readEntries(file, on, &out->on) || !readEntries(file, off, &out->off)) {
    out->on.clear();
    out->off.clear();
    return fail("short entries", setIndex);
  }
  return true;
}

/*
 * Reads one table record, a low-byte-first 16-bit count, that many 16-bit offsets and a text
 * block, into two heap arrays the pack owns. Load fills local arrays first and hands them to the
 * members only when both are complete, so a failed load leaves the pack unloaded. When it skips a
 * record or runs out of memory it still moves past what remains of it, at most to the end of the
 * file.
 */
#include "menu/StringPack.h"

#include <new>

#include "io/IReadFile.h"

const char kStringNotLoaded[] = "!!NOT LOADED!!";
const char kStringIndexOverLimit[] = "ERR: INDEX OVER LIMIT!!!";

namespace {

bool ReadU16(strova::io::IReadFile* file, uint16_t* value) {
  unsigned char bytes[2];
  if (file->read(bytes, 2) != 2) return false;
  *value = static_cast<uint16_t>(bytes[0] | (bytes[1] << 8));
  return true;
}

// Moves past the rest of a record; the file's own end bounds the move.
void Skip(strova::io::IReadFile* file, long bytes) {
  const long left = file->getSize() - file->getPos();
  file->seek(bytes < left ? bytes : left, true);
}

}  // namespace

StringPack::~StringPack() { Unload(); }

void StringPack::Unload() {
  delete[] m_offsets;
  delete[] m_text;
  m_offsets = nullptr;
  m_text = nullptr;
  m_count = 0;
  m_size = 0;
}

int StringPack::Load(strova::io::IReadFile* file, int size, int mode) {
  if (size == 0 || !file) return -1;
  uint16_t count = 0;
  if (!ReadU16(file, &count)) return -1;
  // The count's own two bytes are already behind the position: a count of 3 with 20 bytes of text
  // leaves 2 * 3 + 20 = 26.
  const long record = 2L * count + static_cast<uint32_t>(size);
  if (IsLoaded() || mode != 1) {
    Skip(file, record);
    return 0;
  }
  // A record of no strings holds no text the table could show: skipped whole.
  if (count == 0) {
    Skip(file, record);
    return 0;
  }
  if (record > file->getSize() - file->getPos()) {
    Skip(file, record);
    return -1;
  }
  uint16_t* offsets = new (std::nothrow) uint16_t[count];
  if (!offsets) {
    Skip(file, record);
    return -1;
  }
  unsigned char pair[2];
  for (int i = 0; i < count; ++i) {
    if (file->read(pair, 2) != 2) {
      delete[] offsets;
      return -1;
    }
    offsets[i] = static_cast<uint16_t>(pair[0] | (pair[1] << 8));
  }
  const uint32_t textSize = static_cast<uint32_t>(size);
  char* text = new (std::nothrow) char[textSize + 1];
  if (!text) {
    delete[] offsets;
    // The offsets have been read by now, so only the text is left to pass.
    Skip(file, textSize);
    return -2;
  }
  if (file->read(text, textSize) != static_cast<int>(textSize)) {
    delete[] offsets;
    delete[] text;
    return -1;
  }
  text[textSize] = 0;
  m_count = count;
  m_offsets = offsets;
  m_text = text;
  m_size = textSize;
  return 0;
}

/*
 * Supplies the career table readers with their input: a whole file is copied into memory, and the
 * cursor then hands out its integers in order.
 */
#include "game/data/TableBytes.h"

#include "io/IReadFile.h"

bool TableBytes::Read(int32_t* value) {
  if (Left() < 4) return false;
  const uint8_t* b = m_data + m_position;
  *value = static_cast<int32_t>(static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 |
                                static_cast<uint32_t>(b[2]) << 16 | static_cast<uint32_t>(b[3]) << 24);
  // Moves only after 4 bytes were known to be held, so the position never passes the size and
  // Left() cannot wrap.
  m_position += 4;
  return true;
}

std::vector<uint8_t> ReadWholeTableFile(strova::io::IReadFile* file) {
  std::vector<uint8_t> bytes;
  if (!file) return bytes;
  const long size = file->getSize();
  if (size <= 0 || !file->seek(0)) return bytes;
  bytes.resize(static_cast<size_t>(size));
  const int got = file->read(bytes.data(), static_cast<unsigned>(size));
  // Trims the buffer to what was really read; otherwise a short read would leave zeros that parse
  // as table values.
  bytes.resize(got > 0 ? static_cast<size_t>(got) : 0);
  return bytes;
}

// A cursor over the bytes of a career table: little-endian signed 32-bit integers read
// one at a time, with the count of bytes still held, so a reader can bound every count
// from the file before it allocates for it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace strova {
namespace io {
class IReadFile;
}
}  // namespace strova

class TableBytes {
 public:
  TableBytes(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

  size_t Left() const { return m_size - m_position; }
  // Whole integers still held.
  size_t IntsLeft() const { return Left() / 4; }
  // False, without moving, when fewer than 4 bytes remain.
  bool Read(int32_t* value);

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_position = 0;
};

// The whole content of an open file (empty when it cannot be read).
std::vector<uint8_t> ReadWholeTableFile(strova::io::IReadFile* file);

// The bytes of a fuzz input read in order: a byte, an 8-byte double, a text of a length
// byte; past the end every read gives zeros (and texts are empty).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

class FuzzInputReader {
 public:
  FuzzInputReader(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
  uint8_t byte() { return m_at < m_size ? m_data[m_at++] : 0; }
  bool more() const { return m_at < m_size; }
  double number() {
    uint8_t raw[8] = {};
    for (uint8_t& b : raw) b = byte();
    double x;
    std::memcpy(&x, raw, 8);
    return x;
  }
  std::string text() {
    const size_t n = byte();
    std::string s;
    for (size_t i = 0; i < n && more(); ++i) s += static_cast<char>(byte());
    return s;
  }

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_at = 0;
};

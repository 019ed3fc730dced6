// The player's growable byte buffer. A read-only buffer wraps bytes owned by someone
// else: it never grows and is never freed. Capacities are rounded up to 256 bytes.
#pragma once

#include "base/bx_alloc.h"
#include "base/bx_string.h"

namespace swfcore {

class membuf {
 public:
  SWF_PLAYER_ALLOCATED
  enum read_only_enum { READ_ONLY };

  membuf();
  membuf(const void* bytes, int count);
  membuf(read_only_enum, const void* bytes, int count);
  explicit membuf(const bx_string& text);
  membuf(const membuf& other);
  ~membuf();
  membuf& operator=(const membuf& other);

  int size() const { return m_size; }
  int get_capacity() const { return m_capacity; }
  bool is_read_only() const { return m_read_only; }
  const void* data() const { return m_data; }
  void* data();
  unsigned char operator[](int index) const;
  unsigned char& operator[](int index);

  // Grows to n bytes (never shrinks the allocation); false when the bytes could not be had.
  bool resize(int n);
  void reserve(int n);
  static int capacity(int n);  // n rounded up to 256; 256 for 0

  void append(const void* bytes, int count);
  void append(const membuf& other);
  void append(const bx_string& text);
  void append(unsigned char byte);
  void shrink();

  bool operator==(const membuf& other) const;
  bool operator!=(const membuf& other) const { return !(*this == other); }

 private:
  int m_size;
  int m_capacity;
  unsigned char* m_data;
  bool m_read_only;
};

}  // namespace swfcore

// The player's string: UTF-8 text as bytes, up to 14 bytes held inline, longer texts in a
// heap buffer rounded to 16 bytes, with a cached 24-bit case-insensitive hash.
//
// Length means bytes; the utf8_* views count decoded characters. Every change of the text
// marks the hash not computed. Index checks log through the assertion and keep the access
// inside the text: a read out of range gives 0, a write goes nowhere.
#pragma once

#include <cstdint>
#include <cstring>

namespace swfcore {

class bx_string {
 public:
  bx_string();
  bx_string(const char* text);  // NOLINT: null gives the empty string
  bx_string(const bx_string& other);
  ~bx_string();

  bx_string& operator=(const bx_string& other);
  bx_string& operator=(const char* text);  // null leaves the string unchanged

  int size() const { return is_heap() ? m_heap.size - 1 : static_cast<unsigned char>(m_local[0]) - 1; }
  int length() const { return size(); }
  const char* c_str() const { return is_heap() ? m_heap.buffer : m_local + 1; }
  bool is_heap() const { return static_cast<unsigned char>(m_local[0]) == 0xFF; }
  // Bytes of the heap buffer (0 inline).
  int heap_capacity() const { return is_heap() ? m_heap.capacity : 0; }

  // The terminator at [length] may be addressed.
  char operator[](int index) const;
  char& operator[](int index);

  int get_hashi() const {
    if (!is_hash_computed()) compute_hashi();
    return static_cast<int32_t>((m_hash_flags & kHashUnset) << 8) >> 8;
  }
  bool is_hash_computed() const { return (m_hash_flags & 0xFFFFFF) != 0xFFFFFF; }
  bool is_permanent() const { return (m_hash_flags & kPermanentFlag) != 0; }
  void set_permanent(bool permanent);
  // A small number (1 to 127) that a table caches on the string beside its hash, so that
  // looking the same string up again asks nothing else; 0 until set, and dropped with the
  // hash whenever the text changes. The standard member table is its one user.
  int lookup_tag() const { return static_cast<int>(m_hash_flags >> kTagShift); }
  void set_lookup_tag(int tag) const {
    m_hash_flags = (m_hash_flags & ~kTagMask) | ((static_cast<uint32_t>(tag) << kTagShift) & kTagMask);
  }

  bool operator==(const bx_string& other) const;
  bool operator==(const char* text) const;
  bool operator!=(const bx_string& other) const { return !(*this == other); }
  bool operator!=(const char* text) const { return !(*this == text); }
  bool operator<(const bx_string& other) const;
  static int stricmp(const char* a, const char* b);
  // Equality ignoring case as stricmp decides it; texts of the same bytes answer without
  // the library call.
  static bool equal_ignoring_case(const bx_string& a, const bx_string& b) {
    if (!a.is_heap() && !b.is_heap()) {
      // Both inline: the length byte, the text and its terminator, compared as two words
      // of the 16-byte blocks with the bytes past the terminator masked off.
      if (same_inline_bytes(a, b)) return true;
      return stricmp(a.c_str(), b.c_str()) == 0;
    }
    const int n = a.size();
    if (n == b.size()) {
      // Member names are short: eight bytes at a time, then bytes, beat the library call.
      const char* x = a.c_str();
      const char* y = b.c_str();
      int i = 0;
      for (; i + 8 <= n; i += 8) {
        uint64_t p, q;
        std::memcpy(&p, x + i, 8);
        std::memcpy(&q, y + i, 8);
        if (p != q) break;
      }
      while (i < n && x[i] == y[i]) ++i;
      if (i == n) return true;
    }
    return stricmp(a.c_str(), b.c_str()) == 0;
  }

  void resize(int n);
  bx_string& operator+=(const char* text);
  bx_string& operator+=(const bx_string& other);
  bx_string& operator+=(char byte);
  void append_wide_char(uint32_t code_point);
  void append_wide_char(uint16_t code_unit);
  void insert(int position, char byte);
  void erase(int position, int count);
  static void encode_utf8_from_wchar(bx_string* result, const uint16_t* wide);
  static void encode_utf8_from_wchar(bx_string* result, const uint32_t* wide);

  static int utf8_char_count(const char* bytes, int byte_count);
  int utf8_length() const { return utf8_char_count(c_str(), size()); }
  uint32_t utf8_char_at(int index) const;
  bx_string utf8_substring(int start, int end) const;
  bx_string utf8_to_lower() const;
  bx_string utf8_to_upper() const;

 private:
  static const uint32_t kPermanentFlag = 1u << 24;
  static const uint32_t kHashUnset = 0xFFFFFF;
  static const int kTagShift = 25;
  static const uint32_t kTagMask = 0x7Fu << kTagShift;

  void invalidate_hash() { m_hash_flags = (m_hash_flags | kHashUnset) & ~kTagMask; }
  void compute_hashi() const;
  // Whether two inline strings hold the same length and bytes (every byte of an inline
  // block is written from construction on, so the whole block may be read).
  static bool same_inline_bytes(const bx_string& a, const bx_string& b) {
    static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the masks keep the low-addressed bytes");
    const unsigned used = static_cast<unsigned char>(a.m_local[0]) + 1;  // length byte, text, terminator
    uint64_t a0, a1, b0, b1;
    std::memcpy(&a0, a.m_local, 8);
    std::memcpy(&a1, a.m_local + 8, 8);
    std::memcpy(&b0, b.m_local, 8);
    std::memcpy(&b1, b.m_local + 8, 8);
    // Without branches: the lengths of the names looked up one after another vary.
    const unsigned low = used < 8 ? used : 8;  // 2 to 8 bytes of the first word
    const unsigned high = used - low;          // 0 to 8 bytes of the second
    const uint64_t low_mask = ~uint64_t(0) >> (64 - 8 * low);
    const uint64_t high_mask = (~uint64_t(0) >> ((64 - 8 * high) & 63)) & (uint64_t(0) - (high != 0));
    return ((a0 ^ b0) & low_mask) == 0 && ((a1 ^ b1) & high_mask) == 0;
  }
  char* writable() { return is_heap() ? m_heap.buffer : m_local + 1; }
  void append_bytes(const char* bytes, int count);
  void assign_bytes(const char* bytes, int count);

  union {
    // m_local[0]: length + 1 (1 to 15); the text and its terminator follow.
    char m_local[16];
    struct {
      char marker;  // 0xFF
      int32_t size;      // length + 1
      int32_t capacity;  // bytes of the buffer
      char* buffer;
    } m_heap;
  };
  // Low 24 bits: the case-insensitive hash (0xFFFFFF: not computed); bit 24: permanent;
  // bits 25 to 31: the lookup tag.
  mutable uint32_t m_hash_flags;
};

// A string compared ignoring ASCII case: the key of the case-insensitive tables.
class bx_stringi : public bx_string {
 public:
  bx_stringi() {}
  bx_stringi(const char* text) : bx_string(text) {}  // NOLINT
  bx_stringi(const bx_string& other) : bx_string(other) {}  // NOLINT
  bx_stringi& operator=(const char* text) {
    bx_string::operator=(text);
    return *this;
  }
  bx_stringi& operator=(const bx_string& other) {
    bx_string::operator=(other);
    return *this;
  }
  bool operator==(const bx_stringi& other) const {
    return this == &other || equal_ignoring_case(*this, other);
  }
  bool operator==(const char* text) const { return stricmp(c_str(), text) == 0; }
  bool operator!=(const bx_stringi& other) const { return !(*this == other); }
};

// Keys that point at strings living elsewhere: hashed with the string's cached
// case-insensitive hash, compared case-sensitively (string_pointer) or not (stringi_pointer).
struct string_pointer {
  const bx_string* m_string;
  string_pointer(const bx_string* s = nullptr) : m_string(s) {}  // NOLINT
  bool operator==(const string_pointer& other) const;
};

struct stringi_pointer {
  const bx_string* m_string;
  stringi_pointer(const bx_string* s = nullptr) : m_string(s) {}  // NOLINT
  bool operator==(const stringi_pointer& other) const;
};

// vsnprintf into a 500-byte buffer (at most 499 bytes of text).
bx_string string_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

}  // namespace swfcore

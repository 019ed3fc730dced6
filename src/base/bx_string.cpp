/*
 * Stores text either inside the object or in a heap buffer, and resize alone moves it between the
 * two. Assigning and appending first resize, then check that the size was reached, then copy the
 * bytes. Changes of the text must end with the hash marked unset or replaced, because resize does
 * that only when the length changes. The character functions walk the bytes with the UTF-8 decoder
 * from the start and take a decoded 0 as the end.
 */
#include "base/bx_string.h"

#include <strings.h>

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "base/bx_alloc.h"
#include "base/bx_assert.h"
#include "base/utf8.h"

namespace swfcore {

namespace {

// The length byte, 14 bytes of text and the terminator fill the 16-byte block.
const int kInlineMax = 14;
const int kMaxLength = 0x7FFFFFF0;

// A length of 15 needs 16 bytes, a length of 16 needs 32.
int heap_bytes(int n) { return (n + 16) & ~15; }  // n + 1 rounded up to 16

}  // namespace

bx_string::bx_string() : m_hash_flags(kHashUnset) {
  std::memset(m_local, 0, sizeof m_local);
  m_local[0] = 1;
}

bx_string::bx_string(const char* text) : bx_string() {
  if (text) assign_bytes(text, static_cast<int>(std::strlen(text)));
}

bx_string::bx_string(const bx_string& other) : bx_string() {
  // Hashing the source first caches the result there too, so neither string has to hash this text
  // again.
  other.get_hashi();
  assign_bytes(other.c_str(), other.size());
  // Set after assign_bytes, whose resize marks the hash unset. The permanent flag and the lookup
  // tag stay behind.
  m_hash_flags = other.m_hash_flags & kHashUnset;
}

bx_string::~bx_string() {
  if (is_heap()) free_internal(m_heap.buffer, m_heap.capacity);
}

bx_string& bx_string::operator=(const bx_string& other) {
  if (this == &other) return *this;
  other.get_hashi();
  assign_bytes(other.c_str(), other.size());
  // The target keeps its own permanent flag, takes the source's hash and loses its lookup tag.
  m_hash_flags = (m_hash_flags & kPermanentFlag) | (other.m_hash_flags & kHashUnset);
  return *this;
}

bx_string& bx_string::operator=(const char* text) {
  if (!text) return *this;
  assign_bytes(text, static_cast<int>(std::strlen(text)));
  // Needed when the length stays the same: assigning "dog" over "cat" makes resize return early
  // with the old hash still in place.
  invalidate_hash();
  return *this;
}

// Leaves the hash to the caller. The bytes may lie inside this string's own text.
void bx_string::assign_bytes(const char* bytes, int count) {
  if (count == 0) {
    resize(0);
    return;
  }
  const char* text = c_str();
  if (bytes >= text && bytes <= text + size()) {  // a part of our own text
    int offset = static_cast<int>(bytes - text);
    // Moves before resizing, since resize may free the buffer that bytes points into. Taking 3
    // bytes at offset 2 of "abcdef" gives "cdedef", which resize cuts to "cde".
    std::memmove(writable(), writable() + offset, static_cast<size_t>(count));
    resize(count);
    return;
  }
  resize(count);
  if (size() != count) return;  // no memory
  std::memcpy(writable(), bytes, static_cast<size_t>(count));
}

char bx_string::operator[](int index) const {
  BX_ASSERT(index >= 0 && index <= size());
  if (index < 0 || index > size()) return 0;
  return c_str()[index];
}

char& bx_string::operator[](int index) {
  BX_ASSERT(index >= 0 && index <= size());
  if (index < 0 || index > size()) {
    // One per thread and cleared at each use, so a stray write is never read back by a later call.
    static thread_local char s_nowhere;
    s_nowhere = 0;
    return s_nowhere;
  }
  // The caller may write through the reference, so the hash is dropped even if it only reads.
  // Write before the hash is next asked for, or the cached value goes stale.
  invalidate_hash();
  return writable()[index];
}

// Runs from the last byte to the first and folds only A to Z. "A" and "a" both give (5381 * 33) ^
// 97 = 177604.
void bx_string::compute_hashi() const {
  uint32_t h = 5381;
  const unsigned char* text = reinterpret_cast<const unsigned char*>(c_str());
  for (int i = size() - 1; i >= 0; --i) {
    unsigned c = text[i];
    if (c >= 'A' && c <= 'Z') c += 32;
    h = (h * 33) ^ c;
  }
  // A text whose hash happens to be 0xFFFFFF looks uncomputed and is hashed again at each request;
  // the answer is the same.
  m_hash_flags = (m_hash_flags & ~kHashUnset) | (h & kHashUnset);
}

void bx_string::set_permanent(bool permanent) {
  if (permanent)
    m_hash_flags |= kPermanentFlag;
  else
    m_hash_flags &= ~kPermanentFlag;
}

bool bx_string::operator==(const bx_string& other) const {
  return this == &other || std::strcmp(c_str(), other.c_str()) == 0;
}

bool bx_string::operator==(const char* text) const { return text && std::strcmp(c_str(), text) == 0; }

bool bx_string::operator<(const bx_string& other) const { return std::strcmp(c_str(), other.c_str()) < 0; }

int bx_string::stricmp(const char* a, const char* b) { return strcasecmp(a, b); }

// When the length is refused or memory runs out, the string keeps its old text and length, so
// callers compare size() afterwards. Growing does not promise the content of the new bytes; the
// caller fills them.
void bx_string::resize(int n) {
  BX_ASSERT(n >= 0 && n <= kMaxLength);
  if (n < 0 || n > kMaxLength) return;
  const int length = size();
  if (n == length) return;
  invalidate_hash();
  if (!is_heap()) {
    if (n <= kInlineMax) {
      m_local[0] = static_cast<char>(n + 1);
      m_local[1 + n] = 0;
      return;
    }
    int bytes = heap_bytes(n);
    char* buffer = static_cast<char*>(malloc_internal(static_cast<size_t>(bytes), swf::MEMHINT_DEFAULT));
    BX_ASSERT(buffer);
    if (!buffer) return;
    std::memset(buffer, 0, static_cast<size_t>(bytes));
    std::memcpy(buffer, m_local + 1, static_cast<size_t>(length));
    // The heap fields overlay the inline text, so it must be copied out before this write.
    m_heap.marker = static_cast<char>(0xFF);
    m_heap.size = n + 1;
    m_heap.capacity = bytes;
    m_heap.buffer = buffer;
    return;
  }
  if (n > kInlineMax) {
    int bytes = heap_bytes(n);
    // Shrinking reallocates as well: going from 40 to 20 bytes of text takes the buffer from 48 to
    // 32. The capacity must match the real allocation, because it is passed back when the buffer
    // is freed.
    if (m_heap.capacity != bytes) {
      char* buffer = static_cast<char*>(realloc_internal(m_heap.buffer, static_cast<size_t>(bytes),
                                                         static_cast<size_t>(m_heap.capacity), swf::MEMHINT_DEFAULT));
      BX_ASSERT(buffer);
      if (!buffer) return;
      m_heap.buffer = buffer;
      m_heap.capacity = bytes;
    }
    m_heap.size = n + 1;
    m_heap.buffer[n] = 0;
    return;
  }
  // Saved first, because writing the inline block overwrites both fields.
  char* buffer = m_heap.buffer;
  int capacity = m_heap.capacity;
  // A heap buffer has at least 16 bytes, so 15 can be read. With the length byte they rewrite the
  // whole inline block, which same_inline_bytes relies on.
  std::memcpy(m_local + 1, buffer, 15);
  m_local[0] = static_cast<char>(n + 1);
  m_local[1 + n] = 0;
  free_internal(buffer, static_cast<size_t>(capacity));
}

void bx_string::append_bytes(const char* bytes, int count) {
  if (count <= 0) return;
  const int length = size();
  const char* text = c_str();
  bool own = bytes >= text && bytes <= text + length;
  // Remembered as an offset because resize may move the text, as when a string is appended to
  // itself.
  int offset = own ? static_cast<int>(bytes - text) : 0;
  // Compared by subtraction so that the sum cannot overflow.
  if (count > kMaxLength - length) return;
  resize(length + count);
  if (size() != length + count) return;
  const char* source = own ? c_str() + offset : bytes;
  std::memmove(writable() + length, source, static_cast<size_t>(count));
}

bx_string& bx_string::operator+=(const char* text) {
  if (text) append_bytes(text, static_cast<int>(std::strlen(text)));
  invalidate_hash();
  return *this;
}

bx_string& bx_string::operator+=(const bx_string& other) {
  append_bytes(other.c_str(), other.size());
  invalidate_hash();
  return *this;
}

bx_string& bx_string::operator+=(char byte) {
  if (byte != 0) append_bytes(&byte, 1);
  invalidate_hash();
  return *this;
}

void bx_string::append_wide_char(uint32_t code_point) {
  char bytes[8];
  int count = 0;
  encode_unicode_character(bytes, &count, code_point);
  append_bytes(bytes, count);
  invalidate_hash();
}

void bx_string::append_wide_char(uint16_t code_unit) { append_wide_char(static_cast<uint32_t>(code_unit)); }

void bx_string::insert(int position, char byte) {
  const int length = size();
  BX_ASSERT(position >= 0 && position <= length);
  if (position < 0 || position > length) return;
  resize(length + 1);
  if (size() != length + 1) return;
  char* text = writable();
  // Inserting 'c' at 2 in "abd" moves the "d" to 3. The terminator is not moved, since resize has
  // already placed it.
  std::memmove(text + position + 1, text + position, static_cast<size_t>(length - position));
  text[position] = byte;
  invalidate_hash();
}

void bx_string::erase(int position, int count) {
  const int length = size();
  BX_ASSERT(position >= 0 && count >= 0 && position <= length && count <= length - position);
  if (position < 0 || count < 0 || position > length || count > length - position) return;
  char* text = writable();
  // The tail moves down before resize cuts it off: erasing 2 bytes at 1 from "abcdef" gives
  // "adefef", then "adef".
  std::memmove(text + position, text + position + count, static_cast<size_t>(length - position - count));
  resize(length - count);
  invalidate_hash();
}

template <class Unit>
static void encode_wide(bx_string* result, const Unit* wide) {
  *result = "";
  if (!wide) return;
  for (const Unit* p = wide; *p; ++p) result->append_wide_char(static_cast<uint32_t>(*p));
}

void bx_string::encode_utf8_from_wchar(bx_string* result, const uint16_t* wide) {
  BX_ASSERT(result);
  if (result) encode_wide(result, wide);
}

void bx_string::encode_utf8_from_wchar(bx_string* result, const uint32_t* wide) {
  BX_ASSERT(result);
  if (result) encode_wide(result, wide);
}

int bx_string::utf8_char_count(const char* bytes, int byte_count) {
  if (!bytes || byte_count <= 0) return 0;
  int count = 0;
  const char* p = bytes;
  while (p < bytes + byte_count) {
    if (decode_next_unicode_character(&p) == 0) break;
    ++count;
  }
  return count;
}

// Decodes from the start on each call, so the cost grows with the index. A negative index skips
// the loop and ends at the assertion.
uint32_t bx_string::utf8_char_at(int index) const {
  const char* p = c_str();
  for (int i = 0; index >= 0; ++i) {
    uint32_t c = decode_next_unicode_character(&p);
    if (c == 0) break;
    if (i == index) return c;
  }
  BX_ASSERT(false);  // the index lies at or past the end
  return 0;
}

// Takes the characters from start up to but not including end. In "héllo", 1 to 3 is "él", the 3
// bytes from offset 1, as é takes two.
bx_string bx_string::utf8_substring(int start, int end) const {
  bx_string result;
  BX_ASSERT(start <= end);
  if (start >= end || start < 0) return result;
  const char* text = c_str();
  const char* p = text;
  const char* first = nullptr;
  int index = 0;
  for (;; ++index) {
    if (index == start) first = p;
    if (index == end) break;
    const char* before = p;
    if (decode_next_unicode_character(&p) == 0) {
      // Goes back to where the failed decode began, so the result ends with the last real
      // character.
      p = before;
      BX_ASSERT(false);  // the end lies past the last character
      break;
    }
  }
  // The start lies past the end of the text.
  if (!first) return result;
  result.assign_bytes(first, static_cast<int>(p - first));
  result.invalidate_hash();
  return result;
}

template <class Map>
static bx_string map_case(const char* text, Map map) {
  bx_string result;
  const char* p = text;
  for (;;) {
    uint32_t c = decode_next_unicode_character(&p);
    if (c == 0) break;
    // The C functions are defined for 0 to 255 only, and their mapping follows the current locale.
    // Higher codes pass through unchanged.
    if (c < 256) c = static_cast<uint32_t>(map(static_cast<int>(c)));
    result.append_wide_char(c);
  }
  return result;
}

bx_string bx_string::utf8_to_lower() const { return map_case(c_str(), [](int c) { return std::tolower(c); }); }
bx_string bx_string::utf8_to_upper() const { return map_case(c_str(), [](int c) { return std::toupper(c); }); }

// Two null keys are equal, a null and a string are not. "Foo" and "foo" share a hash, so only this
// byte comparison keeps them apart.
bool string_pointer::operator==(const string_pointer& other) const {
  if (m_string == other.m_string) return true;
  if (!m_string || !other.m_string) return false;
  return std::strcmp(m_string->c_str(), other.m_string->c_str()) == 0;
}

bool stringi_pointer::operator==(const stringi_pointer& other) const {
  if (m_string == other.m_string) return true;
  if (!m_string || !other.m_string) return false;
  return bx_string::equal_ignoring_case(*m_string, *other.m_string);
}

bx_string string_printf(const char* format, ...) {
  char buffer[500];
  va_list args;
  va_start(args, format);
  std::vsnprintf(buffer, sizeof buffer, format, args);
  va_end(args);
  return bx_string(buffer);
}

}  // namespace swfcore

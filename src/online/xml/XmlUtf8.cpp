// Conversions between UTF-8 and wide text, and the UTF-8 check.
#include "online/xml/XmlNode.h"

namespace slim {

// Writes no terminator: the caller has to use the returned count.
size_t utf8toutf16(const char* text, size_t length, wchar_t* out, size_t capacity) {
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
  size_t i = 0;
  size_t written = 0;
  while (i < length && written < capacity) {
    const unsigned char lead = bytes[i];
    wchar_t ch = 0;
    size_t size = 0;
    if (lead < 0x80) {
      ch = lead;
      size = 1;
    } else if ((lead & 0xE0) == 0xC0) {
      // Checked before the following bytes are read, so a cut sequence is neither read past the
      // end nor written in part.
      if (i + 2 > length) break;
      ch = static_cast<wchar_t>(((lead & 0x1F) << 6) | (bytes[i + 1] & 0x3F));
      size = 2;
    } else if ((lead & 0xF0) == 0xE0) {
      if (i + 3 > length) break;
      // Four bits from the lead and six from each follower: E2 82 AC gives 0x2000 | 0x80 | 0x2C =
      // 0x20AC.
      ch = static_cast<wchar_t>(((lead & 0x0F) << 12) | ((bytes[i + 1] & 0x3F) << 6) | (bytes[i + 2] & 0x3F));
      size = 3;
    } else {
      break;
    }
    out[written++] = ch;
    i += size;
  }
  return written;
}

size_t utf16toutf8(const wchar_t* text, size_t length, char* out, size_t capacity) {
  size_t written = 0;
  for (size_t i = 0; i < length; ++i) {
    // Where wchar_t is signed, a negative value turns into a huge one here and stops at the next
    // check.
    const unsigned long ch = static_cast<unsigned long>(text[i]);
    if (ch > 0xFFFF) break;
    const size_t size = ch < 0x80 ? 1 : ch < 0x800 ? 2 : 3;
    // A character is written whole or not at all, so the output never ends inside a sequence. No
    // terminator is added.
    if (written + size > capacity) break;
    if (size == 1) {
      out[written] = static_cast<char>(ch);
    } else if (size == 2) {
      out[written] = static_cast<char>(0xC0 | (ch >> 6));
      out[written + 1] = static_cast<char>(0x80 | (ch & 0x3F));
    } else {
      out[written] = static_cast<char>(0xE0 | (ch >> 12));
      out[written + 1] = static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
      out[written + 2] = static_cast<char>(0x80 | (ch & 0x3F));
    }
    written += size;
  }
  return written;
}

// An empty text passes. Four-byte sequences pass too, although utf8toutf16 stops at them, so a
// text accepted here may still be converted only in part.
bool detectUtf8(const char* text, size_t length) {
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(text);
  size_t i = 0;
  while (i < length) {
    const unsigned char lead = bytes[i];
    size_t size = 0;
    if (lead < 0x80) size = 1;
    else if ((lead & 0xE0) == 0xC0) size = 2;
    else if ((lead & 0xF0) == 0xE0) size = 3;
    else if ((lead & 0xF8) == 0xF0) size = 4;
    else return false;
    // Must come before the loop, which reads size - 1 bytes after the lead.
    if (i + size > length) return false;
    for (size_t k = 1; k < size; ++k)
      if ((bytes[i + k] & 0xC0) != 0x80) return false;
    i += size;
  }
  return true;
}

}  // namespace slim

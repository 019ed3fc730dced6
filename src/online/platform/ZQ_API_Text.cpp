// UTF-8 and UCS-2 conversion of the portability layer.
#include <cstring>

#include "online/platform/ZQ_API.h"

namespace {

const unsigned short kReplacement = 0xFFFD;

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Writes one unit as 1 to 3 bytes; the bytes written.
int putUtf8(char* dst, unsigned unit) {
  if (unit < 0x80) {
    dst[0] = static_cast<char>(unit);
    return 1;
  }
  if (unit < 0x800) {
    dst[0] = static_cast<char>(0xC0 | (unit >> 6));
    dst[1] = static_cast<char>(0x80 | (unit & 0x3F));
    return 2;
  }
  dst[0] = static_cast<char>(0xE0 | (unit >> 12));
  dst[1] = static_cast<char>(0x80 | ((unit >> 6) & 0x3F));
  dst[2] = static_cast<char>(0x80 | (unit & 0x3F));
  return 3;
}

int utf8Size(unsigned unit) { return unit < 0x80 ? 1 : (unit < 0x800 ? 2 : 3); }

}  // namespace

int ConvertUnicodeToUTF8(char* dst, const unsigned short* src, int count) {
  int written = 0;
  for (int i = 0; i < count; ++i) written += putUtf8(dst + written, src[i]);
  dst[written] = '\0';
  return written;
}

int ConvertUTF8ToUnicode(unsigned short* dst, const char* src, int length) {
  const unsigned char* s = reinterpret_cast<const unsigned char*>(src);
  int units = 0;
  int i = 0;
  while (i < length) {
    const unsigned char c = s[i];
    int size = c >= 0xE0 ? 3 : (c >= 0xC0 ? 2 : 1);
    unsigned value = c;
    if (size > 1) {
      // A sequence cut by the end of the input, or whose next byte is no continuation,
      // gives the replacement character for its first byte alone.
      bool whole = i + size <= length;
      for (int k = 1; whole && k < size; ++k) whole = isContinuation(s[i + k]);
      if (!whole) {
        value = kReplacement;
        size = 1;
      } else if (size == 2) {
        value = ((c & 0x1Fu) << 6) | (s[i + 1] & 0x3Fu);
      } else {
        value = ((c & 0x0Fu) << 12) | ((s[i + 1] & 0x3Fu) << 6) | (s[i + 2] & 0x3Fu);
      }
    }
    dst[units++] = static_cast<unsigned short>(value & 0xFFFF);
    i += size;
  }
  dst[units] = 0;
  return units;
}

int TranslateUtf82Unicode(unsigned short** dst, const char* src, int length, int allocate) {
  if (length < 0) length = 0;
  if (allocate != 0) *dst = new unsigned short[static_cast<size_t>(length) + 1];
  std::memset(*dst, 0, (static_cast<size_t>(length) + 1) * sizeof(unsigned short));
  return ConvertUTF8ToUnicode(*dst, src, length);
}

int TranslateUnicode2Utf8(char** dst, const unsigned short* src, int count, int allocate) {
  if (count < 0) count = 0;
  const size_t size = static_cast<size_t>(count) * 3 + 1;
  if (allocate != 0) *dst = new char[size];
  std::memset(*dst, 0, size);
  return ConvertUnicodeToUTF8(*dst, src, count);
}

unsigned short* UTF8ToUnicode_Old(unsigned short* dst, const char* src) {
  const unsigned char* s = reinterpret_cast<const unsigned char*>(src);
  unsigned short* out = dst;
  while (*s != 0) {
    const unsigned char c = *s;
    int ones = 0;
    while (ones < 8 && (c & (0x80 >> ones)) != 0) ++ones;
    int following = ones >= 2 ? ones - 1 : 0;
    if (following > 5) following = 0;  // announces more than 5: one unit of its own
    unsigned value = following > 0 ? (c & (0x7Fu >> ones)) : c;
    int k = 1;
    for (; k <= following; ++k) {
      if (!isContinuation(s[k])) break;  // cut (a terminator included): stop the sequence here
      value = (value << 6) | (s[k] & 0x3Fu);
    }
    if (k <= following) {
      value = kReplacement;
      following = k - 1;
    }
    *out++ = static_cast<unsigned short>(value & 0xFFFF);
    s += 1 + following;
  }
  return dst;
}

int ConvertUnicodeToUTF8_Old(char* dst, const void* src) {
  const unsigned char* bytes = static_cast<const unsigned char*>(src);
  int written = 0;
  for (;; bytes += 2) {
    unsigned short unit;
    std::memcpy(&unit, bytes, sizeof(unit));  // the text may start at an odd address
    if (unit == 0) break;
    if (dst != nullptr) {
      written += putUtf8(dst + written, unit);
    } else {
      written += utf8Size(unit);
    }
  }
  if (dst == nullptr) return written + 1;
  dst[written] = '\0';
  return written;
}

/*
 * Converts between UTF-8 bytes and code points, and rewrites text for display. The decoder takes
 * the sequence length and the top bits from the lead byte, appends six bits per continuation byte,
 * and checks the finished value last. Sequences of up to six bytes are handled, so values above
 * 0x10FFFF pass in both directions.
 */
#include "base/utf8.h"

namespace swfcore {

namespace {

const uint32_t kReplacement = 0xFFFD;

// Continuation bytes after a lead byte, or -1 for a byte that cannot lead.
int continuation_count(unsigned char lead, uint32_t* bits) {
  if ((lead & 0xE0) == 0xC0) { *bits = lead & 0x1F; return 1; }
  if ((lead & 0xF0) == 0xE0) { *bits = lead & 0x0F; return 2; }
  if ((lead & 0xF8) == 0xF0) { *bits = lead & 0x07; return 3; }
  if ((lead & 0xFC) == 0xF8) { *bits = lead & 0x03; return 4; }
  if ((lead & 0xFE) == 0xFC) { *bits = lead & 0x01; return 5; }
  return -1;
}

// Each lower bound is the first value that needs this many continuation bytes, so overlong forms
// are refused: C0 80 decodes to 0, which is below 0x80. Three-byte forms also exclude the
// surrogates and the two noncharacters.
bool forbidden(int continuations, uint32_t value) {
  switch (continuations) {
    case 1: return value < 0x80;
    case 2: return value < 0x800 || (value >= 0xD800 && value <= 0xDFFF) || value == 0xFFFE || value == 0xFFFF;
    case 3: return value < 0x10000;
    case 4: return value < 0x200000;
    default: return value <= 0x3FFFFFF;
  }
}

}  // namespace

uint32_t decode_next_unicode_character(const char** cursor) {
  const unsigned char* p = reinterpret_cast<const unsigned char*>(*cursor);
  unsigned char lead = *p;
  if (lead == 0) return 0;
  ++p;
  *cursor = reinterpret_cast<const char*>(p);
  if (lead < 0x80) return lead;
  uint32_t value = 0;
  int count = continuation_count(lead, &value);
  if (count < 0) return kReplacement;
  for (int i = 0; i < count; ++i) {
    unsigned char c = *p;
    if (c == 0) return 0;                        // the cursor rests on the terminator
    // The cursor has not passed this byte, so after E2 82 41 the caller gets U+FFFD and then 'A'.
    if ((c & 0xC0) != 0x80) return kReplacement;  // read again as a lead byte
    value = (value << 6) | (c & 0x3F);
    ++p;
    *cursor = reinterpret_cast<const char*>(p);
  }
  if (forbidden(count, value)) return kReplacement;
  return value;
}

void encode_unicode_character(char* buffer, int* index, uint32_t c) {
  unsigned char* out = reinterpret_cast<unsigned char*>(buffer) + *index;
  int n;
  if (c < 0x80) {
    out[0] = static_cast<unsigned char>(c);
    n = 1;
  } else if (c < 0x800) {
    out[0] = static_cast<unsigned char>(0xC0 | (c >> 6));
    n = 2;
  } else if (c < 0x10000) {
    out[0] = static_cast<unsigned char>(0xE0 | (c >> 12));
    n = 3;
  } else if (c < 0x200000) {
    out[0] = static_cast<unsigned char>(0xF0 | (c >> 18));
    n = 4;
  } else if (c < 0x4000000) {
    out[0] = static_cast<unsigned char>(0xF8 | (c >> 24));
    n = 5;
  } else if (c < 0x80000000u) {
    out[0] = static_cast<unsigned char>(0xFC | (c >> 30));
    n = 6;
  } else {
    return;
  }
  // The remaining bytes carry six bits each, highest first: 0x20AC has n = 3 and gives E2, then 82
  // (shift 6), then AC (shift 0).
  for (int i = 1; i < n; ++i) out[i] = static_cast<unsigned char>(0x80 | ((c >> (6 * (n - 1 - i))) & 0x3F));
  *index += n;
}

void format_utf_text(const char* source, char* destination, char mark) {
  char* out = destination;
  for (const char* p = source; *p; ++p) {
    char next = p[1];
    // Reading p[1] stays inside the string because *p is not the terminator. This test precedes
    // the one for mark, so it wins even when mark is a space.
    if (*p == ' ' && (next == '!' || next == ':' || next == ';' || next == '?')) {
      *out++ = static_cast<char>(0xC2);
      *out++ = static_cast<char>(0xA0);
    } else if (*p == mark) {
      *out++ = 0x11;
    } else {
      *out++ = *p;
    }
  }
  *out = 0;
}

}  // namespace swfcore

#include "io/CColorAttribute.h"

#include <cstdio>

#include "core/fast_atof.h"

namespace strova {
namespace io {

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

void CColorAttribute::setFloat(float value) { setColorFromInt(core::truncateToInt(value)); }

core::stringw CColorAttribute::getStringW() {
  const video::SColor c = getColor();
  wchar_t text[9];
  std::swprintf(text, 9, L"%02x%02x%02x%02x", c.getAlpha(), c.getRed(), c.getGreen(), c.getBlue());
  return text;
}

// Fields as "%02x" reads them: blanks skipped, then one or two hex digits. Fields after
// the first one that does not read stay 0.
void CColorAttribute::setString(const char* text) {
  unsigned fields[4] = {0, 0, 0, 0};
  const char* p = text ? text : "";
  for (unsigned& field : fields) {
    while (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r' || *p == '\f' || *p == '\v') ++p;
    int digits = 0;
    unsigned value = 0;
    while (digits < 2 && hexDigit(*p) >= 0) {
      value = value * 16 + unsigned(hexDigit(*p));
      ++p;
      ++digits;
    }
    if (!digits) break;
    field = value;
  }
  CNumbersAttribute::setColor(video::SColor(fields[1], fields[2], fields[3], fields[0]));
}

}  // namespace io
}  // namespace strova

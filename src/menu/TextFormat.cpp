/*
 * Builds each text in a std::string and copies it out through CopyOut, which cuts and terminates
 * it. The language number is read anew from the string manager on every call, 0 standing in when
 * there is no manager, so a language change shows in the next text. Whole numbers from the
 * integer, float and money forms pass through Group. The buffer forms wrap the string forms, and
 * FormatLength and FormatAddUnit then extend a text already in the caller's buffer.
 */
#include "menu/TextFormat.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "menu/StringManager.h"

namespace {

enum { CURRENCY_STRING = 0x600D6, UNIT_LIMIT = 62 };

int Language() {
  const StringManager* strings = StringManager::s_pStringManagerInstance;
  return strings ? strings->m_language : 0;
}

const char* ThousandsSeparator(int language) {
  switch (language) {
    case 1: case 6: case 8: case 9: return ",";
    case 3: case 7: return ".";
    default: return " ";
  }
}

char DecimalSeparator(int language) {
  return language == 2 || language == 3 || language == 4 || language == 5 || language == 7 ? ',' : '.';
}

bool UnitWithoutSpace(int language) { return language == 6 || language == 8 || language == 9; }

// The longest prefix of at most limit bytes that ends on a UTF-8 character boundary.
size_t CutLength(const std::string& text, size_t limit) {
  if (text.size() <= limit) return text.size();
  // text[n] is the first byte dropped. While it is a continuation byte the cut lies inside a
  // character, so it moves left: the three bytes E2 82 AC with a limit of 2 are cut to 0 bytes,
  // not to a broken half.
  size_t n = limit;
  while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
  return n;
}

void CopyOut(const std::string& text, char* out, size_t size) {
  if (!out || size == 0) return;
  const size_t n = CutLength(text, size - 1);
  std::memcpy(out, text.data(), n);
  out[n] = 0;
}

// "%d" text (optional minus, then digits) grouped by threes from the right.
std::string Group(const std::string& text) {
  const int language = Language();
  // These two languages leave a four-digit number whole: "1234" stays, while "12345" becomes "12
  // 345".
  if ((language == 2 || language == 4) && text.size() == 4) return text;
  const char* separator = ThousandsSeparator(language);
  std::string out;
  // The first group takes what is left over by threes: "1234567" has 7 characters, so "1" comes
  // first, then "234" and "567".
  const size_t first = text.size() % 3 == 0 ? 3 : text.size() % 3;
  out = text.substr(0, first);
  for (size_t at = first; at < text.size(); at += 3) {
    // The minus counts as a character, so "-123456" starts with a group holding the sign alone.
    // Without this test it would read "-,123,456".
    if (out != "-") out += separator;
    out += text.substr(at, 3);
  }
  return out;
}

std::string Localised(int id) {
  const StringManager* strings = StringManager::s_pStringManagerInstance;
  const char* text = strings ? strings->GetString(id) : nullptr;
  return text ? text : "";
}

}  // namespace

std::string FormatNumber(int value, bool absolute) {
  // Widened before the sign is turned, since the opposite of -2147483648 does not fit an int.
  long long v = value;
  if (absolute && v < 0) v = -v;
  return Group(std::to_string(v));
}

void FormatNumber(int value, char* out, size_t size, bool absolute) { CopyOut(FormatNumber(value, absolute), out, size); }

std::string FormatNumber(float value, int decimals, bool absolute) {
  // printf writes NaN and infinity as letters without a point, which neither the grouping nor the
  // split at the point can handle.
  if (!std::isfinite(value)) value = 0.0f;
  if (decimals < 1) {
    // Truncated toward zero; a float beyond the int range keeps its own digits.
    double whole = std::trunc(static_cast<double>(value));
    if (whole == 0.0) whole = 0.0;  // no "-0"
    char digits[64];
    std::snprintf(digits, sizeof digits, "%.0f", whole);
    std::string text = digits;
    if (absolute && text[0] == '-') text.erase(0, 1);
    return Group(text);
  }
  // printf rounds the exact binary value, an exact tie to the even digit.
  const int shown = decimals > 40 ? 40 : decimals;
  // The largest float has 39 digits before the point. With a sign, the point, 40 decimals and the
  // terminator that makes 82 bytes; decimals asked for beyond 40 are added below as zeros.
  char rounded[96];
  std::snprintf(rounded, sizeof rounded, "%.*f", shown, static_cast<double>(value));
  std::string text = rounded;
  const bool negative = text[0] == '-';
  if (negative) text.erase(0, 1);
  const size_t point = text.find('.');
  std::string whole = text.substr(0, point);
  const std::string fraction = text.substr(point + 1) + std::string(decimals - shown, '0');
  // The integer form of 0 carries no sign.
  if (negative && !absolute && whole != "0") whole = "-" + whole;
  // Only the whole part is grouped. -1234.5 with 2 decimals in language 3 gives "-1234" and "50",
  // joined as "-1.234,50".
  return Group(whole) + DecimalSeparator(Language()) + fraction;
}

void FormatNumber(float value, int decimals, char* out, size_t size, bool absolute) {
  CopyOut(FormatNumber(value, decimals, absolute), out, size);
}

void FormatLength(int value, char* out, size_t size, int unitId) {
  FormatNumber(value, out, size, false);
  if (unitId != -1) FormatAddUnit(out, size, unitId);
}

// The number is formatted without its sign so that the sign can stand before a leading currency.
// Mode 1 signs every amount, zero with "+"; mode 2 shows only a minus; any other mode drops the
// sign. The length returned is that of the text after any cut.
int FormatMoney(int value, char* out, size_t size, int signMode) {
  const std::string number = FormatNumber(value, true);
  const std::string sign = signMode == 1 ? (value < 0 ? "-" : "+") : signMode == 2 && value < 0 ? "-" : "";
  const std::string currency = Localised(CURRENCY_STRING);
  const int language = Language();
  std::string text;
  if (language == 2 || language == 3 || language == 5) text = sign + number + " " + currency;
  else if (language == 8) text = sign + number + currency;
  else text = sign + currency + number;
  CopyOut(text, out, size);
  return out && size ? static_cast<int>(std::strlen(out)) : 0;
}

void FormatAddUnit(char* text, size_t size, const char* unit) {
  if (!text || size == 0 || !unit) return;
  const std::string cut(unit, CutLength(unit, UNIT_LIMIT));
  // The joined text is a string of its own, so copying it back over the buffer it was built from
  // does not overlap.
  CopyOut(std::string(text) + (UnitWithoutSpace(Language()) ? "" : " ") + cut, text, size);
}

void FormatAddUnit(char* text, size_t size, int unitId) {
  if (unitId == -1) return;
  FormatAddUnit(text, size, Localised(unitId).c_str());
}

// A part takes in the larger ones when the part just above it has no buffer. 3723456 ms is 1 h, 2
// min, 3 s and 456 ms: minutes without hours read 62, seconds without minutes 3723, and a
// two-digit fraction alone 372345. The separator is written in front of a part, and only when the
// part above it is present.
void FormatTime(int ms, char* hours, char* minutes, char* seconds, char* fraction, size_t partSize, int digits,
                bool separators) {
  const int total = ms / 1000, rest = ms % 1000;
  const int h = total / 3600, m = (total / 60) % 60, s = total % 60;
  if (digits != 1 && digits != 3) digits = 2;
  const int perSecond = digits == 1 ? 10 : digits == 2 ? 100 : 1000;
  // Cut, not rounded: 456 ms gives 4, 45 or 456 for 1, 2 or 3 digits.
  const int part = digits == 1 ? rest / 100 : digits == 2 ? rest / 10 : rest;
  const char* colon = separators ? ":" : "";
  const char* point = separators ? "." : "";
  if (hours && partSize) std::snprintf(hours, partSize, "%01d", h);
  if (minutes && partSize) {
    if (hours) std::snprintf(minutes, partSize, "%s%02d", colon, m);
    else std::snprintf(minutes, partSize, "%01d", h * 60 + m);
  }
  if (seconds && partSize) {
    if (minutes) std::snprintf(seconds, partSize, "%s%02d", colon, s);
    else std::snprintf(seconds, partSize, "%01d", h * 3600 + m * 60 + s);
  }
  if (fraction && partSize) {
    // Padded to the digit count, so 56 ms with two digits reads "05" and not "5".
    if (seconds) std::snprintf(fraction, partSize, "%s%0*d", point, digits, part);
    else std::snprintf(fraction, partSize, "%01lld", (h * 3600LL + m * 60 + s) * perSecond + part);
  }
}

int FormatTime2(int ms, char* out, size_t size, bool withHours, bool withMinutes, bool withSeconds,
                bool withFraction, int digits, bool separators) {
  // The parts start empty, so one that was not chosen adds nothing to the joined text. All four
  // have the same size because FormatTime takes one size for them all.
  char h[24] = "", m[24] = "", s[24] = "", f[24] = "";
  FormatTime(ms, withHours ? h : nullptr, withMinutes ? m : nullptr, withSeconds ? s : nullptr,
             withFraction ? f : nullptr, sizeof h, digits, separators);
  CopyOut(std::string(h) + m + s + f, out, size);
  return out && size ? static_cast<int>(std::strlen(out)) : 0;
}

void FormatHtmlColor(char* text, size_t size, int color) {
  if (!text || size == 0) return;
  // Eight hex digits at most make the opening tag 24 characters, which fits with its terminator.
  char open[32];
  std::snprintf(open, sizeof open, "<font color=\"#%X\">", static_cast<unsigned>(color));
  CopyOut(std::string(open) + text + "</font>", text, size);
}

/*
 * Keeps one text and converts on each call, with IsStringW choosing between Value and ValueW.
 * Number and bool getters parse the narrow form from getString, while setters format their input
 * and store it in the string that the flag selects. The binary pair works apart from that flag:
 * setBinary and getBinary use Value alone, as hex digits.
 */
#include "io/CStringAttribute.h"

#include <strings.h>

#include <cstring>

#include "core/fast_atof.h"
#include "core/numberText.h"
#include "core/stringConversion.h"
#include "io/CIntAttribute.h"

namespace strova {
namespace io {

namespace {

int hexNibble(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return 0;  // upper-case letters and everything else count 0
}

}  // namespace

CStringAttribute::CStringAttribute(const char* name, const char* value)
    : IAttribute(name), IsStringW(false), Value(value ? value : "") {}

CStringAttribute::CStringAttribute(const char* name, const wchar_t* value)
    : IAttribute(name), IsStringW(true), ValueW(value ? value : L"") {}

CStringAttribute::CStringAttribute(const char* name, void* binaryData, int lengthInBytes)
    : IAttribute(name), IsStringW(false) {
  // The hex text is built in Value, so the flag has to be false for getString to return it.
  setBinary(binaryData, lengthInBytes);
}

core::stringc CStringAttribute::getString() {
  return IsStringW ? core::stringw2stringc(ValueW) : Value;
}

core::stringw CStringAttribute::getStringW() {
  return IsStringW ? ValueW : core::stringc2stringw(Value);
}

int CStringAttribute::getInt() { return textToInt(getString().c_str()); }

float CStringAttribute::getFloat() { return core::fast_atof(getString().c_str()); }

// Compares the whole text, so "TRUE" gives true while "1" and "true " give false.
bool CStringAttribute::getBool() { return strcasecmp(getString().c_str(), "true") == 0; }

void CStringAttribute::setInt(int value) {
  if (IsStringW)
    ValueW = core::stringc2stringw(core::intToText(value));
  else
    Value = core::intToText(value);
}

void CStringAttribute::setFloat(float value) {
  if (IsStringW)
    ValueW = core::stringc2stringw(core::floatToText(value));
  else
    Value = core::floatToText(value);
}

void CStringAttribute::setString(const char* text) {
  if (IsStringW)
    ValueW = core::stringc2stringw(text);
  else
    Value = text ? text : "";
}

void CStringAttribute::setString(const wchar_t* text) {
  if (IsStringW)
    ValueW = text ? text : L"";
  else
    Value = core::stringw2stringc(text);
}

// Two lower-case hex digits per byte, high nibble first.
void CStringAttribute::setBinary(void* data, int maxLength) {
  static const char digits[] = "0123456789abcdef";
  Value.clear();
  if (!data || maxLength <= 0) return;
  // Bytes are read as unsigned so that the shift below gives an index from 0 to 15; a negative
  // char would index outside the digit table.
  const unsigned char* bytes = static_cast<const unsigned char*>(data);
  Value.reserve(size_t(maxLength) * 2);
  for (int i = 0; i < maxLength; ++i) {
    // The byte 0xA0 gives index 10, then 0, and so appends "a0".
    Value += digits[bytes[i] >> 4];
    Value += digits[bytes[i] & 15];
  }
}

void CStringAttribute::getBinary(void* outData, int maxLength) {
  if (!outData || maxLength <= 0) return;
  unsigned char* out = static_cast<unsigned char*>(outData);
  // Zeroing first defines the bytes that the text is too short to fill. "0fa" read into four bytes
  // gives 0f, a0, 00, 00.
  std::memset(out, 0, size_t(maxLength));
  const size_t length = Value.size();
  size_t pos = 0;
  for (int i = 0; i < maxLength && pos < length; ++i) {
    int byte = hexNibble(Value[pos++]) << 4;
    // With an odd number of digits the last one stands alone as a high nibble, its low nibble 0.
    if (pos < length) byte |= hexNibble(Value[pos++]);
    out[i] = static_cast<unsigned char>(byte);
  }
}

}  // namespace io
}  // namespace strova

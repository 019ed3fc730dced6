/*
 * Converts one character to one character, so the length is kept. The pointer overloads measure up
 * to the terminating zero, while the string overloads pass size(), so zeros inside the text are
 * carried over.
 */
#include "core/stringConversion.h"

namespace strova {
namespace core {
namespace {

stringc narrow(const wchar_t* text, std::size_t length) {
  stringc out;
  out.resize(length);
  // Characters above 0xFF lose their upper bits: 0x20AC becomes 0xAC.
  for (std::size_t i = 0; i < length; ++i) out[i] = static_cast<char>(static_cast<unsigned int>(text[i]) & 0xff);
  return out;
}

stringw widen(const char* text, std::size_t length) {
  stringw out;
  out.resize(length);
  // Byte 0xE9 becomes -23, whose low 8 bits are 0xE9 again, so narrowing a widened text restores
  // it.
  for (std::size_t i = 0; i < length; ++i) out[i] = static_cast<wchar_t>(static_cast<signed char>(text[i]));
  return out;
}

}  // namespace

stringc stringw2stringc(const wchar_t* text) {
  if (!text) return stringc();
  std::size_t length = 0;
  while (text[length]) ++length;
  return narrow(text, length);
}

stringc stringw2stringc(const stringw& text) { return narrow(text.data(), text.size()); }

stringw stringc2stringw(const char* text) {
  if (!text) return stringw();
  std::size_t length = 0;
  while (text[length]) ++length;
  return widen(text, length);
}

stringw stringc2stringw(const stringc& text) { return widen(text.data(), text.size()); }

}  // namespace core
}  // namespace strova

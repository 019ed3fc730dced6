/*
 * Bridges wide and narrow attribute text through the string conversions, and cuts text to fit a
 * caller's fixed buffer for both character types with one template.
 */
#include "io/IAttribute.h"

#include <cstring>

#include "core/stringConversion.h"

namespace strova {
namespace io {

core::stringc IAttribute::getString() { return core::stringw2stringc(getStringW()); }

void IAttribute::setString(const wchar_t* text) {
  const core::stringc narrow = core::stringw2stringc(text);
  setString(narrow.c_str());
}

namespace {

template <typename C, typename S>
void copyText(const S& text, C* buffer, int bufferSize) {
  // Tested first because the limit below would wrap for a size of 0.
  if (!buffer || bufferSize <= 0) return;
  size_t n = text.size();
  // Keeps one place for the zero: size 4 turns "hello" into "hel".
  if (n > size_t(bufferSize) - 1) n = size_t(bufferSize) - 1;
  std::char_traits<C>::copy(buffer, text.data(), n);
  buffer[n] = 0;
}

}  // namespace

void copyToBuffer(const core::stringc& text, char* buffer, int bufferSize) {
  copyText(text, buffer, bufferSize);
}

void copyToBuffer(const core::stringw& text, wchar_t* buffer, int bufferSize) {
  copyText(text, buffer, bufferSize);
}

}  // namespace io
}  // namespace strova

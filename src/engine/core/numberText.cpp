#include "core/numberText.h"

#include <cstdio>

namespace strova {
namespace core {

void appendIntText(stringc& out, int value) {
  // At most 11 characters: sign and ten digits.
  char buffer[17];
  const int n = std::snprintf(buffer, sizeof(buffer), "%d", value);
  if (n > 0) out.append(buffer, size_t(n) < sizeof(buffer) ? size_t(n) : sizeof(buffer) - 1);
}

void appendFloatText(stringc& out, float value) {
  // "%g" of the double is what the default-formatted output stream produces; the longest
  // text, as "-1.17549e-38", has 12 characters.
  char buffer[32];
  const int n = std::snprintf(buffer, sizeof(buffer), "%g", double(value));
  if (n > 0) out.append(buffer, size_t(n) < sizeof(buffer) ? size_t(n) : sizeof(buffer) - 1);
}

}  // namespace core
}  // namespace strova

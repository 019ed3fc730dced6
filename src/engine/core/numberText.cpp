#include "core/numberText.h"

#include <cstdio>

#include "core/SScopedEnableProcessBufferHeapExcess.h"
#include "core/SScopedProcessArray.h"

namespace strova {
namespace core {

void appendIntText(stringc& out, int value) {
  // A short scratch buffer of the thread's process-buffer heap: 16 characters and the
  // zero, more than the 11 of a sign and ten digits.
  const int size = 17;
  SScopedEnableProcessBufferHeapExcess excess;
  SScopedProcessArray<char> buffer = SScopedProcessArray<char>::allocate(size);
  if (!buffer) return;
  const int n = std::snprintf(buffer.get(), size, "%d", value);
  if (n > 0) out.append(buffer.get(), n < size ? size_t(n) : size_t(size - 1));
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

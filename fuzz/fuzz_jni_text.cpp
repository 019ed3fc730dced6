// Texts that go to Java (resource names from data among them) are checked as modified
// UTF-8 first: the check must stop at the terminator whatever the bytes before it are,
// and accept exactly the texts a strict decoder accepts.
#include "JniSupport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// A plain decoder of modified UTF-8: one, two or three bytes a character, the shortest
// form only, except C0 80 for NUL.
bool decodes(const unsigned char* p) {
  while (*p) {
    unsigned c = *p++;
    if (c < 0x80) continue;
    int follow;
    unsigned value;
    if ((c & 0xE0) == 0xC0) {
      follow = 1;
      value = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      follow = 2;
      value = c & 0x0F;
    } else {
      return false;
    }
    for (int i = 0; i < follow; ++i, ++p) {
      if ((*p & 0xC0) != 0x80) return false;
      value = (value << 6) | (*p & 0x3F);
    }
    const unsigned smallest = follow == 1 ? 0x80 : 0x800;
    if (value < smallest && !(follow == 1 && value == 0)) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<unsigned char> text(data, data + size);
  text.push_back(0);
  const char* s = reinterpret_cast<const char*>(text.data());
  if (jnisupport::IsModifiedUtf8(s) != decodes(text.data())) std::abort();
  return 0;
}

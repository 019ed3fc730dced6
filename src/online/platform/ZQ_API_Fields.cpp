// Field splitting of the service's separated texts.
#include <cstring>

#include "online/platform/ZQ_API.h"

namespace {

struct FieldWalk {
  int start;  // offset of the field's first character, -1 when it is empty or missing
  int end;    // offset where the walk stopped: the next non-empty field, or the end
};

// The walk every field function shares: separators count the index down; characters met
// at 0 are the field; the first character met below 0 ends it. When out is given, at most
// outSize-1 bytes of the field are copied, and it stays terminated.
FieldWalk walkField(const char* text, int index, char separator, char* out, size_t outSize) {
  FieldWalk walk = {-1, 0};
  size_t copied = 0;
  if (out != nullptr && outSize > 0) out[0] = '\0';
  int counter = index;
  int i = 0;
  for (; text != nullptr && text[i] != '\0'; ++i) {
    if (text[i] == separator) {
      --counter;
      continue;
    }
    if (counter < 0) break;
    if (counter == 0) {
      if (walk.start < 0) walk.start = i;
      if (out != nullptr && copied + 1 < outSize) {
        out[copied++] = text[i];
        out[copied] = '\0';
      }
    }
  }
  walk.end = i;
  return walk;
}

}  // namespace

int getValue(const char* text, char* out, size_t outSize, int index, char separator) {
  walkField(text, index, separator, out, outSize);
  return 0;
}

int ZQ_API_PARSE_DATA(const char* text, char* out, size_t outSize, int index, char separator) {
  return walkField(text, index, separator, out, outSize).start;
}

int ZQ_API_PARSE_DATA_NEW(const char* text, char** out, int index, char separator) {
  const FieldWalk walk = walkField(text, index, separator, nullptr, 0);
  if (walk.start < 0) {
    *out = new char[1]();
    return -1;
  }
  const size_t n = static_cast<size_t>(walk.end - walk.start);
  *out = new char[n + 1]();
  std::memcpy(*out, text + walk.start, n);
  return walk.start;
}

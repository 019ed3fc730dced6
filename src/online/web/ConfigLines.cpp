#include "online/web/ConfigLines.h"

#include <cstring>
#include <vector>

#include "online/platform/ZQ_API.h"

namespace online {

namespace {

size_t skipBlanks(const char* text, size_t at, size_t end) {
  while (at < end && (text[at] == ' ' || text[at] == '\t')) ++at;
  return at;
}

void copyCut(char* out, size_t limit, const char* from, size_t length) {
  const size_t n = length < limit ? length : limit;
  std::memcpy(out, from, n);
  out[n] = '\0';
}

}  // namespace

void parseConfigLines(const char* text, size_t length,
                      const std::function<void(const char* key, const char* value)>& line) {
  size_t start = 0;
  while (start < length) {
    const void* newline = std::memchr(text + start, '\n', length - start);
    size_t end = newline != nullptr ? static_cast<size_t>(static_cast<const char*>(newline) - text) : length;
    const size_t next = newline != nullptr ? end + 1 : length;
    if (end > start && text[end - 1] == '\r') --end;
    if (end == start) return;  // the first empty line ends the file
    char key[kConfigKeyMax + 1];
    char value[kConfigValueMax + 1];
    const void* colon = std::memchr(text + start, ':', end - start);
    const size_t keyEnd = colon != nullptr ? static_cast<size_t>(static_cast<const char*>(colon) - text) : end;
    const size_t keyStart = skipBlanks(text, start, keyEnd);
    copyCut(key, kConfigKeyMax, text + keyStart, keyEnd - keyStart);
    const size_t valueStart = colon != nullptr ? skipBlanks(text, keyEnd + 1, end) : end;
    copyCut(value, kConfigValueMax, text + valueStart, end - valueStart);
    line(key, value);
    start = next;
  }
}

bool readConfigLines(const char* path, const std::function<void(const char* key, const char* value)>& line) {
  const int handle = ZQ_API_FILE_OPEN(path, "rb");
  if (handle == 0) return false;
  int length = ZQ_API_FILE_GET_LENGTH(handle);
  if (length > kConfigFileMax) length = kConfigFileMax;
  std::vector<char> text(static_cast<size_t>(length) + 1, '\0');
  const int got = length > 0 ? ZQ_API_FILE_READ(text.data(), 1, length, handle) : 0;
  ZQ_API_FILE_CLOSE(handle);
  parseConfigLines(text.data(), got > 0 ? static_cast<size_t>(got) : 0, line);
  return true;
}

}  // namespace online

// Memory, strings and numbers of the portability layer.
#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "online/platform/ZQ_API.h"

void* ZQ_API_MALLOC(size_t size) { return std::malloc(size); }

void ZQ_API_FREE(void* p) {
  if (p != nullptr) std::free(p);
}

void* ZQ_API_MEMSET(void* p, int byte, size_t n) { return std::memset(p, byte, n); }
void* ZQ_API_MEMCPY(void* dst, const void* src, size_t n) { return std::memcpy(dst, src, n); }

char* ZQ_API_STRNEW(const char* text) {
  const size_t n = text != nullptr ? std::strlen(text) : 0;
  char* copy = new char[n + 1]();
  if (n > 0) std::memcpy(copy, text, n);
  return copy;
}

size_t ZQ_API_STRLEN(const char* text) { return std::strlen(text); }
char* ZQ_API_STRCPY(char* dst, const char* src) { return std::strcpy(dst, src); }
char* ZQ_API_STRNCPY(char* dst, const char* src, size_t n) { return std::strncpy(dst, src, n); }
char* ZQ_API_STRCAT(char* dst, const char* src) { return std::strcat(dst, src); }
int ZQ_API_STRCMP(const char* a, const char* b) { return std::strcmp(a, b); }
int ZQ_API_STRNCMP(const char* a, const char* b, size_t n) { return std::strncmp(a, b, n); }
int ZQ_API_STRCASECMP(const char* a, const char* b) { return strcasecmp(a, b); }
const char* ZQ_API_STRSTR(const char* text, const char* part) { return std::strstr(text, part); }

const char* ZQ_API_STRCHR(const char* text, char ch, int direction) {
  return direction == 1 ? std::strchr(text, ch) : std::strrchr(text, ch);
}

const char* ZQ_API_STRCHRFIND(const char* text, char ch, int count) {
  const char* p = text;
  for (int i = 0; i < count; ++i) {
    p = std::strchr(p, ch);
    if (p == nullptr || ch == '\0') return nullptr;
    ++p;
  }
  return p;
}

char* ZQ_API_STRTRIM(char* text) {
  size_t lead = 0;
  while (text[lead] == ' ') ++lead;
  if (lead > 0) std::memmove(text, text + lead, std::strlen(text + lead) + 1);
  return text;
}

void ZQ_API_TOLOWER(const char* src, char* dst) {
  if (src == nullptr || dst == nullptr) return;
  size_t i = 0;
  for (; src[i] != '\0'; ++i) {
    const char c = src[i];
    dst[i] = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  dst[i] = '\0';
}

const char* ZQ_API_GetNationality(const char* text) { return text; }

int ZQ_API_ATOI(const char* text) { return std::atoi(text); }
double ZQ_API_ATOF(const char* text) { return std::strtod(text, nullptr); }

char* ZQ_API_ITOA(int value, char* buffer, int base) {
  static const char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  buffer[0] = '\0';
  if (base < 2 || base > 36) return buffer;
  // The magnitude in unsigned arithmetic, so INT_MIN has one too.
  unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
  char reversed[33];
  int n = 0;
  do {
    reversed[n++] = kDigits[magnitude % static_cast<unsigned>(base)];
    magnitude /= static_cast<unsigned>(base);
  } while (magnitude != 0);
  int out = 0;
  if (value < 0) buffer[out++] = '-';
  while (n > 0) buffer[out++] = reversed[--n];
  buffer[out] = '\0';
  return buffer;
}

char* ZQ_API_FTOA(float value, char* buffer) {
  std::sprintf(buffer, "%f", static_cast<double>(value));
  return buffer;
}

char* ZQ_API_IP_INT2STR(unsigned int address, char* buffer) {
  std::sprintf(buffer, "%d.%d.%d.%d", static_cast<int>(address & 0xff), static_cast<int>((address >> 8) & 0xff),
               static_cast<int>((address >> 16) & 0xff), static_cast<int>((address >> 24) & 0xff));
  return buffer;
}

unsigned int ZQ_API_IP_STR2INT(const char* text) {
  unsigned int address = 0;
  if (text == nullptr) return 0;
  const char* p = text;
  for (int part = 0; part < 4 && *p != '\0'; ++part) {
    char digits[16] = {0};
    size_t n = 0;
    while (*p != '\0' && *p != '.') {
      if (n < 15) digits[n++] = *p;
      ++p;
    }
    address |= (static_cast<unsigned int>(std::atoi(digits)) & 0xffu) << (8 * part);
    if (*p == '.') ++p;
  }
  return address;
}

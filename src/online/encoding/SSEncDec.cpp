// Encoding and decoding of the request code.
#include "online/encoding/SSEncDec.h"

#include <cstring>
#include <new>

char* SSEncDec_ByteArray2Blob(const unsigned char* bytes, int count) {
  if (count < 0 || (count > 0 && bytes == nullptr)) count = 0;
  const size_t n = static_cast<size_t>(count);
  const size_t allocation = n == 0 ? 2 : (8 * n) / 6 + 3;
  char* blob = new (std::nothrow) char[allocation]();
  if (blob == nullptr) return nullptr;
  if (n == 0) return blob;
  // Symbols of 6 stream bits, the first stream bit the lowest of each.
  size_t out = 0;
  unsigned bits = 0;
  int held = 0;
  for (size_t i = 0; i < n; ++i) {
    bits |= static_cast<unsigned>(bytes[i]) << held;
    held += 8;
    while (held >= 6) {
      blob[out++] = SSEncDec_GetCharFromKeyByIndex(static_cast<int>(bits & 63u));
      bits >>= 6;
      held -= 6;
    }
  }
  if (held > 0) blob[out++] = SSEncDec_GetCharFromKeyByIndex(static_cast<int>(bits & 63u));
  if (n % 3 == 0) blob[out++] = SSEncDec_GetCharFromKeyByIndex(0);
  return blob;
}

char* SSEncDec_String2Blob(const char* text) {
  const size_t n = text != nullptr ? std::strlen(text) : 0;
  return SSEncDec_ByteArray2Blob(reinterpret_cast<const unsigned char*>(text), static_cast<int>(n));
}

int SSEncDec_Blob2ByteArray(unsigned char** out, const char* blob) {
  const size_t m = blob != nullptr ? std::strlen(blob) : 0;
  const size_t length = (6 * m) / 8;
  unsigned char* bytes = new unsigned char[length + 1]();
  size_t produced = 0;
  unsigned bits = 0;
  int held = 0;
  for (size_t k = 0; k < m && produced < length; ++k) {
    bits |= static_cast<unsigned>(SSEncDec_GetKeyFromChar(blob[k])) << held;
    held += 6;
    if (held >= 8) {
      bytes[produced++] = static_cast<unsigned char>(bits & 0xFFu);
      bits >>= 8;
      held -= 8;
    }
  }
  *out = bytes;
  return static_cast<int>(length);
}

char* SSEncDec_Blob2String(const char* blob) {
  unsigned char* bytes = nullptr;
  SSEncDec_Blob2ByteArray(&bytes, blob);
  return reinterpret_cast<char*>(bytes);
}

// Request-code blobs from outside bytes: decoding any text, and the round trip of the
// bytes themselves.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "online/encoding/SSEncDec.h"

// Traps unless decoding gives the expected length with a zero byte after it, and unless encoding
// the input and decoding it back returns the same bytes.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  unsigned char* decoded = nullptr;
  const int length = SSEncDec_Blob2ByteArray(&decoded, text.c_str());
  // Each character stands for 6 bits and a partial byte is dropped: 3 characters give 18 / 8 = 2
  // bytes. The text ends at its first zero byte, hence strlen and not size.
  if (length != static_cast<int>(6 * std::strlen(text.c_str()) / 8) || decoded[length] != 0) __builtin_trap();
  delete[] decoded;
  char* blob = SSEncDec_ByteArray2Blob(data, static_cast<int>(size));
  if (blob == nullptr) return 0;
  unsigned char* back = nullptr;
  const int n = SSEncDec_Blob2ByteArray(&back, blob);
  if (n != static_cast<int>(size) || (size > 0 && std::memcmp(back, data, size) != 0)) __builtin_trap();
  delete[] back;
  delete[] blob;
  return 0;
}

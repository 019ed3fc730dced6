// PNG files from outside bytes. Each chunk's CRC is mended before the loader sees the
// input, so that mutations reach the decoder instead of failing the CRC check of libpng.
#include <vector>

#include <zlib.h>

#include "ImageFuzzTarget.h"
#include "video/image/CImageLoaderPNG.h"

namespace {

// Rewrites the CRC of every whole chunk after the 8-byte signature.
void mendChunkCRCs(std::vector<uint8_t>& bytes) {
  size_t at = 8;
  while (at + 12 <= bytes.size()) {
    const uint64_t length = kestrfuzz::be32(&bytes[at]);
    if (length > bytes.size() - at - 12) return;
    const size_t end = at + 8 + size_t(length);
    const uLong crc = crc32(crc32(0L, Z_NULL, 0), &bytes[at + 4], uInt(length + 4));
    for (int i = 0; i < 4; ++i) bytes[end + i] = uint8_t(crc >> (24 - 8 * i));
    at = end + 4;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<uint8_t> bytes(data, data + size);
  mendChunkCRCs(bytes);
  strova::video::CImageLoaderPng loader;
  kestrfuzz::runImageLoader(loader, bytes.data(), bytes.size(), "fuzz.png");
  return 0;
}

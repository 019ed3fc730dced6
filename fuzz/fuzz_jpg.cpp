// JPEG files from outside bytes.
#include "ImageFuzzTarget.h"
#include "video/image/CImageLoaderJPG.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Frame headers (SOF0 to SOF15, not DHT, JPG or DAC) carry the size libjpeg allocates for.
  for (size_t i = 0; i + 9 <= size; ++i) {
    if (data[i] != 0xFF || data[i + 1] < 0xC0 || data[i + 1] > 0xCF) continue;
    if (data[i + 1] == 0xC4 || data[i + 1] == 0xC8 || data[i + 1] == 0xCC) continue;
    const uint32_t height = (uint32_t(data[i + 5]) << 8) | data[i + 6];
    const uint32_t width = (uint32_t(data[i + 7]) << 8) | data[i + 8];
    if (kestrfuzz::tooLarge(width, height)) return 0;
  }
  strova::video::CImageLoaderJPG loader;
  kestrfuzz::runImageLoader(loader, data, size, "fuzz.jpg");
  return 0;
}

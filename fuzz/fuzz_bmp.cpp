// BMP files from outside bytes.
#include "ImageFuzzTarget.h"
#include "video/image/CImageLoaderBMP.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size >= 26) {
    const int32_t height = int32_t(kestrfuzz::le32(data + 22));
    // Widening before negating keeps the lowest height, -2147483648, from overflowing: it becomes
    // 2147483648. Inputs under 26 bytes reach the loader without this check.
    if (kestrfuzz::tooLarge(kestrfuzz::le32(data + 18), height < 0 ? -int64_t(height) : height)) return 0;
  }
  strova::video::CImageLoaderBMP loader;
  kestrfuzz::runImageLoader(loader, data, size, "fuzz.bmp");
  return 0;
}

// PNG files from outside bytes.
#include "ImageFuzzTarget.h"
#include "video/image/CImageLoaderPNG.h"

// Skips images whose width and height, at bytes 16 and 20, are too large; inputs under 24 bytes go
// straight to the loader.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size >= 24 && kestrfuzz::tooLarge(kestrfuzz::be32(data + 16), kestrfuzz::be32(data + 20))) return 0;
  strova::video::CImageLoaderPng loader;
  kestrfuzz::runImageLoader(loader, data, size, "fuzz.png");
  return 0;
}

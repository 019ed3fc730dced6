// BMP files from outside bytes.
#include "ImageFuzzTarget.h"
#include "video/image/CImageLoaderBMP.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  strova::video::CImageLoaderBMP loader;
  kestrfuzz::runImageLoader(loader, data, size, "fuzz.bmp");
  return 0;
}

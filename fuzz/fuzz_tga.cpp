// TGA files from outside bytes.
#include "ImageFuzzTarget.h"
#include "video/image/CImageLoaderTGA.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  strova::video::CImageLoaderTGA loader;
  kestrfuzz::runImageLoader(loader, data, size, "fuzz.tga");
  return 0;
}

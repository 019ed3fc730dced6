// JPEG files from outside bytes.
#include "ImageFuzzTarget.h"
#include "video/image/CImageLoaderJPG.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  strova::video::CImageLoaderJPG loader;
  kestrfuzz::runImageLoader(loader, data, size, "fuzz.jpg");
  return 0;
}

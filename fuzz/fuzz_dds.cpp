// DDS files from outside bytes: images and textures.
#include "ImageFuzzTarget.h"
#include "video/image/CImageLoaderDDS.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  strova::video::CImageLoaderDDS loader;
  kestrfuzz::runImageLoader(loader, data, size, "fuzz.dds");
  return 0;
}

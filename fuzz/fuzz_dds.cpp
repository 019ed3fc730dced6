// DDS files from outside bytes: images and textures.
#include "ImageFuzzTarget.h"
#include "video/image/CImageLoaderDDS.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size >= 20 && kestrfuzz::tooLarge(kestrfuzz::le32(data + 16), kestrfuzz::le32(data + 12))) return 0;
  strova::video::CImageLoaderDDS loader;
  kestrfuzz::runImageLoader(loader, data, size, "fuzz.dds");
  return 0;
}

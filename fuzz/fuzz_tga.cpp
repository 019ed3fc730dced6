// TGA files from outside bytes.
#include "ImageFuzzTarget.h"
#include "video/CImageLoaderTGA.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size >= 18 && kestrfuzz::tooLarge(kestrfuzz::le16(data + 12), kestrfuzz::le16(data + 14))) return 0;
  strova::video::CImageLoaderTGA loader;
  kestrfuzz::runImageLoader(loader, data, size, "fuzz.tga");
  return 0;
}

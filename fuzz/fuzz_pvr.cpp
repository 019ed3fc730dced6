// PVR and .btex files from outside bytes: images and textures, PVRTC decoded.
#include "ImageFuzzTarget.h"
#include "video/image/CImageLoaderPVR.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  strova::video::CImageLoaderPVR loader;
  kestrfuzz::runImageLoader(loader, data, size, "fuzz.pvr");
  return 0;
}

// PVR and .btex files from outside bytes: images and textures, PVRTC decoded.
#include <cstring>

#include "ImageFuzzTarget.h"
#include "video/image/CImageLoaderPVR.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const size_t header = size >= 8 && std::memcmp(data, "BTEXpvr", 8) == 0 ? 8 : 0;
  if (size >= header + 12 && kestrfuzz::tooLarge(kestrfuzz::le32(data + header + 8), kestrfuzz::le32(data + header + 4)))
    return 0;
  strova::video::CImageLoaderPVR loader;
  kestrfuzz::runImageLoader(loader, data, size, "fuzz.pvr");
  return 0;
}

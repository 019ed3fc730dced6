// A texture whose GPU side is a record of the calls, for the texture and material tests.
#pragma once

#include "video/ITexture.h"

namespace strova {
namespace video {
namespace test {

// A texture whose GPU side is a record of the calls, following what the base requires of
// a concrete texture: bindImpl sets the bound flag and clears what it uploaded.
class RecordingTexture : public ITexture {
 public:
  int BindCalls = 0;
  int MipmapCalls = 0;
  bool FailBind = false;
  unsigned char DriverMemory[64] = {};

  RecordingTexture(const char* name, IVideoDriver* driver, const STextureDesc& desc) : ITexture(name, driver, desc) {}

  void setDirtyFlagsForTest(uint16_t bits) { setDirtyFlags(bits, 0); }

  // Clears every dirty bit, as an upload would.
  void clean() {
    setDirtyFlags(0, 0xFFFF);
    for (uint8_t f = 0; f < getFaceCount(); ++f)
      for (uint8_t l = 0; l < getMipmapCount(); ++l) setLevelDirty(f, l, false);
  }

 protected:
  bool bindImpl(bool releaseClientCopy) override {
    ++BindCalls;
    if (FailBind) {
      setStateFlags(ETS_BIND_FAILED, 0);
      return false;
    }
    setStateFlags(ETS_BOUND, ETS_BIND_FAILED);
    clean();
    if (releaseClientCopy && getClientData()) setData(nullptr, true, hasOnlyClientLevel0());
    return true;
  }
  void unbindImpl() override {
    setStateFlags(0, ETS_BOUND | ETS_BIND_FAILED);
    setDirtyFlags(ETD_PARAMETERS | ETD_DATA, ETD_LEVELS_GENERATED);
    markAllLevelsDirty(hasOnlyClientLevel0());
  }
  void* mapImpl(uint8_t access, E_TEXTURE_CUBE_MAP_FACE face, uint8_t level) override {
    setStateFlags(ETS_MAPPED_THROUGH_DRIVER, 0);
    setMapState(1, (access & 1) ? 5 : 4, face, level);
    return DriverMemory;
  }
  void unmapImpl() const override { setStateFlags(0, ETS_MAPPED_THROUGH_DRIVER); }
  void* getMappedPtr() const override { return const_cast<unsigned char*>(DriverMemory); }
  void generateMipmapsImpl() override { ++MipmapCalls; }
};

}  // namespace test
}  // namespace video
}  // namespace strova

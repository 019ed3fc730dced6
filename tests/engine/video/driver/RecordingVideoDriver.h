// A video driver double for material and texture tests: the recording driver, which also
// records forced texture commits, with setters for the capability and state bits the
// texture code reads and for the materials that drawing would make current.
#pragma once

#include <vector>

#include "support/video/CRecordingVideoDriver.h"
#include "video/material/CGlobalMaterialParameterManager.h"
#include "video/ITexture.h"

namespace strova {
namespace video {
namespace test {

class RecordingVideoDriver : public kestr::test::CRecordingVideoDriver {
 public:
  void setCapabilities(uint32_t bits) { Capabilities = bits; }
  // The bits that say which managers the driver created stay as they are.
  void setInternalFlags(uint32_t bits) {
    const uint32_t ownership = EVDIF_OWNS_RENDERER_MANAGER | EVDIF_OWNS_TEXTURE_AND_PARAMETER_MANAGERS;
    InternalFlags = (InternalFlags & ownership) | (bits & ~ownership);
  }
  // The driver's own manager goes first; the test's is not deleted by the driver.
  void setGlobalParameterManager(CGlobalMaterialParameterManager* manager) {
    // The driver keeps its own manager; the test's stands in for it while set.
    if (!ownManager) ownManager = GlobalParameterManager;
    GlobalParameterManager = manager ? manager : ownManager;
  }
  ~RecordingVideoDriver() override {
    if (ownManager) GlobalParameterManager = ownManager;
  }
  void setCurrent(CMaterial* material, uint8_t technique) {
    CurrentMaterial = material;
    CurrentTechnique = technique;
  }
  void setLastCommitted(CMaterial* material, uint8_t technique) {
    LastCommittedMaterial = material;
    LastCommittedTechnique = technique;
  }

 private:
  CGlobalMaterialParameterManager* ownManager = nullptr;
};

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

// A device (for its file system over a temporary data folder) and a null driver whose
// textures take any type and size, record what each upload saw and drop their client
// copy as a GPU texture would; its texture manager is the one under test.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "IDevice.h"
#include "createDevice.h"
#include "support/EngineLogCapture.h"
#include "support/TempDataFolder.h"
#include "video/null/CNullDriver.h"
#include "video/texture/CTextureManager.h"

namespace strova {
namespace video {
namespace test {

class CUploadTexture : public ITexture {
 public:
  CUploadTexture(const char* name, IVideoDriver* driver, const STextureDesc& desc) : ITexture(name, driver, desc) {}

  bool FailBind = false;
  int Binds = 0;
  int Unbinds = 0;
  // The client memory and its bytes at the last upload.
  const void* UploadedFrom = nullptr;
  std::vector<unsigned char> Uploaded;

 protected:
  bool bindImpl(bool releaseClientCopy) override {
    ++Binds;
    if (FailBind) {
      setStateFlags(ETS_BIND_FAILED, 0);
      return false;
    }
    UploadedFrom = getClientData();
    const unsigned char* bytes = static_cast<const unsigned char*>(getClientData());
    if (bytes) Uploaded.assign(bytes, bytes + getSizeInBytes());
    setStateFlags(ETS_BOUND, ETS_BIND_FAILED);
    setDirtyFlags(0, ETD_DATA | ETD_PARAMETERS);
    if (releaseClientCopy && getClientData()) setData(nullptr, true, hasOnlyClientLevel0());
    return true;
  }
  void unbindImpl() override {
    ++Unbinds;
    setStateFlags(0, ETS_BOUND | ETS_BIND_FAILED);
    setDirtyFlags(ETD_PARAMETERS | ETD_DATA, ETD_LEVELS_GENERATED);
    markAllLevelsDirty(hasOnlyClientLevel0());
  }
  void* mapImpl(uint8_t, E_TEXTURE_CUBE_MAP_FACE, uint8_t) override { return nullptr; }
  void unmapImpl() const override {}
  void* getMappedPtr() const override { return nullptr; }
  void generateMipmapsImpl() override {}
};

class CTextureTestDriver : public CNullDriver {
 public:
  explicit CTextureTestDriver(IDevice* device) : CNullDriver(device) {
    // Every texture type, any size.
    Capabilities |= EVDC_NON_SQUARE_TEXTURES | EVDC_NON_POWER_OF_TWO_TEXTURES | (1u << (6 + ETT_3D)) |
                    (1u << (6 + ETT_CUBE_MAP)) | (1u << (6 + ETT_RECTANGLE));
  }

  boost::intrusive_ptr<ITexture> createTextureImpl(const char* name, const STextureDesc& desc) override {
    STextureDesc stored = desc;
    std::map<E_PIXEL_FORMAT, E_PIXEL_FORMAT>::const_iterator substitute = Substitutes.find(desc.PixelFormat);
    if (substitute != Substitutes.end()) stored.PixelFormat = substitute->second;
    ++Created;
    CUploadTexture* texture = new CUploadTexture(name, this, stored);
    texture->FailBind = FailBinds;
    return texture;
  }

  // Formats that this driver keeps in another one.
  std::map<E_PIXEL_FORMAT, E_PIXEL_FORMAT> Substitutes;
  // New textures cannot get a GPU object.
  bool FailBinds = false;
  int Created = 0;
};

class TextureManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    device = createDevice(EDT_NULL, core::dimension2d<int>(64, 64), 16, false, true, false, nullptr);
    ASSERT_NE(device, nullptr);
    driver = new CTextureTestDriver(device);
    manager = driver->getTextureManager();
    ASSERT_NE(manager, nullptr);
  }
  void TearDown() override {
    if (driver) driver->drop();
    if (device) device->drop();
  }

  static CUploadTexture* upload(const boost::intrusive_ptr<ITexture>& texture) {
    return static_cast<CUploadTexture*>(texture.get());
  }
  // The client copy of level 0 of face 0.
  static std::vector<unsigned char> level0(const ITexture* texture) {
    const unsigned char* bytes = static_cast<const unsigned char*>(texture->getClientData());
    if (!bytes) return std::vector<unsigned char>();
    return std::vector<unsigned char>(bytes, bytes + texture->getLevelTable()[1]);
  }

  kestrtest::TempDataFolder data;
  kestrtest::EngineLogCapture logs;
  IDevice* device = nullptr;
  CTextureTestDriver* driver = nullptr;
  CTextureManager* manager = nullptr;
};

}  // namespace test
}  // namespace video
}  // namespace strova

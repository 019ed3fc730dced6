// Recording doubles for the texture subsystem's text conversions (toString / fromString)
// and small texture, light and driver objects, for the attribute tests.
#pragma once

#include <string>
#include <vector>

#include "video/CLight.h"
#include "video/ITexture.h"
#include "video/CNullDriver.h"

namespace xmltest {

struct TestTexture : strova::video::ITexture {
  TestTexture(const std::string& path, const std::string& name)
      : ITexture(name.c_str(), nullptr, strova::video::STextureDesc()), Path(path), Name(name) {}
  bool bindImpl(bool) override { return false; }
  void unbindImpl() override {}
  void* mapImpl(uint8_t, strova::video::E_TEXTURE_CUBE_MAP_FACE, uint8_t) override { return nullptr; }
  void unmapImpl() const override {}
  void* getMappedPtr() const override { return nullptr; }
  void generateMipmapsImpl() override {}
  std::string Path;
  std::string Name;
};

struct TestLight : strova::video::CLight {
  static int Alive;
  TestLight() { ++Alive; }
  ~TestLight() override { --Alive; }
};

struct TestDriver : strova::video::CNullDriver {
  TestDriver() : CNullDriver(static_cast<strova::IDevice*>(nullptr)) {}
};

struct STextureTextCalls {
  std::vector<std::pair<std::string, strova::video::IVideoDriver*>> FromString;
  int ToString = 0;
};

// Calls seen since the last reset. fromString answers a new TestTexture whose path and
// name are the text (split at the first ';'), or null without a driver or text.
STextureTextCalls& textureTextCalls();
void resetTextureTextCalls();

}  // namespace xmltest

// Recording doubles for the texture subsystem's text conversions (toString / fromString)
// and small texture, light and driver objects, for the attribute tests.
#pragma once

#include <string>
#include <vector>

#include "video/CLight.h"
#include "video/ITexture.h"
#include "support/video/CRecordingVideoDriver.h"
#include "video/IVideoDriver.h"

namespace xmltest {

// Both start with the one reference that the tests' intrusive pointers adopt.
struct TestTexture : strova::video::ITexture {
  TestTexture(const std::string& path, const std::string& name)
      : ITexture(name.c_str(), nullptr, strova::video::STextureDesc()), Path(path), Name(name) {
    grab();
  }
  std::string Path;
  std::string Name;

 protected:
  bool bindImpl(bool) override { return false; }
  void unbindImpl() override {}
  void* mapImpl(uint8_t, strova::video::E_TEXTURE_CUBE_MAP_FACE, uint8_t) override { return nullptr; }
  void unmapImpl() const override {}
  void* getMappedPtr() const override { return nullptr; }
  void generateMipmapsImpl() override {}
};

struct TestLight : strova::video::CLight {
  static int Alive;
  TestLight() {
    ++Alive;
    grab();
  }
  ~TestLight() override { --Alive; }
};

// A driver that texture and light attributes hold; nothing is called on it here.
struct TestDriver : kestr::test::CRecordingVideoDriver {};

struct STextureTextCalls {
  std::vector<std::pair<std::string, strova::video::IVideoDriver*>> FromString;
  int ToString = 0;
};

// Calls seen since the last reset. fromString answers a new TestTexture whose path and
// name are the text (split at the first ';'), or null without a driver or text.
STextureTextCalls& textureTextCalls();
void resetTextureTextCalls();

}  // namespace xmltest

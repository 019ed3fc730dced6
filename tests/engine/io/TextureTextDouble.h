// Recording doubles for the texture subsystem's text conversions (toString / fromString)
// and small texture, light and driver objects, for the attribute tests.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <string>
#include <vector>

#include "video/CLight.h"
#include "video/ITexture.h"
#include "support/video/CRecordingVideoDriver.h"
#include "video/IVideoDriver.h"

namespace xmltest {

struct TestTexture : strova::video::ITexture {
  TestTexture(const std::string& path, const std::string& name) : Path(path), Name(name) {}
  std::string Path;
  std::string Name;
};

struct TestLight : strova::video::CLight {
  static int Alive;
  TestLight() { ++Alive; }
  ~TestLight() override { --Alive; }
};

// A driver that texture and light attributes hold; nothing is called on it here.
struct TestDriver : kestr::test::CRecordingVideoDriver {};

// A new object held by exactly one counted reference, whatever count its class starts at.
boost::intrusive_ptr<strova::video::ITexture> makeTexture(const std::string& path, const std::string& name);
boost::intrusive_ptr<strova::video::CLight> makeLight();

struct STextureTextCalls {
  std::vector<std::pair<std::string, strova::video::IVideoDriver*>> FromString;
  int ToString = 0;
};

// Calls seen since the last reset. fromString answers a new TestTexture whose path and
// name are the text (split at the first ';'), or null without a driver or text.
STextureTextCalls& textureTextCalls();
void resetTextureTextCalls();

}  // namespace xmltest

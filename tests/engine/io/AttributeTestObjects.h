// Small texture, light and driver objects for the attribute tests. Textures are real ones,
// registered in the driver's texture manager, so that their text forms go through the
// texture subsystem's own conversions.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <string>

#include "support/video/CRecordingVideoDriver.h"
#include "video/CLight.h"
#include "video/ITexture.h"
#include "video/driver/IVideoDriver.h"

namespace xmltest {

struct TestLight : strova::video::CLight {
  static int Alive;
  TestLight() {
    ++Alive;
    grab();
  }
  ~TestLight() override { --Alive; }
};

// A driver that texture and light attributes hold; its texture manager holds the textures.
struct TestDriver : kestr::test::CRecordingVideoDriver {};

// A 1 x 1 texture of the driver named name, registered as loaded from path; the registry
// keeps one reference, the result holds the other. A name registered already gives the
// texture that has it.
boost::intrusive_ptr<strova::video::ITexture> registerTexture(strova::video::IVideoDriver* driver,
                                                              const std::string& path, const std::string& name);
// A new light held by exactly one counted reference.
boost::intrusive_ptr<strova::video::CLight> makeLight();

}  // namespace xmltest

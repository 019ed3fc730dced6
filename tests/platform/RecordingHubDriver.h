// A null video driver that writes the calls the shell makes into it as lines, and the
// device's test factory that makes the hub's engine device create it for driver type 1.
//
//   RecordingHubDriver::Install install(&lines);   // for the life of the test
//   Application::m_DriverType = 1;  new Game();    // its device now has this driver
#pragma once

#include <string>
#include <vector>

#include "CAndroidOSDevice.h"
#include "video/null/CNullDriver.h"

class RecordingHubDriver : public strova::video::CNullDriver {
 public:
  explicit RecordingHubDriver(strova::IDevice* device) : CNullDriver(device) { s_last = this; }
  ~RecordingHubDriver() override {
    if (s_last == this) s_last = nullptr;
  }

  // Frames in which reloadTexturesData still reports textures.
  int texturesLeft = 0;

  bool beginScene() override {
    add("beginScene");
    return CNullDriver::beginScene();
  }
  bool endScene() override {
    add("endScene");
    return CNullDriver::endScene();
  }
  bool beginScene2D() override {
    add("beginScene2D");
    return true;
  }
  bool endScene2D() override {
    add("endScene2D");
    return true;
  }
  void setOption(unsigned int bits, bool on) override {
    add("setOption(" + std::to_string(bits) + "," + (on ? "1" : "0") + ")");
    CNullDriver::setOption(bits, on);
  }
  void setClearColor(strova::video::SColor colour) override { add("setClearColor(" + std::to_string(colour.color) + ")"); }
  void clearBuffers(int flags) override { add("clearBuffers(" + std::to_string(flags) + ")"); }
  void removeUnused() override { add("removeUnused"); }
  bool ReinitDriver() override {
    add("ReinitDriver");
    return true;
  }
  void resetTexturesLoader() override { add("resetTexturesLoader"); }
  bool reloadTexturesData() override {
    add("reloadTexturesData");
    if (texturesLeft == 0) return false;
    --texturesLeft;
    return true;
  }
  bool swapBuffers(int flags) override {
    add("swapBuffers(" + std::to_string(flags) + ")");
    return true;
  }

  // The driver the factory made last (null once it is gone).
  static RecordingHubDriver* Last() { return s_last; }

  // Installs the factory for the life of this object, then puts the previous one back.
  class Install {
   public:
    explicit Install(std::vector<std::string>* lines)
        : m_previous(strova::CAndroidOSDevice::getOpenGLES2DriverFactoryForTests()) {
      s_lines = lines;
      strova::CAndroidOSDevice::setOpenGLES2DriverFactoryForTests(&Create);
    }
    ~Install() {
      strova::CAndroidOSDevice::setOpenGLES2DriverFactoryForTests(m_previous);
      s_lines = nullptr;
    }

   private:
    strova::CAndroidOSDevice::TOpenGLES2DriverFactory m_previous;
  };

 private:
  static strova::video::IVideoDriver* Create(strova::IDevice* device) { return new RecordingHubDriver(device); }
  void add(const std::string& line) {
    if (s_lines) s_lines->push_back(line);
  }
  static inline std::vector<std::string>* s_lines = nullptr;
  static inline RecordingHubDriver* s_last = nullptr;
};

// Makes the hub's engine device create the recording video driver for driver type 1, its
// frame calls written as lines into the test's list, for the life of this object:
//
//   RecordingDriverInstall install(&lines);   // for the life of the test
//   Application::m_DriverType = 1;  new Game();    // its device now has this driver
//   kestrtest::CRecordingVideoDriver::Last();      // ... which is this one
#pragma once

#include <string>
#include <vector>

#include "CAndroidOSDevice.h"
#include "support/video/CRecordingVideoDriver.h"

class RecordingDriverInstall {
 public:
  explicit RecordingDriverInstall(std::vector<std::string>* lines)
      : m_previous(strova::CAndroidOSDevice::getOpenGLES2DriverFactoryForTests()) {
    kestrtest::CRecordingVideoDriver::setLineSink(lines);
    strova::CAndroidOSDevice::setOpenGLES2DriverFactoryForTests(&Create);
  }
  ~RecordingDriverInstall() {
    strova::CAndroidOSDevice::setOpenGLES2DriverFactoryForTests(m_previous);
    kestrtest::CRecordingVideoDriver::setLineSink(nullptr);
  }
  RecordingDriverInstall(const RecordingDriverInstall&) = delete;
  RecordingDriverInstall& operator=(const RecordingDriverInstall&) = delete;

 private:
  static strova::video::IVideoDriver* Create(strova::IDevice* device) {
    return new kestrtest::CRecordingVideoDriver(kestrtest::CRecordingVideoDriver::ERF_SHELL, device);
  }
  strova::CAndroidOSDevice::TOpenGLES2DriverFactory m_previous;
};

/*
 * Sets up the Android device and serves its run loop, sleeping, frame presentation and cursor. The
 * constructor builds the OS operator, cursor control and video driver before the GUI and scene.
 * Sleeping and buffer swaps go through the shared service hooks. The cursor control keeps the
 * position itself, because the device's own cursor calls do nothing here.
 */
#include "CAndroidOSDevice.h"

#include <sys/utsname.h>

#include <atomic>
#include <ctime>

#include "COSOperator.h"
#include "DeviceServiceHooks.h"
#include "ITimer.h"
#include "os/Printer.h"
#include "os/Timer.h"
#include "video/null/CNullDriver.h"
#include "video/gles2/COpenGLES2Driver.h"

namespace strova {

namespace {

CAndroidOSDevice::TOpenGLES2DriverFactory g_openGLES2DriverFactory = nullptr;

}  // namespace

void CAndroidOSDevice::setOpenGLES2DriverFactoryForTests(TOpenGLES2DriverFactory factory) {
  g_openGLES2DriverFactory = factory;
}

CAndroidOSDevice::TOpenGLES2DriverFactory CAndroidOSDevice::getOpenGLES2DriverFactoryForTests() {
  return g_openGLES2DriverFactory;
}

CAndroidOSDevice::CAndroidOSDevice(const SCreationParameters& params) : IDevice(params), Running(true) {
  struct utsname info;
  // The text lives in the local info record, so the pointer is good only inside this constructor.
  // A failed uname gives an empty version.
  const char* version = uname(&info) == 0 ? info.version : "";
  Operator = new COSOperator(version);
  os::Printer::log(version, ELOG_INFORMATION);

  if (CreationParams.driverType != video::EDT_NULL) createWindow();

  CursorControl = new CCursorControl(CreationParams.windowSize, this);
  createDriver();
  createGUIAndScene();
}

// A type without a driver here only logs an error and leaves VideoDriver as it was.
bool CAndroidOSDevice::createDriver() {
  switch (CreationParams.driverType) {
    case video::EDT_NULL:
      VideoDriver = video::createNullDriver(this);
      break;
    case video::EDT_OGLES2:
      VideoDriver = g_openGLES2DriverFactory ? g_openGLES2DriverFactory(this) : video::createOpenGLES2Driver(this);
      break;
    case video::EDT_OTHER_PLATFORM_1:
    case video::EDT_OTHER_PLATFORM_2:
      os::Printer::log("This driver is not available in OSX. Try OpenGL or Software renderer.", ELOG_ERROR);
      break;
    default:
      os::Printer::log("Unable to create video driver of unknown type.", ELOG_ERROR);
      break;
  }
  return VideoDriver != nullptr;
}

bool CAndroidOSDevice::runImpl() {
  // The clock advances here, once per pass of the run loop, even after closeDevice has cleared
  // Running.
  os::Timer::tick();
  return Running;
}

void CAndroidOSDevice::sleep(unsigned int timeMs, bool pauseTimer) {
  struct timespec request;
  request.tv_sec = static_cast<time_t>(timeMs / 1000);
  // nanosleep wants the nanoseconds below one billion, hence the split: 2500 ms becomes 2 s and
  // 500000000 ns.
  request.tv_nsec = static_cast<long>(timeMs % 1000) * 1000000L;

  // A timer that was already stopped is left alone; otherwise the start below would resume a timer
  // that someone else had halted.
  const bool stopTimer = pauseTimer && Timer && !Timer->isStopped();
  if (stopTimer) Timer->stop();
  detail::deviceServiceHooks().nanosleep(&request, nullptr);
  if (stopTimer) Timer->start();
}

void CAndroidOSDevice::flush() {
  if (void (*swap)() = detail::deviceServiceHooks().swapBuffers) {
    swap();
    return;
  }
  // Called every frame: said once per run, not per frame.
  static std::atomic<bool> said{false};
  // exchange lets exactly one caller see false, even when several threads arrive together.
  if (!said.exchange(true)) os::Printer::logf(ELOG_WARNING, "No buffer swap registered: frames are not presented.");
}

// The inverse size turns pixels into fractions by multiplication: at width 800, x = 400 gives 0.5.
// A zero extent gets the inverse 0, which avoids a division by zero.
CAndroidOSDevice::CCursorControl::CCursorControl(const core::dimension2d<int>& windowSize, CAndroidOSDevice* device)
    : CursorPos(0, 0),
      WindowSize(windowSize),
      InvWindowSize(windowSize.Width != 0 ? 1.0f / windowSize.Width : 0.0f,
                    windowSize.Height != 0 ? 1.0f / windowSize.Height : 0.0f),
      ReferenceRect(0, 0, 0, 0),
      Device(device),
      IsVisible(true),
      UseReferenceRect(false) {}

void CAndroidOSDevice::CCursorControl::setVisible(bool visible) {
  IsVisible = visible;
  Device->setCursorVisible(visible);
}

void CAndroidOSDevice::CCursorControl::setPosition(float x, float y) {
  // The casts cut off the fraction: 0.999 of a width of 800 is 799.2 and becomes 799.
  setPosition(static_cast<int>(x * WindowSize.Width), static_cast<int>(y * WindowSize.Height));
}

void CAndroidOSDevice::CCursorControl::setPosition(const core::position2d<int>& position) {
  if (position == CursorPos) return;
  setPosition(position.X, position.Y);
}

void CAndroidOSDevice::CCursorControl::setPosition(int x, int y) {
  // Only the device location is shifted; CursorPos stays relative to the rectangle. With its
  // corner at (100, 50), position (10, 20) goes to the device as (110, 70).
  if (UseReferenceRect) {
    Device->setCursorLocation(x + ReferenceRect.UpperLeftCorner.X, y + ReferenceRect.UpperLeftCorner.Y);
  } else {
    Device->setCursorLocation(x, y);
  }
  CursorPos.X = x;
  CursorPos.Y = y;
}

core::position2d<float> CAndroidOSDevice::CCursorControl::getRelativePosition() {
  if (UseReferenceRect) {
    return core::position2d<float>(CursorPos.X / static_cast<float>(ReferenceRect.getWidth()),
                                   CursorPos.Y / static_cast<float>(ReferenceRect.getHeight()));
  }
  return core::position2d<float>(CursorPos.X * InvWindowSize.Width, CursorPos.Y * InvWindowSize.Height);
}

void CAndroidOSDevice::CCursorControl::setReferenceRect(core::rect<int>* rect) {
  if (!rect) {
    // The last rectangle stays stored but is no longer used.
    UseReferenceRect = false;
    return;
  }
  // Works on a copy, so the caller's rectangle is not changed by the growth below and need not
  // outlive the call.
  ReferenceRect = *rect;
  UseReferenceRect = true;
  // An empty or odd extent grows by one pixel, so the rectangle has a centre pixel.
  const int height = ReferenceRect.getHeight();
  // Height 101 becomes 102, 0 becomes 1, and 100 stays.
  if (height == 0 || (height & 1) != 0) ReferenceRect.LowerRightCorner.Y += 1;
  const int width = ReferenceRect.getWidth();
  if (width == 0 || (width & 1) != 0) ReferenceRect.LowerRightCorner.X += 1;
}

}  // namespace strova

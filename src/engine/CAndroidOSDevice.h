// The device of this platform. The window, its caption and its focus belong to the Java
// side, so those operations do nothing or answer fixed values; frames are presented by
// the application's buffer swap (flush).
#pragma once

#include "IDevice.h"
#include "gui/ICursorControl.h"

namespace strova {

class CAndroidOSDevice : public IDevice {
 public:
  explicit CAndroidOSDevice(const SCreationParameters& params);

  // For tests: while set, devices made afterwards get the driver of type EDT_OGLES2 from
  // this factory in place of the OpenGL ES 2 back end (a recording double, or a factory
  // that gives null for a back end that cannot start). Null puts the back end back.
  typedef video::IVideoDriver* (*TOpenGLES2DriverFactory)(IDevice* device);
  static void setOpenGLES2DriverFactoryForTests(TOpenGLES2DriverFactory factory);
  static TOpenGLES2DriverFactory getOpenGLES2DriverFactoryForTests();

  void yield() override {}
  void sleep(unsigned int timeMs, bool pauseTimer) override;
  video::CVideoModeList* getVideoModeList() override { return nullptr; }
  void setWindowCaption(const wchar_t*) override {}
  bool isWindowActive() const override { return true; }
  bool isWindowFocused() const override { return true; }
  bool isWindowMinimized() const override { return false; }
  void closeDevice() override { Running = false; }
  void setResizeAble(bool) override {}
  bool runImpl() override;

  // Presents the frame through the application's buffer swap.
  void flush();
  // Nothing to create on this platform.
  bool createWindow() { return true; }

  class CCursorControl : public gui::ICursorControl {
   public:
    CCursorControl(const core::dimension2d<int>& windowSize, CAndroidOSDevice* device);

    void setVisible(bool visible) override;
    bool isVisible() const override { return IsVisible; }
    void setPosition(const core::position2d<float>& position) override { setPosition(position.X, position.Y); }
    void setPosition(float x, float y) override;
    void setPosition(const core::position2d<int>& position) override;
    void setPosition(int x, int y) override;
    const core::position2d<int>& getPosition() override { return CursorPos; }
    core::position2d<float> getRelativePosition() override;
    void setReferenceRect(core::rect<int>* rect) override;

    const core::rect<int>& getReferenceRect() const { return ReferenceRect; }
    bool isUsingReferenceRect() const { return UseReferenceRect; }

   private:
    core::position2d<int> CursorPos;
    core::dimension2d<int> WindowSize;
    core::dimension2d<float> InvWindowSize;
    core::rect<int> ReferenceRect;
    CAndroidOSDevice* Device;
    bool IsVisible;
    bool UseReferenceRect;
  };

 private:
  // Where the platform would move and show a cursor; there is none to move here.
  void setCursorLocation(int, int) {}
  void setCursorVisible(bool) {}
  bool createDriver();

  bool Running;
};

}  // namespace strova

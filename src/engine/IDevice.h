// The engine device: the root object of the 3D engine.
//
// It runs the engine's init steps, owns the engine services (video driver, 2D driver, GUI
// environment, scene manager, file system, timer, cursor control, OS operator,
// resource-file manager, animation streaming manager, logger), keeps a first-in
// first-out queue of engine events and owns the graphics task handler through which
// worker threads hand work back to the render thread.
//
//   IDevice* device = createDevice(video::EDT_OGLES2, size, 16, false, true, false, app);
//   while (device->run()) {              // once per frame on the render thread:
//     ...                                // queued events delivered, one graphics task,
//   }                                    // timer tick
//   device->drop();                      // the last engine object to go
//
// Events go to the receiver first, then the GUI environment, then the (input-receiving)
// scene manager; the first that consumes one stops it. Only the render thread posts or
// queues events: the queue is not locked.
#pragma once

#include <deque>

#include <boost/intrusive_ptr.hpp>

#include "IReferenceCounted.h"
#include "SCreationParameters.h"
#include "SEvent.h"
#include "core/SAllocator.h"
#include "task/CCpuGraphicsTaskHandler.h"
#include "video/driver/CVideoModeList.h"
#include "video/EPixelFormat.h"

namespace strova {

class IEventReceiver;
class ILogger;
class IOSOperator;
class ITimer;

namespace io {
class IFileSystem;
}
namespace video {
class IVideoDriver;
class C2DDriver;
}  // namespace video
namespace gui {
class ICursorControl;
class IGUIEnvironment;
}  // namespace gui
namespace scene {
class CSceneManager;
}
namespace collada {
class CResFileManager;
class CAnimationStreamingManager;
}  // namespace collada

class IDevice : public IReferenceCounted {
 public:
  // The engine version this library is.
  static const char* const VersionText;

  explicit IDevice(const SCreationParameters& params);
  ~IDevice() override;
  IDevice(const IDevice&) = delete;
  IDevice& operator=(const IDevice&) = delete;

  virtual void yield() = 0;
  // With pauseTimer the virtual timer stands still while sleeping.
  virtual void sleep(unsigned int timeMs, bool pauseTimer) = 0;
  virtual video::CVideoModeList* getVideoModeList();
  virtual void setWindowCaption(const wchar_t* text) = 0;
  virtual bool isWindowActive() const = 0;
  virtual bool isWindowFocused() const = 0;
  virtual bool isWindowMinimized() const = 0;
  virtual bool isFullscreen() const;
  virtual video::E_PIXEL_FORMAT getColorFormat() const;
  virtual void closeDevice() = 0;
  virtual void setResizeAble(bool resize) = 0;
  virtual void setScreenCapture(bool capture);
  virtual bool isExitRequested() const;
  // The platform's part of a run: ticks the timer, answers whether the device still runs.
  virtual bool runImpl() = 0;

  // Delivers the queued events (also those queued meanwhile), runs one pass of graphics
  // tasks and ticks the timer. False once the device was closed.
  bool run();
  // With queue the event is appended to the queue (true); otherwise it is delivered now
  // and the result tells whether anybody consumed it.
  bool postEventFromUser(const SEvent& event, bool queue);
  // Moves X and Y from device surface pixels into the screen framebuffer's area first.
  bool postMouseEventFromUser(SEvent& event, bool queue);

  // Not owned; also given to the logger and the GUI environment.
  void setEventReceiver(IEventReceiver* receiver);
  // Null goes back to the scene manager for input.
  void setInputReceivingSceneManager(scene::CSceneManager* sceneManager);
  // True when the text is this library's version; otherwise logs a warning.
  bool checkVersion(const char* version);

  video::IVideoDriver* getVideoDriver() const { return VideoDriver; }
  video::C2DDriver* get2DDriver() const { return Driver2D; }
  scene::CSceneManager* getSceneManager() const { return SceneManager; }
  scene::CSceneManager* getInputReceivingSceneManager() const { return InputReceivingSceneManager; }
  gui::IGUIEnvironment* getGUIEnvironment() const { return GUIEnvironment; }
  ITimer* getTimer() const { return Timer; }
  io::IFileSystem* getFileSystem() const { return FileSystem.get(); }
  gui::ICursorControl* getCursorControl() const { return CursorControl; }
  IOSOperator* getOSOperator() const { return Operator; }
  collada::CResFileManager* getResFileManager() const { return ResFileManager; }
  collada::CAnimationStreamingManager* getAnimationStreamingManager() const { return AnimationStreamingManager; }
  ILogger* getLogger() const { return Logger; }
  IEventReceiver* getEventReceiver() const { return UserReceiver; }
  const SCreationParameters& getCreationParameters() const { return CreationParams; }
  task::CCpuGraphicsTaskHandler& getGraphicsTaskHandler() { return GraphicsTaskHandler; }
  std::size_t getQueuedEventCount() const { return EventQueue.size(); }

 protected:
  // The 2D driver over the video driver (when there is one), the GUI environment and the
  // scene manager from the factory, then the receiver handed round. Called once by the
  // platform device's constructor.
  void createGUIAndScene();

  collada::CResFileManager* ResFileManager;
  collada::CAnimationStreamingManager* AnimationStreamingManager;  // owned outright
  video::IVideoDriver* VideoDriver;
  video::C2DDriver* Driver2D;
  gui::IGUIEnvironment* GUIEnvironment;
  scene::CSceneManager* SceneManager;
  ITimer* Timer;
  gui::ICursorControl* CursorControl;
  IEventReceiver* UserReceiver;  // not owned
  ILogger* Logger;
  IOSOperator* Operator;
  boost::intrusive_ptr<io::IFileSystem> FileSystem;
  scene::CSceneManager* InputReceivingSceneManager;
  video::CVideoModeList VideoModeList;
  SCreationParameters CreationParams;
  task::CCpuGraphicsTaskHandler GraphicsTaskHandler;
  std::deque<SEvent, core::SAllocator<SEvent>> EventQueue;
};

}  // namespace strova

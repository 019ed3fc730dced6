/*
 * Builds, drives and tears down the device's services. The constructor runs the engine's init
 * steps and sets up the managers, timer, logger and file system; createGUIAndScene() later adds
 * what depends on the video driver. Each run() empties the event queue, gives the graphics tasks
 * one pass and leaves the rest to the platform's runImpl(). Managers, scene and GUI are reached
 * through the service hooks, whose entries are tested for null before each call.
 */
#include "IDevice.h"

#include <cstring>

#include "CLogger.h"
#include "CStrovaFactory.h"
#include "CTimer.h"
#include "DeviceServiceHooks.h"
#include "EngineInit.h"
#include "IEventReceiver.h"
#include "IOSOperator.h"
#include "gui/ICursorControl.h"
#include "io/IFileSystem.h"
#include "os/Printer.h"
#include "video/driver/C2DDriver.h"
#include "video/driver/IVideoDriver.h"

namespace strova {

const char* const IDevice::VersionText = "0.1.0.2";

namespace {

// The logger can only be told about a receiver when it is the engine's own.
void giveReceiverToLogger(ILogger* logger, IEventReceiver* receiver) {
  // The cast gives null for any other logger class, and the receiver is then not passed on.
  if (CLogger* engineLogger = dynamic_cast<CLogger*>(logger)) engineLogger->setReceiver(receiver);
}

}  // namespace

IDevice::IDevice(const SCreationParameters& params)
    : IReferenceCounted(1),
      ResFileManager(nullptr),
      AnimationStreamingManager(nullptr),
      VideoDriver(nullptr),
      Driver2D(nullptr),
      GUIEnvironment(nullptr),
      SceneManager(nullptr),
      Timer(nullptr),
      CursorControl(nullptr),
      UserReceiver(params.eventReceiver),
      Logger(nullptr),
      Operator(nullptr),
      InputReceivingSceneManager(nullptr),
      CreationParams(params) {
  // Balanced by strova::exit() at the end of the destructor; with several devices alive, only the
  // first and the last run the steps.
  strova::init();

  detail::SDeviceServiceHooks& hooks = detail::deviceServiceHooks();
  if (hooks.createResFileManager) ResFileManager = hooks.createResFileManager(this);
  if (hooks.createAnimationStreamingManager) AnimationStreamingManager = hooks.createAnimationStreamingManager();

  Timer = new CTimer();
  os::Timer::initTimer();

  if (ILogger* installed = os::Printer::getLogger()) {
    // The device takes its own reference, which the destructor drops. With no logger installed,
    // Logger stays null.
    installed->grab();
    Logger = installed;
    giveReceiverToLogger(Logger, UserReceiver);
  }
  os::Printer::setLogger(Logger);

  FileSystem = CStrovaFactory::getInstance()->createFileSystem();

  os::Printer::log((core::stringc("Strova Engine version ") + VersionText).c_str(), ELOG_INFORMATION);
  checkVersion(CreationParams.versionText);
  // Reported only now because the managers were created before the logger was attached.
  if (!ResFileManager) os::Printer::logf(ELOG_WARNING, "No resource file manager: scene files cannot be loaded.");
  if (!AnimationStreamingManager)
    os::Printer::logf(ELOG_WARNING, "No animation streaming manager: animations are not streamed.");
}

IDevice::~IDevice() {
  detail::SDeviceServiceHooks& hooks = detail::deviceServiceHooks();
  if (SceneManager && hooks.dropSceneManager) hooks.dropSceneManager(SceneManager);
  SceneManager = nullptr;
  if (ResFileManager && hooks.dropResFileManager) hooks.dropResFileManager(ResFileManager);
  ResFileManager = nullptr;
  if (AnimationStreamingManager && hooks.deleteAnimationStreamingManager) {
    hooks.deleteAnimationStreamingManager(AnimationStreamingManager);
  }
  AnimationStreamingManager = nullptr;
  if (GUIEnvironment && hooks.dropGUIEnvironment) hooks.dropGUIEnvironment(GUIEnvironment);
  GUIEnvironment = nullptr;
  // Goes before VideoDriver, over which it was built.
  if (Driver2D) Driver2D->drop();
  Driver2D = nullptr;
  if (VideoDriver) VideoDriver->drop();
  VideoDriver = nullptr;
  // This reference is separate from the one held in SceneManager, so a manager used in both roles
  // is dropped once for each.
  if (InputReceivingSceneManager && hooks.dropSceneManager) hooks.dropSceneManager(InputReceivingSceneManager);
  InputReceivingSceneManager = nullptr;
  if (CursorControl) CursorControl->drop();
  CursorControl = nullptr;
  if (Operator) Operator->drop();
  Operator = nullptr;
  if (Timer) Timer->drop();
  Timer = nullptr;

  // Runs while the logger is still held, so the exit steps can log.
  strova::exit();

  if (Logger) {
    // The copy is only compared after drop(), never dereferenced. A logger that others still hold
    // makes drop() return false and stays installed.
    ILogger* logger = Logger;
    Logger = nullptr;
    // The printer must not keep a logger that is gone.
    if (logger->drop() && os::Printer::getLogger() == logger) os::Printer::setLogger(nullptr);
  }
}

video::CVideoModeList* IDevice::getVideoModeList() { return &VideoModeList; }

bool IDevice::isFullscreen() const { return CreationParams.fullscreen; }

video::E_PIXEL_FORMAT IDevice::getColorFormat() const { return video::EPF_R5G6B5; }

void IDevice::setScreenCapture(bool) {}

bool IDevice::isExitRequested() const { return false; }

bool IDevice::run() {
  while (!EventQueue.empty()) {
    // Copied and popped before delivery, so a handler may queue further events without disturbing
    // this one. Those are delivered in the same loop, which ends only when the queue is empty.
    SEvent event = EventQueue.front();
    EventQueue.pop_front();
    postEventFromUser(event, false);
  }
  GraphicsTaskHandler.runPass();
  return runImpl();
}

// For a queued event, true means only that it was accepted; the result of its later delivery in
// run() is discarded.
bool IDevice::postEventFromUser(const SEvent& event, bool queue) {
  if (queue) {
    EventQueue.push_back(event);
    return true;
  }
  if (UserReceiver && UserReceiver->onEvent(event)) return true;

  detail::SDeviceServiceHooks& hooks = detail::deviceServiceHooks();
  if (GUIEnvironment && hooks.postEventToGUIEnvironment && hooks.postEventToGUIEnvironment(GUIEnvironment, event)) {
    return true;
  }
  // A manager set for input replaces the device's own here; the event is never offered to both.
  scene::CSceneManager* inputManager = InputReceivingSceneManager ? InputReceivingSceneManager : SceneManager;
  if (inputManager && hooks.postEventToSceneManager) return hooks.postEventToSceneManager(inputManager, event);
  return false;
}

bool IDevice::postMouseEventFromUser(SEvent& event, bool queue) {
  // Shifts the caller's event in place: with the screen's origin at (10, 20), a position of (110,
  // 70) becomes (100, 50). This happens before queueing, so a queued event keeps the origin of the
  // moment it was posted. Without a driver or screen framebuffer the position is left alone.
  if (VideoDriver) {
    if (const video::IVideoDriver::IFramebuffer* screen = VideoDriver->getFramebufferScreen()) {
      event.MouseEvent.X -= screen->Origin.X;
      event.MouseEvent.Y -= screen->Origin.Y;
    }
  }
  return postEventFromUser(event, queue);
}

void IDevice::setEventReceiver(IEventReceiver* receiver) {
  // Stored first, so the device delivers to the new receiver even when there is no logger or GUI
  // environment to tell.
  UserReceiver = receiver;
  if (Logger) giveReceiverToLogger(Logger, receiver);
  detail::SDeviceServiceHooks& hooks = detail::deviceServiceHooks();
  if (GUIEnvironment && hooks.setGUIUserEventReceiver) hooks.setGUIUserEventReceiver(GUIEnvironment, receiver);
}

void IDevice::setInputReceivingSceneManager(scene::CSceneManager* sceneManager) {
  detail::SDeviceServiceHooks& hooks = detail::deviceServiceHooks();
  // Taken before the old one goes, so that setting the same manager again is safe.
  if (sceneManager && hooks.grabSceneManager) hooks.grabSceneManager(sceneManager);
  if (InputReceivingSceneManager && hooks.dropSceneManager) hooks.dropSceneManager(InputReceivingSceneManager);
  InputReceivingSceneManager = sceneManager;
}

bool IDevice::checkVersion(const char* version) {
  // A null version counts as a mismatch and appears as empty text in the warning.
  if (version && std::strcmp(version, VersionText) == 0) return true;
  core::stringc message("Warning: The library version of the Strova Engine (");
  message += VersionText;
  message += ") does not match the version the application was compiled with (";
  message += version ? version : "";
  message += "). This may cause problems.";
  os::Printer::log(message.c_str(), ELOG_WARNING);
  return false;
}

// VideoDriver, Operator and CursorControl must be set before this call, since they are handed on
// as they are. The GUI environment comes first because the scene manager's creation takes it.
void IDevice::createGUIAndScene() {
  if (VideoDriver) Driver2D = new video::C2DDriver(VideoDriver);
  CStrovaFactory* factory = CStrovaFactory::getInstance();
  GUIEnvironment = factory->createGUIEnvironment(FileSystem, VideoDriver, Operator);
  SceneManager = factory->createSceneManager(VideoDriver, FileSystem, CursorControl, GUIEnvironment);
  // Repeats the constructor's receiver because no GUI environment existed to receive it then.
  setEventReceiver(UserReceiver);
}

}  // namespace strova

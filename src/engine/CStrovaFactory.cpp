/*
 * Supplies a device's file system, scene manager and GUI environment through one replaceable
 * factory. The file system is made directly, while the other two come from creator hooks that must
 * be set beforehand, or the result is null with a warning.
 */
#include "CStrovaFactory.h"

#include "DeviceServiceHooks.h"
#include "io/IFileSystem.h"
#include "os/Printer.h"

namespace strova {

// Set at compile time, before any constructor runs, so a static factory in another source file can
// register without being overwritten.
CStrovaFactory* CStrovaFactory::Instance = nullptr;

CStrovaFactory::CStrovaFactory() { Instance = this; }

CStrovaFactory::~CStrovaFactory() {
  // A factory registered later may have taken over; destroying the earlier one must not unregister
  // it.
  if (Instance == this) Instance = nullptr;
}

boost::intrusive_ptr<io::IFileSystem> CStrovaFactory::createFileSystem() {
  return boost::intrusive_ptr<io::IFileSystem>(io::createFileSystem());
}

scene::CSceneManager* CStrovaFactory::createSceneManager(video::IVideoDriver* driver,
                                                         const boost::intrusive_ptr<io::IFileSystem>& fileSystem,
                                                         gui::ICursorControl* cursorControl,
                                                         gui::IGUIEnvironment* gui) {
  detail::SDeviceServiceHooks& hooks = detail::deviceServiceHooks();
  if (!hooks.createSceneManager) {
    os::Printer::logf(ELOG_WARNING, "No scene manager creator: the device has no scene manager.");
    return nullptr;
  }
  return hooks.createSceneManager(driver, fileSystem, cursorControl, gui);
}

gui::IGUIEnvironment* CStrovaFactory::createGUIEnvironment(const boost::intrusive_ptr<io::IFileSystem>& fileSystem,
                                                           video::IVideoDriver* driver, IOSOperator* osOperator) {
  detail::SDeviceServiceHooks& hooks = detail::deviceServiceHooks();
  if (!hooks.createGUIEnvironment) {
    os::Printer::logf(ELOG_WARNING, "No GUI environment creator: the device has no GUI environment.");
    return nullptr;
  }
  return hooks.createGUIEnvironment(fileSystem, driver, osOperator);
}

CStrovaFactory* CStrovaFactory::getInstance() {
  if (Instance) return Instance;
  // Made on first use; its constructor registers it. Destroyed at process exit.
  static CStrovaFactory defaultFactory;
  // The constructor registers only once. If another factory replaced the default and was then
  // destroyed, this assignment puts the default back.
  Instance = &defaultFactory;
  return Instance;
}

}  // namespace strova

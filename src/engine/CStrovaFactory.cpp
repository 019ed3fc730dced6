#include "CStrovaFactory.h"

#include "DeviceServiceHooks.h"
#include "io/IFileSystem.h"
#include "kestrbase/seam/WaitingNeighbour.h"

namespace strova {

CStrovaFactory* CStrovaFactory::Instance = nullptr;

CStrovaFactory::CStrovaFactory() { Instance = this; }

CStrovaFactory::~CStrovaFactory() {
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
    kestr::reportWaiting("CSceneManager", "CStrovaFactory::createSceneManager");
    return nullptr;
  }
  return hooks.createSceneManager(driver, fileSystem, cursorControl, gui);
}

gui::IGUIEnvironment* CStrovaFactory::createGUIEnvironment(const boost::intrusive_ptr<io::IFileSystem>& fileSystem,
                                                           video::IVideoDriver* driver, IOSOperator* osOperator) {
  detail::SDeviceServiceHooks& hooks = detail::deviceServiceHooks();
  if (!hooks.createGUIEnvironment) {
    kestr::reportWaiting("IGUIEnvironment", "CStrovaFactory::createGUIEnvironment");
    return nullptr;
  }
  return hooks.createGUIEnvironment(fileSystem, driver, osOperator);
}

CStrovaFactory* CStrovaFactory::getInstance() {
  if (Instance) return Instance;
  // Made on first use; its constructor registers it. Destroyed at process exit.
  static CStrovaFactory defaultFactory;
  Instance = &defaultFactory;
  return Instance;
}

}  // namespace strova

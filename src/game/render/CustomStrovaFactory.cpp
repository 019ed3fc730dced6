/*
 * Makes the engine receive a CustomSceneManager when it asks its factory for a scene manager.
 * Constructing the static instance writes createGameSceneManager into the device service hooks,
 * and createSceneManager then defers to the base class, which goes through that hook.
 */
#include "game/render/CustomStrovaFactory.h"

#include "DeviceServiceHooks.h"
#include "game/render/CustomSceneManager.h"

CustomStrovaFactory CustomStrovaFactory::factory;

CustomStrovaFactory::CustomStrovaFactory() { InstallSceneManagerHook(); }

strova::scene::CSceneManager* CustomStrovaFactory::createGameSceneManager(
    strova::video::IVideoDriver* driver, const boost::intrusive_ptr<strova::io::IFileSystem>& fileSystem,
    strova::gui::ICursorControl* cursorControl, strova::gui::IGUIEnvironment* gui) {
  return new CustomSceneManager(driver, fileSystem, cursorControl, nullptr, gui);
}

void CustomStrovaFactory::InstallSceneManagerHook() {
  strova::detail::deviceServiceHooks().createSceneManager = &createGameSceneManager;
}

// Calling createGameSceneManager directly here would bypass a creator put into the hooks later.
strova::scene::CSceneManager* CustomStrovaFactory::createSceneManager(
    strova::video::IVideoDriver* driver, const boost::intrusive_ptr<strova::io::IFileSystem>& fileSystem,
    strova::gui::ICursorControl* cursorControl, strova::gui::IGUIEnvironment* gui) {
  return CStrovaFactory::createSceneManager(driver, fileSystem, cursorControl, gui);
}

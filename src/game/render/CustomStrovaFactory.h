// The game's engine factory: the engine's file system and GUI environment, and the game's
// scene manager in place of the engine's. Its one instance is built when the library is
// loaded, so it is the engine's factory before any device exists; at the same time the
// game's creator replaces the engine's in the device's service hooks (DeviceServiceHooks.h),
// through which the factory makes the manager, so a test that installs its own creator
// there still gets its own.
#pragma once

#include "CStrovaFactory.h"

class CustomStrovaFactory : public strova::CStrovaFactory {
 public:
  CustomStrovaFactory();
  ~CustomStrovaFactory() override {}
  // The hooks' creator: the game's CustomSceneManager unless a test replaced it; the
  // caller receives the only reference.
  strova::scene::CSceneManager* createSceneManager(strova::video::IVideoDriver* driver,
                                                   const boost::intrusive_ptr<strova::io::IFileSystem>& fileSystem,
                                                   strova::gui::ICursorControl* cursorControl,
                                                   strova::gui::IGUIEnvironment* gui) override;

  // A new CustomSceneManager without mesh cache.
  static strova::scene::CSceneManager* createGameSceneManager(
      strova::video::IVideoDriver* driver, const boost::intrusive_ptr<strova::io::IFileSystem>& fileSystem,
      strova::gui::ICursorControl* cursorControl, strova::gui::IGUIEnvironment* gui);
  // Puts the game's creator into the hooks (again, after a test reset them).
  static void InstallSceneManagerHook();

  static CustomStrovaFactory factory;
};

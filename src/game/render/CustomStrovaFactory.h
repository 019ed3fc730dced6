// The game's engine factory: the engine's file system and GUI environment, and the game's
// scene manager in place of the engine's. Its one instance is built when the library is
// loaded, so it is the engine's factory before any device exists.
#pragma once

#include "CStrovaFactory.h"

class CustomStrovaFactory : public strova::CStrovaFactory {
 public:
  ~CustomStrovaFactory() override {}
  // A new CustomSceneManager without mesh cache; the caller receives the only reference.
  strova::scene::CSceneManager* createSceneManager(strova::video::IVideoDriver* driver,
                                                   const boost::intrusive_ptr<strova::io::IFileSystem>& fileSystem,
                                                   strova::gui::ICursorControl* cursorControl,
                                                   strova::gui::IGUIEnvironment* gui) override;

  static CustomStrovaFactory factory;
};

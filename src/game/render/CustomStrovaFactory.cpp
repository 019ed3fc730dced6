#include "game/render/CustomStrovaFactory.h"

#include "game/render/CustomSceneManager.h"

CustomStrovaFactory CustomStrovaFactory::factory;

strova::scene::CSceneManager* CustomStrovaFactory::createSceneManager(
    strova::video::IVideoDriver* driver, const boost::intrusive_ptr<strova::io::IFileSystem>& fileSystem,
    strova::gui::ICursorControl* cursorControl, strova::gui::IGUIEnvironment* gui) {
  return new CustomSceneManager(driver, fileSystem, cursorControl, nullptr, gui);
}

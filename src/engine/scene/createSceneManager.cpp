/*
 * Wraps creation, event posting and reference counting of the scene manager in free functions that
 * need only a pointer to it.
 */
#include "scene/createSceneManager.h"

#include "scene/CSceneManager.h"

namespace strova {
namespace scene {

CSceneManager* createSceneManager(video::IVideoDriver* driver, const boost::intrusive_ptr<io::IFileSystem>& fileSystem,
                                  gui::ICursorControl* cursorControl, gui::IGUIEnvironment* gui) {
  return new CSceneManager(driver, fileSystem, cursorControl, gui);
}

bool postEventToSceneManager(CSceneManager* manager, const SEvent& event) { return manager->postEventFromUser(event); }

void grabSceneManager(CSceneManager* manager) { manager->grab(); }

// Gives up one reference; the caller must not use the pointer afterwards unless it holds another.
void dropSceneManager(CSceneManager* manager) { manager->drop(); }

}  // namespace scene
}  // namespace strova

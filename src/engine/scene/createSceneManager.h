// The engine's own scene manager, as the device makes, feeds and releases it through its
// service hooks.
#pragma once

#include <boost/intrusive_ptr.hpp>

namespace strova {
struct SEvent;
namespace io {
class IFileSystem;
}
namespace gui {
class ICursorControl;
class IGUIEnvironment;
}  // namespace gui
namespace video {
class IVideoDriver;
}
namespace scene {

class CSceneManager;

// A new manager with one reference for the caller.
CSceneManager* createSceneManager(video::IVideoDriver* driver, const boost::intrusive_ptr<io::IFileSystem>& fileSystem,
                                  gui::ICursorControl* cursorControl, gui::IGUIEnvironment* gui);
bool postEventToSceneManager(CSceneManager* manager, const SEvent& event);
void grabSceneManager(CSceneManager* manager);
void dropSceneManager(CSceneManager* manager);

}  // namespace scene
}  // namespace strova

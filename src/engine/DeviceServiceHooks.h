// Where the device reaches services that are built above it.
//
// The device creates and releases the resource-file manager, the animation streaming
// manager, the engine's scene manager and GUI environment, and it presents frames
// through the application's swap-buffers call. Those live in subsystems and components
// that link on top of the engine core, so each of them fills its entries here when it is
// linked in (at static initialisation, like the game's factory). An entry that is left
// null means that service is not part of the program: the device then does without it,
// exactly as when a creator returns null, and says so in the engine's log (the buffer
// swap, called every frame, once per run).
//
//   detail::deviceServiceHooks().swapBuffers = &AndroidOS_callSwapBuffers;   // the application, at start-up
//
// Tests install recording hooks and put the defaults back with resetDeviceServiceHooks.
#pragma once

#include <ctime>

#include <boost/intrusive_ptr.hpp>

namespace strova {

class IDevice;
class IEventReceiver;
class IOSOperator;
struct SEvent;

namespace io {
class IFileSystem;
}
namespace video {
class IVideoDriver;
}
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

namespace detail {

struct SDeviceServiceHooks {
  // The CResFileManager constructor (count 1) and the release of that reference.
  collada::CResFileManager* (*createResFileManager)(IDevice* device);
  void (*dropResFileManager)(collada::CResFileManager* manager);

  // The CAnimationStreamingManager constructor and its deletion (it is not counted).
  collada::CAnimationStreamingManager* (*createAnimationStreamingManager)();
  void (*deleteAnimationStreamingManager)(collada::CAnimationStreamingManager* manager);

  // The engine scene manager: creation with one reference (the default factory's), event
  // delivery, and taking and releasing references.
  scene::CSceneManager* (*createSceneManager)(video::IVideoDriver* driver,
                                              const boost::intrusive_ptr<io::IFileSystem>& fileSystem,
                                              gui::ICursorControl* cursorControl, gui::IGUIEnvironment* gui);
  bool (*postEventToSceneManager)(scene::CSceneManager* manager, const SEvent& event);
  void (*grabSceneManager)(scene::CSceneManager* manager);
  void (*dropSceneManager)(scene::CSceneManager* manager);

  // The engine GUI environment: creation with one reference (the default factory's),
  // event delivery, its user receiver and the release of a reference.
  gui::IGUIEnvironment* (*createGUIEnvironment)(const boost::intrusive_ptr<io::IFileSystem>& fileSystem,
                                                video::IVideoDriver* driver, IOSOperator* osOperator);
  bool (*postEventToGUIEnvironment)(gui::IGUIEnvironment* gui, const SEvent& event);
  void (*setGUIUserEventReceiver)(gui::IGUIEnvironment* gui, IEventReceiver* receiver);
  void (*dropGUIEnvironment)(gui::IGUIEnvironment* gui);

  // The application's buffer swap (the JNI glue's); the device's flush calls it.
  void (*swapBuffers)();

  // The device's sleep; nanosleep unless a test replaces it.
  int (*nanosleep)(const struct timespec* request, struct timespec* remaining);
};

SDeviceServiceHooks& deviceServiceHooks();

// For tests: every entry back to its default (null, and the system's nanosleep).
void resetDeviceServiceHooks();

}  // namespace detail
}  // namespace strova

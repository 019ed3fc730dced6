// Where the scene manager reaches services that are built above it: the default node and
// animator factories it registers first, and the particle-system node classes whose
// shared buffers it frees when it is destroyed. Each is filled by the code that builds the
// service, when it is linked in (at static initialisation):
//
//   detail::sceneServiceHooks().createDefaultSceneNodeFactory = &createDefaultNodeFactory;
//
// A null entry means the service is not part of the program; the manager then does
// without it and logs that once as a waiting neighbour (kestrbase/seam/WaitingNeighbour.h).
// Tests install their own and reset them afterwards.
#pragma once

#include <boost/intrusive_ptr.hpp>

namespace strova {
namespace io {
class IFileSystem;
}
namespace gui {
class ICursorControl;
}
namespace scene {

class CSceneManager;
class ISceneNodeFactory;
class ISceneNodeAnimatorFactory;

namespace detail {

struct SSceneServiceHooks {
  // A new factory with one reference for the caller, or null.
  ISceneNodeFactory* (*createDefaultSceneNodeFactory)(CSceneManager* manager, gui::ICursorControl* cursorControl,
                                                      const boost::intrusive_ptr<io::IFileSystem>& fileSystem);
  ISceneNodeAnimatorFactory* (*createDefaultSceneNodeAnimatorFactory)(CSceneManager* manager,
                                                                      gui::ICursorControl* cursorControl);
  // The shared index and mesh buffers of the classic and of the newer particle nodes.
  void (*deleteParticleSystemSharedBuffer)();
  void (*deleteNewParticleSystemSharedBuffer)();
};

SSceneServiceHooks& sceneServiceHooks();


// For tests: every entry back to null, and missing services said again.
void resetSceneServiceHooks();

}  // namespace detail
}  // namespace scene
}  // namespace strova

// Where the scene manager reaches services that are built apart from it: the default node
// and animator factories it registers first and the particle-system node the default node
// factory creates (the scene folder's own, from the start), and the asset particle nodes,
// whose shared buffers the manager frees when it is destroyed. Those entries are filled by
// the code that builds them, when it is linked in:
//
//   detail::sceneServiceHooks().deleteParticleSystemSharedBuffer = &deleteSharedBuffer;
//
// A null entry means the service is not part of the program; the caller then does
// without it and says so in the engine's log.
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
class ISceneNode;
class ISceneNodeFactory;
class ISceneNodeAnimatorFactory;

namespace detail {

struct SSceneServiceHooks {
  // A new factory with one reference for the caller, or null.
  ISceneNodeFactory* (*createDefaultSceneNodeFactory)(CSceneManager* manager, gui::ICursorControl* cursorControl,
                                                      const boost::intrusive_ptr<io::IFileSystem>& fileSystem);
  ISceneNodeAnimatorFactory* (*createDefaultSceneNodeAnimatorFactory)(CSceneManager* manager,
                                                                      gui::ICursorControl* cursorControl);
  // A new particle-system node (the default node factory's "ptcl"), with one reference
  // for the caller, or null.
  ISceneNode* (*createParticleSystemSceneNode)(CSceneManager* manager);
  // The shared index and mesh buffers of the classic and of the newer particle nodes.
  void (*deleteParticleSystemSharedBuffer)();
  void (*deleteNewParticleSystemSharedBuffer)();
};

SSceneServiceHooks& sceneServiceHooks();


// For tests: every entry back to its start (the default factories and the generic particle
// node; no asset particle buffers).
void resetSceneServiceHooks();

}  // namespace detail
}  // namespace scene
}  // namespace strova

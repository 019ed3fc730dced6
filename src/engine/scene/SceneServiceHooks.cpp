/*
 * Holds the one table of scene service hooks and the functions that fill its default entries. The
 * table is built from defaultHooks on first use, and a reset assigns a fresh copy of the same
 * defaults, so both paths give the same state.
 */
#include "scene/SceneServiceHooks.h"

#include "scene/animators/CDefaultSceneNodeAnimatorFactory.h"
#include "scene/nodes/CDefaultSceneNodeFactory.h"
#include "scene/particles/CParticleSystemSceneNode.h"

namespace strova {
namespace scene {
namespace detail {

namespace {

ISceneNodeFactory* defaultNodeFactory(CSceneManager* manager, gui::ICursorControl* cursorControl,
                                      const boost::intrusive_ptr<io::IFileSystem>& fileSystem) {
  return new CDefaultSceneNodeFactory(manager, cursorControl, fileSystem);
}

ISceneNodeAnimatorFactory* defaultAnimatorFactory(CSceneManager* manager, gui::ICursorControl* cursorControl) {
  return new CDefaultSceneNodeAnimatorFactory(manager, cursorControl);
}

// The engine's generic particle node, as the default node factory makes it.
ISceneNode* genericParticleNode(CSceneManager*) {
  return new CParticleSystemSceneNode(true, -1, core::vector3df(0, 0, 0), core::vector3df(0, 0, 0),
                                      core::vector3df(1, 1, 1));
}

SSceneServiceHooks defaultHooks() {
  // Zeroing first leaves the two shared-buffer entries null, since only the three creators are set
  // below.
  SSceneServiceHooks hooks = {};
  hooks.createDefaultSceneNodeFactory = &defaultNodeFactory;
  hooks.createDefaultSceneNodeAnimatorFactory = &defaultAnimatorFactory;
  hooks.createParticleSystemSceneNode = &genericParticleNode;
  return hooks;
}

}  // namespace

SSceneServiceHooks& sceneServiceHooks() {
  static SSceneServiceHooks hooks = defaultHooks();
  return hooks;
}

void resetSceneServiceHooks() {
  // The table is overwritten in place, so references from sceneServiceHooks stay valid, but buffer
  // hooks installed earlier are lost.
  sceneServiceHooks() = defaultHooks();
}

}  // namespace detail
}  // namespace scene
}  // namespace strova

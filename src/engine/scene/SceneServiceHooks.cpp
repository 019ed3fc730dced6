#include "scene/SceneServiceHooks.h"

#include "kestrbase/seam/WaitingNeighbour.h"
#include "scene/animators/CDefaultSceneNodeAnimatorFactory.h"
#include "scene/nodes/CDefaultSceneNodeFactory.h"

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

SSceneServiceHooks defaultHooks() {
  SSceneServiceHooks hooks = {};
  hooks.createDefaultSceneNodeFactory = &defaultNodeFactory;
  hooks.createDefaultSceneNodeAnimatorFactory = &defaultAnimatorFactory;
  return hooks;
}

}  // namespace

SSceneServiceHooks& sceneServiceHooks() {
  static SSceneServiceHooks hooks = defaultHooks();
  return hooks;
}

void resetSceneServiceHooks() {
  sceneServiceHooks() = defaultHooks();
  kestr::resetWaitingNeighbours();
}

}  // namespace detail
}  // namespace scene
}  // namespace strova

#include "scene/SceneServiceHooks.h"

#include "kestrbase/seam/WaitingNeighbour.h"

namespace strova {
namespace scene {
namespace detail {

SSceneServiceHooks& sceneServiceHooks() {
  static SSceneServiceHooks hooks = {};
  return hooks;
}

void resetSceneServiceHooks() {
  sceneServiceHooks() = SSceneServiceHooks();
  kestr::resetWaitingNeighbours();
}

}  // namespace detail
}  // namespace scene
}  // namespace strova

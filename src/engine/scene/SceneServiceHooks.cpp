#include "scene/SceneServiceHooks.h"

namespace strova {
namespace scene {
namespace detail {

SSceneServiceHooks& sceneServiceHooks() {
  static SSceneServiceHooks hooks = {};
  return hooks;
}

void resetSceneServiceHooks() { sceneServiceHooks() = SSceneServiceHooks(); }

}  // namespace detail
}  // namespace scene
}  // namespace strova

#include "scene/SceneServiceHooks.h"

#include "os/Printer.h"

namespace strova {
namespace scene {
namespace detail {

namespace {

bool s_said[4] = {false, false, false, false};

}  // namespace

SSceneServiceHooks& sceneServiceHooks() {
  static SSceneServiceHooks hooks = {};
  return hooks;
}

void logMissingSceneService(int entry, const char* what) {
  if (entry < 0 || entry >= 4 || s_said[entry]) return;
  s_said[entry] = true;
  os::Printer::log("Scene manager: no service for", what, ELOG_DEBUG);
}

void resetSceneServiceHooks() {
  sceneServiceHooks() = SSceneServiceHooks();
  for (bool& said : s_said) said = false;
}

}  // namespace detail
}  // namespace scene
}  // namespace strova

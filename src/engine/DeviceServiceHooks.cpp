#include "DeviceServiceHooks.h"

#include "collada/CResFileManager.h"
#include "scene/createSceneManager.h"

namespace strova {
namespace detail {

namespace {

SDeviceServiceHooks defaultHooks() {
  SDeviceServiceHooks hooks = {};
  hooks.nanosleep = &::nanosleep;
  // The engine's own scene-file cache.
  hooks.createResFileManager = &collada::createResFileManager;
  hooks.dropResFileManager = &collada::dropResFileManager;
  // The engine's own scene manager, until the game's factory makes its own.
  hooks.createSceneManager = &scene::createSceneManager;
  hooks.postEventToSceneManager = &scene::postEventToSceneManager;
  hooks.grabSceneManager = &scene::grabSceneManager;
  hooks.dropSceneManager = &scene::dropSceneManager;
  return hooks;
}

}  // namespace

SDeviceServiceHooks& deviceServiceHooks() {
  static SDeviceServiceHooks hooks = defaultHooks();
  return hooks;
}

void resetDeviceServiceHooks() { deviceServiceHooks() = defaultHooks(); }

}  // namespace detail
}  // namespace strova

#include "DeviceServiceHooks.h"

#include "scene/createSceneManager.h"
#include "video/COpenGLES2Driver.h"

namespace strova {
namespace detail {

namespace {

SDeviceServiceHooks defaultHooks() {
  SDeviceServiceHooks hooks = {};
  hooks.nanosleep = &::nanosleep;
  // The engine's own OpenGL ES 2 driver serves driver type 1.
  hooks.createOpenGLES2Driver = &video::createOpenGLES2Driver;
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

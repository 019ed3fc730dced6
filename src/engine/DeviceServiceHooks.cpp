#include "DeviceServiceHooks.h"

#include "collada/CResFileManager.h"

namespace strova {
namespace detail {

namespace {

SDeviceServiceHooks defaultHooks() {
  SDeviceServiceHooks hooks = {};
  hooks.nanosleep = &::nanosleep;
  // The engine's own scene-file cache.
  hooks.createResFileManager = &collada::createResFileManager;
  hooks.dropResFileManager = &collada::dropResFileManager;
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

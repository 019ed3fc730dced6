#include "DeviceServiceHooks.h"

namespace strova {
namespace detail {

namespace {

SDeviceServiceHooks defaultHooks() {
  SDeviceServiceHooks hooks = {};
  hooks.nanosleep = &::nanosleep;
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

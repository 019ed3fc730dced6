/*
 * Creates the engine device: the long argument list is packed into one parameter block, and
 * createDeviceEx does the construction and the driver check for both entry points.
 */
#include "createDevice.h"

#include "CAndroidOSDevice.h"

namespace strova {

IDevice* createDevice(video::E_DRIVER_TYPE driverType, const core::dimension2d<int>& windowSize, unsigned int bits,
                      bool fullscreen, bool stencilBuffer, bool extraFlag, IEventReceiver* receiver) {
  SCreationParameters params;
  params.driverType = driverType;
  params.windowSize = windowSize;
  // Keeps the low eight bits: 16 stays 16, but 256 would become 0.
  params.bits = static_cast<uint8_t>(bits);
  params.fullscreen = fullscreen;
  params.stencilBuffer = stencilBuffer;
  params.extraFlag = extraFlag;
  params.eventReceiver = receiver;
  return createDeviceEx(params);
}

IDevice* createDeviceEx(const SCreationParameters& params) {
  IDevice* device = new CAndroidOSDevice(params);
  // The constructor returns no status, so a missing driver is the sign of failure. The half-made
  // device is released through its reference count.
  if (!device->getVideoDriver() && params.driverType != video::EDT_NULL) {
    device->drop();
    return nullptr;
  }
  return device;
}

}  // namespace strova

// Creating the engine device.
//
//   IDevice* device = strova::createDevice(video::EDT_OGLES2, screenSize, 16, false,
//                                          true, false, application);
//
// Both return the device with one reference for the caller, or null when the requested
// video driver could not be created (the null driver always can).
#pragma once

#include "SCreationParameters.h"

namespace strova {

class IDevice;
class IEventReceiver;

IDevice* createDevice(video::E_DRIVER_TYPE driverType, const core::dimension2d<int>& windowSize, unsigned int bits,
                      bool fullscreen, bool stencilBuffer, bool extraFlag, IEventReceiver* receiver);

IDevice* createDeviceEx(const SCreationParameters& params);

}  // namespace strova

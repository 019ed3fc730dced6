// The device creation record. createDevice fills it with the engine's defaults and the
// caller's choices; the device keeps a copy that the drivers and the scene manager read
// their buffer sizes from.
#pragma once

#include <cstdint>

#include "core/dimension2d.h"
#include "video/EDriverTypes.h"

namespace strova {

class IEventReceiver;

struct SCreationParameters {
  video::E_DRIVER_TYPE driverType = video::EDT_NULL;  // a non-zero type also creates the window
  core::dimension2d<int> windowSize;                  // cursor control and driver initialisation
  uint8_t bits = 16;                                  // not consulted
  uint8_t depthBits = 16;                             // not consulted
  bool fullscreen = false;                            // answered by isFullscreen
  bool stencilBuffer = false;                         // the OpenGL ES 2 driver asks for stencil bits
  bool extraFlag = false;                             // not consulted
  bool reserved1 = false;
  int32_t reserved2 = 0;
  int32_t reserved3 = 0;
  int32_t reserved4 = 0;
  int32_t reserved5 = 0x40000;
  bool reserved6 = false;
  bool reserved7 = false;
  bool reserved8 = false;
  IEventReceiver* eventReceiver = nullptr;  // not owned
  int32_t reserved9 = 0;
  bool reserved10 = false;
  int32_t reserved11 = -1;
  int32_t reserved12 = -1;
  const char* versionText = "0.1.0.2";  // engine version the application was built against
  uint32_t batchSize1 = 2097152;        // first capacity of the scene manager's batch driver
  uint32_t batchSize2 = 262144;         // second capacity of the scene manager's batch driver
  uint32_t appendVertexBytes = 65536;   // vertex bytes of each of the driver's append buffers
  uint32_t appendIndexBytes = 8192;     // index bytes of each of the driver's append buffers
  float reserved13 = 1.0f;
  int32_t reserved14 = 0;
};

}  // namespace strova

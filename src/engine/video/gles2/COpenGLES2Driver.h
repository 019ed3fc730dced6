// The OpenGL ES 2 driver: the video driver of driver type 1 (EDT_OGLES2).
//
//   IVideoDriver* driver = createOpenGLES2Driver(device);   // context current on this thread
//   ...                                                       // null when OpenGL is too old
//   driver->drop();
//
// The class chain: IVideoDriver <- CCommonGLDriverBase <- CCommonGLDriver (cache,
// resources) <- CProgrammableGLDriver (GLSL) <- COpenGLES2Driver (presenting frames).
#pragma once

#include "video/gles2/CProgrammableGLDriver.h"

namespace strova {
namespace video {

class COpenGLES2Driver : public CProgrammableGLDriver<CGLSLShaderHandler> {
 public:
  explicit COpenGLES2Driver(IDevice* device);
  ~COpenGLES2Driver() override;

  uint32_t getDriverType() const override { return 8; }
  // Asks the device to present the frame.
  virtual bool swapBuffersImpl(int flags);
};

// A new driver with one reference for the caller, or null (OpenGL below 2.0 or GLSL ES
// below 1.00). The OpenGL ES 2 context must be current on the calling thread.
IVideoDriver* createOpenGLES2Driver(IDevice* device);

}  // namespace video
}  // namespace strova

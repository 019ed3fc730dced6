#include "video/gles2/COpenGLES2Driver.h"

#include "CAndroidOSDevice.h"
#include "IDevice.h"
#include "video/texture/CTextureManager.h"

namespace strova {
namespace video {

COpenGLES2Driver::COpenGLES2Driver(IDevice* device) : CProgrammableGLDriver<CGLSLShaderHandler>(device) {}

COpenGLES2Driver::~COpenGLES2Driver() {
  clearImplementationDependentData();
  // The texture manager goes with the driver's base, after the OpenGL layer: the textures
  // that only it holds, and every texture's OpenGL object, go while that layer is there.
  if (TextureManager) {
    TextureManager->clearDriverSpecificResources();
    TextureManager->removeUnused();
  }
}

bool COpenGLES2Driver::swapBuffersImpl(int flags) {
  if (CAndroidOSDevice* device = dynamic_cast<CAndroidOSDevice*>(Device)) device->flush();
  if (flags) clearBuffers(flags);
  return true;
}

IVideoDriver* createOpenGLES2Driver(IDevice* device) {
  COpenGLES2Driver* driver = new COpenGLES2Driver(device);
  const core::dimension2d<int> size =
      device ? device->getCreationParameters().windowSize : core::dimension2d<int>(0, 0);
  if (!driver->genericDriverInit(size, false)) {
    driver->drop();
    return nullptr;
  }
  return driver;
}

}  // namespace video
}  // namespace strova

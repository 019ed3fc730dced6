/*
 * Sets up the null driver and implements its operations that need more than a fixed answer. Both
 * ways of construction reset the matrices and run initDriver, which gives the driver a current
 * render target before the helper data is made. Transforms are kept in memory, and buffers and
 * textures are created as the driver's own nested classes.
 */
#include "video/null/CNullDriver.h"

#include "IDevice.h"
#include "core/stringConversion.h"
#include "os/Printer.h"
#include "video/CLight.h"
#include "video/null/CNullShaderManager.h"

namespace strova {
namespace video {

CNullDriver::CNullDriver(IDevice* device) : CNullDriver(device, 1, 1) {}

CNullDriver::CNullDriver(IDevice* device, unsigned short deviceLightCount, unsigned short dynamicLightSlots,
                         uint32_t extraCapabilities)
    : IVideoDriver(device, new CNullShaderManager(), nullptr, nullptr, nullptr, nullptr) {
  Capabilities |= extraCapabilities;
  for (core::CMatrix4<float>& m : Matrices) m.makeIdentity();
  RendererText = L"NullDriver";
  VendorText = "Not available on this driver.";
  initDriver();
  init(deviceLightCount, dynamicLightSlots, 0);
}

CNullDriver::CNullDriver(IVideoDriver* other)
    : IVideoDriver(other->getDevice(), new CNullShaderManager(), other->getMaterialRendererManager(),
                   other->getTextureManager(), other->getGlobalMaterialParameterManager(), other->getDefaultLight()) {
  for (core::CMatrix4<float>& m : Matrices) m.makeIdentity();
  initDriver();
}

// Undoes initDriver's last step here, because virtual calls made from the base destructor would no
// longer reach this class's overrides.
CNullDriver::~CNullDriver() { clearImplementationDependentData(); }

void CNullDriver::initDriver() {
  // Without a device the framebuffer is 0 by 0.
  const core::dimension2d<int> size =
      Device ? Device->getCreationParameters().windowSize : core::dimension2d<int>(0, 0);
  pushRenderTarget(boost::intrusive_ptr<IRenderTarget>(new CFramebuffer(this, size)));
  initImplementationDependentData();
}

void CNullDriver::printVersion() {
  core::stringw text(L"Using renderer: ");
  text += RendererText;
  os::Printer::log(text.c_str(), ELOG_INFORMATION);
}

bool CNullDriver::endScene() { return IVideoDriver::endScene(); }

// A state of ETS_COUNT or above is dropped, which keeps the write inside the array.
void CNullDriver::setTransform(E_TRANSFORMATION_STATE state, const core::CMatrix4<float>& matrix) {
  if (state < ETS_COUNT) Matrices[state] = matrix;
}

// An out-of-range state reads the world matrix, since a reference must refer to some element.
const core::CMatrix4<float>& CNullDriver::getTransform(E_TRANSFORMATION_STATE state) const {
  return Matrices[state < ETS_COUNT ? state : ETS_WORLD];
}

boost::intrusive_ptr<IBuffer> CNullDriver::createBuffer(E_BUFFER_TYPE type, E_BUFFER_USAGE usage, unsigned int size,
                                                        void* data, bool ownData) {
  return new CBuffer(type, usage, size, data, ownData ? IBuffer::EF_OWNS_DATA : 0);
}

const core::rect<int>& CNullDriver::getScissor() const {
  // Static, so that the returned reference stays valid after the call when there is no target.
  static const core::rect<int> none(0, 0, 0, 0);
  const IRenderTarget* target = getCurrentRenderTarget();
  return target ? target->getViewport() : none;
}

boost::intrusive_ptr<ITexture> CNullDriver::createTextureImpl(const char* name, const STextureDesc& desc) {
  return new CTexture(name, this, desc);
}

IVideoDriver* createNullDriver(IDevice* device) { return new CNullDriver(device); }

}  // namespace video
}  // namespace strova

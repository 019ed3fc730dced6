// Base of every render target (the screen framebuffer and offscreen targets): its size
// and its viewport, clamped into the size. Drivers derive their targets from it.
#pragma once

#include "IReferenceCounted.h"
#include "core/dimension2d.h"
#include "core/rect.h"

namespace strova {
namespace video {

class IVideoDriver;

class IRenderTarget : public IReferenceCounted {
 public:
  // What an attachment of an off-screen target serves as; depth and stencil together is
  // one packed object in both slots.
  enum E_ATTACHMENT_TYPE { EAT_COLOR = 0, EAT_DEPTH = 1, EAT_STENCIL = 2, EAT_DEPTH_STENCIL = 3 };

  // Viewport from (0, 0) to the size; the creator's intrusive pointer takes the first reference.
  IRenderTarget(IVideoDriver* driver, const core::dimension2d<int>& size);

  // Clamps the rectangle into the target and stores it; when this target is the driver's
  // current one, passes it on to the driver.
  virtual void setViewport(const core::rect<int>& viewport);
  virtual bool bind() = 0;
  virtual void unbind() = 0;

  const core::dimension2d<int>& getSize() const { return m_size; }
  const core::rect<int>& getViewport() const { return m_viewport; }
  IVideoDriver* getVideoDriver() const { return m_driver; }

 protected:
  IVideoDriver* m_driver;
  core::dimension2d<int> m_size;
  core::rect<int> m_viewport;
};

}  // namespace video
}  // namespace strova

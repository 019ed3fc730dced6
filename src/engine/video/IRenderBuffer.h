// An off-screen render buffer: storage of one pixel format and size that a render target
// draws into (colour, depth or stencil) and that is never sampled. Drivers create them
// (createRenderBuffer) and make the device object when a target first binds it.
#pragma once

#include "IReferenceCounted.h"
#include "core/dimension2d.h"
#include "video/EPixelFormat.h"

namespace strova {
namespace video {

class IRenderBuffer : public IReferenceCounted {
 public:
  // Count 0: the creator's intrusive pointer takes the first reference.
  IRenderBuffer(E_PIXEL_FORMAT format, const core::dimension2d<int>& size)
      : IReferenceCounted(0), m_format(format), m_size(size) {}

  // Deletes the device object; the description stays, so a later bind makes it again.
  virtual void unbind() = 0;

  E_PIXEL_FORMAT getPixelFormat() const { return m_format; }
  const core::dimension2d<int>& getSize() const { return m_size; }

 private:
  E_PIXEL_FORMAT m_format;
  core::dimension2d<int> m_size;
};

}  // namespace video
}  // namespace strova

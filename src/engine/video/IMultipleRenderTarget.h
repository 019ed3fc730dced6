// An off-screen render target built from attachments: up to the driver's number of colour
// attachments, a depth and a stencil attachment, each a texture level (of a cube face) or
// a render buffer. Attaching changes only the description; the driver builds its device
// object when the target is next bound.
//
//   target = driver->createMultipleRenderTarget();
//   target->addTarget(IRenderTarget::EAT_COLOR, colourTexture, ETCMF_POSITIVE_X, 0);
//   target->addTarget(IRenderTarget::EAT_DEPTH_STENCIL, packedDepthStencilBuffer);
//   driver->pushRenderTarget(target); ... driver->popRenderTarget();
//
// The first attachment gives the target its size; attachments of another size are refused.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>

#include "video/EPixelFormat.h"
#include "video/ETextureTypes.h"
#include "video/IRenderBuffer.h"
#include "video/IRenderTarget.h"
#include "video/ITexture.h"

namespace strova {
namespace video {

class IMultipleRenderTarget : public IRenderTarget {
 public:
  IMultipleRenderTarget(IVideoDriver* driver, const core::dimension2d<int>& size) : IRenderTarget(driver, size) {}

  // The format of the colour attachments; EPF_UNKNOWN while there is none.
  virtual E_PIXEL_FORMAT getColorFormat() const = 0;
  // Appends an attachment; false when refused.
  virtual bool addTarget(E_ATTACHMENT_TYPE type, const boost::intrusive_ptr<IRenderBuffer>& buffer) = 0;
  virtual bool addTarget(E_ATTACHMENT_TYPE type, const boost::intrusive_ptr<ITexture>& texture,
                         E_TEXTURE_CUBE_MAP_FACE face, uint8_t mipLevel) = 0;
  // Replaces the attachment at index (colour attachments; 0 for the others).
  virtual bool setTarget(E_ATTACHMENT_TYPE type, const boost::intrusive_ptr<IRenderBuffer>& buffer,
                         uint32_t index) = 0;
  virtual bool setTarget(E_ATTACHMENT_TYPE type, const boost::intrusive_ptr<ITexture>& texture,
                         E_TEXTURE_CUBE_MAP_FACE face, uint8_t mipLevel, uint32_t index) = 0;
  virtual uint32_t getTargetCount(E_ATTACHMENT_TYPE type) const = 0;
  virtual void removeTarget(E_ATTACHMENT_TYPE type, uint32_t index) = 0;
};

}  // namespace video
}  // namespace strova

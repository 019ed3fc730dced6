// A picture element: one texture drawn at the element's top-left corner or stretched over
// it, modulated by a colour; without a texture a dark placeholder rectangle.
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "gui/IGUIElement.h"
#include "video/SColor.h"

namespace strova {
namespace video {
class ITexture;
}
namespace gui {

class IGUIImage : public IGUIElement {
 public:
  IGUIImage(IGUIEnvironment* environment, IGUIElement* parent, int id, const core::rect<int>& rectangle)
      : IGUIElement(EGUIET_IMAGE, environment, parent, id, rectangle) {}

  virtual void setImage(const boost::intrusive_ptr<video::ITexture>& image) = 0;
  virtual void setColor(video::SColor colour) = 0;
  virtual void setScaleImage(bool scale) = 0;
  virtual void setUseAlphaChannel(bool use) = 0;
  virtual bool isImageScaled() const = 0;
  virtual bool isAlphaChannelUsed() const = 0;
};

}  // namespace gui
}  // namespace strova

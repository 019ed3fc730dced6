/*
 * Draws a texture inside the element's clipping rectangle, either stretched to the element or at
 * its own size. Without a texture it fills the element with a skin colour, so an empty image still
 * shows. The same four properties that steer drawing are written to and read from attributes.
 */
#include "gui/CGUIImage.h"

#include "gui/IGUIEnvironment.h"
#include "gui/IGUISkin.h"
#include "io/IAttributes.h"
#include "video/ITexture.h"
#include "video/driver/C2DDriver.h"

namespace strova {
namespace gui {

CGUIImage::CGUIImage(IGUIEnvironment* environment, IGUIElement* parent, int id, const core::rect<int>& rectangle)
    : IGUIImage(environment, parent, id, rectangle),
      Color(255, 255, 255, 255),
      UseAlphaChannel(false),
      ScaleImage(false) {}

CGUIImage::~CGUIImage() {}

void CGUIImage::setImage(const boost::intrusive_ptr<video::ITexture>& image) { Texture = image; }

void CGUIImage::draw() {
  if (!IsVisible) return;
  video::IVideoDriver* driver = Environment ? Environment->getVideoDriver() : nullptr;
  if (Texture) {
    // The source rectangle covers the whole texture in both cases.
    const core::rect<int> source(0, 0, static_cast<int>(Texture->getWidth()), static_cast<int>(Texture->getHeight()));
    if (ScaleImage) {
      const video::SColor colours[4] = {Color, Color, Color, Color};
      // A 64 x 64 texture in a 128 x 32 element is doubled across and halved down. Four equal
      // corner colours give an even tint.
      video::C2DDriver::draw2DImage(driver, Texture, AbsoluteRect, source, &AbsoluteClippingRect, colours,
                                    UseAlphaChannel);
    } else {
      // Only the upper-left corner is used, so a texture larger than the element is cut by the
      // clipping rectangle alone.
      video::C2DDriver::draw2DImage(driver, Texture, AbsoluteRect.UpperLeftCorner, source, &AbsoluteClippingRect,
                                    Color, UseAlphaChannel);
    }
  } else if (IGUISkin* skin = Environment ? Environment->getSkin() : nullptr) {
    skin->draw2DRectangle(this, skin->getColor(EGDC_3D_DARK_SHADOW), AbsoluteRect, &AbsoluteClippingRect);
  }
  IGUIElement::draw();
}

void CGUIImage::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const {
  IGUIElement::serializeAttributes(out, options);
  out->addTexture("Texture", Texture, false);
  out->addBool("UseAlphaChannel", UseAlphaChannel, false);
  out->addColor("Color", Color, false);
  out->addBool("ScaleImage", ScaleImage, false);
}

void CGUIImage::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) {
  // The base part is read first, in the order it was written.
  IGUIElement::deserializeAttributes(in, options);
  setImage(in->getTexture("Texture"));
  setUseAlphaChannel(in->getBool("UseAlphaChannel"));
  setColor(in->getColor("Color"));
  setScaleImage(in->getBool("ScaleImage"));
}

}  // namespace gui
}  // namespace strova

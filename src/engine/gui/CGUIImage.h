// The image element (type "image").
#pragma once

#include "gui/IGUIImage.h"

namespace strova {
namespace gui {

// The setters just store their value and draw() reads it on its next call, so they can be called
// in any order and at any time between draws.
class CGUIImage : public IGUIImage {
 public:
  CGUIImage(IGUIEnvironment* environment, IGUIElement* parent, int id, const core::rect<int>& rectangle);
  ~CGUIImage() override;

  void setImage(const boost::intrusive_ptr<video::ITexture>& image) override;
  void setColor(video::SColor colour) override { Color = colour; }
  void setScaleImage(bool scale) override { ScaleImage = scale; }
  void setUseAlphaChannel(bool use) override { UseAlphaChannel = use; }
  bool isImageScaled() const override { return ScaleImage; }
  bool isAlphaChannelUsed() const override { return UseAlphaChannel; }
  void draw() override;
  void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
  void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

  video::SColor getColor() const { return Color; }
  const boost::intrusive_ptr<video::ITexture>& getImage() const { return Texture; }

 private:
  // Tint passed along with the texture; the constructor starts it as opaque white.
  video::SColor Color;
  // Holds a counted reference. Null is a valid state and makes draw() fill the element instead.
  boost::intrusive_ptr<video::ITexture> Texture;
  bool UseAlphaChannel;
  // False draws the texture unscaled from the upper-left corner.
  bool ScaleImage;
};

}  // namespace gui
}  // namespace strova

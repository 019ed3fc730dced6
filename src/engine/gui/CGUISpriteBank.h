// The sprite bank of the GUI; the environment creates and registers banks by name.
#pragma once

#include "gui/IGUISpriteBank.h"

namespace strova {
namespace video {
class IVideoDriver;
}
namespace gui {

class IGUIEnvironment;

// Sprites refer to textures and rectangles by position only, so removing or reordering entries in
// either list changes what existing frames show.
class CGUISpriteBank : public IGUISpriteBank {
 public:
  explicit CGUISpriteBank(IGUIEnvironment* environment);
  ~CGUISpriteBank() override;

  // Callers get the live list and may edit it freely, so draw2DSprite checks its indices on each
  // call.
  core::vector<core::rect<int>>& getPositions() override { return Rectangles; }
  core::vector<SGUISprite>& getSprites() override { return Sprites; }
  uint32_t getTextureCount() const override { return static_cast<uint32_t>(Textures.size()); }
  boost::intrusive_ptr<video::ITexture> getTexture(uint32_t index) const override;
  void addTexture(const boost::intrusive_ptr<video::ITexture>& texture) override;
  void setTexture(uint32_t index, const boost::intrusive_ptr<video::ITexture>& texture) override;
  void draw2DSprite(uint32_t index, const core::position2d<int>& position, const core::rect<int>* clip,
                    const video::SColor& colour, uint32_t startTime, uint32_t currentTime, bool loop,
                    bool center) override;

 private:
  core::vector<SGUISprite> Sprites;
  core::vector<core::rect<int>> Rectangles;
  // Entries may be null, because setTexture pads any gap with null pointers.
  core::vector<boost::intrusive_ptr<video::ITexture>> Textures;
  // Held without a grab, unlike the driver, which the bank references from constructor to
  // destructor.
  IGUIEnvironment* Environment;
  video::IVideoDriver* Driver;
};

}  // namespace gui
}  // namespace strova

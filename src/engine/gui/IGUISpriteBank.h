// A sprite bank: textures, source rectangles on them and sprites, each a sequence of
// frames (texture number, rectangle number) shown one after another at a fixed frame time.
// Fonts fill it with their glyphs; the skin and widgets draw from it.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>

#include "IReferenceCounted.h"
#include "core/SAllocator.h"
#include "core/position2d.h"
#include "core/rect.h"
#include "video/SColor.h"

namespace strova {
namespace video {
class ITexture;
}
namespace gui {

struct SGUISpriteFrame {
  uint32_t textureNumber;
  uint32_t rectNumber;
};

struct SGUISprite {
  core::vector<SGUISpriteFrame> Frames;
  uint32_t frameTime = 0;  // milliseconds per frame; 0 shows the first frame only
};

class IGUISpriteBank : public virtual IReferenceCounted {
 public:
  ~IGUISpriteBank() override {}
  virtual core::vector<core::rect<int>>& getPositions() = 0;
  virtual core::vector<SGUISprite>& getSprites() = 0;
  virtual uint32_t getTextureCount() const = 0;
  virtual boost::intrusive_ptr<video::ITexture> getTexture(uint32_t index) const = 0;
  virtual void addTexture(const boost::intrusive_ptr<video::ITexture>& texture) = 0;
  virtual void setTexture(uint32_t index, const boost::intrusive_ptr<video::ITexture>& texture) = 0;
  virtual void draw2DSprite(uint32_t index, const core::position2d<int>& position, const core::rect<int>* clip,
                            const video::SColor& colour, uint32_t startTime, uint32_t currentTime, bool loop,
                            bool center) = 0;
};

}  // namespace gui
}  // namespace strova

/*
 * Stores sprites and draws them by following indices: a sprite's elapsed time selects a frame, and
 * the frame names a texture and a source rectangle. An index that leads nowhere ends the draw
 * without output, so the lists may be filled in any order.
 */
#include "gui/CGUISpriteBank.h"

#include "gui/IGUIEnvironment.h"
#include "video/driver/C2DDriver.h"
#include "video/ITexture.h"
#include "video/driver/IVideoDriver.h"

namespace strova {
namespace gui {

CGUISpriteBank::CGUISpriteBank(IGUIEnvironment* environment) : Environment(environment), Driver(nullptr) {
  if (Environment) {
    Driver = Environment->getVideoDriver();
    if (Driver) Driver->grab();
  }
}

CGUISpriteBank::~CGUISpriteBank() {
  // The textures are released while the driver is still held, since the drop below may be the one
  // that destroys it.
  Textures.clear();
  if (Driver) Driver->drop();
}

boost::intrusive_ptr<video::ITexture> CGUISpriteBank::getTexture(uint32_t index) const {
  if (index >= Textures.size()) return nullptr;
  return Textures[index];
}

void CGUISpriteBank::addTexture(const boost::intrusive_ptr<video::ITexture>& texture) { Textures.push_back(texture); }

void CGUISpriteBank::setTexture(uint32_t index, const boost::intrusive_ptr<video::ITexture>& texture) {
  while (Textures.size() <= index) Textures.push_back(nullptr);
  Textures[index] = texture;
}

void CGUISpriteBank::draw2DSprite(uint32_t index, const core::position2d<int>& position, const core::rect<int>* clip,
                                  const video::SColor& colour, uint32_t startTime, uint32_t currentTime, bool loop,
                                  bool center) {
  // An empty frame list has to be turned away here, or the count minus one would wrap round and
  // the modulo would divide by zero.
  if (index >= Sprites.size() || Sprites[index].Frames.empty()) return;
  const SGUISprite& sprite = Sprites[index];
  uint32_t frame = 0;
  if (sprite.frameTime) {
    // With 3 frames of 100 and 450 elapsed, n is 4: a looping sprite shows frame 1, a non-looping
    // one stays on frame 2. The unsigned subtraction still gives the right elapsed time when the
    // clock wraps.
    const uint32_t n = (currentTime - startTime) / sprite.frameTime;
    const uint32_t last = static_cast<uint32_t>(sprite.Frames.size()) - 1;
    frame = loop ? n % static_cast<uint32_t>(sprite.Frames.size()) : (n < last ? n : last);
  }
  const SGUISpriteFrame& f = sprite.Frames[frame];
  if (f.textureNumber >= Textures.size() || !Textures[f.textureNumber]) return;
  const boost::intrusive_ptr<video::ITexture> texture = Textures[f.textureNumber];
  if (f.rectNumber >= Rectangles.size()) return;
  const core::rect<int>& source = Rectangles[f.rectNumber];
  core::position2d<int> p = position;
  if (center) {
    p.X -= source.getWidth() / 2;
    p.Y -= source.getHeight() / 2;
  }
  if (Driver) video::C2DDriver::draw2DImage(Driver, texture, p, source, clip, colour, true);
}

}  // namespace gui
}  // namespace strova

// The push button: a skin pane with an optional caption, images for the released and the
// pressed look and animated sprites for both. It tells its parent of a completed click with
// EGEK_BUTTON_CLICKED; in push-button mode each click flips it between released and pressed.
//
//   IGUIButton* b = gui->addButton(rect(10, 10, 110, 40), nullptr, 5, L"OK");
//   b->setImage(texture);            // also the pressed image while none is set
//   b->setIsPushButton(true);        // a toggle
#pragma once

#include <boost/intrusive_ptr.hpp>

#include "gui/IGUIElement.h"
#include "video/SColor.h"

namespace strova {
namespace video {
class ITexture;
}
namespace gui {

class IGUIFont;
class IGUISpriteBank;

// The states a sprite can be stored for; only the first two are ever drawn.
enum EGUI_BUTTON_STATE : int { EGBS_RELEASED = 0, EGBS_PRESSED = 1, EGBS_COUNT = 6 };

class IGUIButton : public IGUIElement {
 public:
  IGUIButton(IGUIEnvironment* environment, IGUIElement* parent, int id, const core::rect<int>& rectangle)
      : IGUIElement(EGUIET_BUTTON, environment, parent, id, rectangle) {}

  virtual void setOverrideFont(IGUIFont* font = nullptr) = 0;
  virtual void setImage(const boost::intrusive_ptr<video::ITexture>& image) = 0;
  virtual void setImage(const boost::intrusive_ptr<video::ITexture>& image, const core::rect<int>& part) = 0;
  virtual void setPressedImage(const boost::intrusive_ptr<video::ITexture>& image) = 0;
  virtual void setPressedImage(const boost::intrusive_ptr<video::ITexture>& image, const core::rect<int>& part) = 0;
  virtual void setSpriteBank(IGUISpriteBank* bank) = 0;
  // state in 0..5.
  virtual void setSprite(EGUI_BUTTON_STATE state, int index, video::SColor colour, bool loop) = 0;
  virtual void setIsPushButton(bool pushButton) = 0;
  virtual void setPressed(bool pressed) = 0;
  virtual bool isPressed() const = 0;
  virtual void setUseAlphaChannel(bool use) = 0;
  virtual bool isAlphaChannelUsed() const = 0;
  virtual bool isPushButton() const = 0;
  virtual void setDrawBorder(bool border) = 0;
  virtual bool isDrawingBorder() const = 0;
};

}  // namespace gui
}  // namespace strova

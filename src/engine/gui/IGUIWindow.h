// The movable window: a skin frame with a title bar, a caption and three title-bar buttons
// (close, restore, minimise; the last two hidden). The primary pointer button drags it
// inside its parent; the close button asks the parent with EGEK_CLOSED, which can keep it.
#pragma once

#include "gui/IGUIElement.h"

namespace strova {
namespace gui {

class IGUIButton;

class IGUIWindow : public IGUIElement {
 public:
  IGUIWindow(IGUIEnvironment* environment, IGUIElement* parent, int id, const core::rect<int>& rectangle)
      : IGUIElement(EGUIET_WINDOW, environment, parent, id, rectangle) {}

  // The buttons without a reference for the caller.
  virtual IGUIButton* getCloseButton() const = 0;
  virtual IGUIButton* getMinimizeButton() const = 0;
  virtual IGUIButton* getMaximizeButton() const = 0;
};

}  // namespace gui
}  // namespace strova

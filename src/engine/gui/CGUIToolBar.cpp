/*
 * Keeps a bar stretched across its parent's width and lines up buttons on it from left to right.
 * The constructor picks a place below full-width elements at the top, and updateAbsolutePosition()
 * follows later changes of the parent's width. NextButtonX carries the layout from one addButton()
 * call to the next, so the order of calls is the order on screen.
 */
#include "gui/CGUIToolBar.h"

#include "gui/CGUIButton.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUIFont.h"
#include "gui/IGUISkin.h"
#include "video/ITexture.h"

namespace strova {
namespace gui {

// The position computed here replaces the given rectangle. Without a parent the width is 100, and
// without a skin the height is 0.
CGUIToolBar::CGUIToolBar(IGUIEnvironment* environment, IGUIElement* parent, int id, const core::rect<int>& rectangle)
    : IGUIToolBar(environment, parent, id, rectangle), NextButtonX(5) {
  int width = 100;
  int y = 0;
  if (Parent) {
    width = Parent->getAbsolutePosition().getWidth();
    // Directly below the full-width bars already at the top.
    for (IGUIElement* child : Parent->getChildren()) {
      const core::rect<int>& r = child->getAbsolutePosition();
      // Each match moves y down, so stacked bars are followed in child order: one from 0 to 20 and
      // then one from 20 to 50 give y 50.
      if (r.UpperLeftCorner.X == 0 && r.UpperLeftCorner.Y <= y && r.LowerRightCorner.X == width)
        y = r.LowerRightCorner.Y;
    }
  }
  IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
  const int height = skin ? skin->getSize(EGDS_MENU_HEIGHT) : 0;
  setRelativePosition(core::rect<int>(0, y, width, y + height));
}

IGUIButton* CGUIToolBar::addButton(int id, const wchar_t* text, const wchar_t* toolTipText,
                                   const boost::intrusive_ptr<video::ITexture>& image,
                                   const boost::intrusive_ptr<video::ITexture>& pressedImage, bool isPushButton,
                                   bool useAlphaChannel) {
  // With NextButtonX at 5 and a 16 by 16 image, the button spans x 8 to 32 and y 2 to 24; the next
  // one starts at 35.
  NextButtonX += 3;
  const int x = NextButtonX;
  int w = 0, h = 0;
  if (image) {
    w = static_cast<int>(image->getWidth());
    h = static_cast<int>(image->getHeight());
  } else {
    // Without an image the caption sets the size, so the button is never inverted.
    IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
    IGUIFont* font = skin ? skin->getFont(EGDF_BUTTON) : nullptr;
    if (font && text) {
      const core::dimension2d<int> d = font->getDimension(text);
      w = d.Width;
      h = d.Height;
    }
  }
  const core::rect<int> r(x, 2, x + w + 8, h + 8);
  NextButtonX = x + w + 8;
  CGUIButton* button = new CGUIButton(Environment, this, id, r, false);
  // Gives up the creating reference. The parent's reference keeps the button alive for the calls
  // below, and the caller gets a pointer it does not own.
  button->drop();
  if (text) button->setText(text);
  if (toolTipText) button->setToolTipText(toolTipText);
  if (image) button->setImage(image);
  if (pressedImage) button->setPressedImage(pressedImage);
  if (isPushButton) button->setIsPushButton(true);
  if (useAlphaChannel) button->setUseAlphaChannel(true);
  return button;
}

bool CGUIToolBar::onEvent(const SEvent& event) {
  // Takes presses on the bar itself so that they go no further; everything else is left to the
  // base element.
  if (IsEnabled && event.Kind == EEK_MOUSE_INPUT && event.MouseEvent.EventType == EMIK_PRIMARY_PRESSED &&
      isPointInside(core::position2d<int>(event.MouseEvent.X, event.MouseEvent.Y)))
    return true;
  return IGUIElement::onEvent(event);
}

void CGUIToolBar::updateAbsolutePosition() {
  if (Parent) {
    // Must precede the base call, which works out the absolute position from DesiredRect. Top and
    // bottom keep their values.
    DesiredRect.UpperLeftCorner.X = 0;
    DesiredRect.LowerRightCorner.X = Parent->getAbsolutePosition().getWidth();
  }
  IGUIElement::updateAbsolutePosition();
}

void CGUIToolBar::draw() {
  if (!IsVisible) return;
  IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
  if (!skin) return;
  skin->draw3DToolBar(this, AbsoluteRect, &AbsoluteClippingRect);
  IGUIElement::draw();
}

}  // namespace gui
}  // namespace strova

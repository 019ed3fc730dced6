/*
 * Layers an element over its parent that draws the focus back to its own subtree and reports
 * nearly all events as handled. onEvent() relies on isInside() to tell its own elements from the
 * rest, and stamps MouseDownTime when a press or a focus change is refused. draw() compares that
 * stamp with the clock to flash the children's borders. Adding a child moves the focus to it, and
 * removing the last one ends the screen.
 */
#include "gui/CGUIModalScreen.h"

#include <climits>

#include "gui/EGUIEventKinds.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUISkin.h"
#include "os/Timer.h"

namespace strova {
namespace gui {

namespace {

core::rect<int> parentRect(const IGUIElement* parent) {
  return parent ? parent->getAbsolutePosition() : core::rect<int>(0, 0, 0, 0);
}

}  // namespace

CGUIModalScreen::CGUIModalScreen(IGUIEnvironment* environment, IGUIElement* parent, int id)
    : IGUIElement(EGUIET_MODAL_SCREEN, environment, parent, id, parentRect(parent)), MouseDownTime(0) {
  setAlignment(EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT);
  IsTabGroup = true;
}

bool CGUIModalScreen::isInside(const IGUIElement* element) const {
  for (; element; element = element->getParent())
    if (element == this) return true;
  return false;
}

bool CGUIModalScreen::onEvent(const SEvent& event) {
  if (event.Kind == EEK_GUI) {
    switch (event.GUIEvent.EventType) {
      case EGEK_FOCUSED:
        if (!isInside(event.GUIEvent.Caller) && Environment) Environment->setFocus(this);
        return false;
      case EGEK_FOCUS_LOST:
        // Once its last child is gone the screen holds nothing to keep the focus for: a
        // screen that already left the tree must not trap the focus for good.
        if (isInside(event.GUIEvent.Element) || Children.empty()) return IGUIElement::onEvent(event);
        // The focus is heading outside: the event stops here and the flash starts.
        MouseDownTime = os::Timer::getTime();
        return true;
      case EGEK_CLOSED:
        return IGUIElement::onEvent(event);
      default:
        break;
    }
  } else if (event.Kind == EEK_MOUSE_INPUT && event.MouseEvent.EventType == EMIK_PRIMARY_PRESSED) {
    MouseDownTime = os::Timer::getTime();
  }
  // The base class sees the event, but its result is ignored so that nothing passes further.
  IGUIElement::onEvent(event);
  return true;
}

void CGUIModalScreen::updateAbsolutePosition() {
  if (Parent) {
    const core::rect<int>& p = Parent->getAbsolutePosition();
    // The rectangle is relative to the parent, so it starts at 0, 0 wherever the parent lies.
    DesiredRect = core::rect<int>(0, 0, p.getWidth(), p.getHeight());
    RelativeRect = DesiredRect;
  }
  IGUIElement::updateAbsolutePosition();
}

void CGUIModalScreen::addChild(IGUIElement* child) {
  // The child is attached before it gets the focus, since isInside() finds the screen by walking
  // up the parents.
  IGUIElement::addChild(child);
  if (Environment) Environment->setFocus(child);
}

void CGUIModalScreen::removeChild(IGUIElement* child) {
  IGUIElement::removeChild(child);
  // This may be the last reference: nothing of this object is touched afterwards.
  if (Children.empty()) remove();
}

void CGUIModalScreen::draw() {
  IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
  if (!skin) return;
  const uint32_t now = os::Timer::getTime();
  // Unsigned subtraction survives a wrap of the clock. Slots count from the clock's zero, not from
  // the click: after a click at 1000 the border shows from 1050 to 1119 and from 1190 to 1259.
  if (now - MouseDownTime < BlinkDurationMs && (now / BlinkSlotMs) % 2 == 1) {
    for (IGUIElement* child : Children) {
      if (!child->isVisible()) continue;
      // One pixel round the child (kept inside the int range).
      core::rect<int> r = child->getAbsolutePosition();
      if (r.UpperLeftCorner.X > INT_MIN) --r.UpperLeftCorner.X;
      if (r.UpperLeftCorner.Y > INT_MIN) --r.UpperLeftCorner.Y;
      if (r.LowerRightCorner.X < INT_MAX) ++r.LowerRightCorner.X;
      if (r.LowerRightCorner.Y < INT_MAX) ++r.LowerRightCorner.Y;
      // Drawn before the children, which then cover all but the rim.
      skin->draw2DRectangle(this, skin->getColor(EGDC_3D_HIGH_LIGHT), r, &AbsoluteClippingRect);
    }
  }
  IGUIElement::draw();
}

// Nothing is stored, not even the base element's attributes.
void CGUIModalScreen::serializeAttributes(io::IAttributes*, io::SAttributeReadWriteOptions*) const {}

void CGUIModalScreen::deserializeAttributes(io::IAttributes*, io::SAttributeReadWriteOptions*) {}

}  // namespace gui
}  // namespace strova

/*
 * Runs a check box: a press arms it, and the matching release flips the check mark and tells the
 * parent. Keyboard and mouse have separate handlers that share the armed flag and end in the same
 * flip-and-notify step. Losing the focus or pressing Escape disarms the box without changing the
 * mark. Drawing takes the square's size, the colours, the icon and the font from the skin, and
 * nothing is drawn without one.
 */
#include "gui/CGUICheckBox.h"

#include "gui/EGUIEventKinds.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUIFont.h"
#include "gui/IGUISkin.h"
#include "io/IAttributes.h"
#include "os/Timer.h"

namespace strova {
namespace gui {

namespace {

bool isClickKey(int key) { return key == EGKC_RETURN || key == 32; }

}  // namespace

CGUICheckBox::CGUICheckBox(bool checked, IGUIEnvironment* environment, IGUIElement* parent, int id,
                           const core::rect<int>& rectangle)
    : IGUICheckBox(environment, parent, id, rectangle), Pressed(false), Checked(checked), CheckTime(0) {
  setTabOrderAutomatically();
}

// Parent must not be null; both callers test it first. The mark flips before the event goes out,
// so a receiver that asks isChecked gets the new value.
void CGUICheckBox::flipAndNotify() {
  Checked = !Checked;
  SEvent e = SEvent();
  e.Kind = EEK_GUI;
  e.GUIEvent.Caller = this;
  e.GUIEvent.Element = nullptr;
  e.GUIEvent.EventType = EGEK_CHECKBOX_CHANGED;
  Parent->onEvent(e);
}

bool CGUICheckBox::onEvent(const SEvent& event) {
  // A disabled box handles nothing itself, so neither keys nor the mouse can flip it.
  if (!IsEnabled) return IGUIElement::onEvent(event);
  switch (event.Kind) {
    case EEK_GUI:
      // Disarms the box, so a release arriving after the focus has moved on flips nothing.
      if (event.GUIEvent.EventType == EGEK_FOCUS_LOST && event.GUIEvent.Caller == this) Pressed = false;
      return IGUIElement::onEvent(event);
    case EEK_KEY_INPUT:
      return keyEvent(event);
    case EEK_MOUSE_INPUT:
      return mouseEvent(event);
    default:
      return IGUIElement::onEvent(event);
  }
}

bool CGUICheckBox::keyEvent(const SEvent& event) {
  const int key = event.KeyEvent.Key;
  const bool down = event.KeyEvent.PressedDown;
  if (down && isClickKey(key)) {
    // Arms the box only. Repeated key-downs while the key is held change nothing more, and the
    // flip waits for the key-up.
    Pressed = true;
    return true;
  }
  // A key-up whose key-down was not seen here is passed on and does not flip the mark.
  if (!Pressed) return IGUIElement::onEvent(event);
  if (!down && isClickKey(key)) {
    Pressed = false;
    // Without a parent the mark stays as it is, since flipping and notifying are one step.
    if (Parent) flipAndNotify();
    return true;
  }
  if (down && key == EGKC_ESCAPE) {
    // The key-up that follows finds the box disarmed, so the mark survives.
    Pressed = false;
    return true;
  }
  return IGUIElement::onEvent(event);
}

bool CGUICheckBox::mouseEvent(const SEvent& event) {
  switch (event.MouseEvent.EventType) {
    case EMIK_PRIMARY_PRESSED:
      Pressed = true;
      // Stamped at the press, so the icon's animation counts from here.
      CheckTime = os::Timer::getTime();
      Environment->setFocus(this);
      return true;
    case EMIK_PRIMARY_RELEASED: {
      // Saved first, because giving up the focus may bring a focus-lost event that clears Pressed.
      const bool was = Pressed;
      Environment->removeFocus(this);
      Pressed = false;
      // The flip needs a press that began here and a release inside the box; dragging off before
      // letting go cancels it.
      if (was && Parent && isPointInside(core::position2d<int>(event.MouseEvent.X, event.MouseEvent.Y)))
        flipAndNotify();
      return true;
    }
    default:
      return IGUIElement::onEvent(event);
  }
}

void CGUICheckBox::draw() {
  if (!IsVisible) return;
  IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
  if (!skin) return;
  const core::rect<int>& a = AbsoluteRect;
  const core::rect<int>* clip = &AbsoluteClippingRect;
  const int s = skin->getSize(EGDS_CHECK_BOX_WIDTH);
  // Centres the square vertically: a box 30 high with a square of 20 starts 5 pixels below the
  // top.
  const int top = a.UpperLeftCorner.Y + (a.getHeight() - s) / 2;
  const core::rect<int> square(a.UpperLeftCorner.X, top, a.UpperLeftCorner.X + s, top + s);
  // A held box and a disabled one share the same face colour.
  const video::SColor colour = skin->getColor(IsEnabled && !Pressed ? EGDC_ACTIVE_CAPTION : EGDC_3D_FACE);
  skin->draw3DSunkenPane(this, colour, false, true, square, clip);
  if (Checked) {
    const core::position2d<int> centre((square.UpperLeftCorner.X + square.LowerRightCorner.X) / 2,
                                       (square.UpperLeftCorner.Y + square.LowerRightCorner.Y) / 2);
    skin->drawIcon(this, EGDI_CHECK_BOX_CHECKED, centre, CheckTime, os::Timer::getTime(), false, clip);
  }
  if (!Text.empty()) {
    core::rect<int> caption = a;
    // Leaves a gap of five pixels after the square: with a square of 20 the text starts 25 pixels
    // from the left edge.
    caption.UpperLeftCorner.X = a.UpperLeftCorner.X + s + 5;
    if (IGUIFont* font = skin->getFont(EGDF_DEFAULT))
      font->draw(Text.c_str(), caption, skin->getColor(EGDC_BUTTON_TEXT), false, true, clip);
  }
  IGUIElement::draw();
}

void CGUICheckBox::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const {
  IGUIElement::serializeAttributes(out, options);
  out->addBool("Checked", Checked, false);
}

void CGUICheckBox::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) {
  // Set directly, so loading sends no change event.
  Checked = in->getBool("Checked");
  IGUIElement::deserializeAttributes(in, options);
}

}  // namespace gui
}  // namespace strova

/*
 * Runs a clickable button: input events change the pressed state, a completed click is sent to the
 * parent as a GUI event, and drawing picks the look that fits the state. Keys and the primary
 * mouse button have separate paths, but both change the state through setPressed, which also
 * stamps the time that sprite animation starts from. An ordinary button is down only while held,
 * whereas a push button keeps its state between clicks. The font and sprite bank are
 * reference-counted by hand; the textures are held by intrusive pointers.
 */
#include "gui/CGUIButton.h"

#include "gui/EGUIEventKinds.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUIFont.h"
#include "gui/IGUISkin.h"
#include "gui/IGUISpriteBank.h"
#include "io/IAttributes.h"
#include "os/Timer.h"
#include "video/ITexture.h"
#include "video/driver/C2DDriver.h"

namespace strova {
namespace gui {

namespace {

const int KeySpace = 32;

bool isClickKey(int key) { return key == EGKC_RETURN || key == KeySpace; }

// The texture is dereferenced, so callers test it for null first.
core::rect<int> wholeTexture(const boost::intrusive_ptr<video::ITexture>& texture) {
  return core::rect<int>(0, 0, static_cast<int>(texture->getWidth()), static_cast<int>(texture->getHeight()));
}

}  // namespace

CGUIButton::CGUIButton(IGUIEnvironment* environment, IGUIElement* parent, int id, const core::rect<int>& rectangle,
                       bool noClip)
    : IGUIButton(environment, parent, id, rectangle),
      Pressed(false),
      PushButton(false),
      UseAlphaChannel(false),
      DrawBorder(true),
      ClickTime(0),
      SpriteBank(nullptr),
      OverrideFont(nullptr),
      ImageRect(0, 0, 0, 0),
      PressedImageRect(0, 0, 0, 0) {
  setNotClipped(noClip);
  setTabOrderAutomatically();
}

CGUIButton::~CGUIButton() {
  // Gives back the references taken in setOverrideFont and setSpriteBank.
  if (OverrideFont) OverrideFont->drop();
  if (SpriteBank) SpriteBank->drop();
  PressedImage.reset();
  Image.reset();
}

void CGUIButton::setOverrideFont(IGUIFont* font) {
  // Grab before drop: if the same font is set again and the button holds its last reference,
  // dropping first would destroy it. setSpriteBank keeps the same order.
  if (font) font->grab();
  if (OverrideFont) OverrideFont->drop();
  OverrideFont = font;
}

void CGUIButton::setSpriteBank(IGUISpriteBank* bank) {
  if (bank) bank->grab();
  if (SpriteBank) SpriteBank->drop();
  // The sprite entries stay as they are, so their indices now refer to the new bank.
  SpriteBank = bank;
}

void CGUIButton::setSprite(EGUI_BUTTON_STATE state, int index, video::SColor colour, bool loop) {
  // The state is used as an array index below, and Sprites has EGBS_COUNT entries.
  if (state < 0 || state >= EGBS_COUNT) return;
  if (!SpriteBank) {
    // Without a bank the entry is switched off, so the bank has to be set before the sprites.
    Sprites[state].Index = -1;
    return;
  }
  Sprites[state].Index = index;
  Sprites[state].Colour = colour;
  Sprites[state].Loop = loop;
}

void CGUIButton::setImage(const boost::intrusive_ptr<video::ITexture>& image) {
  Image = image;
  // A null image leaves the old rectangle in place; drawLook tests the image before it uses the
  // rectangle.
  if (Image) ImageRect = wholeTexture(Image);
  // The first image also serves the pressed look. A pressed image that is already there is kept:
  // setting A and then B shows B released and A pressed.
  if (!PressedImage) setPressedImage(Image);
}

void CGUIButton::setImage(const boost::intrusive_ptr<video::ITexture>& image, const core::rect<int>& part) {
  Image = image;
  ImageRect = part;
  if (!PressedImage) setPressedImage(Image, part);
}

void CGUIButton::setPressedImage(const boost::intrusive_ptr<video::ITexture>& image) {
  PressedImage = image;
  if (PressedImage) PressedImageRect = wholeTexture(PressedImage);
}

void CGUIButton::setPressedImage(const boost::intrusive_ptr<video::ITexture>& image, const core::rect<int>& part) {
  PressedImage = image;
  PressedImageRect = part;
}

void CGUIButton::setPressed(bool pressed) {
  // Returning early keeps ClickTime, so a repeated key-down on a held button does not restart its
  // animation.
  if (Pressed == pressed) return;
  Pressed = pressed;
  ClickTime = os::Timer::getTime();
}

void CGUIButton::notifyClicked() {
  // The click is reported through the parent, so a button without one stays silent.
  if (!Parent) return;
  SEvent e = SEvent();
  e.Kind = EEK_GUI;
  e.GUIEvent.Caller = this;
  e.GUIEvent.Element = nullptr;
  e.GUIEvent.EventType = EGEK_BUTTON_CLICKED;
  // The receiver may do anything with this button, so callers make this their last step before
  // returning.
  Parent->onEvent(e);
}

bool CGUIButton::onEvent(const SEvent& event) {
  if (!IsEnabled) return IGUIElement::onEvent(event);
  switch (event.Kind) {
    case EEK_GUI:
      // An ordinary button comes up when it loses focus, because the release that would end the
      // press may go elsewhere. A push button keeps its state.
      if (event.GUIEvent.EventType == EGEK_FOCUS_LOST && event.GUIEvent.Caller == this && !PushButton)
        setPressed(false);
      return IGUIElement::onEvent(event);
    case EEK_KEY_INPUT:
      return keyEvent(event);
    case EEK_MOUSE_INPUT:
      return mouseEvent(event);
    default:
      return IGUIElement::onEvent(event);
  }
}

bool CGUIButton::keyEvent(const SEvent& event) {
  const int key = event.KeyEvent.Key;
  const bool down = event.KeyEvent.PressedDown;
  if (down && isClickKey(key)) {
    setPressed(PushButton ? !Pressed : true);
    return true;
  }
  if (Pressed && !PushButton && down) {
    // Once Pressed is cleared, the later key-up no longer matches the click test below, so no
    // click is sent.
    if (key == EGKC_ESCAPE) {
      // The click is withdrawn.
      setPressed(false);
      return true;
    }
    return IGUIElement::onEvent(event);
  }
  if (Pressed && !down && isClickKey(key)) {
    // The state changes before the notification, so the receiver already sees the button up.
    if (!PushButton) setPressed(false);
    notifyClicked();
    return true;
  }
  return IGUIElement::onEvent(event);
}

bool CGUIButton::mouseEvent(const SEvent& event) {
  const core::position2d<int> at(event.MouseEvent.X, event.MouseEvent.Y);
  switch (event.MouseEvent.EventType) {
    case EMIK_PRIMARY_PRESSED:
      // A press outside while this button has the focus gives the focus up and returns false,
      // leaving the press unconsumed.
      if (Environment->hasFocus(this) && !isPointInside(at)) {
        Environment->removeFocus(this);
        return false;
      }
      // A push button does not change yet; it flips at the release.
      if (!PushButton) setPressed(true);
      Environment->setFocus(this);
      return true;
    case EMIK_PRIMARY_RELEASED: {
      // Remembered because setPressed overwrites it. If the press began elsewhere, it is false and
      // an ordinary button sends no click.
      const bool was = Pressed;
      // Letting go outside cancels the click, yet the event is still consumed.
      if (!isPointInside(at)) {
        if (!PushButton) setPressed(false);
        return true;
      }
      if (!PushButton) {
        setPressed(false);
        if (was) notifyClicked();
      } else {
        // From up the button goes down and from down it goes up; each flip by mouse is reported as
        // a click.
        setPressed(!was);
        if (Pressed != was) notifyClicked();
      }
      return true;
    }
    default:
      return IGUIElement::onEvent(event);
  }
}

// Needs an environment with a skin; draw checks both before calling.
void CGUIButton::drawLook(bool pressed) {
  IGUISkin* skin = Environment->getSkin();
  const core::rect<int>& a = AbsoluteRect;
  const core::rect<int>* clip = &AbsoluteClippingRect;
  if (DrawBorder) {
    if (pressed)
      skin->draw3DButtonPanePressed(this, a, clip);
    else
      skin->draw3DButtonPaneStandard(this, a, clip);
  }
  const boost::intrusive_ptr<video::ITexture>& image = pressed ? PressedImage : Image;
  const core::rect<int>& part = pressed ? PressedImageRect : ImageRect;
  if (image) {
    // Centres the image part on the button: with edges at 10 and 110 and a part 40 wide, the left
    // edge is 60 - 20 = 40.
    core::position2d<int> at((a.UpperLeftCorner.X + a.LowerRightCorner.X) / 2 - part.getWidth() / 2,
                             (a.UpperLeftCorner.Y + a.LowerRightCorner.Y) / 2 - part.getHeight() / 2);
    // One image for both looks: the pressed one is shifted to look pushed in.
    if (pressed && PressedImage == Image && PressedImageRect == ImageRect) at += core::position2d<int>(1, 1);
    video::C2DDriver::draw2DImage(Environment->getVideoDriver(), image, at, part, clip,
                                  video::SColor(255, 255, 255, 255), UseAlphaChannel);
  }
  const SSprite& sprite = Sprites[pressed ? EGBS_PRESSED : EGBS_RELEASED];
  // An index of -1 means that this look has no sprite.
  if (SpriteBank && sprite.Index != -1) {
    const core::position2d<int> centre((a.UpperLeftCorner.X + a.LowerRightCorner.X) / 2,
                                       (a.UpperLeftCorner.Y + a.LowerRightCorner.Y) / 2);
    // ClickTime is the start and the current time the end of the span that chooses the animation
    // frame.
    SpriteBank->draw2DSprite(static_cast<uint32_t>(sprite.Index), centre, clip, sprite.Colour, ClickTime,
                             os::Timer::getTime(), sprite.Loop, true);
  }
}

void CGUIButton::draw() {
  if (!IsVisible) return;
  IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
  // Every look comes from the skin: without one nothing is drawn.
  if (!skin) return;
  IGUIFont* font = OverrideFont ? OverrideFont : skin->getFont(EGDF_BUTTON);
  drawLook(Pressed);
  if (!Text.empty() && font) {
    core::rect<int> caption = AbsoluteRect;
    // The top of the caption box moves down two pixels, so the text follows the pushed-in pane.
    if (Pressed) caption.UpperLeftCorner.Y += 2;
    font->draw(Text.c_str(), caption, skin->getColor(IsEnabled ? EGDC_BUTTON_TEXT : EGDC_GRAY_TEXT), true, true,
               &AbsoluteClippingRect);
  }
  IGUIElement::draw();
}

void CGUIButton::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const {
  IGUIElement::serializeAttributes(out, options);
  out->addBool("PushButton", PushButton, false);
  // Written for push buttons alone, as an ordinary button is down only during a press; reading
  // sets such a button to released.
  if (PushButton) out->addBool("Pressed", Pressed, false);
  out->addTexture("Image", Image, false);
  out->addRect("ImageRect", ImageRect, false);
  out->addTexture("PressedImage", PressedImage, false);
  out->addRect("PressedImageRect", PressedImageRect, false);
  out->addBool("Border", DrawBorder, false);
  out->addBool("UseAlphaChannel", UseAlphaChannel, false);
}

void CGUIButton::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) {
  IGUIElement::deserializeAttributes(in, options);
  // Read before Pressed, whose meaning depends on it.
  PushButton = in->getBool("PushButton");
  Pressed = PushButton ? in->getBool("Pressed") : false;
  const core::rect<int> part = in->getRect("ImageRect");
  // A rectangle that is not valid selects the whole texture.
  if (part.isValid())
    setImage(in->getTexture("Image"), part);
  else
    setImage(in->getTexture("Image"));
  // Handled after the normal image, because setImage may have copied that image into an empty
  // pressed slot; the stored pressed image then replaces the copy.
  const core::rect<int> pressedPart = in->getRect("PressedImageRect");
  if (pressedPart.isValid())
    setPressedImage(in->getTexture("PressedImage"), pressedPart);
  else
    setPressedImage(in->getTexture("PressedImage"));
  setDrawBorder(in->getBool("Border"));
  UseAlphaChannel = in->getBool("UseAlphaChannel");
  updateAbsolutePosition();
}

}  // namespace gui
}  // namespace strova

/*
 * Keeps a position between 0 and Max and moves it by arrow buttons, keys, wheel, thumb drag or a
 * held press on the tray. setPos() clamps the value and updates ThumbCentre, draw() turns that
 * into ThumbRect, and mouse hits are tested against the ThumbRect of the last draw. draw() also
 * runs the repeat steps of a tray press, so these advance only while the bar is drawn. The input
 * handlers and trayStep() tell the parent through notifyChanged(); the setters do not.
 */
#include "gui/CGUIScrollBar.h"

#include <algorithm>
#include <climits>

#include "gui/CGUIButton.h"
#include "gui/EGUIEventKinds.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUISkin.h"
#include "io/IAttributes.h"
#include "os/Timer.h"

namespace strova {
namespace gui {

namespace {

const unsigned int TrayStepInterval = 200;

// Truncated toward zero; values beyond the int range (and NaN) stay representable.
int toInt(float value) {
  // NaN is the one value that differs from itself.
  if (!(value == value)) return 0;
  // This is the largest float below 2^31. From 2^31 on, the cast below would be undefined.
  if (value >= 2147483520.0f) return INT_MAX;
  if (value <= -2147483648.0f) return INT_MIN;
  return static_cast<int>(value);
}

// a + b without overflow, held in the int range.
int sum(int a, long long b) {
  // The sum is formed in 64 bits and then clamped, so a position near INT_MAX plus a step stays at
  // INT_MAX instead of wrapping.
  const long long s = static_cast<long long>(a) + b;
  return static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, s)));
}

}  // namespace

CGUIScrollBar::CGUIScrollBar(bool horizontal, IGUIEnvironment* environment, IGUIElement* parent, int id,
                             const core::rect<int>& rectangle, bool noClip)
    : IGUIScrollBar(environment, parent, id, rectangle),
      UpButton(nullptr),
      DownButton(nullptr),
      ThumbRect(0, 0, 0, 0),
      Dragging(false),
      Horizontal(horizontal),
      DraggingThumb(false),
      TrayClick(false),
      Pos(0),
      ThumbCentre(0),
      ThumbLength(0),
      Max(100),
      SmallStep(10),
      LargeStep(50),
      TargetPos(0),
      LastTrayStep(0) {
  // The buttons must be null here, since refreshControls() creates those that are. setPos(0) comes
  // last and computes the first thumb centre from the size and Max.
  refreshControls();
  setNotClipped(noClip);
  setTabOrderAutomatically();
  setPos(0);
}

CGUIScrollBar::~CGUIScrollBar() {
  if (UpButton) UpButton->drop();
  if (DownButton) DownButton->drop();
}

int CGUIScrollBar::thickness() const { return Horizontal ? RelativeRect.getHeight() : RelativeRect.getWidth(); }

int CGUIScrollBar::length() const { return Horizontal ? RelativeRect.getWidth() : RelativeRect.getHeight(); }

// The track is what two buttons and the thumb, each one thickness long, leave free. ThumbCentre
// counts from the end of the first button. A bar of 200 x 20 has a track of 140; with Max 100 and
// Pos 50 the centre is 10 + 70 = 80.
void CGUIScrollBar::computeThumb() {
  const int t = thickness();
  const long long track = static_cast<long long>(length()) - 3LL * t;
  ThumbLength = t;
  // A bar too short for a track keeps the thumb at its start.
  const float factor = Max != 0 && track > 0 ? static_cast<float>(track) / static_cast<float>(Max) : 0.0f;
  ThumbCentre = toInt(static_cast<float>(t) * 0.5f + static_cast<float>(Pos) * factor);
}

// The inverse of computeThumb(), with 1.5 thicknesses for the first button and half the thumb. On
// a 200 x 20 bar with Max 100, the point 100 from the start gives (100 - 30) / 140 * 100 = 50. The
// point at the very start gives -21, which setPos() raises to 0.
int CGUIScrollBar::getPosFromMousePos(int x, int y) const {
  const int t = thickness();
  const long long track = static_cast<long long>(length()) - 3LL * t;
  // Without a track there is no sound mapping: every point is the start.
  if (track <= 0) return 0;
  const float p = static_cast<float>(Horizontal ? x : y);
  const float start = static_cast<float>(Horizontal ? AbsoluteRect.UpperLeftCorner.X : AbsoluteRect.UpperLeftCorner.Y);
  return toInt(((p - start) - 1.5f * static_cast<float>(t)) / static_cast<float>(track) * static_cast<float>(Max));
}

// Zero or less makes Max 0 and disables the arrow buttons. The last call pulls Pos into the new
// range: Pos 80 becomes 50 after setMax(50).
void CGUIScrollBar::setMax(int max) {
  const bool positive = max > 0;
  Max = positive ? max : 0;
  if (UpButton) UpButton->setEnabled(positive);
  if (DownButton) DownButton->setEnabled(positive);
  setPos(Pos);
}

// A step below 1 falls back to the constructor's default, here and in setLargeStep().
void CGUIScrollBar::setSmallStep(int step) { SmallStep = step < 1 ? 10 : step; }

void CGUIScrollBar::setLargeStep(int step) { LargeStep = step < 1 ? 50 : step; }

void CGUIScrollBar::setPos(int pos) {
  // Max is never negative, so the lower bound of 0 holds in every case.
  Pos = std::max(0, std::min(pos, Max));
  computeThumb();
}

void CGUIScrollBar::notifyChanged() {
  if (!Parent) return;
  SEvent e = SEvent();
  e.Kind = EEK_GUI;
  e.GUIEvent.Caller = this;
  e.GUIEvent.Element = nullptr;
  e.GUIEvent.EventType = EGEK_SCROLL_BAR_CHANGED;
  Parent->onEvent(e);
}

// Both edges count as hits. Before the first draw the thumb is an empty rectangle at 0, 0.
bool CGUIScrollBar::onThumb(const core::position2d<int>& at) const {
  const core::rect<int>& r = ThumbRect;
  return at.X >= r.UpperLeftCorner.X && at.X <= r.LowerRightCorner.X && at.Y >= r.UpperLeftCorner.Y &&
         at.Y <= r.LowerRightCorner.Y;
}

bool CGUIScrollBar::onEvent(const SEvent& event) {
  if (!IsEnabled) return IGUIElement::onEvent(event);
  switch (event.Kind) {
    case EEK_GUI:
      if (event.GUIEvent.EventType == EGEK_BUTTON_CLICKED) {
        if (event.GUIEvent.Caller == UpButton)
          setPos(sum(Pos, -static_cast<long long>(SmallStep)));
        else if (event.GUIEvent.Caller == DownButton)
          setPos(sum(Pos, SmallStep));
        // Sent even when Pos was already at its limit, unlike the key and drag paths, which
        // compare with the old value.
        notifyChanged();
        return true;
      }
      if (event.GUIEvent.EventType == EGEK_FOCUS_LOST && event.GUIEvent.Caller == this) Dragging = false;
      return IGUIElement::onEvent(event);
    case EEK_KEY_INPUT: {
      if (!event.KeyEvent.PressedDown) return IGUIElement::onEvent(event);
      const int old = Pos;
      switch (event.KeyEvent.Key) {
        case 0x21: setPos(sum(Pos, -static_cast<long long>(LargeStep))); break;
        case 0x22: setPos(sum(Pos, LargeStep)); break;
        case 0x23: setPos(Max); break;
        case 0x24: setPos(0); break;
        case 0x25:
        case 0x26: setPos(sum(Pos, -static_cast<long long>(SmallStep))); break;
        case 0x27:
        case 0x28: setPos(sum(Pos, SmallStep)); break;
        default: return IGUIElement::onEvent(event);
      }
      // A key listed above is consumed even if Pos stays put; other keys have gone to the base
      // class.
      if (Pos != old) notifyChanged();
      return true;
    }
    case EEK_MOUSE_INPUT:
      return mouseEvent(event);
    default:
      return IGUIElement::onEvent(event);
  }
}

bool CGUIScrollBar::mouseEvent(const SEvent& event) {
  const core::position2d<int> at(event.MouseEvent.X, event.MouseEvent.Y);
  switch (event.MouseEvent.EventType) {
    case EMIK_PRIMARY_PRESSED:
      if (!isPointInside(at)) return IGUIElement::onEvent(event);
      Dragging = true;
      // A press on the thumb does not move it yet; the next move or release does. A press
      // elsewhere becomes a tray click, which trayStep() works off towards TargetPos.
      DraggingThumb = onThumb(at);
      TrayClick = !DraggingThumb;
      TargetPos = getPosFromMousePos(at.X, at.Y);
      return true;
    case EMIK_PRIMARY_RELEASED:
    case EMIK_MOVED: {
      if (!Dragging) return IGUIElement::onEvent(event);
      const bool release = event.MouseEvent.EventType == EMIK_PRIMARY_RELEASED;
      // Cleared first, but the release still goes through the code below, so its point counts as
      // the last move of a drag.
      if (release) Dragging = false;
      const int q = getPosFromMousePos(at.X, at.Y);
      const int old = Pos;
      if (DraggingThumb) {
        // A thumb drag follows the pointer outside the bar too; setPos() holds it at the ends.
        setPos(q);
      } else if (isPointInside(at)) {
        if (onThumb(at)) {
          // The tray press turns into a thumb drag.
          DraggingThumb = true;
          TrayClick = false;
          setPos(q);
        } else {
          TrayClick = true;
          TargetPos = q;
        }
      } else {
        // Off the bar the repeat pauses. Dragging stays set, so coming back with the button held
        // resumes it.
        TrayClick = false;
        if (release) TargetPos = q;
      }
      if (Pos != old) notifyChanged();
      return true;
    }
    case EMIK_WHEEL: {
      if (!Environment->hasFocus(this)) return IGUIElement::onEvent(event);
      // Part notches are cut off, so 0.5 moves nothing. A positive wheel value lowers Pos: 1.0
      // with SmallStep 10 takes 10 off.
      const long long steps = toInt(event.MouseEvent.Wheel);
      setPos(sum(getPos(), steps * -static_cast<long long>(SmallStep)));
      notifyChanged();
      return true;
    }
    default:
      return IGUIElement::onEvent(event);
  }
}

void CGUIScrollBar::trayStep() {
  if (!Dragging || DraggingThumb || !TrayClick) return;
  // Real time: the repeat runs at the same pace whatever the game's speed.
  const unsigned int now = os::Timer::getRealTime();
  // Unsigned subtraction keeps this right when the clock wraps.
  if (now - LastTrayStep <= TrayStepInterval) return;
  LastTrayStep = now;
  const int old = Pos;
  int next;
  // Steps go by LargeStep until the target is nearer than that, then land on it. From 10 to 130
  // with LargeStep 50 the positions are 60, 110 and 130. The 64-bit comparisons keep Pos plus or
  // minus the step from overflowing.
  if (static_cast<long long>(TargetPos) >= static_cast<long long>(Pos) + LargeStep)
    next = sum(Pos, LargeStep);
  else if (static_cast<long long>(TargetPos) > static_cast<long long>(Pos) - LargeStep)
    next = TargetPos;
  else
    next = sum(Pos, -static_cast<long long>(LargeStep));
  setPos(next);
  if (Pos != old) notifyChanged();
}

void CGUIScrollBar::draw() {
  if (!IsVisible) return;
  IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
  if (!skin) return;
  // Done before the thumb is placed, so the step shows in this same frame.
  trayStep();
  const core::rect<int>* clip = &AbsoluteClippingRect;
  // Starting from the whole bar keeps the thumb's edges across the bar. With Max 0 the whole bar
  // stays the thumb and no thumb is painted.
  ThumbRect = AbsoluteRect;
  skin->draw2DRectangle(this, skin->getColor(EGDC_SCROLLBAR), ThumbRect, clip);
  if (Max != 0) {
    const int t = thickness();
    if (Horizontal) {
      // ThumbCentre starts after the first button, hence the extra t. Centre 80, t 20 and length
      // 20 put the thumb 90 to 110 from the bar's start.
      ThumbRect.UpperLeftCorner.X = AbsoluteRect.UpperLeftCorner.X + ThumbCentre + t - ThumbLength / 2;
      ThumbRect.LowerRightCorner.X = ThumbRect.UpperLeftCorner.X + ThumbLength;
    } else {
      ThumbRect.UpperLeftCorner.Y = AbsoluteRect.UpperLeftCorner.Y + ThumbCentre + t - ThumbLength / 2;
      ThumbRect.LowerRightCorner.Y = ThumbRect.UpperLeftCorner.Y + ThumbLength;
    }
    skin->draw3DButtonPaneStandard(this, ThumbRect, clip);
  }
  IGUIElement::draw();
}

// The base class settles the rectangles first; the buttons and the thumb depend on the new size.
void CGUIScrollBar::updateAbsolutePosition() {
  IGUIElement::updateAbsolutePosition();
  refreshControls();
  computeThumb();
}

void CGUIScrollBar::refreshControls() {
  IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
  IGUISpriteBank* bank = skin ? skin->getSpriteBank() : nullptr;
  const video::SColor colour = skin ? skin->getColor(EGDC_WINDOW_SYMBOL) : video::SColor(255, 255, 255, 255);
  const int t = thickness();
  const int l = length();
  auto place = [&](IGUIButton*& button, const core::rect<int>& r, EGUI_DEFAULT_ICON icon, EGUI_ALIGNMENT left,
                   EGUI_ALIGNMENT right, EGUI_ALIGNMENT top, EGUI_ALIGNMENT bottom) {
    if (!button) {
      // The creation reference is the bar's own.
      button = new CGUIButton(Environment, this, -1, r, NoClip);
      button->setSubElement(true);
      button->setTabStop(false);
    }
    // Without a sprite bank the buttons are still placed, but get no arrow sprites.
    if (bank) {
      button->setSpriteBank(bank);
      button->setSprite(EGBS_RELEASED, static_cast<int>(skin->getIcon(icon)), colour, false);
      button->setSprite(EGBS_PRESSED, static_cast<int>(skin->getIcon(icon)), colour, false);
    }
    button->setRelativePosition(r);
    button->setAlignment(left, right, top, bottom);
  };
  // Each button is anchored to its own end and stretches with the thickness of the bar when that
  // changes.
  if (Horizontal) {
    place(UpButton, core::rect<int>(0, 0, t, t), EGDI_CURSOR_LEFT, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT,
          EGUIA_LOWERRIGHT);
    place(DownButton, core::rect<int>(l - t, 0, l, t), EGDI_CURSOR_RIGHT, EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT,
          EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT);
  } else {
    place(UpButton, core::rect<int>(0, 0, t, t), EGDI_CURSOR_UP, EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT,
          EGUIA_UPPERLEFT);
    place(DownButton, core::rect<int>(0, l - t, t, l), EGDI_CURSOR_DOWN, EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT,
          EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT);
  }
}

void CGUIScrollBar::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const {
  IGUIElement::serializeAttributes(out, options);
  out->addBool("Horizontal", Horizontal, false);
  out->addInt("Value", Pos, false);
  out->addInt("Max", Max, false);
  out->addInt("SmallStep", SmallStep, false);
  out->addInt("LargeStep", LargeStep, false);
}

void CGUIScrollBar::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) {
  IGUIElement::deserializeAttributes(in, options);
  Horizontal = in->getBool("Horizontal");
  // Max goes before the value because setPos() clamps to it: a stored value of 300 would be cut to
  // 100 while Max was still 100.
  setMax(in->getInt("Max"));
  setPos(in->getInt("Value"));
  setSmallStep(in->getInt("SmallStep"));
  setLargeStep(in->getInt("LargeStep"));
  // Places the buttons and picks the icons again for the orientation just read.
  refreshControls();
}

}  // namespace gui
}  // namespace strova

/*
 * Builds a window whose height and button row follow from its text and its flag bits, and turns a
 * click, or a key's press and release, into one event for the parent. refreshControls() does the
 * layout at construction and again after loading, creating, moving or removing controls to match
 * ButtonFlags. onEvent() and keyEvent() pick the answer and end in answer(), which also takes the
 * box out of the tree. The box holds its own reference to the label and to each button, so the
 * pointers stay valid until it drops them.
 */
#include "gui/CGUIMessageBox.h"

#include <cmath>

#include "gui/EGUIEventKinds.h"
#include "gui/IGUIButton.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUISkin.h"
#include "gui/IGUIStaticText.h"
#include "io/IAttributes.h"

namespace strova {
namespace gui {

namespace {

const int KeyY = 89;
const int KeyN = 78;

}  // namespace

// The control pointers must start as null because refreshControls() reads null as "not created
// yet". A null text becomes an empty message; a null caption sets no title.
CGUIMessageBox::CGUIMessageBox(IGUIEnvironment* environment, const wchar_t* caption, const wchar_t* text, int flags,
                               IGUIElement* parent, int id, const core::rect<int>& rectangle)
    : CGUIWindow(environment, parent, id, rectangle),
      OkButton(nullptr),
      CancelButton(nullptr),
      YesButton(nullptr),
      NoButton(nullptr),
      MessageLabel(nullptr),
      ButtonFlags(flags),
      MessageText(text ? text : L""),
      KeyPressPending(false) {
  Type = EGUIET_MESSAGE_BOX;
  Environment->removeFocus(this);
  // Only the close button stays in the title bar.
  RestoreButton->remove();
  MinimizeButton->remove();
  if (caption) setText(caption);
  // The focus is taken before the layout because refreshControls() hands it on to the first answer
  // button if the box itself has it.
  Environment->setFocus(this);
  refreshControls();
}

// Each drop() pairs with a grab() in refreshControls(). A pointer is null when its flag is not set
// or when the layout found no skin.
CGUIMessageBox::~CGUIMessageBox() {
  if (MessageLabel) MessageLabel->drop();
  if (OkButton) OkButton->drop();
  if (CancelButton) CancelButton->drop();
  if (YesButton) YesButton->drop();
  if (NoButton) NoButton->drop();
}

// Gives null for an answer that is not shown and for ORed flags: EMSGBOX_YES | EMSGBOX_NO is 12
// and matches no case. The caller gets no reference of its own.
IGUIButton* CGUIMessageBox::getAnswerButton(EMSGBOX_FLAG flag) const {
  switch (flag) {
    case EMSGBOX_OK: return OkButton;
    case EMSGBOX_CANCEL: return CancelButton;
    case EMSGBOX_YES: return YesButton;
    case EMSGBOX_NO: return NoButton;
    default: return nullptr;
  }
}

void CGUIMessageBox::refreshControls() {
  IGUISkin* skin = Environment->getSkin();
  if (!skin) return;
  const int bh = skin->getSize(EGDS_BUTTON_HEIGHT);
  const int bw = skin->getSize(EGDS_BUTTON_WIDTH);
  const int th = skin->getSize(EGDS_WINDOW_BUTTON_WIDTH) + 2;
  const int gap = skin->getSize(EGDS_WINDOW_BUTTON_WIDTH);
  int w = AbsoluteClippingRect.getWidth();
  const int h = AbsoluteClippingRect.getHeight();

  // Half a button of margin on each side. With buttons of 80 x 30, th 17 and a box of 400 x 200
  // the label spans x 40 to 360 and y 32 to 142.
  const core::rect<int> labelRect(bw / 2, bh / 2 + th, bw / 2 + w - bw, bh / 2 + th + h - 3 * bh);
  if (!MessageLabel) {
    MessageLabel = Environment->addStaticText(MessageText.c_str(), labelRect, false, false, this, -1, false);
    MessageLabel->setWordWrap(true);
    MessageLabel->setSubElement(true);
    MessageLabel->grab();
  } else {
    MessageLabel->setRelativePosition(labelRect);
    MessageLabel->setText(MessageText.c_str());
  }
  // The height depends on the wrapped lines, so width, text and word wrap must be set before it is
  // measured.
  const int textHeight = MessageLabel->getTextHeight();
  const core::rect<int>& l = MessageLabel->getRelativePosition();
  MessageLabel->setRelativePosition(
      core::rect<int>(l.UpperLeftCorner.X, l.UpperLeftCorner.Y, l.LowerRightCorner.X, l.UpperLeftCorner.Y + textHeight));

  // The box's height fits the text; it stays centred in its parent.
  const int height = th + textHeight + static_cast<int>(std::floor(2.5 * bh));
  const int parentHeight = Parent ? Parent->getAbsolutePosition().getHeight() : height;
  // For th 17, text 40 high and buttons 30 high the box is 17 + 40 + 75 = 132 high; in a parent of
  // 600 its top is at 234.
  const int top = (parentHeight - height) / 2;
  setRelativePosition(
      core::rect<int>(RelativeRect.UpperLeftCorner.X, top, RelativeRect.LowerRightCorner.X, top + height));

  // Read again because the box has just been given a new rectangle.
  w = AbsoluteClippingRect.getWidth();
  int n = 0;
  for (int bit = 1; bit <= EMSGBOX_NO; bit <<= 1) n += (ButtonFlags & bit) != 0;
  const int step = bw + gap;
  // The row's width counts one gap per button. With w 400, two buttons of 80 and a gap of 15, step
  // is 95 and left is 105, so the buttons start at 105 and 200.
  const int left = (w - n * step) / 2;
  const int y = th + 2 * (bh / 2) + textHeight;
  core::rect<int> r(left, y, left + bw, y + bh);

  struct SAnswer {
    int flag;
    IGUIButton** button;
    EGUI_DEFAULT_TEXT caption;
  };
  // The order here is the order on screen from left to right, and the first button shown is the
  // one that may get the focus: Yes for a Yes/No box.
  const SAnswer answers[] = {{EMSGBOX_OK, &OkButton, EGDT_MSG_BOX_OK},
                             {EMSGBOX_CANCEL, &CancelButton, EGDT_MSG_BOX_CANCEL},
                             {EMSGBOX_YES, &YesButton, EGDT_MSG_BOX_YES},
                             {EMSGBOX_NO, &NoButton, EGDT_MSG_BOX_NO}};
  IGUIButton* focusCandidate = nullptr;
  for (const SAnswer& a : answers) {
    IGUIButton*& button = *a.button;
    if (ButtonFlags & a.flag) {
      if (button) {
        button->setRelativePosition(r);
      } else {
        button = Environment->addButton(r, this, -1, nullptr, nullptr);
        button->setSubElement(true);
        button->grab();
      }
      button->setText(skin->getDefaultText(a.caption));
      r += core::position2d<int>(step, 0);
      if (!focusCandidate) focusCandidate = button;
    } else if (button) {
      // remove() takes the button out of the tree and drop() gives up the box's own reference. The
      // null lets a later layout create the button anew.
      button->remove();
      button->drop();
      button = nullptr;
    }
  }
  // The focus moves on from the box itself, so a new layout does not take it from another element.
  if (Environment->hasFocus(this) && focusCandidate) Environment->setFocus(focusCandidate);
}

// The parent hears the answer while the box is still in the tree. After the last drop() the object
// may be gone, so callers return at once and touch no member.
bool CGUIMessageBox::answer(int kind) {
  SEvent e = SEvent();
  e.Kind = EEK_GUI;
  e.GUIEvent.Caller = this;
  e.GUIEvent.Element = nullptr;
  e.GUIEvent.EventType = kind;
  // Held while it goes, so that nothing here outlives this object's use.
  grab();
  if (Parent) Parent->onEvent(e);
  remove();
  drop();
  return true;
}

void CGUIMessageBox::pressForKey(IGUIButton* button) {
  if (!button) return;
  button->setPressed(true);
  KeyPressPending = true;
}

bool CGUIMessageBox::keyEvent(const SEvent& event) {
  const int key = event.KeyEvent.Key;
  if (event.KeyEvent.PressedDown) {
    switch (key) {
      case EGKC_RETURN:
        pressForKey(OkButton);
        break;
      case EGKC_ESCAPE:
        // Escape during a pending press cancels it: Return down, Escape down, Return up gives no
        // answer.
        if (KeyPressPending) {
          // The key press is withdrawn.
          if (OkButton) OkButton->setPressed(false);
          if (YesButton) YesButton->setPressed(false);
          if (NoButton) NoButton->setPressed(false);
          KeyPressPending = false;
        } else if (CancelButton) {
          pressForKey(CancelButton);
        } else if (CloseButton && CloseButton->isVisible()) {
          pressForKey(CloseButton);
        }
        break;
      case KeyY:
        pressForKey(YesButton);
        break;
      case KeyN:
        pressForKey(NoButton);
        break;
      default:
        break;
    }
    return CGUIWindow::onEvent(event);
  }
  // A release counts after a press seen here. A key that went down before the box had the focus
  // therefore answers nothing when it comes up.
  if (KeyPressPending) {
    if (key == EGKC_RETURN && OkButton) return answer(EGEK_MESSAGEBOX_OK);
    if (key == EGKC_ESCAPE && (CancelButton || CloseButton)) return answer(EGEK_MESSAGEBOX_CANCEL);
    if (key == KeyY && YesButton) return answer(EGEK_MESSAGEBOX_YES);
    if (key == KeyN && NoButton) return answer(EGEK_MESSAGEBOX_NO);
  }
  return CGUIWindow::onEvent(event);
}

bool CGUIMessageBox::onEvent(const SEvent& event) {
  if (!IsEnabled) return CGUIWindow::onEvent(event);
  if (event.Kind == EEK_GUI && event.GUIEvent.EventType == EGEK_BUTTON_CLICKED) {
    IGUIElement* caller = event.GUIEvent.Caller;
    // The test for a null caller matters because buttons not shown are null too and would
    // otherwise compare equal.
    if (caller && caller == OkButton) return answer(EGEK_MESSAGEBOX_OK);
    if (caller && (caller == CancelButton || caller == CloseButton)) return answer(EGEK_MESSAGEBOX_CANCEL);
    if (caller && caller == YesButton) return answer(EGEK_MESSAGEBOX_YES);
    if (caller && caller == NoButton) return answer(EGEK_MESSAGEBOX_NO);
    return CGUIWindow::onEvent(event);
  }
  if (event.Kind == EEK_KEY_INPUT) return keyEvent(event);
  return CGUIWindow::onEvent(event);
}

void CGUIMessageBox::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const {
  IGUIElement::serializeAttributes(out, options);
  out->addBool("OkayButton", (ButtonFlags & EMSGBOX_OK) != 0, false);
  out->addBool("CancelButton", (ButtonFlags & EMSGBOX_CANCEL) != 0, false);
  out->addBool("YesButton", (ButtonFlags & EMSGBOX_YES) != 0, false);
  out->addBool("NoButton", (ButtonFlags & EMSGBOX_NO) != 0, false);
  out->addString("MessageText", MessageText.c_str(), false);
}

void CGUIMessageBox::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) {
  // Flags and text are replaced before refreshControls() runs, since it builds the controls from
  // them.
  ButtonFlags = (in->getBool("OkayButton") ? EMSGBOX_OK : 0) | (in->getBool("CancelButton") ? EMSGBOX_CANCEL : 0) |
                (in->getBool("YesButton") ? EMSGBOX_YES : 0) | (in->getBool("NoButton") ? EMSGBOX_NO : 0);
  MessageText = in->getStringW("MessageText");
  IGUIElement::deserializeAttributes(in, options);
  refreshControls();
}

}  // namespace gui
}  // namespace strova

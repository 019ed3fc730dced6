/*
 * Gives dialogs a common frame as free functions that keep no state of their own. A dialog calls
 * addDialogButtons once and keeps the result, calls drawDialogFrame when it paints, passes pointer
 * moves to dragDialog with an origin that it stores itself, and reports its outcome through
 * sendDialogAnswer.
 */
#include "gui/GUIDialogFrame.h"

#include "SEvent.h"
#include "gui/IGUIButton.h"
#include "gui/IGUIElement.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUIFont.h"
#include "gui/IGUISkin.h"

namespace strova {
namespace gui {

// The skin must not be null. Each returned button carries an extra reference that the caller has
// to drop.
SDialogButtons addDialogButtons(IGUIElement* dialog, IGUISkin* skin) {
  IGUIEnvironment* environment = dialog->getEnvironment();
  const int b = skin->getSize(EGDS_WINDOW_BUTTON_WIDTH);
  const int w = dialog->getRelativePosition().getWidth();
  auto make = [&](const core::rect<int>& r, const wchar_t* caption, const wchar_t* tip) {
    IGUIButton* button = environment->addButton(r, dialog, -1, caption, tip);
    button->setSubElement(true);
    // They follow the dialog's right edge.
    button->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT);
    button->grab();
    return button;
  };
  SDialogButtons buttons;
  // For a dialog 350 wide and b = 15, close spans x 331 to 346, while OK and Cancel below it span
  // 270 to 340.
  buttons.Close = make(core::rect<int>(w - 4 - b, 3, w - 4, b + 3), L"", skin->getDefaultText(EGDT_WINDOW_CLOSE));
  buttons.Close->setTabStop(false);
  if (IGUISpriteBank* bank = skin->getSpriteBank()) {
    const video::SColor colour = skin->getColor(EGDC_WINDOW_SYMBOL);
    const int icon = static_cast<int>(skin->getIcon(EGDI_WINDOW_CLOSE));
    buttons.Close->setSpriteBank(bank);
    buttons.Close->setSprite(EGBS_RELEASED, icon, colour, false);
    buttons.Close->setSprite(EGBS_PRESSED, icon, colour, false);
  }
  buttons.Ok = make(core::rect<int>(w - 80, 30, w - 10, 50), skin->getDefaultText(EGDT_MSG_BOX_OK), nullptr);
  buttons.Cancel = make(core::rect<int>(w - 80, 55, w - 10, 75), skin->getDefaultText(EGDT_MSG_BOX_CANCEL), nullptr);
  return buttons;
}

void drawDialogFrame(IGUIElement* dialog, IGUISkin* skin) {
  const core::rect<int>& clip = dialog->getAbsoluteClippingRect();
  core::rect<int> title = skin->draw3DWindowBackground(dialog, true, skin->getColor(EGDC_ACTIVE_BORDER),
                                                       dialog->getAbsolutePosition(), &clip);
  const wchar_t* text = dialog->getText();
  if (!text || !*text) return;
  title.UpperLeftCorner.X += 2;
  // With a button width of 15 the title ends 20 before the bar's right edge, which keeps it clear
  // of the close button.
  title.LowerRightCorner.X -= skin->getSize(EGDS_WINDOW_BUTTON_WIDTH) + 5;
  if (IGUIFont* font = skin->getFont(EGDF_WINDOW))
    font->draw(text, title, skin->getColor(EGDC_ACTIVE_CAPTION), false, true, &clip);
}

// The caller sets origin at the press and decides whether a drag is on. A move outside the parent
// leaves origin alone, so the next one inside covers the whole distance.
void dragDialog(IGUIElement* dialog, const SEvent& event, core::position2d<int>& origin) {
  const core::position2d<int> at(event.MouseEvent.X, event.MouseEvent.Y);
  if (IGUIElement* parent = dialog->getParent()) {
    const core::rect<int>& p = parent->getAbsolutePosition();
    if (!(p.UpperLeftCorner.X < at.X && at.X < p.LowerRightCorner.X && p.UpperLeftCorner.Y < at.Y &&
          at.Y < p.LowerRightCorner.Y))
      return;
  }
  dialog->move(core::position2d<int>(at.X - origin.X, at.Y - origin.Y));
  origin = at;
}

// Without a parent nothing is sent. The parent's reply is dropped and the dialog stays in place,
// so removing it is up to the caller.
void sendDialogAnswer(IGUIElement* dialog, int kind) {
  IGUIElement* parent = dialog->getParent();
  if (!parent) return;
  SEvent e = SEvent();
  e.Kind = EEK_GUI;
  e.GUIEvent.Caller = dialog;
  e.GUIEvent.Element = nullptr;
  e.GUIEvent.EventType = kind;
  parent->onEvent(e);
}

}  // namespace gui
}  // namespace strova

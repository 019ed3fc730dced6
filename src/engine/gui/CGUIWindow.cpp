/*
 * Builds, draws and drags a titled window that can be closed. The constructor creates the
 * title-bar buttons as children. Later, onEvent sorts what arrives: focus changes end a drag or
 * raise the window, a click on the close button asks the parent before removal, and pointer input
 * goes to mouseEvent. The two methods share the drag state, and what neither handles goes on to
 * the base class, which offers it to the parent.
 */
#include "gui/CGUIWindow.h"

#include "gui/EGUIEventKinds.h"
#include "gui/IGUIButton.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUIFont.h"
#include "gui/IGUISkin.h"

namespace strova {
namespace gui {

CGUIWindow::CGUIWindow(IGUIEnvironment* environment, IGUIElement* parent, int id, const core::rect<int>& rectangle)
    : IGUIWindow(environment, parent, id, rectangle),
      DragOrigin(0, 0),
      Dragging(false),
      CloseButton(nullptr),
      MinimizeButton(nullptr),
      RestoreButton(nullptr) {
  IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
  IGUISpriteBank* bank = skin ? skin->getSpriteBank() : nullptr;
  const int b = skin ? skin->getSize(EGDS_WINDOW_BUTTON_WIDTH) : 15;
  const video::SColor colour = skin ? skin->getColor(EGDC_WINDOW_SYMBOL) : video::SColor();
  const int w = RelativeRect.getWidth();

  // Positions count leftwards from the right edge. In a window 200 wide with b = 15, close spans x
  // 181 to 196, restore 164 to 179 and minimize 147 to 162.
  auto make = [&](int right, EGUI_DEFAULT_TEXT tip, const wchar_t* plainTip, EGUI_DEFAULT_ICON icon) {
    IGUIButton* button = Environment->addButton(core::rect<int>(right - b, 3, right, b + 3), this, -1, L"",
                                                skin ? skin->getDefaultText(tip) : plainTip);
    button->setSubElement(true);
    button->setTabStop(false);
    // Follows the window's right edge.
    button->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_UPPERLEFT);
    if (bank) {
      button->setSpriteBank(bank);
      button->setSprite(EGBS_RELEASED, static_cast<int>(skin->getIcon(icon)), colour, false);
      button->setSprite(EGBS_PRESSED, static_cast<int>(skin->getIcon(icon)), colour, false);
    }
    // The window's own reference, besides the child list's, keeps the pointer valid even if the
    // button leaves the children. The destructor gives it back.
    button->grab();
    return button;
  };
  const int closeRight = w - 4;
  CloseButton = make(closeRight, EGDT_WINDOW_CLOSE, L"Close", EGDI_WINDOW_CLOSE);
  RestoreButton = make(closeRight - (b + 2), EGDT_WINDOW_RESTORE, L"Restore", EGDI_WINDOW_RESTORE);
  MinimizeButton = make(closeRight - 2 * (b + 2), EGDT_WINDOW_MINIMIZE, L"Minimize", EGDI_WINDOW_MINIMIZE);
  RestoreButton->setVisible(false);
  MinimizeButton->setVisible(false);

  // Must precede the automatic order, which reads the group flag to number the window among tab
  // groups instead of plain tab stops.
  setTabGroup(true);
  setTabOrderAutomatically();
}

CGUIWindow::~CGUIWindow() {
  if (MinimizeButton) MinimizeButton->drop();
  if (RestoreButton) RestoreButton->drop();
  if (CloseButton) CloseButton->drop();
}

bool CGUIWindow::onEvent(const SEvent& event) {
  if (!IsEnabled) return IGUIElement::onEvent(event);
  if (event.Kind == EEK_GUI) {
    switch (event.GUIEvent.EventType) {
      case EGEK_FOCUS_LOST:
        // Otherwise a release that goes elsewhere after the focus is lost would leave the window
        // following the pointer.
        Dragging = false;
        break;
      case EGEK_FOCUSED:
        if (!Parent) return false;
        // The caller may sit several levels down, so its ancestors are walked: focus on a nested
        // child raises the window too.
        for (IGUIElement* e = event.GUIEvent.Caller; e; e = e->getParent()) {
          if (e == this) {
            Parent->bringToFront(this);
            break;
          }
        }
        break;
      case EGEK_BUTTON_CLICKED:
        if (event.GUIEvent.Caller == CloseButton) {
          if (Parent) {
            SEvent closed = SEvent();
            closed.Kind = EEK_GUI;
            closed.GUIEvent.Caller = this;
            closed.GUIEvent.Element = nullptr;
            closed.GUIEvent.EventType = EGEK_CLOSED;
            // The parent's true keeps the window.
            if (!Parent->onEvent(closed)) remove();
          } else {
            remove();
          }
          // No member may be used after remove(), which can drop the last reference and destroy
          // the window.
          return true;
        }
        break;
      default:
        break;
    }
    return IGUIElement::onEvent(event);
  }
  if (event.Kind == EEK_MOUSE_INPUT) return mouseEvent(event);
  return IGUIElement::onEvent(event);
}

bool CGUIWindow::mouseEvent(const SEvent& event) {
  const core::position2d<int> at(event.MouseEvent.X, event.MouseEvent.Y);
  switch (event.MouseEvent.EventType) {
    case EMIK_PRIMARY_PRESSED:
      DragOrigin = at;
      Dragging = true;
      if (Parent) Parent->bringToFront(this);
      return true;
    case EMIK_PRIMARY_RELEASED:
      Dragging = false;
      return true;
    case EMIK_MOVED:
      if (!Dragging) return IGUIElement::onEvent(event);
      if (Parent) {
        // Only while the pointer is strictly inside the parent.
        const core::rect<int>& p = Parent->getAbsolutePosition();
        // Outside, the move is consumed but DragOrigin stays, so the window catches up by the
        // whole offset once the pointer returns.
        if (!(p.UpperLeftCorner.X < at.X && at.X < p.LowerRightCorner.X && p.UpperLeftCorner.Y < at.Y &&
              at.Y < p.LowerRightCorner.Y))
          return true;
      }
      // From origin (50, 10) to pointer (58, 13) the window moves by (8, 3). The origin must then
      // follow, or the next move would add that distance again.
      move(core::position2d<int>(at.X - DragOrigin.X, at.Y - DragOrigin.Y));
      DragOrigin = at;
      return true;
    default:
      return IGUIElement::onEvent(event);
  }
}

void CGUIWindow::draw() {
  if (!IsVisible) return;
  IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
  if (!skin) return;
  core::rect<int> title =
      skin->draw3DWindowBackground(this, true, skin->getColor(EGDC_ACTIVE_BORDER), AbsoluteRect, &AbsoluteClippingRect);
  if (!Text.empty()) {
    title.UpperLeftCorner.X += skin->getSize(EGDS_TEXT_DISTANCE_X);
    title.UpperLeftCorner.Y += skin->getSize(EGDS_TEXT_DISTANCE_Y);
    // Keeps the caption off the close button: a button width of 15 moves the right edge 10 to the
    // left.
    title.LowerRightCorner.X += 5 - skin->getSize(EGDS_WINDOW_BUTTON_WIDTH);
    if (IGUIFont* font = skin->getFont(EGDF_WINDOW))
      font->draw(Text.c_str(), title, skin->getColor(EGDC_ACTIVE_CAPTION), false, true, &AbsoluteClippingRect);
  }
  IGUIElement::draw();
}

}  // namespace gui
}  // namespace strova

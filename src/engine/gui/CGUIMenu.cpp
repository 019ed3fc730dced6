#include "gui/CGUIMenu.h"

#include "gui/EGUIEventKinds.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUIFont.h"
#include "gui/IGUISkin.h"

namespace strova {
namespace gui {

CGUIMenu::CGUIMenu(IGUIEnvironment* environment, IGUIElement* parent, int id, const core::rect<int>& rectangle)
    : CGUIContextMenu(environment, parent, id, rectangle, false, true) {
  setNotClipped(false);
  Type = EGUIET_MENU;
  recalculateSize();
}

void CGUIMenu::recalculateSize() {
  IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
  IGUIFont* font = skin ? skin->getFont(EGDF_MENU) : nullptr;
  if (!font) {
    if (Parent && skin)
      setRelativePosition(core::rect<int>(0, 0, Parent->getAbsolutePosition().LowerRightCorner.X,
                                          skin->getSize(EGDS_MENU_HEIGHT)));
    return;
  }
  const int height = font->getDimension(L"A").Height + 5;
  int x = 0;
  for (SItem& item : Items) {
    if (item.isSeparator) {
      item.size = core::dimension2d<int>(0, height);
    } else {
      item.size = font->getDimension(item.text.c_str());
      item.size.Width += 20;
    }
    item.offset = x;
    x += item.size.Width;
  }
  const int width = Parent ? Parent->getAbsolutePosition().getWidth() : x;
  setRelativePosition(core::rect<int>(0, 0, width, height));
  updateAbsolutePosition();
  // Sub-menus open below their items, keeping the width their own layout gave them.
  for (SItem& item : Items) {
    if (!item.subMenu) continue;
    const core::rect<int>& sub = item.subMenu->getAbsolutePosition();
    item.subMenu->setRelativePosition(
        core::rect<int>(item.offset, height, item.offset + sub.getWidth(), height + sub.getHeight()));
  }
}

core::rect<int> CGUIMenu::getHRect(const SItem& item, const core::rect<int>& absolute) const {
  core::rect<int> r = absolute;
  r.UpperLeftCorner.X += item.offset;
  r.LowerRightCorner.X = r.UpperLeftCorner.X + item.size.Width;
  return r;
}

core::rect<int> CGUIMenu::getRect(const SItem& item, const core::rect<int>& absolute) const {
  return getHRect(item, absolute);
}

void CGUIMenu::updateAbsolutePosition() {
  if (Parent) DesiredRect.LowerRightCorner.X = Parent->getAbsolutePosition().getWidth();
  IGUIElement::updateAbsolutePosition();
}

bool CGUIMenu::onEvent(const SEvent& event) {
  if (!IsEnabled || !Environment) return IGUIElement::onEvent(event);
  if (event.Kind == EEK_GUI) {
    if (event.GUIEvent.EventType == EGEK_FOCUS_LOST && event.GUIEvent.Caller == this) {
      const IGUIElement* next = event.GUIEvent.Element;
      if (!(next && next != this && isUnder(next, this))) {
        closeAllSubMenus();
        HoverIndex = -1;
      }
      return IGUIElement::onEvent(event);
    }
    if (event.GUIEvent.EventType == EGEK_FOCUSED && event.GUIEvent.Caller == this) {
      if (!Parent) return false;
      Parent->bringToFront(this);
      return IGUIElement::onEvent(event);
    }
    return IGUIElement::onEvent(event);
  }
  if (event.Kind == EEK_MOUSE_INPUT) {
    const core::position2d<int> p(event.MouseEvent.X, event.MouseEvent.Y);
    if (event.MouseEvent.EventType == EMIK_PRIMARY_RELEASED) {
      if (!Environment->hasFocus(this)) Environment->setFocus(this);
      if (Parent) Parent->bringToFront(this);
      bool wasOpen = hasOpenSubMenu();
      const core::rect<int>& clip = AbsoluteClippingRect;
      const bool onBar = p.X >= clip.UpperLeftCorner.X && p.X <= clip.LowerRightCorner.X &&
                         p.Y >= clip.UpperLeftCorner.Y && p.Y <= clip.LowerRightCorner.Y;
      if (!onBar) {
        const int answer = sendClick(p);
        if ((answer == 0 || answer == 1) && Environment->hasFocus(this)) Environment->removeFocus(this);
        wasOpen = false;
      }
      highlight(p, true);
      if (wasOpen) closeAllSubMenus();
      return true;
    }
    if (event.MouseEvent.EventType == EMIK_MOVED) {
      if (Environment->hasFocus(this)) highlight(p, hasOpenSubMenu());
      return true;
    }
  }
  return IGUIElement::onEvent(event);
}

void CGUIMenu::draw() {
  if (!IsVisible || !Environment) return;
  IGUISkin* skin = Environment->getSkin();
  if (!skin) return;
  IGUIFont* font = nullptr;
  checkMenuFont(font);
  const core::rect<int>* clip = &AbsoluteClippingRect;
  skin->draw3DToolBar(this, AbsoluteRect, clip);
  for (std::size_t i = 0; i < Items.size(); ++i) {
    const SItem& item = Items[i];
    if (item.isSeparator) continue;
    const core::rect<int> r = getRect(item, AbsoluteRect);
    video::SColor colour = skin->getColor(EGDC_BUTTON_TEXT);
    if (static_cast<int>(i) == HoverIndex && item.enabled) {
      skin->draw3DSunkenPane(this, skin->getColor(EGDC_3D_DARK_SHADOW), true, true, r, clip);
      colour = skin->getColor(EGDC_HIGH_LIGHT_TEXT);
    }
    if (!item.enabled) colour = skin->getColor(EGDC_GRAY_TEXT);
    if (font) font->draw(item.text.c_str(), r, colour, true, true, clip);
  }
  IGUIElement::draw();
}

}  // namespace gui
}  // namespace strova

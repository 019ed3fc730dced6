/*
 * Lays out, draws and drives a pop-up menu whose items can each own a nested menu of the same
 * class. Mouse moves go through highlight, which opens and closes sub-menus and records
 * HoverIndex; a release goes through sendClick, which acts on that recorded item and sends the
 * event. Both ask the open sub-menu before looking at their own items, so the deepest open menu
 * answers first. Sub-menus are reference-counted by their items, and changes to the items or the
 * menu font lead to recalculateSize, which sets the row offsets that hit testing and drawing rely
 * on.
 */
#include "gui/CGUIContextMenu.h"

#include <cstdio>

#include "gui/EGUIEventKinds.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUIFont.h"
#include "gui/IGUISkin.h"
#include "gui/IGUISpriteBank.h"
#include "io/IAttributes.h"
#include "os/Timer.h"

namespace strova {
namespace gui {

namespace {

// Builds the attribute names shared by saving and loading, such as "Text2" for the third item.
core::stringc numbered(const char* word, std::size_t index) {
  char name[48];
  std::snprintf(name, sizeof name, "%s%u", word, static_cast<unsigned>(index));
  return name;
}

bool contains(const core::rect<int>& r, const core::position2d<int>& p) {
  return p.X >= r.UpperLeftCorner.X && p.X <= r.LowerRightCorner.X && p.Y >= r.UpperLeftCorner.Y &&
         p.Y <= r.LowerRightCorner.Y;
}

bool isMenu(const IGUIElement* e) {
  return e && (e->getType() == EGUIET_CONTEXT_MENU || e->getType() == EGUIET_MENU);
}

}  // namespace

CGUIContextMenu::CGUIContextMenu(IGUIEnvironment* environment, IGUIElement* parent, int id,
                                 const core::rect<int>& rectangle, bool takeFocus, bool allowFocus)
    : IGUIContextMenu(environment, parent, id, rectangle),
      HoverIndex(-1),
      Pos(rectangle.UpperLeftCorner),
      HoverTime(0),
      EventParent(nullptr),
      AllowFocus(allowFocus),
      LastFont(nullptr) {
  recalculateSize();
  if (takeFocus && Environment) Environment->setFocus(this);
  setNotClipped(true);
}

CGUIContextMenu::~CGUIContextMenu() {
  // Each item holds one reference to its sub-menu, and LastFont holds one taken in checkMenuFont;
  // both are given back here.
  for (SItem& item : Items)
    if (item.subMenu) item.subMenu->drop();
  if (LastFont) LastFont->drop();
}

unsigned int CGUIContextMenu::addItem(const wchar_t* text, int commandId, bool enabled, bool hasSubMenu,
                                      bool checked) {
  SItem item;
  // A null text makes a separator, while an empty string makes an ordinary item with no text.
  item.isSeparator = text == nullptr;
  item.text = text ? text : L"";
  item.enabled = enabled;
  item.checked = checked;
  item.commandId = commandId;
  if (hasSubMenu) {
    // The item keeps the creation reference.
    item.subMenu = new CGUIContextMenu(Environment, this, commandId, core::rect<int>(0, 0, 100, 100), false, false);
    item.subMenu->setVisible(false);
  }
  Items.push_back(item);
  recalculateSize();
  return static_cast<unsigned int>(Items.size() - 1);
}

void CGUIContextMenu::addSeparator() { addItem(nullptr, -1, true, false, false); }

const wchar_t* CGUIContextMenu::getItemText(unsigned int index) const {
  return index < Items.size() ? Items[index].text.c_str() : nullptr;
}

void CGUIContextMenu::setItemText(unsigned int index, const wchar_t* text) {
  if (index >= Items.size()) return;
  // A separator stays one whatever text it is given, because isSeparator is left alone.
  Items[index].text = text ? text : L"";
  recalculateSize();
}

bool CGUIContextMenu::isItemEnabled(unsigned int index) const { return index < Items.size() && Items[index].enabled; }

void CGUIContextMenu::setItemEnabled(unsigned int index, bool enabled) {
  if (index < Items.size()) Items[index].enabled = enabled;
}

void CGUIContextMenu::setItemChecked(unsigned int index, bool checked) {
  if (index < Items.size()) Items[index].checked = checked;
}

bool CGUIContextMenu::isItemChecked(unsigned int index) const { return index < Items.size() && Items[index].checked; }

int CGUIContextMenu::getItemCommandId(unsigned int index) const {
  // -1 stands for an index out of range, and separators made by addSeparator carry it as well.
  return index < Items.size() ? Items[index].commandId : -1;
}

void CGUIContextMenu::setItemCommandId(unsigned int index, int id) {
  if (index < Items.size()) Items[index].commandId = id;
}

IGUIContextMenu* CGUIContextMenu::getSubMenu(unsigned int index) const {
  return index < Items.size() ? Items[index].subMenu : nullptr;
}

void CGUIContextMenu::removeItem(unsigned int index) {
  if (index >= Items.size()) return;
  if (Items[index].subMenu) Items[index].subMenu->drop();
  Items.erase(Items.begin() + static_cast<std::ptrdiff_t>(index));
  recalculateSize();
}

void CGUIContextMenu::removeAllItems() {
  for (SItem& item : Items)
    if (item.subMenu) item.subMenu->drop();
  Items.clear();
  recalculateSize();
}

void CGUIContextMenu::setSubMenu(unsigned int index, IGUIContextMenu* menu) {
  if (index >= Items.size()) return;
  SItem& item = Items[index];
  // Only this system's menus can be opened and clicked as sub-menus.
  CGUIContextMenu* sub = dynamic_cast<CGUIContextMenu*>(menu);
  // The new menu is grabbed before the old one is dropped, so passing the menu the item already
  // has cannot destroy it in between. A null or foreign menu leaves the item without a sub-menu.
  if (sub) sub->grab();
  if (item.subMenu) item.subMenu->drop();
  item.subMenu = sub;
  if (sub) {
    sub->setVisible(false);
    sub->AllowFocus = false;
    // A sub-menu must not keep the focus, so it is handed to this menu, which is the one that
    // reacts to mouse moves.
    if (Environment && Environment->hasFocus(sub)) Environment->setFocus(this);
  }
  recalculateSize();
}

void CGUIContextMenu::setEventParent(IGUIElement* parent) {
  EventParent = parent;
  // Passed down the whole tree, so a click in a nested menu can find the receiver too.
  for (SItem& item : Items)
    if (item.subMenu) item.subMenu->setEventParent(parent);
}

bool CGUIContextMenu::hasOpenSubMenu() const {
  for (const SItem& item : Items)
    if (item.subMenu && item.subMenu->isVisible()) return true;
  return false;
}

void CGUIContextMenu::closeAllSubMenus() {
  for (SItem& item : Items)
    if (item.subMenu) item.subMenu->setVisible(false);
}

void CGUIContextMenu::setVisible(bool visible) {
  // Showing and hiding both start afresh: no hovered item and all sub-menus closed. As these are
  // closed through their own setVisible, the whole branch below folds up.
  HoverIndex = -1;
  HoverTime = os::Timer::getTime();
  closeAllSubMenus();
  IGUIElement::setVisible(visible);
}

core::rect<int> CGUIContextMenu::getHRect(const SItem& item, const core::rect<int>& absolute) const {
  core::rect<int> r = absolute;
  // Only the top and bottom change, so the row spans the full width of the menu. Offsets are
  // relative, which keeps them valid when the menu moves.
  r.UpperLeftCorner.Y += item.offset;
  r.LowerRightCorner.Y = r.UpperLeftCorner.Y + item.size.Height;
  return r;
}

core::rect<int> CGUIContextMenu::getRect(const SItem& item, const core::rect<int>& absolute) const {
  core::rect<int> r = getHRect(item, absolute);
  // The 20 pixels on the left are kept free for the check mark.
  r.UpperLeftCorner.X += 20;
  return r;
}

void CGUIContextMenu::recalculateSize() {
  IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
  IGUIFont* font = skin ? skin->getFont(EGDF_MENU) : nullptr;
  // Without a font nothing can be measured, so the old size and offsets stay.
  if (!font) return;
  int width = 100;
  int height = 10;
  if (!Items.empty()) {
    // Rows start 3 pixels down and 5 are added below. Two texts 14 high with a separator between
    // them get offsets 3, 17 and 27; y ends at 41 and the menu is 46 high.
    int y = 3;
    for (SItem& item : Items) {
      if (item.isSeparator) {
        item.size = core::dimension2d<int>(100, 10);
      } else {
        item.size = font->getDimension(item.text.c_str());
        // The extra 40 pixels make room beside the text for the 20-pixel inset and the sub-menu
        // arrow. A text 90 wide gives a menu 130 wide, while shorter ones leave the minimum of
        // 100.
        item.size.Width += 40;
        if (item.size.Width > width) width = item.size.Width;
      }
      item.offset = y;
      y += item.size.Height;
    }
    height = y + 5;
    if (height < 10) height = 10;
  }
  const core::position2d<int> at = RelativeRect.UpperLeftCorner;
  setRelativePosition(core::rect<int>(at.X, at.Y, at.X + width, at.Y + height));
  // Sub-menus open to the right, overlapping this menu by 5 pixels.
  for (SItem& item : Items) {
    if (!item.subMenu) continue;
    const core::rect<int>& sub = item.subMenu->getAbsolutePosition();
    item.subMenu->setRelativePosition(core::rect<int>(width - 5, item.offset, width - 5 + sub.getWidth(),
                                                      item.offset + sub.getHeight()));
  }
}

bool CGUIContextMenu::highlight(const core::position2d<int>& p, bool canOpenSubMenu) {
  int openItem = -1;
  for (std::size_t i = 0; i < Items.size(); ++i) {
    CGUIContextMenu* sub = Items[i].subMenu;
    if (!sub || !sub->isVisible()) continue;
    openItem = static_cast<int>(i);
    // The open sub-menu goes first because it overlaps this menu's right edge. When it takes the
    // point, the item that opened it stays highlighted, so the path to the pointer remains
    // visible.
    if (sub->highlight(p, canOpenSubMenu)) {
      HoverIndex = openItem;
      HoverTime = os::Timer::getTime();
      return true;
    }
    break;
  }
  for (std::size_t i = 0; i < Items.size(); ++i) {
    if (!contains(getHRect(Items[i], AbsoluteRect), p)) continue;
    HoverIndex = static_cast<int>(i);
    HoverTime = os::Timer::getTime();
    for (std::size_t j = 0; j < Items.size(); ++j) {
      CGUIContextMenu* sub = Items[j].subMenu;
      if (!sub) continue;
      // With canOpenSubMenu the item under the point shows its sub-menu and the others close.
      // Without it, the others still close but nothing new opens.
      if (canOpenSubMenu) sub->setVisible(j == i);
      else if (j != i) sub->setVisible(false);
    }
    return true;
  }
  // Off all rows, the highlight falls back to the item whose sub-menu is open, or to -1 if there
  // is none.
  HoverIndex = openItem;
  return false;
}

// Answers 0 when the click hit nothing usable, 1 when an item was chosen, and 2 when it hit an
// item that cannot be chosen, in which case the menu stays open.
int CGUIContextMenu::sendClick(const core::position2d<int>& p) {
  bool subMenuOpen = false;
  for (SItem& item : Items) {
    if (!item.subMenu || !item.subMenu->isVisible()) continue;
    subMenuOpen = true;
    const int answer = item.subMenu->sendClick(p);
    if (answer != 0) return answer;
    if (!isPointInside(p)) return 0;
    break;
  }
  if (!subMenuOpen && !isPointInside(p)) return 0;
  // The item comes from the last highlight, not from p. The range check also covers an index left
  // over from before items were removed.
  if (HoverIndex < 0 || HoverIndex >= static_cast<int>(Items.size())) return 0;
  const SItem& item = Items[static_cast<std::size_t>(HoverIndex)];
  if (!item.enabled || item.isSeparator || item.subMenu) return 2;
  // A menu already taken out of its parent reports to EventParent instead. Nothing of the item is
  // read after the receiver runs, as its handler may change the items.
  IGUIElement* receiver = Parent ? Parent : EventParent;
  if (receiver) {
    SEvent e = SEvent();
    e.Kind = EEK_GUI;
    e.GUIEvent.Caller = this;
    e.GUIEvent.Element = nullptr;
    e.GUIEvent.EventType = EGEK_MENU_ITEM_SELECTED;
    receiver->onEvent(e);
  }
  return 1;
}

bool CGUIContextMenu::isUnder(const IGUIElement* element, const IGUIElement* ancestor) {
  for (const IGUIElement* e = element; e; e = e->getParent())
    if (e == ancestor) return true;
  return false;
}

bool CGUIContextMenu::onEvent(const SEvent& event) {
  if (!IsEnabled || !Environment) return IGUIElement::onEvent(event);
  if (event.Kind == EEK_GUI) {
    if (event.GUIEvent.EventType == EGEK_FOCUS_LOST && event.GUIEvent.Caller == this) {
      const IGUIElement* next = event.GUIEvent.Element;
      // Focus moving to an element inside this menu, such as a sub-menu, does not close it.
      if (next && next != this && isUnder(next, this)) return IGUIElement::onEvent(event);
      if (!AllowFocus) return IGUIElement::onEvent(event);
      // The parent is remembered before remove cuts the link, so that sendClick still has someone
      // to tell if the release arrives afterwards.
      setEventParent(Parent);
      remove();
      return false;
    }
    if (event.GUIEvent.EventType == EGEK_FOCUSED && event.GUIEvent.Caller == this && !AllowFocus) return true;
    return IGUIElement::onEvent(event);
  }
  if (event.Kind == EEK_MOUSE_INPUT) {
    const core::position2d<int> p(event.MouseEvent.X, event.MouseEvent.Y);
    switch (event.MouseEvent.EventType) {
      case EMIK_PRIMARY_PRESSED:
        return true;
      case EMIK_PRIMARY_RELEASED: {
        // The click may remove this menu.
        grab();
        const int answer = sendClick(p);
        // Giving up the focus is what closes the menu: the focus-lost branch above removes it when
        // AllowFocus is set. The focus is checked again because the receiver may have moved it.
        if ((answer == 0 || answer == 1) && Environment->hasFocus(this)) Environment->removeFocus(this);
        drop();
        return true;
      }
      case EMIK_MOVED:
        if (Environment->hasFocus(this)) highlight(p, true);
        return true;
      default:
        break;
    }
  }
  return IGUIElement::onEvent(event);
}

// Fetches the current menu font and measures the items again only when it has changed. The
// reference held in LastFont keeps the old font alive, so a new font cannot appear at the same
// address and pass for it.
bool CGUIContextMenu::checkMenuFont(IGUIFont*& font) {
  IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
  font = skin ? skin->getFont(EGDF_MENU) : nullptr;
  if (font != LastFont) {
    if (LastFont) LastFont->drop();
    LastFont = font;
    if (LastFont) LastFont->grab();
    recalculateSize();
  }
  return font != nullptr;
}

void CGUIContextMenu::draw() {
  if (!IsVisible || !Environment) return;
  IGUISkin* skin = Environment->getSkin();
  if (!skin) return;
  IGUIFont* font = nullptr;
  // Comes before anything is drawn, since a new font changes the menu's size and the row offsets.
  checkMenuFont(font);
  const core::rect<int>& a = AbsoluteRect;
  skin->draw3DMenuPane(this, a, nullptr);
  IGUISpriteBank* bank = skin->getSpriteBank();
  const unsigned int now = os::Timer::getTime();
  for (std::size_t i = 0; i < Items.size(); ++i) {
    const SItem& item = Items[i];
    const bool hovered = static_cast<int>(i) == HoverIndex;
    const core::rect<int> r = getRect(item, a);
    video::SColor colour = skin->getColor(EGDC_BUTTON_TEXT);
    if (item.isSeparator) {
      // The separator is two lines one pixel thick, dark above light. With the menu top at 50 and
      // an offset of 17, they lie at y 70 and 71.
      const int y = a.UpperLeftCorner.Y + item.offset + 3;
      const int left = a.UpperLeftCorner.X + 5, right = a.LowerRightCorner.X - 5;
      skin->draw2DRectangle(this, skin->getColor(EGDC_3D_SHADOW), core::rect<int>(left, y, right, y + 1), nullptr);
      skin->draw2DRectangle(this, skin->getColor(EGDC_3D_HIGH_LIGHT), core::rect<int>(left, y + 1, right, y + 2),
                            nullptr);
    } else {
      if (hovered && item.enabled)
        skin->draw2DRectangle(this, skin->getColor(EGDC_HIGH_LIGHT),
                              core::rect<int>(a.UpperLeftCorner.X + 5, r.UpperLeftCorner.Y, a.LowerRightCorner.X - 5,
                                              r.LowerRightCorner.Y),
                              nullptr);
      if (hovered && item.enabled) colour = skin->getColor(EGDC_HIGH_LIGHT_TEXT);
      else if (!item.enabled) colour = skin->getColor(EGDC_GRAY_TEXT);
      if (font) font->draw(item.text.c_str(), r, colour, false, true, nullptr);
    }
    if (!bank) continue;
    const int midY = (r.UpperLeftCorner.Y + r.LowerRightCorner.Y) / 2;
    // Items that are not hovered pass 0 for both times, so no time elapses for their sprites;
    // hovered ones count from HoverTime.
    const unsigned int start = hovered ? HoverTime : 0;
    const unsigned int current = hovered ? now : 0;
    if (item.subMenu)
      bank->draw2DSprite(skin->getIcon(EGDI_CURSOR_RIGHT),
                         core::position2d<int>((2 * r.LowerRightCorner.X - 15) / 2, midY), nullptr, colour, start,
                         current, hovered, true);
    if (item.checked)
      bank->draw2DSprite(skin->getIcon(EGDI_CHECK_BOX_CHECKED),
                         core::position2d<int>((2 * r.UpperLeftCorner.X - 15) / 2, midY), nullptr, colour, start,
                         current, hovered, true);
  }
  IGUIElement::draw();
}

int CGUIContextMenu::indexInParent() const {
  const IGUIContextMenu* parent = dynamic_cast<const IGUIContextMenu*>(Parent);
  if (!parent) return 0;
  const unsigned int count = parent->getItemCount();
  for (unsigned int i = 0; i < count; ++i)
    if (parent->getSubMenu(i) == this) return static_cast<int>(i);
  // Returning the count marks a menu that no item holds. On loading, setSubMenu ignores that index
  // as out of range.
  return static_cast<int>(count);
}

void CGUIContextMenu::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const {
  IGUIElement::serializeAttributes(out, options);
  out->addPosition2d("Position", Pos, false);
  if (isMenu(Parent)) out->addInt("ParentItem", indexInParent(), false);
  out->addInt("ItemCount", static_cast<int>(Items.size()), false);
  for (std::size_t i = 0; i < Items.size(); ++i) {
    const SItem& item = Items[i];
    out->addBool(numbered("IsSeparator", i).c_str(), item.isSeparator, false);
    // A separator is stored as its flag alone.
    if (item.isSeparator) continue;
    out->addString(numbered("Text", i).c_str(), item.text.c_str(), false);
    out->addInt(numbered("CommandID", i).c_str(), item.commandId, false);
    out->addBool(numbered("Enabled", i).c_str(), item.enabled, false);
    out->addBool(numbered("Checked", i).c_str(), item.checked, false);
  }
}

void CGUIContextMenu::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) {
  IGUIElement::deserializeAttributes(in, options);
  Pos = in->getPosition2d("Position");
  if (isMenu(Parent)) {
    // A nested menu attaches itself to its parent's item, which is why the items are loaded below
    // without sub-menus. The parent's items must already exist, or setSubMenu ignores the index.
    if (IGUIContextMenu* parent = dynamic_cast<IGUIContextMenu*>(Parent)) {
      const int index = in->getInt("ParentItem");
      if (index >= 0) parent->setSubMenu(static_cast<unsigned int>(index), this);
    }
  }
  removeAllItems();
  const int count = in->getInt("ItemCount");
  // Only the items the set holds: the count alone makes none.
  for (int i = 0; i < count; ++i) {
    const std::size_t n = static_cast<std::size_t>(i);
    const core::stringc separator = numbered("IsSeparator", n);
    if (!in->existsAttribute(separator.c_str())) break;
    if (in->getBool(separator.c_str())) {
      addSeparator();
    } else {
      addItem(in->getStringW(numbered("Text", n).c_str()).c_str(), in->getInt(numbered("CommandID", n).c_str()),
              in->getBool(numbered("Enabled", n).c_str()), false, in->getBool(numbered("Checked", n).c_str()));
    }
  }
  recalculateSize();
}

}  // namespace gui
}  // namespace strova

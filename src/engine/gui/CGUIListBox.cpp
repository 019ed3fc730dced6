/*
 * Keeps a list of text rows with optional icons, scrolls it through an owned scroll bar and
 * reports selection changes to the parent as GUI events. Mouse, keyboard and type-ahead input all
 * end in a new value of Selected, followed by a scroll that brings that row into view. Row height
 * comes from the skin's default font; recalculateItemHeight() derives it and the scroll range, and
 * it runs after changes in the number of items, on layout and on every draw. Selected is -1 or an
 * index into Items, and code that changes Items has to keep it so.
 */
#include "gui/CGUIListBox.h"

#include <algorithm>
#include <cstdio>
#include <climits>

#include "core/wcsicmp.h"
#include "gui/CGUIScrollBar.h"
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

// Ages are taken as unsigned differences, now - then, which stay right when the timer wraps
// around.
const unsigned int AgainWindow = 500;  // milliseconds for "selected again" and type-ahead

int clampToInt(long long v) { return static_cast<int>(std::max<long long>(INT_MIN, std::min<long long>(INT_MAX, v))); }

// Builds attribute names with a trailing index: "text" and 3 give "text3".
core::stringc numbered(const char* word, std::size_t index) {
  core::stringc name(word);
  char digits[16];
  std::snprintf(digits, sizeof digits, "%u", static_cast<unsigned>(index));
  name += digits;
  return name;
}

}  // namespace

CGUIListBox::CGUIListBox(IGUIEnvironment* environment, IGUIElement* parent, int id, const core::rect<int>& rectangle,
                         bool clip, bool drawBack, bool moveOverSelect)
    : IGUIListBox(environment, parent, id, rectangle),
      Selected(-1),
      ItemHeight(0),
      TotalItemHeight(0),
      ItemsIconWidth(0),
      Font(nullptr),
      IconBank(nullptr),
      ScrollBar(nullptr),
      Selecting(false),
      DrawBack(drawBack),
      MoveOverSelect(moveOverSelect),
      SelectTime(0),
      AutoScroll(true),
      LastKeyTime(0) {
  // Without a skin the bar is created with width 0. With a list 200 wide and a bar size of 14 it
  // covers x from 186 to 200.
  IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
  const int s = skin ? skin->getSize(EGDS_SCROLLBAR_SIZE) : 0;
  const int w = RelativeRect.getWidth(), h = RelativeRect.getHeight();
  // The creation reference is the list's own.
  ScrollBar = new CGUIScrollBar(false, Environment, this, 0, core::rect<int>(w - s, 0, w, h), !clip);
  ScrollBar->setSubElement(true);
  ScrollBar->setTabStop(false);
  // Ties the bar to the right edge and to both the top and the bottom, so it follows a resized
  // list.
  ScrollBar->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT);
  ScrollBar->setVisible(false);
  ScrollBar->setPos(0);
  setNotClipped(!clip);
  setTabOrderAutomatically();
  // Has to come after the bar exists, because our override sets the bar's range from the new
  // rectangle.
  updateAbsolutePosition();
}

// Gives back the creation reference of the bar and the references taken on the font and the icon
// bank.
CGUIListBox::~CGUIListBox() {
  if (ScrollBar) ScrollBar->drop();
  if (Font) Font->drop();
  if (IconBank) IconBank->drop();
}

const wchar_t* CGUIListBox::getListItem(unsigned int index) const {
  return index < Items.size() ? Items[index].Text.c_str() : nullptr;
}

int CGUIListBox::getIcon(unsigned int index) const { return index < Items.size() ? Items[index].Icon : -1; }

// Null text becomes an empty string. The returned index holds until an item is inserted or removed
// in front of it.
unsigned int CGUIListBox::addItem(const wchar_t* text, int icon) {
  ListItem item;
  item.Text = text ? text : L"";
  item.Icon = icon;
  Items.push_back(item);
  recalculateItemHeight();
  recalculateItemWidth(icon);
  return static_cast<unsigned int>(Items.size() - 1);
}

int CGUIListBox::insertItem(unsigned int index, const wchar_t* text, int icon) {
  ListItem item;
  item.Text = text ? text : L"";
  item.Icon = icon;
  // The caller keeps the index within the list; past its end the item is appended.
  Items.insert(Items.begin() + std::min<std::size_t>(index, Items.size()), item);
  recalculateItemHeight();
  recalculateItemWidth(icon);
  return static_cast<int>(index);
}

void CGUIListBox::setItem(unsigned int index, const wchar_t* text, int icon) {
  if (index >= Items.size()) return;
  Items[index].Text = text ? text : L"";
  Items[index].Icon = icon;
  recalculateItemHeight();
  recalculateItemWidth(icon);
}

// Keeps Selected on the same item: with 5 selected, removing 2 makes it 4, removing 5 makes it -1,
// and removing 7 leaves it alone. No event is sent to the parent.
void CGUIListBox::removeItem(unsigned int index) {
  if (index >= Items.size()) return;
  if (Selected == static_cast<int>(index)) {
    Selected = -1;
  } else if (Selected != -1 && static_cast<int>(index) < Selected) {
    --Selected;
    SelectTime = os::Timer::getTime();
  }
  Items.erase(Items.begin() + index);
  recalculateItemHeight();
}

// The items change places with their icons and colours, but Selected keeps its row number and so
// now marks the other item.
void CGUIListBox::swapItems(unsigned int index1, unsigned int index2) {
  if (index1 >= Items.size() || index2 >= Items.size()) return;
  std::swap(Items[index1], Items[index2]);
}

void CGUIListBox::clear() {
  Items.clear();
  // The icon column otherwise only grows, so this is where it returns to 0.
  ItemsIconWidth = 0;
  Selected = -1;
  if (ScrollBar) ScrollBar->setPos(0);
  recalculateItemHeight();
}

void CGUIListBox::setSelected(int index) {
  // The cast turns negative indices into huge ones, so a single comparison sends both -1 and too
  // large an index to "no selection".
  Selected = static_cast<unsigned int>(index) < Items.size() ? index : -1;
  SelectTime = os::Timer::getTime();
  recalculateScrollPos();
}

void CGUIListBox::setSpriteBank(IGUISpriteBank* bank) {
  // The new bank is grabbed before the old one is dropped; in the other order, setting the same
  // bank again could destroy it in between.
  if (bank) bank->grab();
  if (IconBank) IconBank->drop();
  IconBank = bank;
}

void CGUIListBox::setItemOverrideColor(unsigned int index, video::SColor colour) {
  if (index >= Items.size()) return;
  for (SOverride& o : Items[index].OverrideColors) {
    o.Use = true;
    o.Colour = colour;
  }
}

void CGUIListBox::setItemOverrideColor(unsigned int index, EGUI_LISTBOX_COLOR kind, video::SColor colour) {
  if (index >= Items.size() || kind < 0 || kind >= ELBC_COUNT) return;
  Items[index].OverrideColors[kind].Use = true;
  Items[index].OverrideColors[kind].Colour = colour;
}

void CGUIListBox::clearItemOverrideColor(unsigned int index) {
  if (index >= Items.size()) return;
  // Only the flag is cleared. The stored colour stays and getItemOverrideColor() still returns it,
  // so ask hasItemOverrideColor() whether it is in force.
  for (SOverride& o : Items[index].OverrideColors) o.Use = false;
}

void CGUIListBox::clearItemOverrideColor(unsigned int index, EGUI_LISTBOX_COLOR kind) {
  if (index >= Items.size() || kind < 0 || kind >= ELBC_COUNT) return;
  Items[index].OverrideColors[kind].Use = false;
}

bool CGUIListBox::hasItemOverrideColor(unsigned int index, EGUI_LISTBOX_COLOR kind) const {
  if (index >= Items.size() || kind < 0 || kind >= ELBC_COUNT) return false;
  return Items[index].OverrideColors[kind].Use;
}

video::SColor CGUIListBox::getItemOverrideColor(unsigned int index, EGUI_LISTBOX_COLOR kind) const {
  if (index >= Items.size() || kind < 0 || kind >= ELBC_COUNT) return video::SColor();
  return Items[index].OverrideColors[kind].Colour;
}

video::SColor CGUIListBox::getItemDefaultColor(EGUI_LISTBOX_COLOR kind) const {
  IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
  if (!skin) return video::SColor();
  switch (kind) {
    case ELBC_TEXT: return skin->getColor(EGDC_BUTTON_TEXT);
    case ELBC_TEXT_HIGHLIGHT: return skin->getColor(EGDC_HIGH_LIGHT_TEXT);
    case ELBC_ICON: return skin->getColor(EGDC_ICON);
    case ELBC_ICON_HIGHLIGHT: return skin->getColor(EGDC_ICON_HIGH_LIGHT);
    default: return video::SColor();
  }
}

// The item's own colour wins if its flag is set, otherwise the skin's. kind is used as an array
// index unchecked, so it must be below ELBC_COUNT.
video::SColor CGUIListBox::colourOf(const ListItem& item, EGUI_LISTBOX_COLOR kind) const {
  return item.OverrideColors[kind].Use ? item.OverrideColors[kind].Colour : getItemDefaultColor(kind);
}

bool CGUIListBox::getSerializationLabels(EGUI_LISTBOX_COLOR kind, const char*& useLabel, const char*& colourLabel) {
  switch (kind) {
    case ELBC_TEXT: useLabel = "UseColText"; colourLabel = "ColText"; return true;
    case ELBC_TEXT_HIGHLIGHT: useLabel = "UseColTextHl"; colourLabel = "ColTextHl"; return true;
    case ELBC_ICON: useLabel = "UseColIcon"; colourLabel = "ColIcon"; return true;
    case ELBC_ICON_HIGHLIGHT: useLabel = "UseColIconHl"; colourLabel = "ColIconHl"; return true;
    default: return false;
  }
}

// Takes the font from the skin anew each time, so a changed skin or font is picked up without a
// notice. The row height is measured again only when the font pointer differs. With a text height
// of 12 a row is 16; ten rows make 160, and in a list 100 high the bar gets a maximum of 60 and is
// shown.
void CGUIListBox::recalculateItemHeight() {
  IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
  IGUIFont* font = skin ? skin->getFont(EGDF_DEFAULT) : nullptr;
  if (Font != font) {
    if (Font) Font->drop();
    // The old font has been dropped above and the new one is grabbed below, so the list always
    // holds one reference to the font it measures and draws with.
    Font = font;
    ItemHeight = 0;
    if (Font) {
      ItemHeight = Font->getDimension(L"A").Height + 4;
      Font->grab();
    }
  }
  // The product is formed in 64 bits and then cut to int. Without a font the total is 0, which
  // hides the bar.
  TotalItemHeight = Font ? clampToInt(static_cast<long long>(ItemHeight) * static_cast<long long>(Items.size())) : 0;
  const int height = AbsoluteRect.getHeight();
  ScrollBar->setMax(clampToInt(static_cast<long long>(TotalItemHeight) - height));
  ScrollBar->setVisible(TotalItemHeight > height);
}

// Widens the icon column to the first frame of the given sprite. An icon, frame or rectangle that
// does not exist in the bank leaves the width as it is.
void CGUIListBox::recalculateItemWidth(int icon) {
  if (!IconBank || icon < 0) return;
  const core::vector<SGUISprite>& sprites = IconBank->getSprites();
  if (static_cast<std::size_t>(icon) >= sprites.size() || sprites[icon].Frames.empty()) return;
  const uint32_t rectNumber = sprites[icon].Frames[0].rectNumber;
  const core::vector<core::rect<int>>& positions = IconBank->getPositions();
  if (rectNumber >= positions.size()) return;
  ItemsIconWidth = std::max(ItemsIconWidth, positions[rectNumber].getWidth());
}

// Scrolls by the least amount that shows the selected row in full; with no selection the target is
// the end of the list. For rows of 20, a height of 100 and position 0, row 6 has its top at 120,
// which is more than 80, so the position becomes 120 + 20 - 100 = 40 and the row fills the last 20
// pixels.
void CGUIListBox::recalculateScrollPos() {
  if (!AutoScroll) return;
  const long long top = Selected == -1 ? TotalItemHeight : static_cast<long long>(Selected) * ItemHeight;
  const long long pos = ScrollBar->getPos();
  const long long d = top - pos;
  const long long height = AbsoluteRect.getHeight();
  if (d < 0)
    ScrollBar->setPos(clampToInt(pos + d));
  else if (d > height - ItemHeight)
    ScrollBar->setPos(clampToInt(pos + d + ItemHeight - height));
}

// Sends the event straight to the parent with this list as the caller. Without a parent nobody is
// told.
void CGUIListBox::notify(int kind) {
  if (!Parent) return;
  SEvent e = SEvent();
  e.Kind = EEK_GUI;
  e.GUIEvent.Caller = this;
  e.GUIEvent.Element = nullptr;
  e.GUIEvent.EventType = kind;
  Parent->onEvent(e);
}

// Selects the row under the screen coordinate y. onlyMove is set while the mouse is being moved
// and suppresses the event, so the parent hears of the choice when the button is released.
void CGUIListBox::selectNew(int y, bool onlyMove) {
  const unsigned int now = os::Timer::getTime();
  const int old = Selected;
  if (ItemHeight != 0) {
    // Distance from the first row's top, with 1 for the border. For a list at 100, scrolled by 30,
    // y 145 gives 145 - 100 - 1 + 30 = 74, and with rows of 20 that is row 3.
    const long long offset =
        static_cast<long long>(y) - AbsoluteRect.UpperLeftCorner.Y - 1 + ScrollBar->getPos();
    Selected = clampToInt(offset / ItemHeight);
  }
  // The order of the two tests matters: in an empty list the first gives 0 and the second turns it
  // into -1.
  if (Selected < 0) Selected = 0;
  if (Selected >= static_cast<long long>(Items.size())) Selected = static_cast<int>(Items.size()) - 1;
  recalculateScrollPos();
  if (!onlyMove)
    notify(Selected == old && now - SelectTime < AgainWindow ? EGEK_LISTBOX_SELECTED_AGAIN : EGEK_LISTBOX_CHANGED);
  // Written after the test above, which needs the time of the previous selection.
  SelectTime = now;
}

// A disabled list leaves everything to the base class. Otherwise a press starts a selection drag,
// moves update the row while it lasts, and the release ends it and reports the choice.
bool CGUIListBox::onEvent(const SEvent& event) {
  if (!IsEnabled) return IGUIElement::onEvent(event);
  switch (event.Kind) {
    case EEK_MOUSE_INPUT: {
      const core::position2d<int> at(event.MouseEvent.X, event.MouseEvent.Y);
      switch (event.MouseEvent.EventType) {
        case EMIK_PRIMARY_PRESSED:
          Selecting = true;
          return true;
        case EMIK_PRIMARY_RELEASED:
          Selecting = false;
          // A release outside the list ends the drag without an event and leaves the row last
          // reached selected.
          if (isPointInside(at)) selectNew(at.Y, false);
          return true;
        case EMIK_MOVED:
          // With MoveOverSelect the row follows the mouse without a pressed button.
          if ((Selecting || MoveOverSelect) && isPointInside(at)) {
            selectNew(at.Y, true);
            return true;
          }
          return IGUIElement::onEvent(event);
        case EMIK_WHEEL: {
          const float w = event.MouseEvent.Wheel;
          // Truncated, held where the product cannot overflow.
          const long long steps = w == w ? static_cast<long long>(std::max(-1e9f, std::min(1e9f, w))) : 0;
          // One wheel step forward moves the list 10 pixels towards its start. A fraction below
          // one step counts as 0, and so does NaN, which the w == w test catches.
          ScrollBar->setPos(clampToInt(ScrollBar->getPos() + steps * -10));
          return true;
        }
        default:
          return IGUIElement::onEvent(event);
      }
    }
    case EEK_KEY_INPUT:
      if (event.KeyEvent.PressedDown) return keyDown(event);
      // Answered on key release, and whatever the time since the last selection was.
      if (event.KeyEvent.Key == EGKC_RETURN || event.KeyEvent.Key == 32) {
        notify(EGEK_LISTBOX_SELECTED_AGAIN);
        return true;
      }
      return IGUIElement::onEvent(event);
    case EEK_GUI:
      if (event.GUIEvent.EventType == EGEK_FOCUS_LOST && event.GUIEvent.Caller == this) {
        // A release that goes elsewhere after the focus is lost would otherwise leave the drag on.
        Selecting = false;
      } else if (event.GUIEvent.EventType == EGEK_SCROLL_BAR_CHANGED && event.GUIEvent.Caller == ScrollBar) {
        // Nothing to do but consume the event, since draw() reads the position from the bar
        // itself.
        return true;
      }
      return IGUIElement::onEvent(event);
    default:
      return IGUIElement::onEvent(event);
  }
}

// Works out the wanted row in 64 bits first and cuts it to the list afterwards, so no step can
// overflow. Keys not listed go to type-ahead if they carry a character and to the base class if
// not.
bool CGUIListBox::keyDown(const SEvent& event) {
  const int old = Selected;
  // A page is as many rows as fit; without rows (no font) it is one item.
  const int page = ItemHeight != 0 ? AbsoluteRect.getHeight() / ItemHeight : 1;
  long long next;
  switch (event.KeyEvent.Key) {
    case 0x26: next = static_cast<long long>(old) - 1; break;
    case 0x28: next = static_cast<long long>(old) + 1; break;
    case 0x24: next = 0; break;
    case 0x23: next = static_cast<long long>(Items.size()) - 1; break;
    case 0x22: next = static_cast<long long>(old) + page; break;
    case 0x21: next = static_cast<long long>(old) - page; break;
    default:
      if (event.KeyEvent.Char == 0) return IGUIElement::onEvent(event);
      return typeAhead(event.KeyEvent.Char);
  }
  if (next < 0) next = 0;
  // In an empty list this gives -1, so Selected stays a valid "none".
  if (next >= static_cast<long long>(Items.size())) next = static_cast<long long>(Items.size()) - 1;
  Selected = static_cast<int>(next);
  recalculateScrollPos();
  // Pressing a key at the end of the list changes nothing and sends no event.
  if (Selected != old && !Selecting && !MoveOverSelect) notify(EGEK_LISTBOX_CHANGED);
  return true;
}

// Compares the start of the item's text, cut to the buffer's length, ignoring case. Shorter texts
// cannot match.
bool CGUIListBox::matches(unsigned int index) const {
  const core::stringw& text = Items[index].Text;
  if (text.size() < KeyBuffer.size()) return false;
  return core::wcsicmp(KeyBuffer.c_str(), text.substr(0, KeyBuffer.size()).c_str()) == 0;
}

// Collects characters typed in quick succession into a prefix and selects the next item that
// starts with it. Repeating one letter does not lengthen the prefix, so it steps through the
// matches: in "Bar", "Box", "Cat" with "Bar" selected, b goes to "Box" and another b back to
// "Bar", while b followed by o looks for "bo".
bool CGUIListBox::typeAhead(wchar_t c) {
  const unsigned int now = os::Timer::getTime();
  if (now - LastKeyTime >= AgainWindow)
    KeyBuffer = core::stringw(1, c);
  else if (!(KeyBuffer.size() == 1 && KeyBuffer[0] == c))
    KeyBuffer += c;
  LastKeyTime = now;

  // Typing on through the selected item's name keeps it.
  if (Selected != -1 && KeyBuffer.size() > 1 && matches(static_cast<unsigned int>(Selected))) return true;
  const unsigned int count = static_cast<unsigned int>(Items.size());
  int found = -1;
  // Searches behind the selected item first; with no selection this starts at 0 and covers the
  // whole list.
  for (unsigned int i = static_cast<unsigned int>(Selected + 1); i < count && found == -1; ++i)
    if (matches(i)) found = static_cast<int>(i);
  // Wraps round to the start, up to and including the selected item. Skipped without a selection,
  // as everything has been searched.
  for (int i = 0; found == -1 && Selected != -1 && i <= Selected; ++i)
    if (matches(static_cast<unsigned int>(i))) found = i;
  if (found != -1) {
    if (found != Selected) {
      Selected = found;
      // Selected is already set here, so a parent that asks for it while handling the event gets
      // the new row.
      if (!Selecting && !MoveOverSelect) notify(EGEK_LISTBOX_CHANGED);
    }
    setSelected(found);
  }
  return true;
}

void CGUIListBox::updateAbsolutePosition() {
  IGUIElement::updateAbsolutePosition();
  // Guards against a layout before the bar has been created, as recalculateItemHeight() uses it
  // without a check.
  if (ScrollBar) recalculateItemHeight();
}

void CGUIListBox::draw() {
  if (!IsVisible) return;
  // Has to precede everything below, which relies on the current row height and on whether the bar
  // is visible.
  recalculateItemHeight();
  IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
  if (!skin) return;
  const core::rect<int>& a = AbsoluteRect;
  const core::rect<int>& k = AbsoluteClippingRect;
  const int s = skin->getSize(EGDS_SCROLLBAR_SIZE);
  const bool bar = ScrollBar->isVisible();
  const int right = bar ? a.LowerRightCorner.X - s : a.LowerRightCorner.X;

  core::rect<int> clip(a.UpperLeftCorner.X + 1, a.UpperLeftCorner.Y + 1, right, a.LowerRightCorner.Y - 1);
  clip.LowerRightCorner.X = std::min(clip.LowerRightCorner.X, k.LowerRightCorner.X);
  clip.LowerRightCorner.Y = std::min(clip.LowerRightCorner.Y, k.LowerRightCorner.Y);
  clip.UpperLeftCorner.X = std::max(clip.UpperLeftCorner.X, k.UpperLeftCorner.X);
  clip.UpperLeftCorner.Y = std::max(clip.UpperLeftCorner.Y, k.UpperLeftCorner.Y);
  // Where the list and its clipping rectangle do not overlap, the corners would cross; these two
  // lines turn that into an empty rectangle.
  clip.UpperLeftCorner.Y = std::min(clip.UpperLeftCorner.Y, clip.LowerRightCorner.Y);
  clip.UpperLeftCorner.X = std::min(clip.UpperLeftCorner.X, clip.LowerRightCorner.X);

  skin->draw3DSunkenPane(this, skin->getColor(EGDC_3D_HIGH_LIGHT), true, DrawBack, a, &clip);

  const unsigned int now = os::Timer::getTime();
  const int pos = ScrollBar->getPos();
  const std::size_t count = Items.size();
  // Rows wholly above the list are skipped without a visit; the walk stops below it.
  std::size_t first = 0;
  // Starts one row early. At position 50 with rows of 20 this is row 1, which the test on bottom
  // skips, and row 2, partly visible, is the first one drawn.
  if (ItemHeight > 0) first = static_cast<std::size_t>(std::max(0, pos / ItemHeight - 1));
  for (std::size_t i = first; i < count; ++i) {
    const long long top = static_cast<long long>(a.UpperLeftCorner.Y) - pos + static_cast<long long>(i) * ItemHeight;
    const long long bottom = top + ItemHeight;
    if (top > a.LowerRightCorner.Y) break;
    if (bottom < a.UpperLeftCorner.Y) continue;
    const core::rect<int> row(a.UpperLeftCorner.X + 1, static_cast<int>(top), right, static_cast<int>(bottom));
    const bool selected = static_cast<int>(i) == Selected;
    if (selected) skin->draw2DRectangle(this, skin->getColor(EGDC_HIGH_LIGHT), row, &clip);
    // Without a font only the selection shows.
    if (!Font) continue;
    core::rect<int> text = row;
    text.UpperLeftCorner.X += 3;
    const ListItem& item = Items[i];
    if (IconBank && item.Icon >= 0) {
      // Middle of the icon column. With a column of 16 it lies 12 from the list's left edge, and
      // the text starts at 23, so texts line up even for items without an icon.
      const core::position2d<int> at(text.UpperLeftCorner.X + ItemsIconWidth / 2,
                                     row.UpperLeftCorner.Y + row.getHeight() / 2);
      if (selected)
        IconBank->draw2DSprite(static_cast<uint32_t>(item.Icon), at, &clip, colourOf(item, ELBC_ICON_HIGHLIGHT),
                               SelectTime, now, false, true);
      else
        IconBank->draw2DSprite(static_cast<uint32_t>(item.Icon), at, &clip, colourOf(item, ELBC_ICON), 0, 0, false,
                               true);
    }
    // Added whether or not this item has an icon.
    text.UpperLeftCorner.X += ItemsIconWidth + 3;
    Font->draw(item.Text.c_str(), text, colourOf(item, selected ? ELBC_TEXT_HIGHLIGHT : ELBC_TEXT), false, true,
               &clip);
  }
  IGUIElement::draw();
}

void CGUIListBox::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const {
  IGUIElement::serializeAttributes(out, options);
  out->addBool("DrawBack", DrawBack, false);
  out->addBool("MoveOverSelect", MoveOverSelect, false);
  out->addBool("AutoScroll", AutoScroll, false);
  // The count is written for the reader's loop; icon numbers are not written.
  out->addInt("ItemCount", static_cast<int>(Items.size()), false);
  for (std::size_t i = 0; i < Items.size(); ++i) {
    out->addString(numbered("text", i).c_str(), Items[i].Text.c_str(), false);
    for (int kind = 0; kind < ELBC_COUNT; ++kind) {
      const char* useLabel = nullptr;
      const char* colourLabel = nullptr;
      getSerializationLabels(static_cast<EGUI_LISTBOX_COLOR>(kind), useLabel, colourLabel);
      const SOverride& o = Items[i].OverrideColors[kind];
      out->addBool(numbered(useLabel, i).c_str(), o.Use, false);
      // A colour that is not in use is left out, so a reader has to look at the flag first.
      if (o.Use) out->addColor(numbered(colourLabel, i).c_str(), o.Colour, false);
    }
  }
}

void CGUIListBox::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) {
  // Old items go first, so the loaded ones replace them and index i in the names is also the index
  // in the list.
  clear();
  DrawBack = in->getBool("DrawBack");
  MoveOverSelect = in->getBool("MoveOverSelect");
  AutoScroll = in->getBool("AutoScroll");
  IGUIElement::deserializeAttributes(in, options);
  const int count = in->getInt("ItemCount");
  // Only the items the set holds: the count alone cannot make any.
  for (int i = 0; i < count; ++i) {
    const core::stringc key = numbered("text", static_cast<std::size_t>(i));
    // With an ItemCount of 5 but only "text0" to "text2" present, three items are made.
    if (!in->existsAttribute(key.c_str())) break;
    // Items come back without an icon.
    const unsigned int index = addItem(in->getStringW(key.c_str()).c_str(), -1);
    for (int kind = 0; kind < ELBC_COUNT; ++kind) {
      const char* useLabel = nullptr;
      const char* colourLabel = nullptr;
      getSerializationLabels(static_cast<EGUI_LISTBOX_COLOR>(kind), useLabel, colourLabel);
      SOverride& o = Items[index].OverrideColors[kind];
      o.Use = in->getBool(numbered(useLabel, static_cast<std::size_t>(i)).c_str());
      if (o.Use) o.Colour = in->getColor(numbered(colourLabel, static_cast<std::size_t>(i)).c_str());
    }
  }
}

}  // namespace gui
}  // namespace strova

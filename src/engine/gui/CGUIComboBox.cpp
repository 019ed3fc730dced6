/*
 * Keeps a list of item texts with one selected index, shows the selected text in a field, and
 * builds a list beneath it whenever the box is opened. Events enter through onEvent, which passes
 * keys, mouse input and GUI messages to onKey, onMouse and onGui; these change the selection
 * through setSelected and open or close the list through openCloseMenu. setSelected itself tells
 * nobody, so the paths driven by the user send the change event to the parent afterwards. DropList
 * doubles as the open flag and is null while the box is closed.
 */
#include "gui/CGUIComboBox.h"

#include <cstdio>

#include "gui/CGUIListBox.h"
#include "gui/EGUIEventKinds.h"
#include "gui/IGUIButton.h"
#include "gui/IGUIEnvironment.h"
#include "gui/IGUIFont.h"
#include "gui/IGUISkin.h"
#include "gui/IGUIStaticText.h"
#include "io/IAttributes.h"

namespace strova {
namespace gui {

namespace {

const int KeyReturn = 13;
const int KeyEscape = 27;
const int KeySpace = 32;
const int KeyPageUp = 0x21;
const int KeyPageDown = 0x22;
const int KeyEnd = 0x23;
const int KeyHome = 0x24;
const int KeyUp = 0x26;
const int KeyDown = 0x28;

// The list never shows more rows than this; longer lists scroll.
const int MaxListRows = 5;

// Saving and loading both build their names here, so the two stay in step: index 3 gives
// "Item3Text". Even a ten-digit index needs just 19 characters with the terminator.
core::stringc itemName(std::size_t index) {
  char name[32];
  std::snprintf(name, sizeof name, "Item%uText", static_cast<unsigned>(index));
  return name;
}

// Edges included, as for the element's own hit test.
bool contains(const core::rect<int>& r, const core::position2d<int>& p) {
  return p.X >= r.UpperLeftCorner.X && p.X <= r.LowerRightCorner.X && p.Y >= r.UpperLeftCorner.Y &&
         p.Y <= r.LowerRightCorner.Y;
}

}  // namespace

CGUIComboBox::CGUIComboBox(IGUIEnvironment* environment, IGUIElement* parent, int id,
                           const core::rect<int>& rectangle)
    : IGUIComboBox(environment, parent, id, rectangle),
      DropButton(nullptr),
      ValueText(nullptr),
      DropList(nullptr),
      Selected(-1),
      FocusInside(false),
      FocusSeen(nullptr),
      HAlign(EGUIA_UPPERLEFT),
      VAlign(EGUIA_CENTER) {
  if (Environment) {
    const int w = rectangle.getWidth();
    const int h = rectangle.getHeight();
    IGUISkin* skin = Environment->getSkin();
    const int buttonWidth = skin ? skin->getSize(EGDS_WINDOW_BUTTON_WIDTH) : 15;

    // Coordinates are relative to the box. With a width of 100 and a button width of 15, the
    // button spans x 83 to 98, leaving a 2-pixel rim on the right.
    DropButton = Environment->addButton(core::rect<int>(w - 2 - buttonWidth, 2, w - 2, h - 2), this, -1, L"", nullptr);
    if (skin && skin->getSpriteBank()) {
      const int sprite = static_cast<int>(skin->getIcon(EGDI_CURSOR_DOWN));
      const video::SColor colour = skin->getColor(EGDC_WINDOW_SYMBOL);
      DropButton->setSpriteBank(skin->getSpriteBank());
      DropButton->setSprite(EGBS_RELEASED, sprite, colour, false);
      DropButton->setSprite(EGBS_PRESSED, sprite, colour, false);
    }
    DropButton->setAlignment(EGUIA_LOWERRIGHT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT);
    DropButton->setSubElement(true);
    DropButton->setTabStop(false);

    // The text ends where the button begins: in the same example 100 - 15 - 2 = 83.
    const int textRight = w - DropButton->getAbsolutePosition().getWidth() - 2;
    ValueText = Environment->addStaticText(L"", core::rect<int>(2, 2, textRight, h - 2), false, false, this, -1, false);
    ValueText->setSubElement(true);
    ValueText->setAlignment(EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT, EGUIA_UPPERLEFT, EGUIA_LOWERRIGHT);
    ValueText->setTextAlignment(EGUIA_UPPERLEFT, EGUIA_CENTER);
    ValueText->enableOverrideColor(true);
  }
  setTabStop(true);
  setNotClipped(true);
  setTabOrderAutomatically();
}

const wchar_t* CGUIComboBox::getItem(unsigned int index) const {
  return index < Items.size() ? Items[index].c_str() : nullptr;
}

unsigned int CGUIComboBox::addItem(const wchar_t* text) {
  Items.push_back(text ? text : L"");
  // With nothing selected, adding an item selects the first one, which need not be the new one:
  // after setSelected(-1) on three items, a fourth makes item 0 current.
  if (Selected == -1) setSelected(0);
  return static_cast<unsigned int>(Items.size() - 1);
}

void CGUIComboBox::removeItem(unsigned int index) {
  if (index >= Items.size()) return;
  // Deselecting comes before the erase so that the value text is emptied too. The adjustment below
  // then sees -1 and leaves it alone.
  if (static_cast<int>(index) == Selected) setSelected(-1);
  Items.erase(Items.begin() + index);
  // The selection keeps naming the item it named: an earlier removal moves it down.
  if (Selected > static_cast<int>(index)) --Selected;
}

void CGUIComboBox::clear() {
  // The order is free here, as -1 is accepted whatever the item count.
  Items.clear();
  setSelected(-1);
}

void CGUIComboBox::setSelected(int index) {
  // An index out of range is refused and the old selection stays; -1 means none. The size is cast
  // to int because comparing -1 with an unsigned size would turn it into a huge number.
  if (index < -1 || index >= static_cast<int>(Items.size())) return;
  Selected = index;
  if (ValueText) ValueText->setText(index == -1 ? L"" : Items[static_cast<std::size_t>(index)].c_str());
}

const wchar_t* CGUIComboBox::getText() const {
  return Selected < 0 ? nullptr : getItem(static_cast<unsigned int>(Selected));
}

void CGUIComboBox::setTextAlignment(EGUI_ALIGNMENT horizontal, EGUI_ALIGNMENT vertical) {
  HAlign = horizontal;
  VAlign = vertical;
  if (ValueText) ValueText->setTextAlignment(horizontal, vertical);
}

void CGUIComboBox::sendSelectionChangedEvent() {
  // The event goes straight to the parent with this box as the caller, so a box without a parent
  // reports nothing.
  if (!Parent) return;
  SEvent e = SEvent();
  e.Kind = EEK_GUI;
  e.GUIEvent.Caller = this;
  e.GUIEvent.Element = nullptr;
  e.GUIEvent.EventType = EGEK_COMBO_BOX_CHANGED;
  Parent->onEvent(e);
}

bool CGUIComboBox::isUnder(const IGUIElement* element, const IGUIElement* ancestor) {
  for (const IGUIElement* e = element; e; e = e->getParent())
    if (e == ancestor) return true;
  return false;
}

void CGUIComboBox::openCloseMenu() {
  if (!Environment) return;
  if (DropList) {
    // The focus moves while DropList is still set. The focus-lost message this can raise names the
    // box as the next element, which onGui accepts without closing a second time.
    Environment->setFocus(this);
    // The parent-child link is the list's only reference: removing it ends the list
    // (the environment holds it alive while one of its own events is still running).
    IGUIListBox* list = DropList;
    DropList = nullptr;
    list->remove();
    return;
  }
  if (Parent) Parent->bringToFront(this);
  int rows = static_cast<int>(Items.size());
  if (rows > MaxListRows) rows = MaxListRows;
  // An empty box still opens a list one row high.
  if (rows == 0) rows = 1;
  IGUISkin* skin = Environment->getSkin();
  IGUIFont* font = skin ? skin->getFont(EGDF_DEFAULT) : nullptr;
  // Each row takes the font height plus 4 pixels. With a font 12 high, eight items are cut to five
  // rows and give 5 * 16 = 80 pixels.
  const int listHeight = font ? rows * (font->getDimension(L"A").Height + 4) : rows;
  const int w = AbsoluteRect.getWidth();
  const int h = AbsoluteRect.getHeight();
  // The top edge is the box's own height, so the list starts right below the field and has the
  // same width.
  CGUIListBox* list = new CGUIListBox(Environment, this, -1, core::rect<int>(0, h, w, h + listHeight), false, true, true);
  list->setSubElement(true);
  // Gives up the creation reference, which leaves the link to this box as the one that keeps the
  // list.
  list->drop();
  DropList = list;
  for (const core::stringw& item : Items) list->addItem(item.c_str());
  list->setSelected(Selected);
  Environment->setFocus(list);
}

// Callers may step past either end and let this pull the index back. Up from item 0 sets -1, which
// becomes 0 again; it equals before, so no event is sent. With no items both corrections leave -1.
void CGUIComboBox::settleSelection(int before) {
  const int count = static_cast<int>(Items.size());
  if (Selected < 0) setSelected(0);
  if (Selected >= count) setSelected(count - 1);
  if (Selected != before) sendSelectionChangedEvent();
}

bool CGUIComboBox::onKey(const SEvent& event) {
  const int key = event.KeyEvent.Key;
  const bool down = event.KeyEvent.PressedDown;
  if (DropList && down && key == KeyEscape) {
    openCloseMenu();
    return true;
  }
  if (key == KeyReturn || key == KeySpace) {
    // The toggle waits for the release, so a held key that repeats its press does not flip the
    // list open and shut.
    if (!down) openCloseMenu();
    if (DropButton) DropButton->setPressed(DropList == nullptr);
    return true;
  }
  if (!down) return IGUIElement::onEvent(event);
  const int before = Selected;
  bool taken = true;
  switch (key) {
    case KeyPageUp:
    case KeyHome:
      setSelected(0);
      break;
    case KeyPageDown:
    case KeyEnd:
      // On an empty box this is setSelected(-1), which is valid and changes nothing.
      setSelected(static_cast<int>(Items.size()) - 1);
      break;
    case KeyUp:
      setSelected(Selected - 1);
      break;
    case KeyDown:
      setSelected(Selected + 1);
      break;
    default:
      taken = false;
      break;
  }
  settleSelection(before);
  return taken ? true : IGUIElement::onEvent(event);
}

bool CGUIComboBox::onMouse(const SEvent& event) {
  const core::position2d<int> p(event.MouseEvent.X, event.MouseEvent.Y);
  switch (event.MouseEvent.EventType) {
    case EMIK_PRIMARY_PRESSED:
      if (DropList && DropList->isPointInside(p)) DropList->onEvent(event);
      return true;
    case EMIK_PRIMARY_RELEASED:
      // A release on the list is offered to the list first. If it declines, or the point lies
      // elsewhere, the release toggles the menu, which is how a click on the field opens it.
      if (DropList && contains(DropList->getAbsolutePosition(), p) && DropList->onEvent(event)) return true;
      openCloseMenu();
      return true;
    case EMIK_WHEEL: {
      const int before = Selected;
      setSelected(event.MouseEvent.Wheel < 0.0f ? Selected + 1 : Selected - 1);
      settleSelection(before);
      return IGUIElement::onEvent(event);
    }
    default:
      return IGUIElement::onEvent(event);
  }
}

bool CGUIComboBox::onGui(const SEvent& event) {
  IGUIElement* caller = event.GUIEvent.Caller;
  switch (event.GUIEvent.EventType) {
    case EGEK_FOCUS_LOST:
      if (DropList && Environment &&
          (Environment->hasFocus(DropList) || isUnder(caller, DropList))) {
        IGUIElement* next = event.GUIEvent.Element;
        // Element is where the focus goes next. The drop button is exempt because its click
        // toggles the menu: closing here first would make that click open the list again.
        if (!next || (next != this && next != DropButton && !isUnder(next, DropList))) openCloseMenu();
      }
      return IGUIElement::onEvent(event);
    case EGEK_BUTTON_CLICKED:
      if (caller && caller == DropButton) {
        openCloseMenu();
        return true;
      }
      return IGUIElement::onEvent(event);
    case EGEK_LISTBOX_CHANGED:
    case EGEK_LISTBOX_SELECTED_AGAIN:
      // The selection is read before openCloseMenu, which clears DropList. The event goes out
      // last, so the receiver finds the new selection and a closed box, and it is sent even when
      // the same item was picked again.
      if (DropList && caller == DropList) {
        setSelected(DropList->getSelected());
        if (Selected < 0 || Selected >= static_cast<int>(Items.size())) setSelected(-1);
        openCloseMenu();
        sendSelectionChangedEvent();
      }
      return true;
    default:
      return IGUIElement::onEvent(event);
  }
}

bool CGUIComboBox::onEvent(const SEvent& event) {
  if (!IsEnabled) return IGUIElement::onEvent(event);
  switch (event.Kind) {
    case EEK_KEY_INPUT:
      return onKey(event);
    case EEK_MOUSE_INPUT:
      return onMouse(event);
    case EEK_GUI:
      return onGui(event);
    default:
      return IGUIElement::onEvent(event);
  }
}

void CGUIComboBox::draw() {
  if (!IsVisible) return;
  IGUISkin* skin = Environment ? Environment->getSkin() : nullptr;
  if (!skin) return;
  IGUIElement* focus = Environment->getFocus();
  // The walk up the parents and the recolouring run only when the focused element differs from the
  // one seen at the last draw. FocusSeen is compared but never dereferenced, so it may outlive its
  // element.
  if (focus != FocusSeen) {
    FocusInside = isUnder(focus, this);
    FocusSeen = focus;
    if (ValueText) {
      ValueText->setBackgroundColor(skin->getColor(EGDC_HIGH_LIGHT));
      ValueText->setDrawBackground(FocusInside);
      ValueText->setOverrideColor(skin->getColor(FocusInside ? EGDC_HIGH_LIGHT_TEXT : EGDC_BUTTON_TEXT));
    }
  }
  skin->draw3DSunkenPane(this, skin->getColor(EGDC_3D_HIGH_LIGHT), true, true, AbsoluteRect, &AbsoluteClippingRect);
  IGUIElement::draw();
}

void CGUIComboBox::serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const {
  IGUIElement::serializeAttributes(out, options);
  out->addEnum("HTextAlign", HAlign, GUIAlignmentNames, false);
  out->addEnum("VTextAlign", VAlign, GUIAlignmentNames, false);
  out->addInt("Selected", Selected, false);
  out->addInt("ItemCount", static_cast<int>(Items.size()), false);
  for (std::size_t i = 0; i < Items.size(); ++i) out->addString(itemName(i).c_str(), Items[i].c_str(), false);
}

void CGUIComboBox::deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) {
  IGUIElement::deserializeAttributes(in, options);
  const int h = in->getEnum("HTextAlign", GUIAlignmentNames);
  const int v = in->getEnum("VTextAlign", GUIAlignmentNames);
  // A negative answer from getEnum keeps the alignment the box already has.
  setTextAlignment(h >= 0 ? static_cast<EGUI_ALIGNMENT>(h) : HAlign, v >= 0 ? static_cast<EGUI_ALIGNMENT>(v) : VAlign);
  clear();
  const int count = in->getInt("ItemCount");
  // Only the items the set holds: the count alone makes none.
  for (int i = 0; i < count; ++i) {
    const core::stringc name = itemName(static_cast<std::size_t>(i));
    if (!in->existsAttribute(name.c_str())) break;
    addItem(in->getStringW(name.c_str()).c_str());
  }
  // This must follow the items: setSelected refuses an index that does not exist yet, and addItem
  // has already picked item 0. A stored index out of range therefore leaves item 0 selected.
  setSelected(in->getInt("Selected"));
}

}  // namespace gui
}  // namespace strova

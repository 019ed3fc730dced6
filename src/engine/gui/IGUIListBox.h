// The list box: a scrolling list of text items, each with an optional icon from a sprite
// bank and optional colours of its own. At most one item is selected; the user selects with
// the pointer, the navigation keys and by typing the start of an item's text, and the list
// tells its parent EGEK_LISTBOX_CHANGED or, for the same item again soon,
// EGEK_LISTBOX_SELECTED_AGAIN.
//
//   IGUIListBox* list = gui->addListBox(rect(10, 10, 200, 110), nullptr, 3, true);
//   list->addItem(L"apple");
//   list->setSelected(0);          // no event
#pragma once

#include "gui/IGUIElement.h"
#include "video/SColor.h"

namespace strova {
namespace gui {

class IGUISpriteBank;

// The colour kinds of an item, each with a skin default and an override per item.
enum EGUI_LISTBOX_COLOR : int {
  ELBC_TEXT = 0,
  ELBC_TEXT_HIGHLIGHT,
  ELBC_ICON,
  ELBC_ICON_HIGHLIGHT,
  ELBC_COUNT
};

class IGUIListBox : public IGUIElement {
 public:
  IGUIListBox(IGUIEnvironment* environment, IGUIElement* parent, int id, const core::rect<int>& rectangle)
      : IGUIElement(EGUIET_LIST_BOX, environment, parent, id, rectangle) {}

  virtual unsigned int getItemCount() const = 0;
  // Null for an index out of range.
  virtual const wchar_t* getListItem(unsigned int index) const = 0;
  virtual unsigned int addItem(const wchar_t* text) = 0;
  virtual unsigned int addItem(const wchar_t* text, int icon) = 0;
  virtual void removeItem(unsigned int index) = 0;
  // -1 for an index out of range.
  virtual int getIcon(unsigned int index) const = 0;
  virtual void setSpriteBank(IGUISpriteBank* bank) = 0;
  virtual void clear() = 0;
  virtual int getSelected() const = 0;
  // No event is sent; an index out of range selects nothing.
  virtual void setSelected(int index) = 0;
  virtual void setAutoScrollEnabled(bool scroll) = 0;
  virtual bool isAutoScrollEnabled() const = 0;
  virtual void setItemOverrideColor(unsigned int index, video::SColor colour) = 0;
  virtual void setItemOverrideColor(unsigned int index, EGUI_LISTBOX_COLOR kind, video::SColor colour) = 0;
  virtual void clearItemOverrideColor(unsigned int index) = 0;
  virtual void clearItemOverrideColor(unsigned int index, EGUI_LISTBOX_COLOR kind) = 0;
  virtual bool hasItemOverrideColor(unsigned int index, EGUI_LISTBOX_COLOR kind) const = 0;
  virtual video::SColor getItemOverrideColor(unsigned int index, EGUI_LISTBOX_COLOR kind) const = 0;
  virtual video::SColor getItemDefaultColor(EGUI_LISTBOX_COLOR kind) const = 0;
  virtual void setItem(unsigned int index, const wchar_t* text, int icon) = 0;
  // index must not exceed the item count.
  virtual int insertItem(unsigned int index, const wchar_t* text, int icon) = 0;
  virtual void swapItems(unsigned int index1, unsigned int index2) = 0;
};

}  // namespace gui
}  // namespace strova

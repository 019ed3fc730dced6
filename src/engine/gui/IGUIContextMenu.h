// A pop-up menu: a column of text items, separators and check marks, where an item can open
// a sub-menu beside it. Releasing the pointer on an enabled item tells the parent (or, with
// none, the click receiver) EGEK_MENU_ITEM_SELECTED; a free-standing menu then closes.
//
//   IGUIContextMenu* menu = gui->addContextMenu(rect(40, 40, 140, 140));
//   menu->addItem(L"Open", 1);
//   menu->addSeparator();
//   int recent = menu->addItem(L"Recent", 2, true, true);
//   menu->getSubMenu(recent)->addItem(L"a.txt", 3);
#pragma once

#include "gui/IGUIElement.h"

namespace strova {
namespace gui {

class IGUIContextMenu : public IGUIElement {
 public:
  IGUIContextMenu(IGUIEnvironment* environment, IGUIElement* parent, int id, const core::rect<int>& rectangle)
      : IGUIElement(EGUIET_CONTEXT_MENU, environment, parent, id, rectangle) {}

  virtual unsigned int getItemCount() const = 0;
  // A null text makes a separator. Returns the new item's index.
  virtual unsigned int addItem(const wchar_t* text, int commandId = -1, bool enabled = true,
                               bool hasSubMenu = false, bool checked = false) = 0;
  virtual void addSeparator() = 0;
  // Null for an index out of range.
  virtual const wchar_t* getItemText(unsigned int index) const = 0;
  virtual void setItemText(unsigned int index, const wchar_t* text) = 0;
  virtual bool isItemEnabled(unsigned int index) const = 0;
  virtual void setItemEnabled(unsigned int index, bool enabled) = 0;
  virtual void setItemChecked(unsigned int index, bool checked) = 0;
  virtual bool isItemChecked(unsigned int index) const = 0;
  virtual void removeItem(unsigned int index) = 0;
  virtual void removeAllItems() = 0;
  // The highlighted item, -1 for none.
  virtual int getSelectedItem() const = 0;
  virtual int getItemCommandId(unsigned int index) const = 0;
  virtual void setItemCommandId(unsigned int index, int id) = 0;
  virtual IGUIContextMenu* getSubMenu(unsigned int index) const = 0;
  virtual void setSubMenu(unsigned int index, IGUIContextMenu* menu) = 0;
};

}  // namespace gui
}  // namespace strova

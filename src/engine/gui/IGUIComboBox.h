// The combo box: a field showing the selected item's text with a drop button at its right
// end; the button, a click on the field, Return or Space open the list of all items under
// the field, and a choice there closes it and tells the parent EGEK_COMBO_BOX_CHANGED.
//
//   IGUIComboBox* box = gui->addComboBox(rect(10, 10, 150, 30), nullptr, 4);
//   box->addItem(L"red");            // selected: the first item
//   box->addItem(L"green");
#pragma once

#include "gui/EGUIAlignment.h"
#include "gui/IGUIElement.h"

namespace strova {
namespace gui {

class IGUIComboBox : public IGUIElement {
 public:
  IGUIComboBox(IGUIEnvironment* environment, IGUIElement* parent, int id, const core::rect<int>& rectangle)
      : IGUIElement(EGUIET_COMBO_BOX, environment, parent, id, rectangle) {}

  virtual unsigned int getItemCount() const = 0;
  // Null for an index out of range.
  virtual const wchar_t* getItem(unsigned int index) const = 0;
  // The new item's index; the first item added to a box without selection is selected.
  virtual unsigned int addItem(const wchar_t* text) = 0;
  virtual void removeItem(unsigned int index) = 0;
  virtual void clear() = 0;
  virtual int getSelected() const = 0;
  // -1 selects nothing; other indexes out of range are ignored. No event is sent.
  virtual void setSelected(int index) = 0;
  virtual void setTextAlignment(EGUI_ALIGNMENT horizontal, EGUI_ALIGNMENT vertical) = 0;
};

}  // namespace gui
}  // namespace strova

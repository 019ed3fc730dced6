// The combo box element (type "comboBox"): its drop button, its value text and, while
// open, its list are child elements made by the box.
#pragma once

#include <vector>

#include "core/SAllocator.h"
#include "gui/IGUIComboBox.h"

namespace strova {
namespace gui {

class IGUIButton;
class IGUIListBox;
class IGUIStaticText;

class CGUIComboBox : public IGUIComboBox {
 public:
  CGUIComboBox(IGUIEnvironment* environment, IGUIElement* parent, int id, const core::rect<int>& rectangle);
  ~CGUIComboBox() override = default;

  unsigned int getItemCount() const override { return static_cast<unsigned int>(Items.size()); }
  const wchar_t* getItem(unsigned int index) const override;
  unsigned int addItem(const wchar_t* text) override;
  void removeItem(unsigned int index) override;
  void clear() override;
  int getSelected() const override { return Selected; }
  void setSelected(int index) override;
  void setTextAlignment(EGUI_ALIGNMENT horizontal, EGUI_ALIGNMENT vertical) override;

  bool onEvent(const SEvent& event) override;
  void draw() override;
  const wchar_t* getText() const override;
  void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
  void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

  // Opens the list under the field, or closes the open one.
  void openCloseMenu();
  void sendSelectionChangedEvent();

  IGUIButton* getDropButton() const { return DropButton; }
  IGUIStaticText* getValueText() const { return ValueText; }
  // Null while closed.
  IGUIListBox* getDropList() const { return DropList; }

 private:
  bool onKey(const SEvent& event);
  bool onMouse(const SEvent& event);
  bool onGui(const SEvent& event);
  // Holds the selection inside the items after a step and reports a change from before.
  void settleSelection(int before);
  // True when the element is the given one or lies under it.
  static bool isUnder(const IGUIElement* element, const IGUIElement* ancestor);

  IGUIButton* DropButton;
  IGUIStaticText* ValueText;
  IGUIListBox* DropList;
  std::vector<core::stringw> Items;
  int Selected;
  bool FocusInside;
  IGUIElement* FocusSeen;
  EGUI_ALIGNMENT HAlign;
  EGUI_ALIGNMENT VAlign;
};

}  // namespace gui
}  // namespace strova

// The context menu element (type "contextMenu"), also the base of the menu bar. Sub-menus
// are context menus too, child elements of their menu that never take the focus.
#pragma once

#include <vector>

#include "core/SAllocator.h"
#include "gui/IGUIContextMenu.h"

namespace strova {
namespace gui {

class IGUIFont;

class CGUIContextMenu : public IGUIContextMenu {
 public:
  struct SItem {
    core::stringw text;
    bool isSeparator = false;
    bool enabled = true;
    bool checked = false;
    core::dimension2d<int> size;
    int offset = 0;
    CGUIContextMenu* subMenu = nullptr;
    int commandId = -1;
  };

  // takeFocus: the new menu gets the focus; allowFocus: it may hold the focus and closes
  // itself when it loses it.
  CGUIContextMenu(IGUIEnvironment* environment, IGUIElement* parent, int id, const core::rect<int>& rectangle,
                  bool takeFocus = true, bool allowFocus = true);
  ~CGUIContextMenu() override;

  unsigned int getItemCount() const override { return static_cast<unsigned int>(Items.size()); }
  unsigned int addItem(const wchar_t* text, int commandId = -1, bool enabled = true, bool hasSubMenu = false,
                       bool checked = false) override;
  void addSeparator() override;
  const wchar_t* getItemText(unsigned int index) const override;
  void setItemText(unsigned int index, const wchar_t* text) override;
  bool isItemEnabled(unsigned int index) const override;
  void setItemEnabled(unsigned int index, bool enabled) override;
  void setItemChecked(unsigned int index, bool checked) override;
  bool isItemChecked(unsigned int index) const override;
  void removeItem(unsigned int index) override;
  void removeAllItems() override;
  int getSelectedItem() const override { return HoverIndex; }
  int getItemCommandId(unsigned int index) const override;
  void setItemCommandId(unsigned int index, int id) override;
  IGUIContextMenu* getSubMenu(unsigned int index) const override;
  void setSubMenu(unsigned int index, IGUIContextMenu* menu) override;

  virtual void recalculateSize();
  // Highlights the item under the point (or in an open sub-menu); true when one is hit.
  virtual bool highlight(const core::position2d<int>& p, bool canOpenSubMenu);
  // 0: not on this menu or its open sub-menus; 1: an item was chosen; 2: on the menu, nothing chosen.
  virtual int sendClick(const core::position2d<int>& p);
  virtual core::rect<int> getHRect(const SItem& item, const core::rect<int>& absolute) const;
  virtual core::rect<int> getRect(const SItem& item, const core::rect<int>& absolute) const;

  bool onEvent(const SEvent& event) override;
  void draw() override;
  void setVisible(bool visible) override;
  void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
  void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

  void setEventParent(IGUIElement* parent);
  bool hasOpenSubMenu() const;
  void closeAllSubMenus();

  const SItem* getItem(unsigned int index) const { return index < Items.size() ? &Items[index] : nullptr; }
  bool isFocusAllowed() const { return AllowFocus; }
  const core::position2d<int>& getMenuPosition() const { return Pos; }

 protected:
  // Takes the skin's menu font when it changed; true when there is one.
  bool checkMenuFont(IGUIFont*& font);
  static bool isUnder(const IGUIElement* element, const IGUIElement* ancestor);
  // The parent's item index whose sub-menu this menu is (the parent's item count for none).
  int indexInParent() const;

  int HoverIndex;
  std::vector<SItem> Items;
  core::position2d<int> Pos;
  unsigned int HoverTime;
  IGUIElement* EventParent;
  bool AllowFocus;
  IGUIFont* LastFont;
};

}  // namespace gui
}  // namespace strova

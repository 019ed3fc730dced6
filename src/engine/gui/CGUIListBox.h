// The list box element (type "listBox"), with a vertical scroll bar of its own shown while
// its items are taller than it.
#pragma once

#include "core/SAllocator.h"
#include "gui/IGUIListBox.h"

namespace strova {
namespace gui {

class CGUIScrollBar;
class IGUIFont;

class CGUIListBox : public IGUIListBox {
 public:
  CGUIListBox(IGUIEnvironment* environment, IGUIElement* parent, int id, const core::rect<int>& rectangle,
              bool clip = true, bool drawBack = false, bool moveOverSelect = false);
  ~CGUIListBox() override;

  unsigned int getItemCount() const override { return static_cast<unsigned int>(Items.size()); }
  const wchar_t* getListItem(unsigned int index) const override;
  unsigned int addItem(const wchar_t* text) override { return addItem(text, -1); }
  unsigned int addItem(const wchar_t* text, int icon) override;
  void removeItem(unsigned int index) override;
  int getIcon(unsigned int index) const override;
  void setSpriteBank(IGUISpriteBank* bank) override;
  void clear() override;
  int getSelected() const override { return Selected; }
  void setSelected(int index) override;
  void setAutoScrollEnabled(bool scroll) override { AutoScroll = scroll; }
  bool isAutoScrollEnabled() const override { return AutoScroll; }
  void setItemOverrideColor(unsigned int index, video::SColor colour) override;
  void setItemOverrideColor(unsigned int index, EGUI_LISTBOX_COLOR kind, video::SColor colour) override;
  void clearItemOverrideColor(unsigned int index) override;
  void clearItemOverrideColor(unsigned int index, EGUI_LISTBOX_COLOR kind) override;
  bool hasItemOverrideColor(unsigned int index, EGUI_LISTBOX_COLOR kind) const override;
  video::SColor getItemOverrideColor(unsigned int index, EGUI_LISTBOX_COLOR kind) const override;
  video::SColor getItemDefaultColor(EGUI_LISTBOX_COLOR kind) const override;
  void setItem(unsigned int index, const wchar_t* text, int icon) override;
  int insertItem(unsigned int index, const wchar_t* text, int icon) override;
  void swapItems(unsigned int index1, unsigned int index2) override;

  bool onEvent(const SEvent& event) override;
  void updateAbsolutePosition() override;
  void draw() override;
  void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
  void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

  // The attribute name prefixes of a colour kind's use flag and colour.
  static bool getSerializationLabels(EGUI_LISTBOX_COLOR kind, const char*& useLabel, const char*& colourLabel);

  CGUIScrollBar* getScrollBar() const { return ScrollBar; }
  int getItemHeight() const { return ItemHeight; }
  int getTotalItemHeight() const { return TotalItemHeight; }
  int getItemsIconWidth() const { return ItemsIconWidth; }
  const core::stringw& getKeyBuffer() const { return KeyBuffer; }

 private:
  struct SOverride {
    bool Use = false;
    video::SColor Colour;
  };
  struct ListItem {
    core::stringw Text;
    int Icon = -1;
    SOverride OverrideColors[ELBC_COUNT];
  };

  void recalculateItemHeight();
  void recalculateItemWidth(int icon);
  void recalculateScrollPos();
  void selectNew(int y, bool onlyMove);
  void notify(int kind);
  bool keyDown(const SEvent& event);
  bool typeAhead(wchar_t c);
  bool matches(unsigned int index) const;
  video::SColor colourOf(const ListItem& item, EGUI_LISTBOX_COLOR kind) const;

  core::vector<ListItem> Items;
  int Selected;
  int ItemHeight;
  int TotalItemHeight;
  int ItemsIconWidth;
  IGUIFont* Font;
  IGUISpriteBank* IconBank;
  CGUIScrollBar* ScrollBar;
  bool Selecting;
  bool DrawBack;
  bool MoveOverSelect;
  unsigned int SelectTime;
  bool AutoScroll;
  core::stringw KeyBuffer;
  unsigned int LastKeyTime;
};

}  // namespace gui
}  // namespace strova

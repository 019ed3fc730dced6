// The tab control element (type "tabControl"). Pages are held by number, an empty place
// standing for a number not taken; the two arrow buttons are sub-elements the control keeps.
#pragma once

#include <vector>

#include "gui/IGUITabControl.h"

namespace strova {
namespace gui {

class IGUIButton;
class IGUIFont;

class CGUITabControl : public IGUITabControl {
 public:
  CGUITabControl(IGUIEnvironment* environment, IGUIElement* parent, const core::rect<int>& rectangle,
                 bool fillBackground, bool border, int id);
  ~CGUITabControl() override;

  IGUITab* addTab(const wchar_t* caption, int id = -1) override;
  int getTabCount() const override { return static_cast<int>(Tabs.size()); }
  IGUITab* getTab(int index) const override;
  bool setActiveTab(int index) override;
  bool setActiveTab(IGUIElement* tab) override;
  int getActiveTab() const override { return ActiveTab; }
  void setTabHeight(int height) override;
  int getTabHeight() const override { return TabHeight; }
  void setTabVerticalAlignment(EGUI_ALIGNMENT alignment) override;
  EGUI_ALIGNMENT getTabVerticalAlignment() const override { return VerticalAlignment; }
  void setTabExtraWidth(int width) override;
  int getTabExtraWidth() const override { return TabExtraWidth; }
  void addTab(IGUITab* tab) override;

  bool onEvent(const SEvent& event) override;
  void updateAbsolutePosition() override;
  void removeChild(IGUIElement* child) override;
  void draw() override;
  void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
  void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

  IGUIButton* getScrollLeftButton() const { return ScrollLeftButton; }
  IGUIButton* getScrollRightButton() const { return ScrollRightButton; }
  bool isScrollControlShown() const { return ScrollControl; }
  int getScrollButtonsWidth() const { return ScrollButtonsWidth; }
  int getFirstVisibleTab() const { return FirstVisibleTab; }

 private:
  // The caption's width in the skin's default font plus the extra width.
  int tabWidth(IGUIFont* font, int index) const;
  // Whether the tabs from index on pass the right edge (less the arrows' room if asked).
  bool needScrollControl(int startIndex, bool withScrollControl) const;
  void recalculateScrollBar();
  void scrollLeft();
  void scrollRight();
  // Activates the tab under the point in the row; false when none is there.
  bool selectTab(const core::position2d<int>& p);

  std::vector<IGUITab*> Tabs;
  int ActiveTab;
  bool Border;
  bool FillBackground;
  bool ScrollControl;
  int TabHeight;
  EGUI_ALIGNMENT VerticalAlignment;
  IGUIButton* ScrollLeftButton;
  IGUIButton* ScrollRightButton;
  int ScrollButtonsWidth;
  int FirstVisibleTab;
  int TabExtraWidth;
};

}  // namespace gui
}  // namespace strova

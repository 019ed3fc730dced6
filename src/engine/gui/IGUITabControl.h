// The tab control: a row of tab buttons along the top or bottom edge over a body, one page
// visible at a time. Tabs that do not fit are scrolled by two arrow buttons; choosing a tab
// shows its page and tells the parent EGEK_TAB_CHANGED.
//
//   IGUITabControl* tabs = gui->addTabControl(rect(10, 10, 310, 210), nullptr, true, true, 3);
//   IGUITab* page = tabs->addTab(L"General");   // the first page is active
//   gui->addButton(rect(10, 10, 90, 30), page, 4, L"OK");
#pragma once

#include "gui/EGUIAlignment.h"
#include "gui/IGUIElement.h"

namespace strova {
namespace gui {

class IGUITab;

class IGUITabControl : public IGUIElement {
 public:
  IGUITabControl(IGUIEnvironment* environment, IGUIElement* parent, int id, const core::rect<int>& rectangle)
      : IGUIElement(EGUIET_TAB_CONTROL, environment, parent, id, rectangle) {}

  // Null without a skin.
  virtual IGUITab* addTab(const wchar_t* caption, int id = -1) = 0;
  // Counts the empty places too.
  virtual int getTabCount() const = 0;
  // Null for an index out of range and for an empty place.
  virtual IGUITab* getTab(int index) const = 0;
  virtual bool setActiveTab(int index) = 0;
  virtual bool setActiveTab(IGUIElement* tab) = 0;
  virtual int getActiveTab() const = 0;
  virtual void setTabHeight(int height) = 0;
  virtual int getTabHeight() const = 0;
  // upperLeft: the row on top; any other value: at the bottom.
  virtual void setTabVerticalAlignment(EGUI_ALIGNMENT alignment) = 0;
  virtual EGUI_ALIGNMENT getTabVerticalAlignment() const = 0;
  virtual void setTabExtraWidth(int width) = 0;
  virtual int getTabExtraWidth() const = 0;
  // An existing page takes the place its number names.
  virtual void addTab(IGUITab* tab) = 0;
};

}  // namespace gui
}  // namespace strova

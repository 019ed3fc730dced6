// The menu bar element (type "menu"): a context menu laid out as one row across the top of
// its parent, whose items open their sub-menus downwards.
#pragma once

#include "gui/CGUIContextMenu.h"

namespace strova {
namespace gui {

class CGUIMenu : public CGUIContextMenu {
 public:
  CGUIMenu(IGUIEnvironment* environment, IGUIElement* parent, int id, const core::rect<int>& rectangle);
  ~CGUIMenu() override = default;

  bool onEvent(const SEvent& event) override;
  void updateAbsolutePosition() override;
  void draw() override;
  void recalculateSize() override;
  core::rect<int> getHRect(const SItem& item, const core::rect<int>& absolute) const override;
  core::rect<int> getRect(const SItem& item, const core::rect<int>& absolute) const override;
};

}  // namespace gui
}  // namespace strova

// The check box: a small sunken square with a caption to its right. A completed click (or
// Return or Space released) flips the check mark and tells the parent EGEK_CHECKBOX_CHANGED.
#pragma once

#include "gui/IGUIElement.h"

namespace strova {
namespace gui {

class IGUICheckBox : public IGUIElement {
 public:
  IGUICheckBox(IGUIEnvironment* environment, IGUIElement* parent, int id, const core::rect<int>& rectangle)
      : IGUIElement(EGUIET_CHECK_BOX, environment, parent, id, rectangle) {}

  // No event is sent.
  virtual void setChecked(bool checked) = 0;
  virtual bool isChecked() const = 0;
};

}  // namespace gui
}  // namespace strova

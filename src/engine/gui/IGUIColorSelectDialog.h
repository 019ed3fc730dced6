// A movable dialog with a colour ring and seven channel rows (A, R, G, B, H, S, L), each a
// label, a number field and a scroll bar that writes its value into the field. OK answers
// the parent with EGEK_DIALOG_CONFIRMED, Cancel and close with EGEK_DIALOG_CANCELLED; the
// dialog then goes. It reports no colour.
#pragma once

#include "gui/IGUIElement.h"

namespace strova {
namespace gui {

class IGUIColorSelectDialog : public IGUIElement {
 public:
  IGUIColorSelectDialog(IGUIEnvironment* environment, IGUIElement* parent, int id, const core::rect<int>& rectangle)
      : IGUIElement(EGUIET_COLOR_SELECT_DIALOG, environment, parent, id, rectangle) {}
};

}  // namespace gui
}  // namespace strova

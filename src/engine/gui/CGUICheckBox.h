// The check box element (type "checkBox").
#pragma once

#include "gui/IGUICheckBox.h"

namespace strova {
namespace gui {

// Keeps the lasting mark apart from the momentary press, so a press can be abandoned without
// touching the mark.
class CGUICheckBox : public IGUICheckBox {
 public:
  CGUICheckBox(bool checked, IGUIEnvironment* environment, IGUIElement* parent, int id,
               const core::rect<int>& rectangle);

  bool onEvent(const SEvent& event) override;
  void draw() override;
  // Sends no event; the parent hears only of flips made by input.
  void setChecked(bool checked) override { Checked = checked; }
  bool isChecked() const override { return Checked; }
  void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
  void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

  bool isPressed() const { return Pressed; }
  unsigned int getCheckTime() const { return CheckTime; }

 private:
  bool keyEvent(const SEvent& event);
  bool mouseEvent(const SEvent& event);
  // Requires a parent.
  void flipAndNotify();

  // True between a press and its release, Escape or loss of focus.
  bool Pressed;
  bool Checked;
  // Time of the last primary mouse press, 0 before the first.
  unsigned int CheckTime;
};

}  // namespace gui
}  // namespace strova

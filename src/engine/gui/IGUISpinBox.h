// A numeric field: an edit box that holds the value as its text, with two small buttons at
// its right edge that add or subtract a step. The value is kept within a range; each step
// and each Return in the edit box tells the parent (EGEK_SPINBOX_CHANGED).
//
//   IGUISpinBox* s = gui->addSpinBox(L"0", rect(10, 10, 110, 31), nullptr, 7);
//   s->setRange(0.0f, 10.0f);
//   s->setStepSize(0.5f);
//   s->setDecimalPlaces(1);          // shows "0.0"
#pragma once

#include "gui/IGUIElement.h"

namespace strova {
namespace gui {

class IGUIEditBox;

class IGUISpinBox : public IGUIElement {
 public:
  IGUISpinBox(IGUIEnvironment* environment, IGUIElement* parent, int id, const core::rect<int>& rectangle)
      : IGUIElement(EGUIET_SPIN_BOX, environment, parent, id, rectangle) {}

  virtual IGUIEditBox* getEditBox() const = 0;
  virtual void setValue(float value) = 0;
  // Read from the edit box's text each time.
  virtual float getValue() const = 0;
  virtual void setRange(float min, float max) = 0;
  virtual float getMin() const = 0;
  virtual float getMax() const = 0;
  virtual void setStepSize(float step = 1.0f) = 0;
  // -1: the format's default of six digits.
  virtual void setDecimalPlaces(int places) = 0;
  virtual float getStepSize() const = 0;
};

}  // namespace gui
}  // namespace strova

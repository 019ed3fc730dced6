// The spin box element (type "spinBox"). It draws nothing of its own: its edit box and its
// two buttons are children, made through the environment as sub-elements.
#pragma once

#include "gui/IGUISpinBox.h"

namespace strova {
namespace gui {

class IGUIButton;

class CGUISpinBox : public IGUISpinBox {
 public:
  CGUISpinBox(const wchar_t* text, IGUIEnvironment* environment, IGUIElement* parent, int id,
              const core::rect<int>& rectangle);
  ~CGUISpinBox() override;

  IGUIEditBox* getEditBox() const override { return EditBox; }
  void setValue(float value) override;
  float getValue() const override;
  void setRange(float min, float max) override;
  float getMin() const override { return RangeMin; }
  float getMax() const override { return RangeMax; }
  void setStepSize(float step = 1.0f) override { StepSize = step; }
  void setDecimalPlaces(int places) override;
  float getStepSize() const override { return StepSize; }
  // Brings a value read outside the range back to the nearer bound.
  virtual void verifyValueRange();

  bool onEvent(const SEvent& event) override;
  void setText(const wchar_t* text) override;
  const wchar_t* getText() const override;
  void serializeAttributes(io::IAttributes* out, io::SAttributeReadWriteOptions* options) const override;
  void deserializeAttributes(io::IAttributes* in, io::SAttributeReadWriteOptions* options) override;

  IGUIButton* getUpButton() const { return ButtonSpinUp; }
  IGUIButton* getDownButton() const { return ButtonSpinDown; }
  const core::stringw& getFormatString() const { return FormatString; }
  int getDecimalPlaces() const { return DecimalPlaces; }

 private:
  // The value formatted into the edit box's text, without the range check.
  void writeValue(float value);
  void notifyChanged();

  IGUIEditBox* EditBox;
  IGUIButton* ButtonSpinUp;
  IGUIButton* ButtonSpinDown;
  float StepSize;
  float RangeMin;
  float RangeMax;
  core::stringw FormatString;
  int DecimalPlaces;
  // Set while the range check writes a bound, so that a bound which reads back outside
  // the range (an empty range, or one rounded away by the decimal places) is written once.
  bool Verifying;
};

}  // namespace gui
}  // namespace strova

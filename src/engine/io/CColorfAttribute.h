// A float colour: red, green, blue, alpha; its text is the number list both ways.
#pragma once

#include "io/CNumbersAttribute.h"

namespace strova {
namespace io {

class CColorfAttribute : public CNumbersAttribute {
 public:
  CColorfAttribute(const char* name, video::SColorf value) : CNumbersAttribute(name, 4, true) {
    setColor(value);
  }

  int getInt() override { return getColorAsInt(); }
  float getFloat() override { return float(getColorAsInt()); }
  void setInt(int value) override { setColorFromInt(value); }
  void setFloat(float value) override;

  E_ATTRIBUTE_VALUE_TYPE getType() const override { return EAVT_COLORF; }
  const wchar_t* getTypeString() const override { return L"colorf"; }
};

}  // namespace io
}  // namespace strova

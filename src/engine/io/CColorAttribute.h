// A colour as four floats (red, green, blue, alpha, each byte / 255); its wide text is hex.
#pragma once

#include "io/CNumbersAttribute.h"

namespace strova {
namespace io {

class CColorAttribute : public CNumbersAttribute {
 public:
  CColorAttribute(const char* name, video::SColor value) : CNumbersAttribute(name, 4, true) {
    setColor(value);
  }

  // The packed colour rotated left by 8 bits (alpha lowest), and back.
  int getInt() override { return getColorAsInt(); }
  float getFloat() override { return float(getColorAsInt()); }
  void setInt(int value) override { setColorFromInt(value); }
  void setFloat(float value) override;
  // Eight lower-case hex digits: alpha, red, green, blue. The narrow text stays the
  // number list of the four floats.
  core::stringw getStringW() override;
  using CNumbersAttribute::setString;
  // Four two-digit hex fields (either case): alpha, red, green, blue.
  void setString(const char* text) override;

  E_ATTRIBUTE_VALUE_TYPE getType() const override { return EAVT_COLOR; }
  const wchar_t* getTypeString() const override { return L"color"; }
};

}  // namespace io
}  // namespace strova

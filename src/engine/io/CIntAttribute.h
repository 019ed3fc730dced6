// An int value; its text is decimal, read as the C library's atoi reads it.
#pragma once

#include "io/IAttribute.h"

namespace strova {
namespace io {

class CIntAttribute : public IAttribute {
 public:
  CIntAttribute(const char* name, int value) : IAttribute(name), Value(value) {}

  int getInt() override { return Value; }
  float getFloat() override { return float(Value); }
  bool getBool() override { return Value != 0; }
  core::stringw getStringW() override;

  void setInt(int value) override { Value = value; }
  void setFloat(float value) override;
  using IAttribute::setString;
  void setString(const char* text) override;

  E_ATTRIBUTE_VALUE_TYPE getType() const override { return EAVT_INT; }
  const wchar_t* getTypeString() const override { return L"int"; }

  int Value;
};

// atoi as on the engine's 32-bit targets: leading blanks, an optional sign, digits;
// 0 without digits, the int range's end beyond it. A null text reads 0.
int textToInt(const char* text);

}  // namespace io
}  // namespace strova

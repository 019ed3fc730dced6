// A float value; its text is the output stream's default form, read back with the
// engine's fast decimal reader.
#pragma once

#include "io/IAttribute.h"

namespace strova {
namespace io {

class CFloatAttribute : public IAttribute {
 public:
  CFloatAttribute(const char* name, float value) : IAttribute(name), Value(value) {}

  int getInt() override;
  float getFloat() override { return Value; }
  bool getBool() override { return Value != 0.0f; }
  core::stringw getStringW() override;

  void setInt(int value) override { Value = float(value); }
  void setFloat(float value) override { Value = value; }
  using IAttribute::setString;
  void setString(const char* text) override;

  E_ATTRIBUTE_VALUE_TYPE getType() const override { return EAVT_FLOAT; }
  const wchar_t* getTypeString() const override { return L"float"; }

  float Value;
};

}  // namespace io
}  // namespace strova

// A bool value; its text is "true" or "false", and only the exact text "true" reads true.
#pragma once

#include <cstring>

#include "io/IAttribute.h"

namespace strova {
namespace io {

class CBoolAttribute : public IAttribute {
 public:
  CBoolAttribute(const char* name, bool value) : IAttribute(name), BoolValue(value) {}

  int getInt() override { return BoolValue ? 1 : 0; }
  float getFloat() override { return BoolValue ? 1.0f : 0.0f; }
  bool getBool() override { return BoolValue; }
  core::stringw getStringW() override { return BoolValue ? L"true" : L"false"; }

  void setInt(int value) override { BoolValue = value != 0; }
  void setFloat(float value) override { BoolValue = value != 0.0f; }
  void setBool(bool value) override { BoolValue = value; }
  using IAttribute::setString;
  void setString(const char* text) override { BoolValue = text && std::strcmp(text, "true") == 0; }

  E_ATTRIBUTE_VALUE_TYPE getType() const override { return EAVT_BOOL; }
  const wchar_t* getTypeString() const override { return L"bool"; }

  bool BoolValue;
};

}  // namespace io
}  // namespace strova

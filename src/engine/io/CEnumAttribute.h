// An enumeration: a value text and the list of literal texts it may take. Any text may
// be stored; getInt answers the value's position among the literals.
#pragma once

#include "io/IAttribute.h"

namespace strova {
namespace io {

class CEnumAttribute : public IAttribute {
 public:
  CEnumAttribute(const char* name, const char* value, const char* const* literals);

  // Index of the first literal equal to the value ignoring case; -1 for none.
  int getInt() override;
  float getFloat() override { return float(getInt()); }
  bool getBool() override { return getInt() != 0; }
  core::stringc getString() override { return Value; }
  core::stringw getStringW() override;
  const char* getEnum() override { return Value.c_str(); }

  // Literal i, or the empty text when there is none.
  void setInt(int index) override;
  void setFloat(float value) override;
  using IAttribute::setString;
  void setString(const char* text) override;
  // Appends the literals to those already held, then stores the value text.
  void setEnum(const char* value, const char* const* literals) override;

  E_ATTRIBUTE_VALUE_TYPE getType() const override { return EAVT_ENUM; }
  const wchar_t* getTypeString() const override { return L"enum"; }

  core::stringc Value;
  core::vector<core::stringc> EnumLiterals;
};

}  // namespace io
}  // namespace strova

// A text value, narrow or wide as it was created (the kind never changes). Binary data
// set through it is kept as hex text in the narrow text.
#pragma once

#include "io/IAttribute.h"

namespace strova {
namespace io {

class CStringAttribute : public IAttribute {
 public:
  CStringAttribute(const char* name, const char* value);
  CStringAttribute(const char* name, const wchar_t* value);
  // Binary data as hex text (a narrow string).
  CStringAttribute(const char* name, void* binaryData, int lengthInBytes);

  core::stringc getString() override;
  core::stringw getStringW() override;
  int getInt() override;
  float getFloat() override;
  // True for "true" in any letter case.
  bool getBool() override;
  void getBinary(void* outData, int maxLength) override;

  void setInt(int value) override;
  void setFloat(float value) override;
  void setString(const char* text) override;
  void setString(const wchar_t* text) override;
  void setBinary(void* data, int maxLength) override;

  E_ATTRIBUTE_VALUE_TYPE getType() const override { return EAVT_STRING; }
  const wchar_t* getTypeString() const override { return L"string"; }

  bool IsStringW;
  core::stringc Value;
  core::stringw ValueW;
};

}  // namespace io
}  // namespace strova

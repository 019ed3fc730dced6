// A list of wide strings. It has no text form of its own: XML attribute files write each
// string as an indexed XML attribute.
#pragma once

#include "io/IAttribute.h"

namespace strova {
namespace io {

class CStringWArrayAttribute : public IAttribute {
 public:
  CStringWArrayAttribute(const char* name, const core::vector<core::stringw>& value)
      : IAttribute(name), Value(value) {}

  core::vector<core::stringw> getArray() override { return Value; }
  void setArray(const core::vector<core::stringw>& value) override { Value = value; }

  E_ATTRIBUTE_VALUE_TYPE getType() const override { return EAVT_STRINGWARRAY; }
  const wchar_t* getTypeString() const override { return L"stringwarray"; }

  core::vector<core::stringw> Value;
};

}  // namespace io
}  // namespace strova

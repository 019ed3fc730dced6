// Bytes held as hex text: a narrow string attribute of its own type name.
#pragma once

#include "io/CStringAttribute.h"

namespace strova {
namespace io {

class CBinaryAttribute : public CStringAttribute {
 public:
  CBinaryAttribute(const char* name, void* binaryData, int lengthInBytes)
      : CStringAttribute(name, binaryData, lengthInBytes) {}
  // From hex text.
  CBinaryAttribute(const char* name, const char* text) : CStringAttribute(name, text) {}

  E_ATTRIBUTE_VALUE_TYPE getType() const override { return EAVT_BINARY; }
  const wchar_t* getTypeString() const override { return L"binary"; }
};

}  // namespace io
}  // namespace strova

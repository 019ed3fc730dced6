// A rectangle: upper-left x, y, then lower-right x, y, as ints.
#pragma once

#include "io/CNumbersAttribute.h"

namespace strova {
namespace io {

class CRectAttribute : public CNumbersAttribute {
 public:
  CRectAttribute(const char* name, core::rect<int> value) : CNumbersAttribute(name, 4, false) {
    setRect(value);
  }

  E_ATTRIBUTE_VALUE_TYPE getType() const override { return EAVT_RECT; }
  const wchar_t* getTypeString() const override { return L"rect"; }
};

}  // namespace io
}  // namespace strova

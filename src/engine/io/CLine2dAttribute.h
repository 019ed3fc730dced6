// A 2D line: start x, y, then end x, y.
#pragma once

#include "io/CNumbersAttribute.h"

namespace strova {
namespace io {

class CLine2dAttribute : public CNumbersAttribute {
 public:
  CLine2dAttribute(const char* name, core::line2d<float> value) : CNumbersAttribute(name, 4, true) {
    setLine2d(value);
  }

  E_ATTRIBUTE_VALUE_TYPE getType() const override { return EAVT_LINE2D; }
  const wchar_t* getTypeString() const override { return L"line2d"; }
};

}  // namespace io
}  // namespace strova

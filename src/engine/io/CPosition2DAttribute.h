// A 2D position: x, y as ints.
#pragma once

#include "io/CNumbersAttribute.h"

namespace strova {
namespace io {

class CPosition2DAttribute : public CNumbersAttribute {
 public:
  CPosition2DAttribute(const char* name, core::position2d<int> value) : CNumbersAttribute(name, 2, false) {
    setPosition(value);
  }

  E_ATTRIBUTE_VALUE_TYPE getType() const override { return EAVT_POSITION; }
  const wchar_t* getTypeString() const override { return L"position"; }
};

}  // namespace io
}  // namespace strova

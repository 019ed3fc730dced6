// x, y as floats.
#pragma once

#include "io/CNumbersAttribute.h"

namespace strova {
namespace io {

// Passes its two floats to the number storage of the base class, which is created with two
// entries.
class CVector2DAttribute : public CNumbersAttribute {
 public:
  CVector2DAttribute(const char* name, const core::vector2d<float>& value) : CNumbersAttribute(name, 2, true) {
    setVector2d(value);
  }

  // A default matrix whatever x and y hold.
  core::CMatrix4<float> getMatrix() override { return core::CMatrix4<float>(); }

  E_ATTRIBUTE_VALUE_TYPE getType() const override { return EAVT_VECTOR2D; }
  const wchar_t* getTypeString() const override { return L"vector2d"; }
};

}  // namespace io
}  // namespace strova

// x, y, z, w as floats.
#pragma once

#include "io/CNumbersAttribute.h"

namespace strova {
namespace io {

// Passes its four floats to the number storage of the base class, which is created with four
// entries.
class CVector4DAttribute : public CNumbersAttribute {
 public:
  CVector4DAttribute(const char* name, const core::vector4d<float>& value) : CNumbersAttribute(name, 4, true) {
    setVector4d(value);
  }

  // A default matrix whatever the four components hold.
  core::CMatrix4<float> getMatrix() override { return core::CMatrix4<float>(); }

  E_ATTRIBUTE_VALUE_TYPE getType() const override { return EAVT_VECTOR4D; }
  const wchar_t* getTypeString() const override { return L"vector4d"; }
};

}  // namespace io
}  // namespace strova

// x, y, z, w as ints.
#pragma once

#include "io/CNumbersAttribute.h"

namespace strova {
namespace io {

// Passes its four ints to the number storage of the base class, which is created with four
// entries.
class CVector4DIAttribute : public CNumbersAttribute {
 public:
  CVector4DIAttribute(const char* name, const core::vector4d<int>& value) : CNumbersAttribute(name, 4, false) {
    setVector4di(value);
  }

  // A default matrix whatever the four components hold.
  core::CMatrix4<float> getMatrix() override { return core::CMatrix4<float>(); }

  E_ATTRIBUTE_VALUE_TYPE getType() const override { return EAVT_VECTOR4DI; }
  const wchar_t* getTypeString() const override { return L"vector4di"; }
};

}  // namespace io
}  // namespace strova

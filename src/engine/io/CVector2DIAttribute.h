// x, y as ints.
#pragma once

#include "io/CNumbersAttribute.h"

namespace strova {
namespace io {

// Passes its two ints to the number storage of the base class, which is created with two entries.
class CVector2DIAttribute : public CNumbersAttribute {
 public:
  CVector2DIAttribute(const char* name, const core::vector2d<int>& value) : CNumbersAttribute(name, 2, false) {
    setVector2di(value);
  }

  // A default matrix whatever x and y hold.
  core::CMatrix4<float> getMatrix() override { return core::CMatrix4<float>(); }

  E_ATTRIBUTE_VALUE_TYPE getType() const override { return EAVT_VECTOR2DI; }
  const wchar_t* getTypeString() const override { return L"vector2di"; }
};

}  // namespace io
}  // namespace strova

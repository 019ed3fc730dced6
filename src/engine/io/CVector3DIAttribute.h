// x, y, z as ints.
#pragma once

#include "io/CNumbersAttribute.h"

namespace strova {
namespace io {

// Passes its three ints to the number storage of the base class, which is created with three
// entries.
class CVector3DIAttribute : public CNumbersAttribute {
 public:
  CVector3DIAttribute(const char* name, const core::vector3d<int>& value) : CNumbersAttribute(name, 3, false) {
    setVector3di(value);
  }

  // A default matrix; the vector is not used as a translation.
  core::CMatrix4<float> getMatrix() override { return core::CMatrix4<float>(); }

  E_ATTRIBUTE_VALUE_TYPE getType() const override { return EAVT_VECTOR3DI; }
  const wchar_t* getTypeString() const override { return L"vector3di"; }
};

}  // namespace io
}  // namespace strova

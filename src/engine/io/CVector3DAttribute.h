// x, y, z as floats.
#pragma once

#include "io/CNumbersAttribute.h"

namespace strova {
namespace io {

class CVector3DAttribute : public CNumbersAttribute {
 public:
  CVector3DAttribute(const char* name, const core::vector3d<float>& value) : CNumbersAttribute(name, 3, true) {
    setVector3d(value);
  }

  // The identity with the vector as its translation.
  core::CMatrix4<float> getMatrix() override;

  E_ATTRIBUTE_VALUE_TYPE getType() const override { return EAVT_VECTOR3D; }
  const wchar_t* getTypeString() const override { return L"vector3d"; }
};

}  // namespace io
}  // namespace strova

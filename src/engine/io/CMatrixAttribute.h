// A 4x4 matrix: its 16 elements in storage order.
#pragma once

#include "io/CNumbersAttribute.h"

namespace strova {
namespace io {

class CMatrixAttribute : public CNumbersAttribute {
 public:
  CMatrixAttribute(const char* name, const core::CMatrix4<float>& value) : CNumbersAttribute(name, 16, true) {
    setMatrix(value);
  }

  // The engine's quaternion-from-matrix conversion of getMatrix.
  core::quaternion getQuaternion() override { return core::quaternion(getMatrix()); }

  E_ATTRIBUTE_VALUE_TYPE getType() const override { return EAVT_MATRIX; }
  const wchar_t* getTypeString() const override { return L"matrix"; }
};

}  // namespace io
}  // namespace strova

// A quaternion: X, Y, Z, W.
#pragma once

#include "io/CNumbersAttribute.h"

namespace strova {
namespace io {

class CQuaternionAttribute : public CNumbersAttribute {
 public:
  CQuaternionAttribute(const char* name, core::quaternion value) : CNumbersAttribute(name, 4, true) {
    setQuaternion(value);
  }

  // The rotation matrix of (X, Y, Z, W).
  core::CMatrix4<float> getMatrix() override;

  E_ATTRIBUTE_VALUE_TYPE getType() const override { return EAVT_QUATERNION; }
  const wchar_t* getTypeString() const override { return L"quaternion"; }
};

}  // namespace io
}  // namespace strova

// A triangle: three points, each x, y, z.
#pragma once

#include "io/CNumbersAttribute.h"

namespace strova {
namespace io {

class CTriangleAttribute : public CNumbersAttribute {
 public:
  CTriangleAttribute(const char* name, core::triangle3d<float> value) : CNumbersAttribute(name, 9, true) {
    setTriangle(value);
  }

  // Normal (P3 - P1) x (P2 - P1), of unit length unless zero; distance -normal . P1.
  core::plane3d<float> getPlane() override;

  E_ATTRIBUTE_VALUE_TYPE getType() const override { return EAVT_TRIANGLE; }
  const wchar_t* getTypeString() const override { return L"triangle"; }
};

}  // namespace io
}  // namespace strova

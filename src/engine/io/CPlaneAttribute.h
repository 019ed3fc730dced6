// A plane: normal x, y, z, then the distance.
#pragma once

#include "io/CNumbersAttribute.h"

namespace strova {
namespace io {

class CPlaneAttribute : public CNumbersAttribute {
 public:
  CPlaneAttribute(const char* name, core::plane3d<float> value) : CNumbersAttribute(name, 4, true) {
    setPlane(value);
  }

  E_ATTRIBUTE_VALUE_TYPE getType() const override { return EAVT_PLANE; }
  const wchar_t* getTypeString() const override { return L"plane"; }
};

}  // namespace io
}  // namespace strova

// A 3D line: start x, y, z, then end x, y, z.
#pragma once

#include "io/CNumbersAttribute.h"

namespace strova {
namespace io {

class CLine3dAttribute : public CNumbersAttribute {
 public:
  CLine3dAttribute(const char* name, core::line3d<float> value) : CNumbersAttribute(name, 6, true) {
    setLine3d(value);
  }

  E_ATTRIBUTE_VALUE_TYPE getType() const override { return EAVT_LINE3D; }
  const wchar_t* getTypeString() const override { return L"line3d"; }
};

}  // namespace io
}  // namespace strova

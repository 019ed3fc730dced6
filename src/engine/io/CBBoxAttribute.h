// An axis-aligned box: minimum x, y, z, then maximum x, y, z.
#pragma once

#include "io/CNumbersAttribute.h"

namespace strova {
namespace io {

class CBBoxAttribute : public CNumbersAttribute {
 public:
  CBBoxAttribute(const char* name, core::aabbox3d<float> value) : CNumbersAttribute(name, 6, true) {
    setBBox(value);
  }

  E_ATTRIBUTE_VALUE_TYPE getType() const override { return EAVT_BOX3D; }
  const wchar_t* getTypeString() const override { return L"box3d"; }
};

}  // namespace io
}  // namespace strova

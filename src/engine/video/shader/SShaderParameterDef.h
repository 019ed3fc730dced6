// One shader parameter (uniform), material renderer parameter or global parameter: its
// interned name, engine meaning, value type, sub-id and array size, and an index that is
// the uniform location in a shader's table or the value offset in a parameter block.
#pragma once

#include "core/SSharedString.h"
#include "video/EShaderParameterTypes.h"

namespace strova {
namespace io {
class IAttributes;
}  // namespace io

namespace video {

struct SShaderParameterDef {
  core::SSharedString Name;  // null in the invalid definition
  unsigned short Type = EPST_UNKNOWN;
  unsigned char ValueType = ESPVT_UNKNOWN;
  unsigned char SubID = 255;  // light, fog, clip-plane, bone or texture index; 255 when none
  unsigned int ArraySize = 0xffffffffu;
  unsigned int Index = 0xffffffffu;

  // The invalid definition: null name, every field at its "none" value.
  SShaderParameterDef() = default;
  SShaderParameterDef(const core::SSharedString& name, unsigned short type, unsigned char valueType,
                      unsigned char subId, unsigned int arraySize, unsigned int index)
      : Name(name), Type(type), ValueType(valueType), SubID(subId), ArraySize(arraySize), Index(index) {}

  bool isValid() const { return !Name.isNull(); }

  // Writes this parameter's group of a shader description (its fields; the caller opens
  // the group named after the parameter).
  void serializeAttributes(io::IAttributes* out) const;
};

// Moves the engine-supplied parameters (types "Point Size" to "Time") to the front,
// keeping the order within both groups; returns how many were moved to the front.
unsigned int sortParameters(SShaderParameterDef* definitions, unsigned int count);

// "light" followed by the digits after the first "light" in the name (any letter case),
// "light" alone when no digit follows, or a null string when the name has no "light";
// interned and counted.
core::SSharedString getLightParameterName(const char* name);

namespace detail {
// The 65 interned, lowered display names of the parameter types, filled when the name
// dictionary is built and released by the engine's last exit step.
const core::SSharedString* getShaderParameterTypeStringsBank();
}  // namespace detail

}  // namespace video
}  // namespace strova

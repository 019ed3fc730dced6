// One compiled stage text (a vertex or a fragment shader), kept by name in the code
// registry of its shader manager so that programs can share it.
#pragma once

#include "IReferenceCounted.h"
#include "core/SAllocator.h"

namespace strova {
namespace io {
class IAttributes;
}  // namespace io

namespace video {

class IShaderCode : public IReferenceCounted {
 public:
  // Count 0: the creator's intrusive pointer takes the first reference.
  explicit IShaderCode(const char* name) : IReferenceCounted(0), m_name(name ? name : "") {}

  virtual void serializeAttributes(io::IAttributes* out) const = 0;
  virtual void deserializeAttributes(io::IAttributes* in) = 0;

  const core::stringc& getName() const { return m_name; }

 private:
  core::stringc m_name;
};

}  // namespace video
}  // namespace strova

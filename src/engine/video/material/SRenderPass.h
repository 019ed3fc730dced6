// One render pass of a technique: the fixed pipeline state it draws with, its shader, and
// the bindings of the shader's material uniforms to parameter values.
//
// UniformBindings has one 16-bit entry per material uniform of the shader, stage 0's then
// stage 1's: a parameter id of the pass's renderer (bit 15 clear), 0x8000 plus the id of a
// global parameter, or UnboundUniformEntry. Bindings holds the same bindings regrouped
// for committing: the direct ones, the indirect ones (textures, lights, point size), then
// the global ones. Both live inside the renderer's block; the pass owns neither.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>

#include "video/shader/IShader.h"
#include "video/material/MaterialSortKeyEpoch.h"
#include "video/material/SRenderState.h"

namespace strova {
namespace io {
class IAttributes;
struct SAttributeReadWriteOptions;
}  // namespace io

namespace video {

// A uniform the builder left unbound: bit 15 set like a global entry, global id 0xffff,
// which no parameter has, so nothing is committed, hashed or counted for it.
const uint16_t UnboundUniformEntry = 0xFFFF;

struct SShaderParameterBinding {
  // Shader stage in bit 15, the uniform's index in that stage's table in bits 0-14.
  uint16_t Uniform;
  // The bound parameter id; for a global binding the global id with bit 15 cleared.
  uint16_t Parameter;
};

struct SRenderPass {
  detail::renderpass::SRenderState RenderState;
  boost::intrusive_ptr<IShader> Shader;
  uint16_t* UniformBindings;
  SShaderParameterBinding* Bindings;
  uint16_t DirectBindingCount;
  uint16_t IndirectBindingCount;
  // Set while the block changed since the driver last applied it.
  uint8_t RenderStateDirty;
  // Set while the block changed since the technique's render-state hash was computed.
  uint8_t HashCodeDirty;

  SRenderPass()
      : UniformBindings(nullptr),
        Bindings(nullptr),
        DirectBindingCount(0),
        IndirectBindingCount(0),
        RenderStateDirty(1),
        HashCodeDirty(1) {}

  // With options whose flags have bit 2, the shader in group "Shader"; always the block in
  // group "Render States".
  void serializeAttributes(io::IAttributes* attributes, io::SAttributeReadWriteOptions* options) const;
  // Replaces the block from group "Render States" and marks the pass; the shader is never
  // read back.
  void deserializeAttributes(io::IAttributes* attributes, io::SAttributeReadWriteOptions* options);

  // Material uniforms of the pass's shader over both stages.
  uint16_t getUniformCount() const { return getMaterialUniformCount(Shader.get()); }

  static uint16_t getMaterialUniformCount(const IShader* shader) {
    if (!shader) return 0;
    unsigned count = 0;
    for (int stage = 0; stage < ESS_COUNT; ++stage) {
      const E_SHADER_STAGE s = static_cast<E_SHADER_STAGE>(stage);
      count += shader->getParameterCount(s) - shader->getAutomaticParameterCount(s);
    }
    return static_cast<uint16_t>(count);
  }
};

}  // namespace video
}  // namespace strova

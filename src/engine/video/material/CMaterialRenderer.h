// A material renderer: an effect of up to 16 named techniques, each an ordered list of
// render passes (shader plus fixed state), with the definitions and default values of the
// effect's parameters.
//
//   r = CMaterialRenderer::allocate(driver, id, name, techniques, n, defs, size, uniforms, entries);
//   r->setParameter(id, 0, value);        // defaults, through the typed access
//   t = r->getTechniqueID("BaseTechnique");
//   word = r->refreshRenderStateHashCode(t);  // shader id << 16 | render-state hash
//
// Everything lives in one zero-filled block behind a plain reference count: the header,
// technique records, definitions, default values, hash words, passes, the binding area
// and the name. Only the material renderer builder makes renderers; once made, a renderer
// changes only its default values, its pass blocks (setRenderState) and its cache words.
// Technique and pass indexes given to it are not checked.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>

#include "ISharedMemoryBlockHeader.h"
#include "core/SAllocator.h"
#include "core/SSharedString.h"
#include "video/material/IMaterialParameters.h"
#include "video/material/SRenderPass.h"

namespace strova {
namespace video {

class IVideoDriver;

struct STechnique {
  core::SSharedString Name;
  uint8_t PassCount;
  SRenderPass* Passes;
};

namespace detail {
namespace material_renderer_manager {
// The builder's finished techniques, in order, each with its contiguous pass records.
typedef core::vector<STechnique> STechniqueList;
}  // namespace material_renderer_manager
}  // namespace detail

class CMaterialRenderer
    : public detail::IMaterialParameters<CMaterialRenderer, ISharedMemoryBlockHeader<CMaterialRenderer>> {
 public:
  // Empty when the block cannot be had. bindings holds, pass after pass, each pass's
  // entries in UniformBindings order (bindingCount in all).
  static boost::intrusive_ptr<CMaterialRenderer> allocate(
      IVideoDriver* driver, uint16_t id, const char* name,
      const detail::material_renderer_manager::STechniqueList& techniques, uint16_t parameterCount,
      const SShaderParameterDef* const* parameterDefs, uint32_t parameterBlockSize, uint16_t bindingCount,
      const uint16_t* bindings);

  // The first technique with that name, 255 when none; never interns name.
  uint8_t getTechniqueID(const char* name) const;
  // The first parameter at or after start with that type or name; 0xffff when none.
  uint16_t getParameterID(E_SHADER_PARAMETER_TYPE type, uint16_t start = 0) const;
  uint16_t getParameterID(const char* name, uint16_t start = 0) const;
  // Distinct renderer parameters of type "Light" that the pass binds.
  uint16_t getBindedLightCount(uint8_t technique, uint8_t pass) const;

  // Replaces a pass's block; marks the pass when the bytes differ.
  void setRenderState(uint8_t technique, uint8_t pass, const detail::renderpass::SRenderState& state);
  // The low half of the technique's hash word from its first pass's block.
  void updateRenderStateHashCode(uint8_t technique) const;
  // The technique's hash word (shader id of the first pass in the high half, render-state
  // hash in the low), refreshed first when the technique has several passes or its first
  // pass is marked.
  uint32_t refreshRenderStateHashCode(uint8_t technique) const;

  // "Name", group "Parameter Defaults" with the default values, group "Techniques" with a
  // group per technique holding "Pass %u" groups. Reading restores the default values and
  // the pass blocks of the existing techniques; the name and the shape never change.
  void serializeAttributes(io::IAttributes* attributes, io::SAttributeReadWriteOptions* options) const;
  void deserializeAttributes(io::IAttributes* attributes, io::SAttributeReadWriteOptions* options);

  const STechnique& getTechnique(uint8_t technique) const { return Techniques[technique]; }
  // Position of a technique's first pass in the renderer's pass array.
  uint32_t getFirstPassIndex(uint8_t technique) const {
    return static_cast<uint32_t>(Techniques[technique].Passes - Passes);
  }

  // Owner hooks of the typed access.
  const SShaderParameterDef* getParameterDef(uint16_t id) const { return id < ParameterCount ? &ParameterDefs[id] : nullptr; }
  uint16_t getParameterDefCount() const { return ParameterCount; }
  unsigned char* getParameterBlock() { return ParameterBlock; }
  const unsigned char* getParameterBlock() const { return ParameterBlock; }
  void setDirty() {}

  // The block's own reference count; releasing the last one destroys and frees the block.
  void grab() const { ++const_cast<CMaterialRenderer*>(this)->referenceCount; }
  bool drop() const;
  int getReferenceCount() const { return referenceCount; }

  IVideoDriver* Driver;
  const char* Name;
  uint16_t ID;
  uint16_t ParameterCount;
  uint8_t TechniqueCount;
  uint32_t ParameterBlockSize;
  STechnique* Techniques;
  SRenderPass* Passes;
  SShaderParameterDef* ParameterDefs;
  unsigned char* ParameterBlock;
  // Cache words, written by const readers.
  uint32_t* RenderStateHashCodes;

 private:
  CMaterialRenderer() {}
  ~CMaterialRenderer();
  CMaterialRenderer(const CMaterialRenderer&) = delete;
  CMaterialRenderer& operator=(const CMaterialRenderer&) = delete;

  void fillPass(SRenderPass& pass, const SRenderPass& source, const uint16_t*& entries, const uint16_t* entriesEnd,
                unsigned char*& bindingArea);
  void takeGlobalUses(const SRenderPass& pass, bool take) const;
};

inline void intrusive_ptr_add_ref(const CMaterialRenderer* renderer) { renderer->grab(); }
inline void intrusive_ptr_release(const CMaterialRenderer* renderer) { renderer->drop(); }

// h = (h * 13 + byte) modulo 65536 over bytes in memory order: the hash of the material
// caches (render states, textures, values).
inline uint16_t feedHash(uint16_t h, const unsigned char* bytes, size_t count) {
  for (size_t i = 0; i < count; ++i) h = static_cast<uint16_t>(h * 13u + bytes[i]);
  return h;
}

}  // namespace video
}  // namespace strova

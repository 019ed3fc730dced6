/*
 * Builds a material renderer inside one allocation and keeps its derived data current. allocate
 * measures the block with layoutBlock, places each piece in it and lets fillPass turn the
 * builder's uniform entries into binding tables grouped by how they are committed. Each pass takes
 * uses of the global parameters it binds, and the destructor gives them back through the same
 * function. Render-state changes mark the pass and invalidate the materials' kept sort keys; the
 * per-technique hash words are then recomputed on request. Attribute reading and writing walk the
 * same group tree, so both see the same names.
 */
#include "video/material/CMaterialRenderer.h"

#include <algorithm>
#include <cstring>
#include <new>

#include <cstdio>

#include "core/ProcessBuffer.h"
#include "core/SScopedEnableProcessBufferHeapExcess.h"
#include "video/material/CGlobalMaterialParameterManager.h"
#include "video/driver/IVideoDriver.h"

namespace strova {
namespace video {

namespace {

const size_t PointerAlignment = alignof(void*);

// Rounds up to a multiple of alignment: 13 with alignment 8 gives 20 / 8 * 8 = 16, and 16 stays
// 16.
size_t alignUp(size_t size, size_t alignment) { return (size + alignment - 1) / alignment * alignment; }

// The top bit marks a global parameter and the lower 15 bits are its id, so 0x8003 is global
// parameter 3. The unbound entry has this bit too, so code that wants real globals must also test
// isUnbound.
bool isGlobalEntry(uint16_t entry) { return (entry & 0x8000) != 0; }
bool isUnbound(uint16_t entry) { return entry == UnboundUniformEntry; }

// Renderer parameters of these types are committed per draw rather than once.
bool isIndirectType(unsigned type) { return type == EPST_TEXTURE || type == EPST_LIGHT || type == EPST_POINT_SIZE; }

// Opens the attribute group "Techniques", in it one group a technique (by its name) and in
// that one a pass ("Pass 0", ...), and hands each pass to `each` with its group open.
template <typename EachPass>
void forEachPassGroup(io::IAttributes* attributes, STechnique* techniques, uint8_t techniqueCount, EachPass each) {
  // Every push here has its pop in the same loop level; each must leave the group depth as it
  // found it, or later passes land in the wrong group.
  attributes->push("Techniques");
  for (uint8_t t = 0; t < techniqueCount; ++t) {
    attributes->push(techniques[t].Name.get());
    for (uint8_t p = 0; p < techniques[t].PassCount; ++p) {
      // The longest text, "Pass 255", takes 9 bytes with its terminator.
      char group[16];
      std::snprintf(group, sizeof(group), "Pass %u", static_cast<unsigned>(p));
      attributes->push(group);
      each(techniques[t].Passes[p]);
      attributes->pop();
    }
    attributes->pop();
  }
  attributes->pop();
}

// Byte offsets of the pieces of a renderer's block, in block order.
struct SLayout {
  size_t Techniques, Defs, Values, HashCodes, Passes, Bindings, Name, Total;
};

// Computes where each piece starts before anything is allocated. The order must match the pointers
// set in allocate, and the binding area must be sized for exactly the uniform counts that fillPass
// later reads from the copied shaders.
SLayout layoutBlock(const detail::material_renderer_manager::STechniqueList& techniques, uint16_t parameterCount,
                    uint32_t parameterBlockSize, size_t nameLength) {
  size_t passCount = 0, uniformCount = 0;
  for (const STechnique& t : techniques) {
    passCount += t.PassCount;
    for (uint8_t p = 0; p < t.PassCount; ++p) uniformCount += t.Passes[p].getUniformCount();
  }
  SLayout l;
  l.Techniques = alignUp(sizeof(CMaterialRenderer), PointerAlignment);
  l.Defs = alignUp(l.Techniques + techniques.size() * sizeof(STechnique), PointerAlignment);
  l.Values = l.Defs + size_t(parameterCount) * sizeof(SShaderParameterDef);
  // The value block may end anywhere; the words and records after it are aligned.
  l.HashCodes = alignUp(l.Values + parameterBlockSize, PointerAlignment);
  l.Passes = alignUp(l.HashCodes + techniques.size() * sizeof(uint32_t), PointerAlignment);
  l.Bindings = l.Passes + passCount * sizeof(SRenderPass);
  // Each uniform takes two records: its raw entry and its regrouped binding. The sum over all
  // passes is rounded once, since the tables of successive passes follow each other without gaps.
  l.Name = l.Bindings + alignUp(uniformCount * (sizeof(uint16_t) + sizeof(SShaderParameterBinding)), 4);
  l.Total = l.Name + nameLength + 1;
  return l;
}

}  // namespace

boost::intrusive_ptr<CMaterialRenderer> CMaterialRenderer::allocate(
    IVideoDriver* driver, uint16_t id, const char* name,
    const detail::material_renderer_manager::STechniqueList& techniques, uint16_t parameterCount,
    const SShaderParameterDef* const* parameterDefs, uint32_t parameterBlockSize, uint16_t bindingCount,
    const uint16_t* bindings) {
  const char* text = name ? name : "";
  const size_t nameLength = std::strlen(text);
  // The size depends on the shaders of the source passes, so the techniques must be complete when
  // they are handed in.
  const SLayout l = layoutBlock(techniques, parameterCount, parameterBlockSize, nameLength);
  unsigned char* block = new (std::nothrow) unsigned char[l.Total];
  if (!block) return boost::intrusive_ptr<CMaterialRenderer>();

  CMaterialRenderer* r = new (block) CMaterialRenderer();
  // The count starts at zero; the intrusive_ptr returned at the end takes the first reference.
  r->referenceCount = 0;
  r->Driver = driver;
  r->ID = id;
  r->ParameterCount = parameterCount;
  r->TechniqueCount = static_cast<uint8_t>(techniques.size());
  r->ParameterBlockSize = parameterBlockSize;
  r->Techniques = reinterpret_cast<STechnique*>(block + l.Techniques);
  r->ParameterDefs = reinterpret_cast<SShaderParameterDef*>(block + l.Defs);
  r->ParameterBlock = block + l.Values;
  r->RenderStateHashCodes = reinterpret_cast<uint32_t*>(block + l.HashCodes);
  r->Passes = reinterpret_cast<SRenderPass*>(block + l.Passes);

  // Definitions first: the regrouping of the bindings reads their types.
  for (uint16_t i = 0; i < parameterCount; ++i) new (r->ParameterDefs + i) SShaderParameterDef(*parameterDefs[i]);

  const uint16_t* entries = bindings;
  // With no bindings the range is empty, whatever bindingCount says, and every uniform ends up
  // unbound.
  const uint16_t* entriesEnd = bindings + (bindings ? bindingCount : 0);
  unsigned char* bindingArea = block + l.Bindings;
  SRenderPass* pass = r->Passes;
  for (size_t t = 0; t < techniques.size(); ++t) {
    const STechnique& source = techniques[t];
    STechnique* technique = new (r->Techniques + t) STechnique();
    technique->Name = source.Name;
    technique->PassCount = source.PassCount;
    technique->Passes = pass;
    for (uint8_t p = 0; p < source.PassCount; ++p, ++pass) {
      new (pass) SRenderPass();
      // entries and bindingArea are passed by reference: each call moves them past what its pass
      // used, so passes must be filled in the order in which the builder listed their entries.
      r->fillPass(*pass, source.Passes[p], entries, entriesEnd, bindingArea);
    }
  }
  // The default values start as zeros (the block is zero-filled); the builder sets them.
  std::memcpy(block + l.Name, text, nameLength + 1);
  // The name is a copy inside the block and lives only as long as the renderer.
  r->Name = reinterpret_cast<const char*>(block + l.Name);
  return boost::intrusive_ptr<CMaterialRenderer>(r);
}

void CMaterialRenderer::fillPass(SRenderPass& pass, const SRenderPass& source, const uint16_t*& entries,
                                 const uint16_t* entriesEnd, unsigned char*& bindingArea) {
  pass.RenderState = source.RenderState;
  pass.Shader = source.Shader;
  // Both marks start set, so the first refreshRenderStateHashCode computes the word instead of
  // returning what the block holds.
  pass.RenderStateDirty = 1;
  pass.HashCodeDirty = 1;
  detail::invalidateMaterialSortKeys();
  const uint16_t count = pass.getUniformCount();
  // A pass without uniforms takes nothing from the binding area; the readers of UniformBindings
  // test it for null.
  if (count == 0) return;

  // UniformBindings keeps the entries in uniform order, for counting lights and global uses;
  // Bindings holds the same uniforms regrouped for committing.
  pass.UniformBindings = reinterpret_cast<uint16_t*>(bindingArea);
  bindingArea += count * sizeof(uint16_t);
  pass.Bindings = reinterpret_cast<SShaderParameterBinding*>(bindingArea);
  bindingArea += count * sizeof(SShaderParameterBinding);
  // Entries the builder did not supply bind nothing.
  for (uint16_t i = 0; i < count; ++i) pass.UniformBindings[i] = entries < entriesEnd ? *entries++ : UnboundUniformEntry;

  // The uniform of each table slot: stage 0's material uniforms, then stage 1's.
  uint16_t uniforms[2][2];
  for (int stage = 0; stage < ESS_COUNT; ++stage) {
    const E_SHADER_STAGE s = static_cast<E_SHADER_STAGE>(stage);
    // Automatic parameters come first in a stage's numbering and have no slot here. With 2
    // automatic of 5 in stage 0, slots 0 to 2 are uniforms 2 to 4; with 1 automatic in stage 1,
    // slot 3 is its uniform 1, stored as 0x8001.
    uniforms[stage][0] = pass.Shader->getAutomaticParameterCount(s);
    uniforms[stage][1] = pass.Shader->getParameterCount(s);
  }
  auto uniformOf = [&uniforms](uint16_t slot) -> uint16_t {
    const uint16_t stage0 = static_cast<uint16_t>(uniforms[0][1] - uniforms[0][0]);
    if (slot < stage0) return static_cast<uint16_t>(uniforms[0][0] + slot);
    return static_cast<uint16_t>(0x8000 | (uniforms[1][0] + slot - stage0));
  };
  // 0 direct, 1 indirect, 2 global (unbound uniforms go last, with the globals).
  auto groupOf = [this](uint16_t entry) -> int {
    // This test must come first: a global or unbound entry is no index into ParameterDefs.
    if (isGlobalEntry(entry)) return 2;
    return entry < ParameterCount && isIndirectType(ParameterDefs[entry].Type) ? 1 : 0;
  };
  // One pass per group keeps the uniform order inside each group.
  uint16_t out = 0;
  // Entries 0x8003, 0 (plain), 1 (texture), 2 (plain) come out as 0, 2, 1 and global 3, with a
  // direct count of 2 and an indirect count of 1. The two counts are all that separates the
  // groups, so the order must hold.
  for (int group = 0; group < 3; ++group) {
    for (uint16_t slot = 0; slot < count; ++slot) {
      const uint16_t entry = pass.UniformBindings[slot];
      if (groupOf(entry) != group) continue;
      SShaderParameterBinding& b = pass.Bindings[out++];
      b.Uniform = uniformOf(slot);
      // An unbound entry is stored whole; masking it like a global would clear its top bit and
      // make it look like a parameter id.
      b.Parameter = isUnbound(entry) ? UnboundUniformEntry : static_cast<uint16_t>(group == 2 ? entry & 0x7FFF : entry);
      if (group == 0) ++pass.DirectBindingCount;
      if (group == 1) ++pass.IndirectBindingCount;
    }
  }
  // Must follow the filling of UniformBindings, from which the uses are read; the destructor drops
  // the same entries.
  takeGlobalUses(pass, true);
}

void CMaterialRenderer::takeGlobalUses(const SRenderPass& pass, bool take) const {
  // Driver is null once the renderer manager has been destroyed; a renderer that outlives it then
  // skips the global parameters.
  CGlobalMaterialParameterManager* globals = Driver ? Driver->getGlobalMaterialParameterManager() : nullptr;
  if (!globals || !pass.UniformBindings) return;
  for (uint16_t i = 0, n = pass.getUniformCount(); i < n; ++i) {
    const uint16_t entry = pass.UniformBindings[i];
    if (!isGlobalEntry(entry) || isUnbound(entry)) continue;
    if (take)
      globals->grabInternal(entry & 0x7FFF);
    else
      globals->dropInternal(entry & 0x7FFF);
  }
}

CMaterialRenderer::~CMaterialRenderer() {
  dropParameters();
  for (uint8_t t = 0; t < TechniqueCount; ++t) {
    for (uint8_t p = 0; p < Techniques[t].PassCount; ++p) {
      SRenderPass& pass = Techniques[t].Passes[p];
      // The uses are read from the pass's tables and its shader's uniform count, so they are given
      // back before the pass is destroyed.
      takeGlobalUses(pass, false);
      pass.~SRenderPass();
    }
  }
  // Technique records go after the passes because the loop above reaches the passes through them.
  for (uint8_t t = 0; t < TechniqueCount; ++t) Techniques[t].~STechnique();
  for (uint16_t i = 0; i < ParameterCount; ++i) ParameterDefs[i].~SShaderParameterDef();
}

bool CMaterialRenderer::drop() const {
  CMaterialRenderer* self = const_cast<CMaterialRenderer*>(this);
  if (--self->referenceCount != 0) return false;
  // The block was allocated as bytes and the object placed in it, so the destructor is run by hand
  // and the memory freed as a byte array. Nothing may touch the renderer after a true result.
  self->~CMaterialRenderer();
  delete[] reinterpret_cast<unsigned char*>(self);
  return true;
}

uint8_t CMaterialRenderer::getTechniqueID(const char* name) const {
  const core::SSharedString key(name, false);
  // A null key means that the name was never interned, so no technique can carry it.
  if (key.isNull()) return 255;
  for (uint8_t t = 0; t < TechniqueCount; ++t)
    if (Techniques[t].Name == key) return t;
  return 255;
}

uint16_t CMaterialRenderer::getParameterID(E_SHADER_PARAMETER_TYPE type, uint16_t start) const {
  for (uint16_t id = start; id < ParameterCount; ++id)
    if (ParameterDefs[id].Type == static_cast<unsigned>(type)) return id;
  return 0xFFFF;
}

uint16_t CMaterialRenderer::getParameterID(const char* name, uint16_t start) const {
  // A start past the end, such as 0xFFFF from an earlier failed search, is answered without a
  // string lookup.
  if (start >= ParameterCount) return 0xFFFF;
  const core::SSharedString key(name, false);
  if (key.isNull()) return 0xFFFF;
  for (uint16_t id = start; id < ParameterCount; ++id)
    if (ParameterDefs[id].Name == key) return id;
  return 0xFFFF;
}

uint16_t CMaterialRenderer::getBindedLightCount(uint8_t technique, uint8_t pass) const {
  const SRenderPass& p = Techniques[technique].Passes[pass];
  if (!p.UniformBindings) return 0;
  const uint16_t count = p.getUniformCount();
  core::SScopedEnableProcessBufferHeapExcess excess;
  // Scratch space for the worst case, in which every uniform is a light.
  uint16_t* lights = static_cast<uint16_t*>(core::allocProcessBuffer(static_cast<int>(count * sizeof(uint16_t))));
  if (!lights) return 0;
  uint16_t found = 0;
  for (uint16_t i = 0; i < count; ++i) {
    const uint16_t entry = p.UniformBindings[i];
    // The range test drops global and unbound entries before a definition is read.
    if (entry < ParameterCount && ParameterDefs[entry].Type == EPST_LIGHT) lights[found++] = entry;
  }
  // std::unique only removes neighbours, hence the sort: lights 4, 2, 4 become 2, 4, 4 and count
  // as 2.
  std::sort(lights, lights + found);
  const uint16_t distinct = static_cast<uint16_t>(std::unique(lights, lights + found) - lights);
  core::releaseProcessBuffer(lights);
  return distinct;
}

void CMaterialRenderer::setRenderState(uint8_t technique, uint8_t pass, const detail::renderpass::SRenderState& state) {
  SRenderPass& p = Techniques[technique].Passes[pass];
  // Setting an equal block costs nothing; going on would make every material recompute its kept
  // sort key.
  if (p.RenderState == state) return;
  p.RenderState = state;
  p.RenderStateDirty = 1;
  p.HashCodeDirty = 1;
  detail::invalidateMaterialSortKeys();
}

void CMaterialRenderer::updateRenderStateHashCode(uint8_t technique) const {
  SRenderPass& first = Techniques[technique].Passes[0];
  const uint16_t h = feedHash(0, first.RenderState.bytes(), sizeof(detail::renderpass::SRenderState));
  // Only the low half is replaced; the shader id in the high half must already be there, as
  // refreshRenderStateHashCode arranges.
  RenderStateHashCodes[technique] = (RenderStateHashCodes[technique] & 0xFFFF0000u) | h;
  first.HashCodeDirty = 0;
}

uint32_t CMaterialRenderer::refreshRenderStateHashCode(uint8_t technique) const {
  const STechnique& t = Techniques[technique];
  // A technique with several passes is recomputed on every call, whatever its mark says.
  if (t.PassCount > 1 || t.Passes[0].HashCodeDirty) {
    const uint32_t shaderId = t.Passes[0].Shader ? t.Passes[0].Shader->getID() : 0xFFFFu;
    // Shader id 5 and hash 0x1234 give 0x00051234; a first pass without a shader uses 0xFFFF as
    // its id. This store clears the low half, so it must come before the hash is written.
    RenderStateHashCodes[technique] = shaderId << 16;
    updateRenderStateHashCode(technique);
  }
  return RenderStateHashCodes[technique];
}

void CMaterialRenderer::serializeAttributes(io::IAttributes* attributes,
                                            io::SAttributeReadWriteOptions* options) const {
  attributes->addString("Name", Name, true);
  attributes->push("Parameter Defaults");
  IMaterialParameters::serializeAttributes(attributes);
  attributes->pop();
  forEachPassGroup(attributes, Techniques, TechniqueCount,
                   [&](SRenderPass& pass) { pass.serializeAttributes(attributes, options); });
}

void CMaterialRenderer::deserializeAttributes(io::IAttributes* attributes, io::SAttributeReadWriteOptions* options) {
  // The stored "Name" is not read back. Group names must match those that serializeAttributes
  // writes.
  attributes->push("Parameter Defaults");
  IMaterialParameters::deserializeAttributes(attributes);
  attributes->pop();
  forEachPassGroup(attributes, Techniques, TechniqueCount,
                   [&](SRenderPass& pass) { pass.deserializeAttributes(attributes, options); });
}

}  // namespace video
}  // namespace strova

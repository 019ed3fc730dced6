/*
 * Builds a material as one contiguous block: the object, its parameter values, room for render
 * states and one 32-bit parameter hash per technique of the renderer. Filling it copies a value
 * block in and takes references on what the values hold; the destructor gives them back. Hashes
 * are rebuilt on demand from dirty bits and combined with the renderer's render state hash into a
 * 64-bit sort key. Equality uses the hashes as an early exit before it compares passes and values,
 * and orderTie gives an order from the passes themselves.
 */
#include "video/material/CMaterial.h"

#include <cstring>
#include <new>

#include "ELogLevel.h"
#include "core/ProcessBuffer.h"
#include "core/SScopedEnableProcessBufferHeapExcess.h"
#include "io/IAttributes.h"
#include "os/Printer.h"
#include "video/material/CMaterialRendererManager.h"
#include "video/driver/IVideoDriver.h"
#include "video/material/ColladaDatabaseHooks.h"

namespace strova {
namespace video {

namespace {

typedef detail::SShaderParameterTypeInspection TypeInfo;

// The hash codes of a new block start uninitialised, so both dirty masks are full: 0xFFFF covers
// techniques 0 to 15.
const CMaterial::SStateWithoutRenderState NewState = {0, 0xFFFF, 0xFFFF, 0};

bool isSkippedByHash(unsigned type) { return type == EPST_BONE_MATRICES || type == EPST_WEIGHT_MASK; }

// A matrix element as its 16 floats' bytes followed by its identity flag byte.
void matrixBytes(const unsigned char* slot, unsigned char out[65]) {
  const detail::Matrix& m = detail::loadMatrix(slot);
  std::memcpy(out, m.pointer(), 64);
  out[64] = m.getDefinitelyIdentityMatrix() ? 1 : 0;
}

// The material uniforms two passes have in common, walked side by side.
uint16_t sharedUniformCount(const SRenderPass& a, const SRenderPass& b) {
  // A pass without bindings shares nothing. Otherwise the shorter list bounds the walk: counts of
  // 5 and 3 give 3, and neither list is read past its end.
  if (!a.UniformBindings || !b.UniformBindings) return 0;
  const uint16_t na = a.getUniformCount(), nb = b.getUniformCount();
  return na < nb ? na : nb;
}

int sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

// The hash codes are 32-bit words, so their offset is rounded up to a multiple of 4: an end of 203
// gives 204, and 204 stays. The constructor and blockSize both rely on this function, which keeps
// the pointer and the allocated size in step.
size_t CMaterial::hashCodesOffset(const CMaterialRenderer& renderer) {
  const size_t end = sizeof(CMaterial) + renderer.ParameterBlockSize + getRenderStateBlockSize(&renderer);
  return (end + 3) & ~size_t(3);
}

size_t CMaterial::blockSize(const CMaterialRenderer& renderer) {
  return hashCodesOffset(renderer) + size_t(renderer.TechniqueCount) * sizeof(uint32_t);
}

// Must run at the start of a block of blockSize bytes, because Values and HashCodes are computed
// from this and point past the object. Null values select the renderer's default block. The count
// starts at 0, so the first intrusive_ptr becomes the first owner.
CMaterial::CMaterial(const boost::intrusive_ptr<CMaterialRenderer>& renderer, const char* name,
                     const SStateWithoutRenderState& state, const void* values)
    : Renderer(renderer),
      Technique(state.Technique),
      TechniqueMapGroup(state.TechniqueMapGroup),
      ParametersDirty(state.ParametersDirty),
      HashCodesDirty(state.HashCodesDirty),
      HashCodes(reinterpret_cast<uint32_t*>(reinterpret_cast<unsigned char*>(this) + hashCodesOffset(*renderer))),
      Name(name, true),
      Values(reinterpret_cast<unsigned char*>(this) + sizeof(CMaterial)) {
  referenceCount = 0;
  init(values ? values : renderer->ParameterBlock, false);
}

CMaterial::~CMaterial() {
  dropParameters();
  if (Renderer->Driver) Renderer->Driver->onMaterialDestroyed(this);
}

// The order matters: old references are given back while their pointers are still in the block,
// then the copy overwrites them, then references are taken on the new values. The constructor
// passes false because its block holds no values yet.
void CMaterial::init(const void* values, bool dropFirst) {
  if (Renderer->ParameterCount == 0) return;
  if (dropFirst) dropParameters();
  std::memcpy(getParameterBlock(), values, Renderer->ParameterBlockSize);
  grabParameters();
}

// The object was placed in an array of unsigned char, so the destructor is called by hand and the
// memory is deleted as that array. Returns true when this call destroyed the material.
bool CMaterial::drop() const {
  CMaterial* self = const_cast<CMaterial*>(this);
  if (--self->referenceCount != 0) return false;
  self->~CMaterial();
  delete[] reinterpret_cast<unsigned char*>(self);
  return true;
}

boost::intrusive_ptr<CMaterial> CMaterial::allocate(const boost::intrusive_ptr<CMaterialRenderer>& renderer,
                                                    const char* name, const SStateWithoutRenderState& state,
                                                    const void* values, const detail::material::SRenderState*) {
  if (!renderer) return boost::intrusive_ptr<CMaterial>();
  unsigned char* block = new (std::nothrow) unsigned char[blockSize(*renderer)];
  if (!block) return boost::intrusive_ptr<CMaterial>();
  return boost::intrusive_ptr<CMaterial>(new (block) CMaterial(renderer, name, state, values));
}

boost::intrusive_ptr<CMaterial> CMaterial::allocate(const boost::intrusive_ptr<CMaterialRenderer>& renderer,
                                                    const char* name, uint8_t) {
  return allocate(renderer, name, NewState, nullptr, nullptr);
}

// The result has a reference count of 0 and must end in destroyProcessBufferHeap. An intrusive_ptr
// on it would end in drop, which uses delete[] on memory that came from the process buffer.
CMaterial* CMaterial::allocateProcessBufferHeap(const boost::intrusive_ptr<CMaterialRenderer>& renderer,
                                                const char* name, const SStateWithoutRenderState& state,
                                                const void* values, const detail::material::SRenderState*) {
  if (!renderer) return nullptr;
  void* block = core::allocProcessBuffer(static_cast<int>(blockSize(*renderer)));
  if (!block) return nullptr;
  return new (block) CMaterial(renderer, name, state, values);
}

void CMaterial::destroyProcessBufferHeap(CMaterial* material) {
  if (!material) return;
  material->~CMaterial();
  core::releaseProcessBuffer(material);
}

CMaterial::SStateWithoutRenderState CMaterial::state() const {
  SStateWithoutRenderState s = {Technique, ParametersDirty, HashCodesDirty, TechniqueMapGroup};
  return s;
}

boost::intrusive_ptr<CMaterial> CMaterial::clone(const char* name) const {
  boost::intrusive_ptr<CMaterial> copy =
      allocate(Renderer, name ? name : Name.get(), state(), getParameterBlock(), nullptr);
  // The copy takes over the dirty masks, where a clear bit promises a valid hash. Without the
  // hashes themselves that bit would vouch for uninitialised memory.
  if (copy) std::memcpy(copy->HashCodes, HashCodes, Renderer->TechniqueCount * sizeof(uint32_t));
  return copy;
}

CMaterial* CMaterial::cloneHeap(const char* name) const {
  CMaterial* copy = allocateProcessBufferHeap(Renderer, name ? name : Name.get(), state(), getParameterBlock(), nullptr);
  if (copy) std::memcpy(copy->HashCodes, HashCodes, Renderer->TechniqueCount * sizeof(uint32_t));
  return copy;
}

void CMaterial::reset(const detail::material::SRenderState*) {
  TechniqueMapGroup = 0;
  Technique = 0;
  setDirty();
  init(Renderer->ParameterBlock, true);
}

uint8_t CMaterial::getTechnique() const {
  // Without an active map row the remap gives the technique back: answered here, without
  // the call and the manager's lookups (a mesh node asks twice a frame for every buffer).
  const IVideoDriver* driver = Renderer->Driver;
  if (!driver || !driver->getActiveTechniqueMap().Row) return Technique;
  return CMaterialRendererManager::remapTechnique(driver, Renderer->ID, Technique, TechniqueMapGroup);
}

// Hashes the first pass only, with textures in the upper 16 bits and other values in the lower:
// 0x12AB and 0x00CD give 0x12AB00CD. Bone matrices and weight masks are left out, so equal hashes
// do not prove equal parameters.
void CMaterial::updateParametersHashCode(uint8_t technique) const {
  const SRenderPass& pass = Renderer->Techniques[technique].Passes[0];
  uint16_t textures = 0, values = 0;
  for (uint16_t i = 0, n = pass.UniformBindings ? pass.getUniformCount() : 0; i < n; ++i) {
    // An entry with the top bit set is not looked up in this material: 0x8003 is skipped, while
    // 0x0003 means parameter 3.
    const uint16_t entry = pass.UniformBindings[i];
    const SShaderParameterDef* d = (entry & 0x8000) ? nullptr : getParameterDef(entry);
    if (!d || d->ValueType >= ESPVT_COUNT || isSkippedByHash(d->Type)) continue;
    const unsigned char* first = element(*d, 0);
    const size_t bytes = size_t(d->ArraySize) * TypeInfo::ValueTypeSize[d->ValueType];
    if (d->Type == EPST_TEXTURE) {
      textures = feedHash(textures, first, bytes);
    } else if (d->ValueType == ESPVT_FLOAT4X4) {
      // Matrices are hashed one by one through loadMatrix, so that their contents count and not
      // the bytes of the slot.
      for (uint32_t k = 0; k < d->ArraySize; ++k) {
        unsigned char m[65];
        matrixBytes(element(*d, k), m);
        values = feedHash(values, m, sizeof(m));
      }
    } else {
      values = feedHash(values, first, bytes);
    }
  }
  HashCodes[technique] = (uint32_t(textures) << 16) | values;
}

void CMaterial::updateHashCode(uint8_t technique) const {
  // Hashing covers one pass, so techniques of several passes share a constant instead, and the
  // comparison of passes has to tell them apart.
  if (Renderer->Techniques[technique].PassCount > 1)
    HashCodes[technique] = 0xFFFFFFFFu;
  else if (ParametersDirty & (1u << technique))
    updateParametersHashCode(technique);
  HashCodesDirty = static_cast<uint16_t>(HashCodesDirty & ~(1u << technique));
}

// Interleaves the two words for sorting: render states 0xAAAABBBB and parameters 0xCCCCDDDD give
// 0xAAAACCCCBBBBDDDD. Keys therefore group by the upper state half, then textures, then the lower
// state half, then values.
uint64_t CMaterial::computeHashCode(uint8_t t) const {
  if (HashCodesDirty & (1u << t)) updateHashCode(t);
  const uint64_t p = HashCodes[t];
  const uint64_t r = Renderer->refreshRenderStateHashCode(t);
  return ((r >> 16) << 48) | ((p >> 16) << 32) | ((r & 0xFFFF) << 16) | (p & 0xFFFF);
}

uint64_t CMaterial::refreshHashCode() const {
  const uint64_t stamp = sortKeyStamp(detail::materialSortKeyEpoch());
  const uint8_t t = getTechnique();
  const uint64_t key = computeHashCode(t);
  // A technique of several passes rebuilds its render-state word from every pass each time:
  // its key is not kept.
  if (Renderer->Techniques[t].PassCount == 1 && t < 16) {
    SortKey = key;
    SortKeyStamp = stamp;
  } else {
    SortKeyStamp = 0;
  }
  return key;
}

// Runs the cheap hash tests first. The renderers may differ: the techniques after remapping, with
// their shaders, render states and bound parameters, decide, and names do not count. Pass counts
// must match before the loop, which indexes both pass arrays with one p.
bool CMaterial::operator==(const CMaterial& other) const {
  const uint8_t a = getTechnique(), b = other.getTechnique();
  if (Renderer->refreshRenderStateHashCode(a) != other.Renderer->refreshRenderStateHashCode(b)) return false;
  if (HashCodesDirty & (1u << a)) updateHashCode(a);
  if (other.HashCodesDirty & (1u << b)) other.updateHashCode(b);
  if (HashCodes[a] != other.HashCodes[b]) return false;
  const STechnique& mine = Renderer->Techniques[a];
  const STechnique& theirs = other.Renderer->Techniques[b];
  if (mine.PassCount != theirs.PassCount) return false;
  for (uint8_t p = 0; p < mine.PassCount; ++p) {
    if (mine.Passes[p].Shader != theirs.Passes[p].Shader) return false;
    if (mine.Passes[p].RenderState != theirs.Passes[p].RenderState) return false;
  }
  return areParametersEqual(a, mine.PassCount, other, b);
}

bool CMaterial::areParametersEqual(uint8_t technique, uint8_t passCount, const CMaterial& other,
                                   uint8_t otherTechnique) const {
  for (uint8_t p = 0; p < passCount; ++p) {
    const SRenderPass& mine = Renderer->Techniques[technique].Passes[p];
    const SRenderPass& theirs = other.Renderer->Techniques[otherTechnique].Passes[p];
    for (uint16_t i = 0, n = sharedUniformCount(mine, theirs); i < n; ++i) {
      const uint16_t ea = mine.UniformBindings[i], eb = theirs.UniformBindings[i];
      if ((ea & 0x8000) || (eb & 0x8000)) continue;
      const SShaderParameterDef* d = getParameterDef(ea);
      const SShaderParameterDef* e = other.getParameterDef(eb);
      if (!d || !e) {
        if (d != e) return false;
        continue;
      }
      if (d->ValueType != e->ValueType) return false;
      if (d->ValueType == ESPVT_FLOAT4X4) {
        for (uint32_t k = 0; k < d->ArraySize; ++k) {
          const detail::Matrix& ma = detail::loadMatrix(element(*d, k));
          // Past the end of the other array the index falls back to 0: with three elements against
          // one, elements 1 and 2 are compared with its element 0.
          const detail::Matrix& mb = detail::loadMatrix(other.element(*e, k < e->ArraySize ? k : 0));
          // Two flagged identities need no float test. If just one is flagged, the 16 floats
          // decide.
          if (ma.getDefinitelyIdentityMatrix() && mb.getDefinitelyIdentityMatrix()) continue;
          for (int c = 0; c < 16; ++c)
            if (ma[c] != mb[c]) return false;
        }
        continue;
      }
      if (d->ArraySize != e->ArraySize) return false;
      const size_t bytes = size_t(d->ArraySize) * TypeInfo::ValueTypeSize[d->ValueType];
      // Bytes are compared here, so 0.0f and -0.0f differ, while the float test for matrices above
      // takes them as equal.
      if (std::memcmp(element(*d, 0), other.element(*e, 0), bytes) != 0) return false;
    }
  }
  return true;
}

// Ranks textures first, then the first render state byte, then other values. A texture difference
// returns at once, but a value difference is only remembered in valueOrder, because a texture
// later in the list must still outrank it. Parameters undefined on one side or of different value
// types are passed over.
int CMaterial::comparePass(const SRenderPass& mine, const CMaterial& other, const SRenderPass& theirs) const {
  int valueOrder = 0;
  for (uint16_t i = 0, n = sharedUniformCount(mine, theirs); i < n; ++i) {
    const uint16_t ea = mine.UniformBindings[i], eb = theirs.UniformBindings[i];
    if ((ea & 0x8000) || (eb & 0x8000)) continue;
    const SShaderParameterDef* d = getParameterDef(ea);
    const SShaderParameterDef* e = other.getParameterDef(eb);
    if (!d || !e || d->ValueType != e->ValueType) continue;
    const uint32_t count = d->ArraySize < e->ArraySize ? d->ArraySize : e->ArraySize;
    if (d->Type == EPST_TEXTURE) {
      for (uint32_t k = 0; k < count; ++k) {
        // Textures are ordered by address, which brings equal ones together but can differ from
        // run to run.
        const uintptr_t ta = reinterpret_cast<uintptr_t>(detail::loadPointer<ITexture>(element(*d, k)));
        const uintptr_t tb = reinterpret_cast<uintptr_t>(detail::loadPointer<ITexture>(other.element(*e, k)));
        if (ta != tb) return ta < tb ? -1 : 1;
      }
      continue;
    }
    if (valueOrder) continue;
    if (d->ValueType == ESPVT_FLOAT4X4) {
      for (uint32_t k = 0; k < count && !valueOrder; ++k) {
        unsigned char ma[65], mb[65];
        matrixBytes(element(*d, k), ma);
        matrixBytes(other.element(*e, k), mb);
        valueOrder = sign(std::memcmp(ma, mb, sizeof(ma)));
      }
    } else {
      valueOrder = sign(std::memcmp(element(*d, 0), other.element(*e, 0), size_t(count) * TypeInfo::ValueTypeSize[d->ValueType]));
    }
  }
  const int states = int(mine.RenderState.bytes()[0]) - int(theirs.RenderState.bytes()[0]);
  if (states) return sign(states);
  return valueOrder;
}

// Returns true only when this material comes before the other. A full tie gives false both ways,
// as a strict ordering needs. The first pass that differs decides, and a pass without a shader
// ranks as id 0xFFFF.
bool CMaterial::compare(uint8_t technique, uint8_t passCount, const CMaterial& other, uint8_t otherTechnique) const {
  for (uint8_t p = 0; p < passCount; ++p) {
    const SRenderPass& mine = Renderer->Techniques[technique].Passes[p];
    const SRenderPass& theirs = other.Renderer->Techniques[otherTechnique].Passes[p];
    const uint32_t sa = mine.Shader ? mine.Shader->getID() : 0xFFFFu;
    const uint32_t sb = theirs.Shader ? theirs.Shader->getID() : 0xFFFFu;
    if (sa != sb) return sa < sb;
    const int order = comparePass(mine, other, theirs);
    if (order) return order < 0;
  }
  return false;
}

bool CMaterial::orderTie(const CMaterial& other) const {
  const uint8_t a = getTechnique(), b = other.getTechnique();
  const uint8_t pa = Renderer->Techniques[a].PassCount, pb = other.Renderer->Techniques[b].PassCount;
  // Unequal pass counts are settled here, so compare can use one count for the pass arrays of both
  // materials.
  if (pa != pb) return pa < pb;
  return compare(a, pa, other, b);
}

void CMaterial::serializeAttributes(io::IAttributes* attributes, io::SAttributeReadWriteOptions*) const {
  attributes->addString("Name", Name.isNull() ? "" : Name.get(), true);
  attributes->addString("Material Renderer", Renderer->Name, true);
  // The loaded binary scene file that defines the renderer's effect.
  attributes->addString("BDAE File", detail::colladaEffectFileName(Renderer->Name), true);
  core::SScopedEnableProcessBufferHeapExcess excess;
  const uint8_t count = Renderer->TechniqueCount;
  // The list borrows the technique names and ends in a null entry, hence count + 1. If the buffer
  // cannot be had, the technique is left out and the rest is still written.
  const char** names = static_cast<const char**>(core::allocProcessBuffer(static_cast<int>((count + 1) * sizeof(char*))));
  if (names) {
    for (uint8_t t = 0; t < count; ++t) names[t] = Renderer->Techniques[t].Name.get();
    names[count] = nullptr;
    // Writes the stored technique rather than the result of getTechnique, so an active technique
    // map does not end up in the saved data.
    attributes->addEnum("BaseTechnique", Technique, names, false);
    core::releaseProcessBuffer(names);
  }
  attributes->push("Parameters");
  IMaterialParameters::serializeAttributes(attributes);
  attributes->pop();
}

void CMaterial::deserializeAttributes(io::IAttributes* attributes, io::SAttributeReadWriteOptions*) {
  const char* name = attributes->getEnum("BaseTechnique");
  Technique = Renderer->getTechniqueID(name);
  // A missing or unknown technique would index past the renderer's techniques.
  if (Technique >= Renderer->TechniqueCount) {
    os::Printer::logf(ELOG_WARNING, "Material of renderer %s: no technique %s; using technique 0", Renderer->Name,
                      name && *name ? name : "(none)");
    Technique = 0;
  }
  attributes->push("Parameters");
  IMaterialParameters::deserializeAttributes(attributes);
  attributes->pop();
  // The technique and the values may both have changed, so hashes made before the read no longer
  // hold.
  setDirty();
}

// Asks the technique after remapping, and gives 0 for a null material, a technique without passes
// or a first pass without a shader.
unsigned int getFirstPassAttributes(const CMaterial* material) {
  if (!material || !material->Renderer) return 0;
  const STechnique& technique = material->Renderer->getTechnique(material->getTechnique());
  if (technique.PassCount == 0 || !technique.Passes[0].Shader) return 0;
  return technique.Passes[0].Shader->getVertexAttributeMask();
}

}  // namespace video
}  // namespace strova

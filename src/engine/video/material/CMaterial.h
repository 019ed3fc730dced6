// One instance of a material renderer: the technique it draws with, its own value for
// every parameter of the renderer, two per-technique masks and one hash word per technique
// from which the 64-bit draw-sort key is made.
//
//   m = CMaterial::allocate(renderer, "Car", 0);     // technique 0, renderer's defaults
//   m->setParameterCvt(id, 0, colour);               // a real change marks every technique
//   scene: std::sort(entries by *material <)         // shader, textures, states, values
//
// ParametersDirty bit t: the values changed since the driver last committed technique t.
// HashCodesDirty bit t: technique t's hash word must be recomputed. Any value change sets
// both masks; the words are recomputed lazily by getHashCode, operator< and operator==,
// which therefore write caches although they are const. A material has no render states
// of its own: those of its renderer's passes apply.
//
// One block holds the header, the value block laid out like the renderer's defaults, and
// the hash words, behind a plain reference count.
#pragma once

#include <boost/intrusive_ptr.hpp>
#include <cstdint>

#include "ISharedMemoryBlockHeader.h"
#include "core/SSharedString.h"
#include "video/material/CMaterialRenderer.h"
#include "video/material/IMaterialParameters.h"

namespace strova {
namespace io {
class IAttributes;
struct SAttributeReadWriteOptions;
}  // namespace io

namespace video {

class CMaterial : public detail::IMaterialParameters<CMaterial, ISharedMemoryBlockHeader<CMaterial>> {
 public:
  struct SStateWithoutRenderState {
    uint8_t Technique;
    uint16_t ParametersDirty;
    uint16_t HashCodesDirty;
    uint8_t TechniqueMapGroup;
  };

  // values: a block laid out for the same renderer whose references the new material
  // duplicates, or null for the renderer's defaults. Empty when no block can be had.
  static boost::intrusive_ptr<CMaterial> allocate(const boost::intrusive_ptr<CMaterialRenderer>& renderer,
                                                  const char* name, const SStateWithoutRenderState& state,
                                                  const void* values, const detail::material::SRenderState* renderStates);
  // Technique 0, group 0, both masks full, the renderer's defaults; the last argument is
  // not read.
  static boost::intrusive_ptr<CMaterial> allocate(const boost::intrusive_ptr<CMaterialRenderer>& renderer,
                                                  const char* name, uint8_t unused);
  // The same material in a block of the process-buffer heap, count 0, or null. Its owner
  // destroys it with destroyProcessBufferHeap.
  static CMaterial* allocateProcessBufferHeap(const boost::intrusive_ptr<CMaterialRenderer>& renderer,
                                              const char* name, const SStateWithoutRenderState& state,
                                              const void* values, const detail::material::SRenderState* renderStates);
  // Runs ~CMaterial and gives the block back to the process-buffer heap.
  static void destroyProcessBufferHeap(CMaterial* material);

  // A copy with the same renderer, state, values and hash words; named name, or this
  // material's own name when name is null.
  boost::intrusive_ptr<CMaterial> clone(const char* name = nullptr) const;
  CMaterial* cloneHeap(const char* name = nullptr) const;
  // Back to the state of a new material with the renderer's defaults.
  void reset(const detail::material::SRenderState* renderStates = nullptr);

  // The technique drawn with: Technique, remapped through the driver's active technique map
  // for the material's TechniqueMapGroup.
  __attribute__((hot)) uint8_t getTechnique() const;
  // Recomputes technique t's hash word from the values its first pass binds.
  void updateParametersHashCode(uint8_t technique) const;
  // Refreshes technique t's word and clears its HashCodesDirty bit.
  void updateHashCode(uint8_t technique) const;
  // The draw-sort key: shader id, texture hash, render-state hash, value hash. Kept in the
  // material while nothing it is made of changes (its values, technique and technique
  // group; anything that moves the sort-key epoch). The renderer is not watched: the
  // material's block is laid out for it, so it stays the material's renderer for good.
  uint64_t getHashCode() const { return keptHashCode(detail::materialSortKeyEpoch()); }
  bool operator==(const CMaterial& other) const;
  bool operator!=(const CMaterial& other) const { return !(*this == other); }
  // The same material orders equal at once; different keys order by key; equal keys of
  // two materials by pass count, then pass by pass (orderTie).
  bool operator<(const CMaterial& other) const {
    if (this == &other) return false;
    const uint32_t epoch = detail::materialSortKeyEpoch();
    const uint64_t ka = keptHashCode(epoch), kb = other.keptHashCode(epoch);
    if (ka != kb) return ka < kb;
    return orderTie(other);
  }
  bool orderTie(const CMaterial& other) const;
  // Whether this material orders before other over passCount passes of the techniques.
  bool compare(uint8_t technique, uint8_t passCount, const CMaterial& other, uint8_t otherTechnique) const;
  bool areParametersEqual(uint8_t technique, uint8_t passCount, const CMaterial& other, uint8_t otherTechnique) const;

  // "Name", "Material Renderer", "BDAE File", "BaseTechnique" (the stored technique by
  // name) and group "Parameters" with the values; options unused.
  void serializeAttributes(io::IAttributes* attributes, io::SAttributeReadWriteOptions* options) const;
  // Reads the technique by name and the values and marks every technique. A technique the
  // renderer does not have falls back to technique 0 with a warning.
  void deserializeAttributes(io::IAttributes* attributes, io::SAttributeReadWriteOptions* options);

  // Per-material render states: none in this system.
  static uint32_t getRenderStateBlockSize(const CMaterialRenderer*) { return 0; }
  void setRenderStateInternal(uint8_t, uint8_t, const detail::material::SRenderState&) {}
  void updateRenderStateHashCode(uint8_t) const {}

  // Owner hooks of the typed access.
  const SShaderParameterDef* getParameterDef(uint16_t id) const { return Renderer->getParameterDef(id); }
  uint16_t getParameterDefCount() const { return Renderer->ParameterCount; }
  unsigned char* getParameterBlock() { return Values; }
  const unsigned char* getParameterBlock() const { return Values; }
  void setDirty() {
    ParametersDirty = 0xFFFF;
    HashCodesDirty = 0xFFFF;
    SortKeyStamp = 0;
  }

  void grab() const { ++const_cast<CMaterial*>(this)->referenceCount; }
  __attribute__((hot)) bool drop() const;
  int getReferenceCount() const { return referenceCount; }

  boost::intrusive_ptr<CMaterialRenderer> Renderer;
  // Side by side: the kept key's check reads the two at once.
  uint8_t Technique;
  uint8_t TechniqueMapGroup;
  mutable uint16_t ParametersDirty;
  mutable uint16_t HashCodesDirty;
  uint32_t* HashCodes;
  core::SSharedString Name;

 private:
  // The kept draw-sort key and what it was computed from: the epoch, technique and
  // technique group in one word (0, with its epoch 0 that is never current, when nothing is
  // kept). A value change forgets the key at once (setDirty), so a sort compares one word
  // before it reads the key.
  uint64_t computeHashCode(uint8_t technique) const;
  uint64_t refreshHashCode() const;
  uint64_t sortKeyStamp(uint32_t epoch) const {
    return uint64_t(epoch) | (uint64_t(uint32_t(Technique) | uint32_t(TechniqueMapGroup) << 8) << 32);
  }
  uint64_t keptHashCode(uint32_t epoch) const {
    if (__builtin_expect(SortKeyStamp == sortKeyStamp(epoch), 1)) return SortKey;
    return refreshHashCode();
  }
  mutable uint64_t SortKey = 0;
  mutable uint64_t SortKeyStamp = 0;

 public:
  // The value block, right after the header in the material's block.
  unsigned char* Values;

 private:
  CMaterial(const boost::intrusive_ptr<CMaterialRenderer>& renderer, const char* name,
            const SStateWithoutRenderState& state, const void* values);
  ~CMaterial();
  CMaterial(const CMaterial&) = delete;
  CMaterial& operator=(const CMaterial&) = delete;

  static size_t blockSize(const CMaterialRenderer& renderer);
  static size_t hashCodesOffset(const CMaterialRenderer& renderer);
  void init(const void* values, bool dropFirst);
  SStateWithoutRenderState state() const;
  // Byte-wise comparison of the values bound in one pass: 0 equal, else the sign of the
  // first difference; textures decide before any other value.
  int comparePass(const SRenderPass& mine, const CMaterial& other, const SRenderPass& theirs) const;
};

inline void intrusive_ptr_add_ref(const CMaterial* material) { material->grab(); }
inline void intrusive_ptr_release(const CMaterial* material) { material->drop(); }

// The vertex attributes the first pass of the material's current technique reads (0 without
// a material, renderer or shader to ask).
unsigned int getFirstPassAttributes(const CMaterial* material);

}  // namespace video
}  // namespace strova

// What the three vertex-shader techniques share: the proxy with the skin streams drawn as
// it is, the weight buffer promoted to a static device buffer, the per-renderer ids of
// the parameters a technique writes (looked up once per material renderer), and the
// weight mask.
#pragma once

#include <map>

#include "collada/skin/IColladaSkinTechnique.h"
#include "video/material/CMaterialRenderer.h"

namespace strova {
namespace collada {
namespace detail {

class CColladaHardwareSkinTechniqueBase : public IColladaSkinTechnique {
 public:
  CColladaHardwareSkinTechniqueBase(const SSkin& skin, SSkinCache& cache) : IColladaSkinTechnique(skin, cache) {}

  // The technique's passes read SkinWeights and SkinIndices.
  static bool readsSkinStreams(const video::STechnique& technique);

  bool needOutputBuffer() const override { return false; }
  bool init(SSkinBuffer& entry, scene::CMeshBuffer& source, video::IVideoDriver* driver, bool flag) override;
  uint32_t onPrepareBufferForRendering(E_PREPARE_BUFFER_STEP step, video::IVideoDriver* driver, SSkinBuffer& entry,
                                       scene::CMeshBuffer& source) override;

 protected:
  // The skin's weight buffer becomes a static device buffer (once it exists).
  void promoteWeightBuffer() const;
  // The weight mask (n >= 1, n >= 2, n >= 3, n >= 4) into the material.
  void writeWeightMask(video::CMaterial& material, uint16_t parameter) const;
};

// TData: the ids a technique writes, with a constructor from the renderer.
template <typename TData>
class CColladaHardwareSkinTechnique : public CColladaHardwareSkinTechniqueBase {
 public:
  CColladaHardwareSkinTechnique(const SSkin& skin, SSkinCache& cache) : CColladaHardwareSkinTechniqueBase(skin, cache) {}
  ~CColladaHardwareSkinTechnique() override { HardwareData.clear(); }

  void skin(SSkinBuffer& entry, scene::CMeshBuffer&) override {
    prepareCache();
    video::CMaterial* material = entry.Material.get();
    if (!material || !material->Renderer) return;
    const video::CMaterialRenderer& renderer = *material->Renderer;
    typename std::map<uint16_t, TData>::iterator found = HardwareData.find(renderer.ID);
    if (found == HardwareData.end()) found = HardwareData.insert(std::make_pair(renderer.ID, TData(renderer))).first;
    write(*material, found->second);
    writeWeightMask(*material, found->second.WeightMask);
  }
  const std::map<uint16_t, TData>& getHardwareData() const { return HardwareData; }

 protected:
  virtual void write(video::CMaterial& material, const TData& data) = 0;

 private:
  std::map<uint16_t, TData> HardwareData;
};

}  // namespace detail
}  // namespace collada
}  // namespace strova

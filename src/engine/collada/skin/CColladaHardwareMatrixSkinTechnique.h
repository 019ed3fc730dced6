// Skinning in the vertex shader from an array of joint matrices ("Bone Matrices").
#pragma once

#include "collada/skin/CColladaHardwareSkinTechnique.h"

namespace strova {
namespace collada {
namespace detail {

struct SHardwareMatrixData {
  explicit SHardwareMatrixData(const video::CMaterialRenderer& renderer);
  uint16_t BoneMatrices;
  uint16_t WeightMask;
};

class CColladaHardwareMatrixSkinTechnique : public CColladaHardwareSkinTechnique<SHardwareMatrixData> {
 public:
  CColladaHardwareMatrixSkinTechnique(const SSkin& skin, SSkinCache& cache)
      : CColladaHardwareSkinTechnique<SHardwareMatrixData>(skin, cache) {}

  // Skin streams, and a "Bone Matrices" parameter in the first pass's vertex stage.
  static bool checkAvailabilityStatic(const video::STechnique& technique);
  bool checkAvailability(const video::STechnique& technique) const override;
  void prepareCache() override { prepareSkinningMatrices(); }

 protected:
  void write(video::CMaterial& material, const SHardwareMatrixData& data) override;
};

}  // namespace detail
}  // namespace collada
}  // namespace strova

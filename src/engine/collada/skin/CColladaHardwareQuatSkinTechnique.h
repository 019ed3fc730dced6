// Skinning in the vertex shader from the joints' dual quaternions: two "Bone Quaternions"
// parameters, sub id 0 for the real parts and sub id 1 for the dual parts.
#pragma once

#include "collada/skin/CColladaHardwareSkinTechnique.h"

namespace strova {
namespace collada {
namespace detail {

struct SHardwareQuatData {
  // The first two "Bone Quaternions" parameters, placed by their sub ids; one with another
  // sub id receives nothing.
  explicit SHardwareQuatData(const video::CMaterialRenderer& renderer);
  uint16_t Real = 0xffff;
  uint16_t Dual = 0xffff;
  uint16_t WeightMask;
};

class CColladaHardwareQuatSkinTechnique : public CColladaHardwareSkinTechnique<SHardwareQuatData> {
 public:
  CColladaHardwareQuatSkinTechnique(const SSkin& skin, SSkinCache& cache)
      : CColladaHardwareSkinTechnique<SHardwareQuatData>(skin, cache) {}

  // Skin streams, and two "Bone Quaternions" parameters of different sub ids in the first
  // pass's vertex stage.
  static bool checkAvailabilityStatic(const video::STechnique& technique);
  bool checkAvailability(const video::STechnique& technique) const override;
  // The dual quaternions of the skinning matrices, when stale.
  void prepareCache() override;

 protected:
  void write(video::CMaterial& material, const SHardwareQuatData& data) override;
};

}  // namespace detail
}  // namespace collada
}  // namespace strova

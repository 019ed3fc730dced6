// Skinning on the CPU: positions and normals of the source blended by the joints'
// skinning matrices into a process buffer that the proxy draws in place of the source's
// own. Accepts every material technique.
#pragma once

#include "collada/skin/IColladaSkinTechnique.h"

namespace strova {
namespace collada {
namespace detail {

class CColladaSoftwareSkinTechnique : public IColladaSkinTechnique {
 public:
  CColladaSoftwareSkinTechnique(const SSkin& skin, SSkinCache& cache) : IColladaSkinTechnique(skin, cache) {}

  static bool checkAvailabilityStatic(const video::STechnique&) { return true; }

  bool needOutputBuffer() const override { return true; }
  void prepareCache() override { prepareSkinningMatrices(); }
  bool init(SSkinBuffer& entry, scene::CMeshBuffer& source, video::IVideoDriver* driver, bool flag) override;
  void skin(SSkinBuffer& entry, scene::CMeshBuffer& source) override;
  bool checkAvailability(const video::STechnique& technique) const override {
    return checkAvailabilityStatic(technique);
  }
  uint32_t onPrepareBufferForRendering(E_PREPARE_BUFFER_STEP step, video::IVideoDriver* driver, SSkinBuffer& entry,
                                       scene::CMeshBuffer& source) override;

 private:
  // Whether the source holds positions for its whole vertex range (process buffers are
  // sized by the range); says so once when it does not.
  bool readable(const scene::CMeshBuffer& source);
  void reportUnreadable(unsigned int first, unsigned int end);
  bool UnreadableReported = false;
};

// The blend of vertices [first, end): for each, the sum over its influences (up to
// influences, ending at the first zero weight) of weight times the joint's matrix applied
// to the position (as a point) and to the normal (its 3 by 3 part). A vertex whose first
// weight is 0 goes to the origin. Weights are not renormalised, normals not normalised.
// normalIn and normalOut may both be null.
void blendSkinnedVertices(const core::CMatrix4<float>* matrices, uint32_t influences, const unsigned char* weights,
                          unsigned int weightStride, const unsigned char* positionIn, unsigned int positionInStride,
                          unsigned char* positionOut, unsigned int positionOutStride, const unsigned char* normalIn,
                          unsigned int normalInStride, unsigned char* normalOut, unsigned int normalOutStride,
                          unsigned int count);

}  // namespace detail
}  // namespace collada
}  // namespace strova

/*
 * Decides whether a technique can be skinned from a matrix array and uploads that array. The
 * static check looks at the shader alone, while the member check also promotes the skin's weight
 * buffer on success. In the base's skin(), prepareCache runs before write, which copies the cached
 * matrices into the material.
 */
#include "collada/skin/CColladaHardwareMatrixSkinTechnique.h"

#include "video/material/CMaterial.h"
#include "video/shader/IShader.h"

namespace strova {
namespace collada {
namespace detail {

SHardwareMatrixData::SHardwareMatrixData(const video::CMaterialRenderer& renderer)
    : BoneMatrices(renderer.getParameterID(video::EPST_BONE_MATRICES)),
      WeightMask(renderer.getParameterID(video::EPST_WEIGHT_MASK)) {}

bool CColladaHardwareMatrixSkinTechnique::checkAvailabilityStatic(const video::STechnique& technique) {
  if (!readsSkinStreams(technique) || technique.PassCount == 0 || !technique.Passes[0].Shader) return false;
  return technique.Passes[0].Shader->getParameterID(video::EPST_BONE_MATRICES, video::ESS_VERTEX) != 0xffff;
}

bool CColladaHardwareMatrixSkinTechnique::checkAvailability(const video::STechnique& technique) const {
  if (!checkAvailabilityStatic(technique)) return false;
  promoteWeightBuffer();
  return true;
}

void CColladaHardwareMatrixSkinTechnique::write(video::CMaterial& material, const SHardwareMatrixData& data) {
  if (data.BoneMatrices == 0xffff) return;
  // Array element j belongs to joint j; an empty cache uploads nothing.
  for (uint32_t j = 0; j < Cache.Matrices.size(); ++j) material.setParameter(data.BoneMatrices, j, Cache.Matrices[j]);
}

}  // namespace detail
}  // namespace collada
}  // namespace strova

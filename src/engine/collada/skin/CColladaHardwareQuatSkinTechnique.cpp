/*
 * Skins from dual quaternions kept in the cache shared through SSkinCache. A technique is accepted
 * by the availability checks, prepareCache then turns each joint's skinning matrix into a dual
 * quaternion when the stale flag is set, and write sends the two halves to separate array
 * parameters. The ids of those parameters are resolved once per renderer by SHardwareQuatData.
 */
#include "collada/skin/CColladaHardwareQuatSkinTechnique.h"

#include "core/vector4d.h"
#include "video/material/CMaterial.h"
#include "video/shader/IShader.h"

namespace strova {
namespace collada {
namespace detail {

SHardwareQuatData::SHardwareQuatData(const video::CMaterialRenderer& renderer)
    : WeightMask(renderer.getParameterID(video::EPST_WEIGHT_MASK)) {
  const uint16_t first = renderer.getParameterID(video::EPST_BONE_QUATERNIONS);
  // Real and Dual keep their 0xffff defaults here, which write takes as nothing to send.
  if (first == 0xffff) return;
  // The search resumes just past the first match, otherwise it would find the same parameter
  // again.
  const uint16_t second = renderer.getParameterID(video::EPST_BONE_QUATERNIONS, static_cast<uint16_t>(first + 1));
  for (uint16_t id : {first, second}) {
    const video::SShaderParameterDef* d = renderer.getParameterDef(id);
    if (!d) continue;
    // Declaration order does not matter: if the first match has sub id 1 and the second sub id 0,
    // the first becomes Dual and the second Real.
    if (d->SubID == 0) Real = id;
    if (d->SubID == 1) Dual = id;
  }
}

bool CColladaHardwareQuatSkinTechnique::checkAvailabilityStatic(const video::STechnique& technique) {
  if (!readsSkinStreams(technique) || technique.PassCount == 0 || !technique.Passes[0].Shader) return false;
  const video::IShader& shader = *technique.Passes[0].Shader;
  const uint16_t first = shader.getParameterID(video::EPST_BONE_QUATERNIONS, video::ESS_VERTEX);
  if (first == 0xffff) return false;
  const uint16_t second =
      shader.getParameterID(video::EPST_BONE_QUATERNIONS, video::ESS_VERTEX, static_cast<unsigned short>(first + 1));
  if (second == 0xffff) return false;
  const video::SShaderParameterDef* parameters = shader.getParameters(video::ESS_VERTEX);
  // Two parameters with equal sub ids could not be told apart as real and dual halves, so the
  // technique is refused.
  return parameters[first].SubID != parameters[second].SubID;
}

bool CColladaHardwareQuatSkinTechnique::checkAvailability(const video::STechnique& technique) const {
  if (!checkAvailabilityStatic(technique)) return false;
  promoteWeightBuffer();
  return true;
}

void CColladaHardwareQuatSkinTechnique::prepareCache() {
  if (!(Cache.Flags & SSkinCache::ES_DUAL_QUATERNIONS)) return;
  preparePtrCache();
  const uint32_t count = Skin.getJointCount();
  Cache.DualQuaternions.resize(count);
  core::CMatrix4<float> m(core::CMatrix4<float>::EM4CONST_NOTHING);
  for (uint32_t j = 0; j < count; ++j) {
    computeSkinningMatrix(j, m);
    Cache.DualQuaternions[j].set(m);
  }
  // Cleared after the last joint is converted; until the flag is set again, further calls return
  // at the top and reuse the stored values.
  Cache.Flags &= ~uint32_t(SSkinCache::ES_DUAL_QUATERNIONS);
}

void CColladaHardwareQuatSkinTechnique::write(video::CMaterial& material, const SHardwareQuatData& data) {
  for (uint32_t j = 0; j < Cache.DualQuaternions.size(); ++j) {
    const core::dual_quaternion& q = Cache.DualQuaternions[j];
    if (data.Real != 0xffff)
      material.setParameter(data.Real, j, core::vector4df(q.Real[0], q.Real[1], q.Real[2], q.Real[3]));
    if (data.Dual != 0xffff)
      material.setParameter(data.Dual, j, core::vector4df(q.Dual[0], q.Dual[1], q.Dual[2], q.Dual[3]));
  }
}

}  // namespace detail
}  // namespace collada
}  // namespace strova

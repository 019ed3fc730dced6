/*
 * Common steps of the vertex-shader techniques: testing a technique's vertex streams, setting up
 * the proxy buffer, and starting the skinning when a buffer is about to be drawn. No vertices are
 * deformed here; skin() refreshes the joint data and writes it into the entry's material.
 */
#include "collada/skin/CColladaHardwareSkinTechnique.h"

#include "core/vector4d.h"
#include "video/material/CMaterial.h"

namespace strova {
namespace collada {
namespace detail {

bool CColladaHardwareSkinTechniqueBase::readsSkinStreams(const video::STechnique& technique) {
  const uint32_t skinStreams = (1u << video::EVA_SKIN_WEIGHTS) | (1u << video::EVA_SKIN_INDICES);
  // Both bits must be present; a technique that reads weights but no indices fails.
  return (getTechniqueAttributeMask(technique) & skinStreams) == skinStreams;
}

void CColladaHardwareSkinTechniqueBase::promoteWeightBuffer() const {
  const boost::intrusive_ptr<video::IBuffer> weights = Skin.getWeightBuffer();
  // The usage test keeps repeated calls from changing a buffer that is already static.
  if (weights && weights->getUsage() != video::EBU_STATIC) weights->changeUsage(video::EBU_STATIC);
}

bool CColladaHardwareSkinTechniqueBase::init(SSkinBuffer& entry, scene::CMeshBuffer& source,
                                             video::IVideoDriver* driver, bool) {
  initProxyBuffer(source, entry, Skin, driver);
  promoteWeightBuffer();
  return false;
}

uint32_t CColladaHardwareSkinTechniqueBase::onPrepareBufferForRendering(E_PREPARE_BUFFER_STEP step,
                                                                        video::IVideoDriver*, SSkinBuffer& entry,
                                                                        scene::CMeshBuffer& source) {
  // Other steps do no work and still report the buffer as ready.
  if (step == EPBS_RENDERING) skin(entry, source);
  return EPBR_READY;
}

void CColladaHardwareSkinTechniqueBase::writeWeightMask(video::CMaterial& material, uint16_t parameter) const {
  if (parameter == 0xffff) return;
  const uint32_t n = Skin.getMaxInfluences();
  // Two influences give (1, 1, 0, 0); four or more give all ones.
  material.setParameter(parameter, 0u,
                        core::vector4df(n >= 1 ? 1.0f : 0.0f, n >= 2 ? 1.0f : 0.0f, n >= 3 ? 1.0f : 0.0f,
                                        n >= 4 ? 1.0f : 0.0f));
}

}  // namespace detail
}  // namespace collada
}  // namespace strova

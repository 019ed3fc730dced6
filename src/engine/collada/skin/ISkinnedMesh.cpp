/*
 * Default transform and process buffer handling for skinned meshes, built on the virtual getters
 * and the skinning switch that derived meshes supply.
 */
#include "collada/skin/ISkinnedMesh.h"

#include "collada/skin/IColladaSkinTechnique.h"
#include "scene/mesh/CMeshBuffer.h"
#include "video/driver/IVideoDriver.h"
#include "video/material/CMaterial.h"

namespace strova {
namespace collada {

void ISkinnedMesh::releaseProcessBuffer(video::IVideoDriver* driver, uint32_t i) {
  const bool wasOff = !SkinningEnabled;
  // Goes through the virtual switch, so a derived mesh can also change its streams; the old state
  // is restored at the end.
  if (wasOff) setIsSkinningEnabled(true);
  const boost::intrusive_ptr<scene::CMeshBuffer> buffer = getMeshBuffer(i);
  // A temporary entry is enough, as only its material is read for the attribute mask.
  SSkinBuffer entry;
  entry.Material = getMaterial(i);
  if (buffer && driver)
    driver->releaseProcessBuffer(video::EPBT_SCRATCH, buffer->VertexStreams, buffer->PrimitiveStream.VertexStart,
                                 detail::IColladaSkinTechnique::getBlendedAttributes(entry), nullptr);
  NoPreparationMask &= ~(1u << (i % 32));
  if (wasOff) setIsSkinningEnabled(false);
}

void ISkinnedMesh::setTransform(video::IVideoDriver* driver, const core::CMatrix4<float>& matrix) {
  if (driver) driver->setTransform(video::ETS_WORLD, getTransform(matrix));
}

core::CMatrix4<float> ISkinnedMesh::getTransform(const core::CMatrix4<float>& matrix) const {
  return isWorldSpace() ? core::CMatrix4<float>() : matrix;
}

}  // namespace collada
}  // namespace strova

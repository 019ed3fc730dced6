/*
 * Draws the shadow of a mesh whose buffers must be prepared before use. Registration asks the mesh
 * about each buffer and queues only those it reports as ready or to be processed, again with the
 * index plus one as data. For each queued entry render refreshes the flattening matrix, puts in
 * the shadow material and lets the base node draw inside drawShadow. That material is not taken
 * out again, so later registrations pass it to the scene manager too.
 */
#include "game/scene/ShadowMorphingMeshSceneNode.h"

#include <cstdint>

#include "game/render/CustomSceneManager.h"
#include "scene/CSceneManager.h"
#include "scene/mesh/CMeshBuffer.h"
#include "scene/ECullingTypes.h"
#include "video/material/CMaterial.h"
#include "video/material/CMaterialVertexAttributeMap.h"

using namespace strova;

ShadowMorphingMeshSceneNode::ShadowMorphingMeshSceneNode(video::IVideoDriver* driver,
                                                         const boost::intrusive_ptr<collada::IMesh>& mesh,
                                                         scene::ISceneNode* target, core::vector3df light,
                                                         const res::Record& node, int id,
                                                         const core::vector3df& position,
                                                         const core::quaternion& rotation, const core::vector3df& scale)
    : collada::CMeshSceneNode(mesh, node, id, position, rotation, scale),
      ProjectedShadow(driver, target, light, MorphingHeightFactor) {
  const unsigned int count = Mesh ? Mesh->getMeshBufferCount() : 0;
  for (unsigned int i = 0; i < count; ++i) m_savedMaterials.push_back(Mesh->getMaterial(i));
  // The node answers with the target's boxes, which do not enclose the flattened shadow, so a
  // visibility test on them could hide it wrongly.
  setAutomaticCulling(scene::ECT_OFF);
}

ShadowMorphingMeshSceneNode::~ShadowMorphingMeshSceneNode() {}

bool ShadowMorphingMeshSceneNode::onRegisterSceneNode() {
  scene::CSceneManager* manager = getSceneManager();
  video::IVideoDriver* driver = manager ? manager->getVideoDriver() : nullptr;
  if (!Mesh || !driver) return true;
  for (unsigned int i = 0; i < Mesh->getMeshBufferCount(); ++i) {
    // An empty buffer is skipped but keeps its number: if buffer 1 of three is null, the entries
    // carry 1 and 3.
    if (!Mesh->getMeshBuffer(i)) continue;
    // The answer decides what happens to this buffer in this pass; any answer not handled below
    // leaves it out.
    const uint32_t answer = Mesh->onPrepareBufferForRendering(collada::EPBS_REGISTRATION, driver, i);
    if (answer == collada::EPBR_PROCESS_BUFFER || answer == collada::EPBR_READY) {
      manager->registerNodeForRendering(this, Mesh->getMaterial(i), reinterpret_cast<void*>(uintptr_t(i) + 1),
                                        static_cast<scene::E_SCENE_NODE_RENDER_PASS>(EGRP_BLENDED_OVERLAY));
    } else if (answer == collada::EPBR_COMPUTE_BOX) {
      // As the scene-file mesh node does: the mesh works out its box now.
      Mesh->getBoundingBox();
    }
  }
  return true;
}

void ShadowMorphingMeshSceneNode::UpdateShadow(void*) {
  core::CMatrix4<float> transformation = shadowTransform();
  // The base node's render follows this call, so the matrix has to be in place by then.
  setAbsoluteTransformation(transformation);
}

void ShadowMorphingMeshSceneNode::render(void* renderData) {
  const uintptr_t r = reinterpret_cast<uintptr_t>(renderData);
  scene::CSceneManager* manager = getSceneManager();
  // The data must lie between 1 and the buffer count; 0 would wrap to a huge index in the
  // subtraction below.
  if (!Mesh || r == 0 || r > Mesh->getMeshBufferCount() || !m_shadowMaterial || !manager) return;
  const unsigned int i = static_cast<unsigned int>(r - 1);
  UpdateShadow(renderData);
  // Only the material is exchanged: the buffer's current attribute map is read and passed straight
  // back.
  Mesh->setMaterial(i, m_shadowMaterial, Mesh->getMaterialVertexAttributeMap(i));
  // The qualified name calls the base version directly; a plain render call would come back to
  // this override and recurse without end.
  drawShadow(manager->getVideoDriver(), [&] { collada::CMeshSceneNode::render(renderData); });
}

const core::aabbox3df& ShadowMorphingMeshSceneNode::getBoundingBox() const {
  // With no target the node falls back to the box of its own mesh.
  return m_target ? m_target->getBoundingBox() : collada::CMeshSceneNode::getBoundingBox();
}

const core::aabbox3df& ShadowMorphingMeshSceneNode::getTransformedBoundingBox() const {
  return m_target ? m_target->getTransformedBoundingBox() : collada::CMeshSceneNode::getTransformedBoundingBox();
}

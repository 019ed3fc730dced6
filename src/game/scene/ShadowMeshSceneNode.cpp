/*
 * Draws a car's shadow by rendering a mesh a second time, flattened by the matrix that
 * ProjectedShadow works out. Registration queues one entry per mesh buffer, and the scene manager
 * later hands each entry back to render. There the transformation is refreshed, the shadow
 * material is swapped in, drawShadow runs renderMesh, and the saved material returns. The entry
 * data is the buffer index plus one, so buffer 0 travels as 1 and null means no buffer.
 */
#include "game/scene/ShadowMeshSceneNode.h"

#include <cstdint>

#include "game/render/CustomSceneManager.h"
#include "scene/CSceneManager.h"
#include "scene/ECullingTypes.h"
#include "scene/mesh/CMeshBuffer.h"
#include "video/driver/IVideoDriver.h"
#include "video/material/CMaterial.h"
#include "video/material/CMaterialVertexAttributeMap.h"

using namespace strova;

ShadowMeshSceneNode::ShadowMeshSceneNode(video::IVideoDriver* driver, const boost::intrusive_ptr<scene::IMesh>& mesh,
                                         scene::ISceneNode* target, core::vector3df light, int id,
                                         const core::vector3df& position, const core::quaternion& rotation,
                                         const core::vector3df& scale)
    : scene::CMeshSceneNode(mesh, id, position, rotation, scale),
      ProjectedShadow(driver, target, light, MeshHeightFactor) {
  const unsigned int count = Mesh ? Mesh->getMeshBufferCount() : 0;
  // Entry i belongs to buffer i, and render relies on that match to restore the right material.
  // They are taken now, before any draw has replaced them.
  for (unsigned int i = 0; i < count; ++i) m_savedMaterials.push_back(Mesh->getMaterial(i));
  // The boxes reported below are the target's, not those of the flattened shadow, so culling by
  // them could drop a shadow that is still in view.
  setAutomaticCulling(scene::ECT_OFF);
}

ShadowMeshSceneNode::~ShadowMeshSceneNode() {}

bool ShadowMeshSceneNode::onRegisterSceneNode() {
  scene::CSceneManager* manager = getSceneManager();
  // True is returned even when nothing is queued; a missing mesh or manager only means no shadow
  // entries.
  if (!Mesh || !manager) return true;
  for (unsigned int i = 0; i < Mesh->getMeshBufferCount(); ++i)
    manager->registerNodeForRendering(this, Mesh->getMaterial(i), reinterpret_cast<void*>(uintptr_t(i) + 1),
                                      static_cast<scene::E_SCENE_NODE_RENDER_PASS>(EGRP_BLENDED_OVERLAY));
  return true;
}

void ShadowMeshSceneNode::UpdateShadow(void*) {
  core::CMatrix4<float> transformation = shadowTransform();
  // renderMesh reads this matrix as its world transformation, so it must be set before the draw.
  setAbsoluteTransformation(transformation);
}

void ShadowMeshSceneNode::render(void* renderData) {
  const uintptr_t r = reinterpret_cast<uintptr_t>(renderData);
  scene::CSceneManager* manager = getSceneManager();
  // With two buffers only 1 and 2 pass. All tests come before the material swap, so no early
  // return can leave the shadow material in the mesh.
  if (!Mesh || r == 0 || r > Mesh->getMeshBufferCount() || !m_shadowMaterial || !manager) return;
  const unsigned int i = static_cast<unsigned int>(r - 1);
  UpdateShadow(renderData);
  // Kept so that both setMaterial calls pass the same attribute map and only the material changes.
  const boost::intrusive_ptr<video::CMaterialVertexAttributeMap> map = Mesh->getMaterialVertexAttributeMap(i);
  Mesh->setMaterial(i, m_shadowMaterial, map);
  drawShadow(manager->getVideoDriver(), [&] { renderMesh(renderData); });
  // Must follow the draw, because renderMesh takes whatever material the mesh holds at that
  // moment. A buffer without a saved entry gets null.
  Mesh->setMaterial(i, i < m_savedMaterials.size() ? m_savedMaterials[i] : nullptr, map);
}

void ShadowMeshSceneNode::renderMesh(void* renderData) {
  scene::CSceneManager* manager = getSceneManager();
  video::IVideoDriver* driver = manager ? manager->getVideoDriver() : nullptr;
  const uintptr_t r = reinterpret_cast<uintptr_t>(renderData);
  if (!Mesh || !driver || r == 0) return;
  driver->setTransform(video::ETS_WORLD, AbsoluteTransformation);
  const unsigned int i = static_cast<unsigned int>(r - 1);
  if (i >= Mesh->getMeshBufferCount()) return;
  const boost::intrusive_ptr<scene::CMeshBuffer> buffer = Mesh->getMeshBuffer(i);
  if (!buffer) return;
  const boost::intrusive_ptr<video::CMaterial> material = Mesh->getMaterial(i);
  const boost::intrusive_ptr<video::CMaterialVertexAttributeMap> map = Mesh->getMaterialVertexAttributeMap(i);
  // The map is looked up by technique, so the material and its vertex attributes have to use the
  // same number; without a material it is 0.
  const uint8_t technique = material ? material->getTechnique() : 0;
  driver->setMaterial(material, technique, map ? &map->get(technique, 0) : nullptr);
  driver->draw(buffer->VertexStreams, buffer->PrimitiveStream, buffer->getDriverBindingSlot(), buffer.get());
}

const core::aabbox3df& ShadowMeshSceneNode::getBoundingBox() const {
  // Callers see the car's extent while there is a target, and the mesh's own box otherwise.
  return m_target ? m_target->getBoundingBox() : scene::CMeshSceneNode::getBoundingBox();
}

const core::aabbox3df& ShadowMeshSceneNode::getTransformedBoundingBox() const {
  return m_target ? m_target->getTransformedBoundingBox() : scene::CMeshSceneNode::getTransformedBoundingBox();
}

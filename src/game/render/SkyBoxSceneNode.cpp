/*
 * Registers a mesh for the sky box pass and, when that pass renders it, overwrites its absolute
 * transform with a translation to the active camera before handing over to the ordinary mesh
 * drawing. The constructor turns automatic culling off because the bounding box is a single point
 * and says nothing about where the sky is drawn.
 */
#include "game/render/SkyBoxSceneNode.h"

#include "game/render/FirstPassStates.h"
#include "scene/CSceneManager.h"
#include "scene/ICameraSceneNode.h"
#include "video/material/CMaterial.h"

using namespace strova;

SkyBoxSceneNode::SkyBoxSceneNode(const boost::intrusive_ptr<scene::IMesh>& mesh, int id,
                                 const core::vector3df& position, const core::quaternion& rotation,
                                 const core::vector3df& scale)
    : scene::CMeshSceneNode(mesh, id, position, rotation, scale),
      m_box(core::vector3df(0, 0, 0), core::vector3df(0, 0, 0)) {
  setAutomaticCulling(scene::ECT_OFF);
  for (unsigned int i = 0, n = getMaterialCount(); i < n; ++i)
    SetFirstPassState(getMaterial(i).get(), EFPS_DEPTH_TEST, false);
}

SkyBoxSceneNode::~SkyBoxSceneNode() {}

bool SkyBoxSceneNode::onRegisterSceneNode() {
  if (scene::CSceneManager* manager = getSceneManager())
    manager->registerNodeForRendering(this, nullptr, nullptr, scene::ERP_SKY_BOX);
  return true;
}

void SkyBoxSceneNode::render(void* renderData) {
  scene::CSceneManager* manager = getSceneManager();
  const scene::ICameraSceneNode* camera = manager ? manager->getActiveCamera() : nullptr;
  if (!camera) return;
  // Centred on the eye, unrotated and unscaled, whatever the node's own placement.
  core::CMatrix4<float> placed;
  placed.setTranslation(camera->getAbsolutePosition());
  // Must be set before the base render, which places the mesh by this member; it is rewritten on
  // each draw because the camera moves.
  AbsoluteTransformation = placed;
  scene::CMeshSceneNode::render(renderData);
}

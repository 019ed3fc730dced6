/*
 * Registers a mesh for the passes its materials call for, and wraps the inherited draw in a change
 * of render state. Each draw records in m_switched the materials whose depth test it turned off,
 * and uses that list afterwards to turn the same ones on again.
 */
#include "game/render/RoadEffectSceneNode.h"

#include "game/render/CustomSceneManager.h"
#include "game/render/FirstPassStates.h"
#include "scene/mesh/IMesh.h"
#include "video/material/CMaterial.h"

using namespace strova;

RoadEffectSceneNode::RoadEffectSceneNode(const boost::intrusive_ptr<scene::IMesh>& mesh, int id,
                                         const core::vector3df& position, const core::quaternion& rotation,
                                         const core::vector3df& scale)
    : ColoredSceneNode(mesh, id, position, rotation, scale) {}

void RoadEffectSceneNode::render(void* renderData) {
  if (!Mesh) return;
  // The materials whose renderer tested depth before this draw; buffers sharing a renderer
  // find it already off and are not listed twice.
  m_switched.clear();
  for (unsigned int i = 0, n = Mesh->getMeshBufferCount(); i < n; ++i) {
    video::CMaterial* material = Mesh->getMaterial(i).get();
    // A material whose depth test was off beforehand is skipped, so the restoring loop cannot turn
    // it on by mistake.
    if (!GetFirstPassState(material, EFPS_DEPTH_TEST)) continue;
    SetFirstPassState(material, EFPS_DEPTH_TEST, false);
    m_switched.push_back(material);
  }
  ColoredSceneNode::render(renderData);
  for (video::CMaterial* material : m_switched) SetFirstPassState(material, EFPS_DEPTH_TEST, true);
}

bool RoadEffectSceneNode::onRegisterSceneNode() {
  if (!Mesh) return true;
  RenderCount = 0;
  int solid = 0, blended = 0;
  // The counts serve as flags: the loop stops once both kinds are seen, so blended, solid, solid
  // ends after two buffers with 1 and 1.
  for (unsigned int i = 0, n = Mesh->getMeshBufferCount(); i < n && !(solid && blended); ++i) {
    if (GetFirstPassState(Mesh->getMaterial(i).get(), EFPS_BLEND))
      ++blended;
    else
      ++solid;
  }
  scene::CSceneManager* manager = getSceneManager();
  // A mesh without buffers leaves both counts at 0 and returns here, before material 0 is asked
  // for.
  if (!manager || !(solid || blended)) return true;
  const boost::intrusive_ptr<video::CMaterial> first = Mesh->getMaterial(0);
  if (solid)
    manager->registerNodeForRendering(this, first, nullptr, static_cast<scene::E_SCENE_NODE_RENDER_PASS>(EGRP_ROAD_OVERLAY));
  if (blended)
    manager->registerNodeForRendering(this, first, nullptr,
                                      static_cast<scene::E_SCENE_NODE_RENDER_PASS>(EGRP_BLENDED_OVERLAY));
  return true;
}

// The scene helper's debug shapes: the queued 3D lines drawn once a frame, and the cube and
// sphere nodes with a plain coloured material.
#include <cmath>

#include "core/quaternion.h"
#include "game/render/SceneHelper.h"
#include "platform/hub/Game.h"
#include "scene/CSceneManager.h"
#include "scene/ISceneNode.h"
#include "scene/mesh/IMesh.h"
#include "video/driver/IVideoDriver.h"
#include "video/material/CMaterial.h"
#include "video/material/CMaterialRendererManager.h"
#include "video/material/CMaterialVertexAttributeMap.h"

using namespace strova;

namespace {

// Buffer 0 of the node's mesh gets the plain material of the colour.
void colourShape(scene::ISceneNode* node, const float* rgba) {
  // Each shape gets a material made for it, so colouring one doesn't recolour another. A null rgba
  // keeps the material's initial colour, and a node without a mesh is left alone.
  const boost::intrusive_ptr<scene::IMesh> mesh = SceneHelper::MeshOf(node);
  if (!mesh || mesh->getMeshBufferCount() == 0) return;
  mesh->setMaterial(0, SceneHelper::CreateGenericMaterial(rgba),
                    boost::intrusive_ptr<video::CMaterialVertexAttributeMap>());
}

}  // namespace

// Draws the queue filled by Draw3DLine and then empties it, so a line that should stay visible has
// to be queued again for each frame. Without a driver or manager the queue is kept for a later
// call.
void SceneHelper::Draw3DLines() {
  if (line3DsToDisplay.empty()) return;
  video::IVideoDriver* driver = GetGameDriver();
  video::CMaterialRendererManager* manager = driver ? driver->getMaterialRendererManager() : nullptr;
  if (!manager) return;
  const uint16_t id = manager->createMaterialRenderer(video::EMT_UNLIT_NON_TEXTURED_NO_DEPTH);
  const boost::intrusive_ptr<video::CMaterial> material = manager->getMaterialInstance(id, true);
  // Skips the set-up when this material is already the driver's current one. The diffuse colour is
  // set to black, as each line brings its own colour to draw3DLine.
  if (material && driver->getCurrentMaterial() != material.get()) {
    const float black[4] = {0, 0, 0, 1};
    SetFirstDiffuseColor(*material, black);
    driver->setMaterial(material, material->Technique, nullptr);
  }
  for (const line3D& line : line3DsToDisplay) driver->draw3DLine(line.m_start, line.m_end, line.m_color);
  line3DsToDisplay.clear();
}

// The box supplies just the size; where it lies is ignored and position places the node. Edges at
// 2 and 5 on X give a scale of 3, and fabs gives the same when they are swapped.
scene::ISceneNode* SceneHelper::AddCube(const core::vector3df& position, const core::vector3df& rotation,
                                        const core::aabbox3df& box, ISceneNode* parent, const float* rgba) {
  scene::CSceneManager* smgr = SceneManager();
  ISceneNode* node = smgr ? smgr->addSceneNode("cube", parent) : nullptr;
  if (!node) return nullptr;
  node->setScale(core::vector3df(std::fabs(box.MaxEdge.X - box.MinEdge.X), std::fabs(box.MaxEdge.Y - box.MinEdge.Y),
                                 std::fabs(box.MaxEdge.Z - box.MinEdge.Z)));
  node->setPosition(position);
  node->setRotation(core::quaternion(rotation));
  colourShape(node, rgba);
  return node;
}

scene::ISceneNode* SceneHelper::AddSphere(const core::vector3df& centre, float radius, ISceneNode* parent,
                                          const float* rgba) {
  scene::CSceneManager* smgr = SceneManager();
  ISceneNode* node = smgr ? smgr->addSceneNode("sphere", parent) : nullptr;
  if (!node) return nullptr;
  node->setPosition(centre);
  // Comes to radius / 5, so radius 15 gives scale 3 and a scale of 1 stands for radius 5.
  const float scale = radius / 10.0f * 2.0f;
  node->setScale(core::vector3df(scale, scale, scale));
  colourShape(node, rgba);
  return node;
}

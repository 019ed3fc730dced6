// The scene-manager and node calls of the shell, over the engine device's own scene
// manager, until the game's scene manager is installed in its place.
#include "platform/hub/Game.h"
#include "platform/hub/HubSeams.h"
#include "collada/database/ColladaNodeTypes.h"
#include "scene/CSceneManager.h"
#include "scene/ISceneNode.h"
#include "video/material/CMaterial.h"
#include "video/material/CMaterialRenderer.h"

namespace seam {

namespace {

// Read from the hub on each call. It is null without a hub or a scene manager, and the callers
// then do nothing or return null.
strova::scene::CSceneManager* deviceSceneManager() {
  return Game::s_pInstance ? Game::s_pInstance->m_pSceneManager : nullptr;
}

strova::scene::ISceneNode* asNode(void* node) { return static_cast<strova::scene::ISceneNode*>(node); }

}  // namespace

void SceneManager::update(float timeMs, bool timeOnly) {
  if (strova::scene::CSceneManager* manager = deviceSceneManager()) manager->update(timeMs, timeOnly);
}

// The two flags are ignored, and a null root is passed on to the manager as it is.
void SceneManager::drawAll(void* root, bool, bool) {
  if (strova::scene::CSceneManager* manager = deviceSceneManager()) manager->drawAll(asNode(root));
}

void* SceneManager::getRootSceneNode() {
  strova::scene::CSceneManager* manager = deviceSceneManager();
  return manager ? manager->getRootSceneNode() : nullptr;
}

// Appends to out and keeps what it already held. The nodes are gathered in the engine's own vector
// first, then copied over as void pointers. A null start adds nothing.
void SceneNodes::getSceneNodesFromType(uint32_t type, std::vector<void*>& out, void* start) {
  if (!start) return;
  strova::core::vector<strova::scene::ISceneNode*> found;
  asNode(start)->getSceneNodesFromType(type, found);
  out.insert(out.end(), found.begin(), found.end());
}

// Sets the winding in each pass of each technique of the mesh's materials; nodes of another type
// are left alone. The change is made in the renderer, so another material holding the same
// renderer takes it too.
void SceneNodes::SetPassesFrontFace(void* meshNode, int winding) {
  strova::scene::ISceneNode* node = asNode(meshNode);
  if (!node || node->getType() != strova::collada::ESNT_COLLADA_MESH) return;
  for (unsigned int m = 0; m < node->getMaterialCount(); ++m) {
    const boost::intrusive_ptr<strova::video::CMaterial> material = node->getMaterial(m);
    strova::video::CMaterialRenderer* renderer = material ? material->Renderer.get() : nullptr;
    if (!renderer) continue;
    for (uint8_t t = 0; t < renderer->TechniqueCount; ++t) {
      for (uint8_t p = 0; p < renderer->getTechnique(t).PassCount; ++p) {
        strova::video::detail::renderpass::SRenderState state = renderer->getTechnique(t).Passes[p].RenderState;
        // Only the lowest bit of winding counts: 2 gives 0 and 3 gives 1. The state is a copy, so
        // it has no effect until setRenderState writes it back.
        state.FrontFace = static_cast<uint32_t>(winding) & 1u;
        renderer->setRenderState(t, p, state);  // marks the pass when the winding changes
      }
    }
  }
}

void SceneNodes::setScale(void* node, float x, float y, float z) {
  if (node) asNode(node)->setScale(strova::core::vector3df(x, y, z));
}

void SceneNodes::updateAbsolutePosition(void* node) {
  if (node) asNode(node)->updateAbsolutePosition(true);
}

// Each call flips the sign again, so two calls cancel out: Y 5 becomes -5, then 5.
void SceneNodes::InvertPositionY(void* node) {
  if (!node) return;
  strova::core::vector3df position = asNode(node)->getPosition();
  position.Y = -position.Y;
  asNode(node)->setPosition(position);
}

}  // namespace seam

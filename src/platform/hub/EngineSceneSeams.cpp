// The scene-manager and node calls of the shell, over the engine device's own scene
// manager, until the game's scene manager is installed in its place.
#include "platform/hub/Game.h"
#include "platform/hub/HubSeams.h"
#include "scene/CSceneManager.h"
#include "scene/ISceneNode.h"

namespace seam {

namespace {

strova::scene::CSceneManager* deviceSceneManager() {
  return Game::s_pInstance ? Game::s_pInstance->m_pSceneManager : nullptr;
}

strova::scene::ISceneNode* asNode(void* node) { return static_cast<strova::scene::ISceneNode*>(node); }

}  // namespace

void SceneManager::update(float timeMs, bool timeOnly) {
  if (strova::scene::CSceneManager* manager = deviceSceneManager()) manager->update(timeMs, timeOnly);
}

void SceneManager::drawAll(void* root, bool, bool) {
  if (strova::scene::CSceneManager* manager = deviceSceneManager()) manager->drawAll(asNode(root));
}

void* SceneManager::getRootSceneNode() {
  strova::scene::CSceneManager* manager = deviceSceneManager();
  return manager ? manager->getRootSceneNode() : nullptr;
}

void SceneNodes::getSceneNodesFromType(uint32_t type, std::vector<void*>& out, void* start) {
  if (!start) return;
  strova::core::vector<strova::scene::ISceneNode*> found;
  asNode(start)->getSceneNodesFromType(type, found);
  out.insert(out.end(), found.begin(), found.end());
}

void SceneNodes::setScale(void* node, float x, float y, float z) {
  if (node) asNode(node)->setScale(strova::core::vector3df(x, y, z));
}

void SceneNodes::updateAbsolutePosition(void* node) {
  if (node) asNode(node)->updateAbsolutePosition(true);
}

void SceneNodes::InvertPositionY(void* node) {
  if (!node) return;
  strova::core::vector3df position = asNode(node)->getPosition();
  position.Y = -position.Y;
  asNode(node)->setPosition(position);
}

}  // namespace seam

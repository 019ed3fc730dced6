/*
 * Forwards scene calls to the engine's manager, held by the Game instance, or to the game's custom
 * manager. Both are looked up on each call, so no pointer is kept, and while a manager is missing
 * its calls do nothing or return null. One shared object does the forwarding and is installed by a
 * static initialiser.
 */
#include "game/render/SceneManagerSeams.h"

#include "game/render/CustomSceneManager.h"
#include "platform/hub/Game.h"
#include "scene/ISceneNode.h"

namespace seam {

namespace {

GameSceneManager s_sceneManager;

strova::scene::CSceneManager* deviceManager() {
  return Game::s_pInstance ? Game::s_pInstance->m_pSceneManager : nullptr;
}

}  // namespace

void GameSceneManager::update(float timeMs, bool timeOnly) {
  if (strova::scene::CSceneManager* manager = deviceManager()) manager->update(timeMs, timeOnly);
}

void GameSceneManager::ClearRenderList() {
  if (CustomSceneManager* manager = GetCustomSceneManager()) manager->ClearRenderList();
}

// The engine's fallback takes just the start node, so keepDepth and registerAllLights have no
// effect there. The cast is unchecked: root must come from an ISceneNode pointer.
void GameSceneManager::drawAll(void* root, bool keepDepth, bool registerAllLights) {
  strova::scene::ISceneNode* start = static_cast<strova::scene::ISceneNode*>(root);
  if (CustomSceneManager* manager = GetCustomSceneManager())
    manager->drawAll(start, keepDepth, registerAllLights);
  else if (strova::scene::CSceneManager* engine = deviceManager())
    engine->drawAll(start);
}

void GameSceneManager::setVisibilityChanged() {
  if (strova::scene::CSceneManager* manager = deviceManager()) manager->notifyVisibilityChanged();
}

void* GameSceneManager::getRootSceneNode() {
  strova::scene::CSceneManager* manager = deviceManager();
  return manager ? manager->getRootSceneNode() : nullptr;
}

void GameSceneManager::draw2DTriangle(uint32_t colour) {
  if (CustomSceneManager* manager = GetCustomSceneManager()) manager->draw2DTriangle(strova::video::SColor(colour));
}

}  // namespace seam

void InstallSceneManagerSeams() {
  seam::SetSceneManager(&seam::s_sceneManager);
}

namespace {
// At library load, before the hub is made.
const bool s_installed = (InstallSceneManagerSeams(), true);
}  // namespace

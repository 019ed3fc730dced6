#include "game/render/SceneManagerSeams.h"

#include "collada/file/CResFileManager.h"
#include "game/render/CustomResFactory.h"
#include "game/render/CustomSceneManager.h"
#include "platform/hub/Game.h"
#include "scene/ISceneNode.h"

namespace seam {

namespace {

GameSceneManager s_sceneManager;
GameResFactory s_resFactory;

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

void GameResFactory::Construct() {
  if (!m_factory) m_factory = new CustomResFactory();
}

void GameResFactory::InstallInResFileManager() {
  if (m_factory && strova::collada::CResFileManager::Inst)
    strova::collada::CResFileManager::Inst->setResFactory(m_factory);
}

void GameResFactory::Destroy() {
  if (!m_factory) return;
  strova::collada::CResFileManager* files = strova::collada::CResFileManager::Inst;
  if (files && files->getResFactory() == m_factory) files->setResFactory(nullptr);
  delete m_factory;
  m_factory = nullptr;
}

}  // namespace seam

void InstallSceneManagerSeams() {
  seam::SetSceneManager(&seam::s_sceneManager);
  seam::SetResFactory(&seam::s_resFactory);
}

namespace {
// At library load, before the hub is made.
const bool s_installed = (InstallSceneManagerSeams(), true);
}  // namespace

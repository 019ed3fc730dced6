// The hub's input forwarding to the state stack and the current menu scene.
#include <cstring>

#include "platform/hub/Game.h"
#include "platform/hub/HubSeams.h"
#include "platform/state/StateStack.h"

void Game::OnTouch(eTouchEvents event, int x, int y, int controllerId) {
  GetStateStack()->HandleTouch(event, x, y, controllerId);
}

void Game::OnGamePadAction(eGamePadActions action, int pad) { GetStateStack()->HandleGamePadAction(action, pad); }

void Game::OnFlashEvent(VivozuVEEvent& event) { GetStateStack()->HandleFlashEvent(event); }

void Game::OnSetGameData(const char* name, swfcore::FlashFXData& data) {
  GetStateStack()->HandleSetGameData(name, data);
}

void Game::FreeScene() {
  if (!m_pScene) return;
  BaseScene* scene = m_pScene;
  m_pScene = nullptr;
  seam::Scenes().DeleteScene(scene);
}

bool Game::LoadScene() {
  FreeScene();
  seam::SceneMgr().ClearRenderList();
  const char* file = seam::Menus().aMenuDataText(GetStateStack()->m_currentMenu, 3);
  // The race state builds its track scene itself.
  if (!file || std::strcmp(file, "TRACK_SCENE") == 0) return false;
  m_pScene = seam::Scenes().CreateMenuScene(file);
  return m_pScene ? seam::Scenes().SceneCreateCamera(m_pScene) : false;
}

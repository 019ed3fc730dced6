/*
 * Looks up the state stack and the scene manager anew on every call and keeps nothing, so callers
 * see a menu or scene change at once and must handle 0 or null.
 */
#include "menu/state/MenuMainAccess.h"

#include "game/render/CustomSceneManager.h"
#include "platform/hub/Game.h"
#include "platform/state/StateStack.h"
#include "scene/ICameraSceneNode.h"

namespace menumain {

int CurrentMenu() { return Game::GetStateStack() ? Game::GetStateStack()->m_currentMenu : 0; }

strova::scene::ISceneNode* Root() {
  CustomSceneManager* smgr = GetCustomSceneManager();
  return smgr ? smgr->getRootSceneNode() : nullptr;
}

strova::scene::ICameraSceneNode* ActiveCamera() {
  CustomSceneManager* smgr = GetCustomSceneManager();
  return smgr ? smgr->getActiveCamera() : nullptr;
}

}  // namespace menumain

// The menu scene's touch picking, answered by the front end's ray-cast manager.
#include "game/scene/MenuSceneSeams.h"
#include "menu/flash/RayCastManager.h"
#include "platform/hub/Game.h"

namespace seam {

void RayCastPicking::RegisterNodeForRaycasting(strova::scene::ISceneNode* node) {
  Game::GetRayCastMgr()->RegisterNodeForRaycasting(node);
}

void RayCastPicking::UnregisterNodeForRaycasting(strova::scene::ISceneNode* node) {
  Game::GetRayCastMgr()->UnregisterNodeForRaycasting(node);
}

bool RayCastPicking::IsObjectClicked(int x, int y, strova::scene::ISceneNode* node, bool testChildren) {
  return Game::GetRayCastMgr()->IsObjectClicked(x, y, node, testChildren);
}

}  // namespace seam

// The touch picking of the menu scene's selectable objects. With nothing installed the
// calls reach the front end's RayCastManager (Game::GetRayCastMgr); tests install their own:
//
//   seam::SetRayCasts(&recording);
//   seam::RayCasts().IsObjectClicked(x, y, node, true);   // the menu scene's call site
//   seam::ResetMenuSceneSeams();                          // tests: the real manager again
#pragma once

namespace strova {
namespace scene {
class ISceneNode;
}
}  // namespace strova

namespace seam {

class RayCastPicking {
 public:
  virtual ~RayCastPicking() {}
  // RayCastManager::RegisterNodeForRaycasting: a triangle selector from the node's mesh.
  virtual void RegisterNodeForRaycasting(strova::scene::ISceneNode*);
  virtual void UnregisterNodeForRaycasting(strova::scene::ISceneNode*);
  // The ray through the screen point hits the node (or, testing children, one of its
  // direct children).
  virtual bool IsObjectClicked(int x, int y, strova::scene::ISceneNode*, bool testChildren);
};

RayCastPicking& RayCasts();
void SetRayCasts(RayCastPicking*);
void ResetMenuSceneSeams();

}  // namespace seam

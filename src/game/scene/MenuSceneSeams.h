// The touch picking of the menu scene's selectable objects (RayCastManager), built with
// the front end. Whoever builds it installs it:
//
//   seam::SetRayCasts(&theRayCasts);
//   seam::RayCasts().IsObjectClicked(x, y, node, true);   // the menu scene's call site
//   seam::ResetMenuSceneSeams();                          // tests: neutral again
//
// With nothing installed nothing is registered and no tap hits; the first call is logged.
#pragma once

#include "kestrbase/seam/WaitingNeighbour.h"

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
  virtual void RegisterNodeForRaycasting(strova::scene::ISceneNode*) { KESTR_SEAM_WAITING(); }
  virtual void UnregisterNodeForRaycasting(strova::scene::ISceneNode*) { KESTR_SEAM_WAITING(); }
  // The ray through the screen point hits the node (or, testing children, one of its
  // direct children).
  virtual bool IsObjectClicked(int /*x*/, int /*y*/, strova::scene::ISceneNode*, bool /*testChildren*/) {
    KESTR_SEAM_WAITING();
    return false;
  }
};

RayCastPicking& RayCasts();
void SetRayCasts(RayCastPicking*);
void ResetMenuSceneSeams();

}  // namespace seam

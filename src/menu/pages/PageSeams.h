// What the front-end pages ask of subsystems not in the library yet. Render thread only.
#pragma once

#include "kestrbase/seam/WaitingNeighbour.h"

namespace seam {

class PageNeighbours {
 public:
  virtual ~PageNeighbours() {}
  // TrackScene::m_ForceOneCarModel := true (every opponent painted with its own scheme).
  virtual void SetForceOneCarModel() { KESTR_SEAM_WAITING(); }
};

PageNeighbours& Pages();
// Null puts the waiting seam back.
void SetPageNeighbours(PageNeighbours* neighbours);

}  // namespace seam

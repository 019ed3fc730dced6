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

// What the options and paint pages ask of the running race.
class PagesRace {
 public:
  virtual ~PagesRace() {}
  // The player car's catalogue index in the running race; -1 without one.
  virtual int PlayerCarIndex() { KESTR_SEAM_WAITING(); return -1; }
  // The player car's car control re-reads its settings (CarControl::UpdateCarControlSettings).
  virtual void UpdatePlayerCarControl() { KESTR_SEAM_WAITING(); }
};

PagesRace& RaceOfPages();
// Null puts the waiting seam back.
void SetPagesRace(PagesRace* race);

}  // namespace seam

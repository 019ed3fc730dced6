// The neighbours the texture hook asks that are built elsewhere: the loading screen (whether
// it is loading its movie for a race) and network play (the networked race's track id).
// Whoever builds them installs an implementation; with nothing installed the answers are
// false and 0, and the first call to each is logged by name.
//
//   seam::SetFlashLoadingScreen(&theLoadingScreen);
//   if (seam::LoadingScreenOfFlash().IsOverWriteTexture()) ...
#pragma once

#include "kestrbase/seam/WaitingNeighbour.h"

namespace seam {

// Loading::IsOverWriteTexture.
class FlashLoadingScreen {
 public:
  virtual ~FlashLoadingScreen() {}
  virtual bool IsOverWriteTexture() { KESTR_SEAM_WAITING(); return false; }
};

// NetworkManager::GetInstance()'s track id of the networked race.
class FlashNetworkRace {
 public:
  virtual ~FlashNetworkRace() {}
  virtual int TrackId() { KESTR_SEAM_WAITING(); return 0; }
};

FlashLoadingScreen& LoadingScreenOfFlash();
FlashNetworkRace& NetworkRaceOfFlash();
// Null puts the neutral one back.
void SetFlashLoadingScreen(FlashLoadingScreen* screen);
void SetFlashNetworkRace(FlashNetworkRace* race);

}  // namespace seam

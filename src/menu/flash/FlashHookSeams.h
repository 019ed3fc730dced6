// The neighbours the texture hook asks that are built elsewhere: the loading screen (whether
// it is loading its movie for a race) and network play (the networked race's track id).
// The loading screen answers from Loading; network play, until it is built, answers 0
// and logs its first call by name. Tests install their own.
//
//   seam::SetFlashLoadingScreen(&theLoadingScreen);
//   if (seam::LoadingScreenOfFlash().IsOverWriteTexture()) ...
#pragma once

#include "kestrbase/seam/WaitingNeighbour.h"

namespace seam {

// Loading::IsOverWriteTexture (built: the loading screen answers it).
class FlashLoadingScreen {
 public:
  virtual ~FlashLoadingScreen() {}
  virtual bool IsOverWriteTexture();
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

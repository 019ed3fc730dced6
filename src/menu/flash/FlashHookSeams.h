// The neighbour the texture hook asks that is built elsewhere: the loading screen (whether
// it is loading its movie for a race). The loading screen answers from Loading. Tests
// install their own.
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

FlashLoadingScreen& LoadingScreenOfFlash();
// Null puts the neutral one back.
void SetFlashLoadingScreen(FlashLoadingScreen* screen);

}  // namespace seam

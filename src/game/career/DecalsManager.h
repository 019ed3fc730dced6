// The 24 decals (decal index = group x 6 + index in group - 1; 4 groups of 6), a list of
// unlock states only.
//
//   decals->IUL_Init();   // 24 decals, all locked
//   decals->UnlockAll();  // all 24 in state 1
#pragma once

#include "platform/hub/IUnlockable.h"
#include "platform/hub/Singleton.h"

enum { DECAL_COUNT = 24 };

class DecalsManager : public Singleton<DecalsManager>, public IUnlockable {
 public:
  void IUL_Init() override;
  void UnlockAll();
};

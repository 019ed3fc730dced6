// The jump page (menu 32): a jump-camera trigger of the track selects it; the game runs at
// half speed for JUMPTIME of real time with the player's car kept visible, and in the
// second half the race camera blends back in from where the jump camera stands. Normal
// racing keeps adrenaline across it. Render thread only.
#pragma once

#include "platform/state/GP_Base.h"

extern int JUMPTIME;

class GP_Jump : public GP_Base {
 public:
  GP_Jump() : m_timeLeft(0) {}
  void ExecuteGPInit() override;
  void ExecuteGPUpdate(int dt) override;
  void ExecuteGPClose() override;

  int m_timeLeft;
};

// The scripted-event page (menu 31): the script manager's cut scene stores a point of the
// track and selects it; the camera takes preset 5 looking at that point for
// CUTSCENE_LENGTH of real time, then blends back to the preset the player had.
// Render thread only.
#pragma once

#include "platform/state/GP_Base.h"

extern int CUTSCENE_LENGTH;

class GP_ScriptedEvent : public GP_Base {
 public:
  GP_ScriptedEvent() : m_savedPreset(3), m_timeLeft(0) {}
  void ExecuteGPInit() override;
  void ExecuteGPUpdate(int dt) override;
  void ExecuteOnCamAnimEnd() override {}
  void ExecuteGPClose() override;

  int m_savedPreset;
  int m_timeLeft;
};

// The first state of every run (menu 1): it hands over to the main front end (menu 4)
// once more than 100 ms of frame time have passed. It runs no page, scene, fade or Flash.
#pragma once

#include "platform/state/BaseState.h"

class GS_Init : public BaseState {
 public:
  GS_Init();
  const char* GetName() override;
  void StateCreate() override;
  bool StateUpdate(int dt) override;
  void StateRender() override;

  int m_elapsed;  // ms since StateCreate
};

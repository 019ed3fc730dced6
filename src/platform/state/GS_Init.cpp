#include "platform/state/GS_Init.h"

#include "platform/hub/Game.h"

GS_Init::GS_Init() : m_elapsed(0) {}

const char* GS_Init::GetName() { return "GS_Init"; }

void GS_Init::StateCreate() {
  BaseState::StateCreate();
  m_elapsed = 0;
}

bool GS_Init::StateUpdate(int dt) {
  // The request is applied at the start of the next frame, before the next update.
  if (m_elapsed > 100) Game::SetCurrentMenu(MENU_MAIN_FRONT_END, true);
  m_elapsed += dt;
  return true;
}

void GS_Init::StateRender() {}

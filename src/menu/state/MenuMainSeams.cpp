// The hub's calls into the main-menu state and its promotion hooks.

#include "menu/state/GS_MenuMain.h"
#include "platform/hub/HubSeams.h"

namespace {

GS_MenuMain* AsMenuMain(BaseState* state) { return GS_MenuMain::FromState(state); }

}  // namespace

namespace seam {

RaceCar* MenuMain::SelectedCar(BaseState* state) { return state ? state->m_pCurrentCar : nullptr; }

void MenuMain::SetLastValidCar(BaseState* state, int position) {
  if (GS_MenuMain* menu = AsMenuMain(state)) menu->SetLastValidCar(position);
}

void Promotion::QPXSendGameInfo(int) {}
bool Promotion::isQPXActive() { return false; }
bool Promotion::paintQPX() { return true; }
void Promotion::releaseQPX() {}

}  // namespace seam

// The hub's calls into the race state.
#include "game/race/GS_Race.h"
#include "platform/hub/HubSeams.h"

namespace seam {

bool Race::IsLoading(BaseState* state) {
  GS_Race* race = GS_Race::FromState(state);
  return race && race->m_isLoading;
}

// The application, losing the network while paused, raises the terminate flag instead of
// opening the pause menu while the race still loads.
bool Race::NetworkFlag(BaseState* state) {
  GS_Race* race = GS_Race::FromState(state);
  return race && race->m_isLoading;
}

void Race::PauseToIGM(BaseState* state, int reason) {
  if (GS_Race* race = GS_Race::FromState(state)) race->PauseToIGM(reason);
}

void Race::PlayerDisconnected(BaseState* state, const char* name) {
  if (GS_Race* race = GS_Race::FromState(state)) race->MultiMsgPlayerDisconnected(name);
}

int Race::InGameMenuWord(BaseState* state) {
  GS_Race* race = GS_Race::FromState(state);
  return race ? race->m_igmMode : 0;
}

}  // namespace seam

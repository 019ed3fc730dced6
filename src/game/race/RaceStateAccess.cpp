// The race pages' view of the race state while it is the current state.
#include "game/race/RaceStateAccess.h"

#include "game/race/GS_Race.h"
#include "platform/hub/Game.h"

// Gives the pages free functions to read and steer the running race without keeping a pointer to
// it. The race functions look the state up again through CurrentRace on every call, so a state
// change between two calls is noticed. Throttle and nitro flags sit on the Game instance instead,
// so they work whenever that exists, race or not.
GS_Race* CurrentRace() { return GS_Race::FromState(Game::GetCurrentState()); }

void* RaceHudHandle(int row) {
  GS_Race* race = CurrentRace();
  // The whole chain of tests guards the index, so a row equal to HUD_COUNT already gives null.
  return race && row >= 0 && row < HUD_COUNT ? race->m_hudHandles[row] : nullptr;
}

int RacePauseMenuMode() {
  GS_Race* race = CurrentRace();
  return race ? race->m_igmMode : 0;
}

bool RaceSkipActive() {
  GS_Race* race = CurrentRace();
  return race && race->m_skipActive;
}

void SetRaceSkipActive(bool active) {
  if (GS_Race* race = CurrentRace()) race->m_skipActive = active;
}

void RaceEndNow(bool won) {
  if (GS_Race* race = CurrentRace()) race->m_raceEnded = race->CheckRaceEnd(true, won);
}

bool ForcedThrottle() { return Game::s_pInstance && Game::s_pInstance->m_forceThrottle; }

void SetForcedThrottle(bool on) {
  if (Game::s_pInstance) Game::s_pInstance->m_forceThrottle = on;
}

void SetNitroHeld(bool held) {
  if (Game::s_pInstance) Game::s_pInstance->m_nitroHeld = held;
}

void StartRaceCountdown(int step, int stepMs) {
  if (GS_Race* race = CurrentRace()) {
    race->m_countdownStep = step;
    race->m_countdownTimer = stepMs;
  }
}

void RacePause(bool pause, bool withSound) {
  if (GS_Race* race = CurrentRace()) race->SetGamePause(pause, withSound);
}

void RaceWaitForClients(bool wait) {
  if (GS_Race* race = CurrentRace()) race->MultiMsgSetWaitForClients(wait);
}

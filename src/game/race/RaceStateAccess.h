// What the race pages read and set on the race state (GS_Race) while it is the current
// state. Outside a race every reader answers the neutral value and every setter does
// nothing.
#pragma once

class GS_Race;

// The current state when it is the race state, else null.
GS_Race* CurrentRace();
// A HUD handle of the race state (a row of its HUD paths), null when none.
void* RaceHudHandle(int row);
// The pause-menu mode: 0 racing, 1 pause menu, 3 control-layout editor.
int RacePauseMenuMode();
// The race state's skip button.
bool RaceSkipActive();
void SetRaceSkipActive(bool active);
// Ends the race at once (won or lost), the result stored as the race-ended flag.
void RaceEndNow(bool won);
// The hub's forced-throttle flag (car control treats throttle as held while it is set).
bool ForcedThrottle();
void SetForcedThrottle(bool on);
// The hub's nitro-held flag (car control accelerates while it is set).
void SetNitroHeld(bool held);
// The race state's start countdown from a step, a step every stepMs.
void StartRaceCountdown(int step, int stepMs);
// GS_Race::SetGamePause and MultiMsgSetWaitForClients of the race state.
void RacePause(bool pause, bool withSound);
void RaceWaitForClients(bool wait);

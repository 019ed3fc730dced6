// The four race counters a player's car keeps that an event's bonus objectives are set
// against: metres drifted, takedowns, wrecks and the cash picked up from the track's
// cash bonuses. The race fills them from the player's car (all 0 without one).
#pragma once

struct BonusCounters {
  float driftDistance = 0;
  int takedowns = 0;
  int wrecks = 0;
  float bonusCash = 0;
};

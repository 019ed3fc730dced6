/*
 * Routes race queries to the installed world, or to the game's.
 */
#include "game/car/RaceWorld.h"

namespace {
RaceWorld* s_installed = nullptr;
}  // namespace

RaceWorld& CurrentRaceWorld() { return s_installed ? *s_installed : GameRaceWorld(); }
void InstallRaceWorld(RaceWorld* world) { s_installed = world; }

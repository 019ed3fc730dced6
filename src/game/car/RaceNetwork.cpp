/*
 * Picks the network that answers race calls: an installed one first, then the game's own, else a
 * plain local race.
 */
#include "game/car/RaceNetwork.h"

namespace {
RaceNetwork s_localRace;
RaceNetwork* s_game = &s_localRace;
RaceNetwork* s_installed = nullptr;
}  // namespace

RaceNetwork& RaceNetwork::Current() { return s_installed ? *s_installed : *s_game; }

void RaceNetwork::Install(RaceNetwork* network) { s_installed = network; }

void RaceNetwork::SetGameNetwork(RaceNetwork* network) { s_game = network ? network : &s_localRace; }

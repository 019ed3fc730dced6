// The network game's answers to what the race below it asks: the race's network
// (car/RaceNetwork.h) and the track scene's race (scene/TrackRace.h), both the network
// manager's, with the current race state for the track scene's race-ended flag and reset.
// Put in place when the library loads; tests that reset either call it again.
#pragma once

void InstallNetworkPlay();

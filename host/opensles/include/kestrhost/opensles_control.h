// Control of this machine's OpenSL ES layer: tests pull blocks by hand (no thread) and read
// back every block the player consumed; a failure can be planted in one named call.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kestrhost {

// Manual mode: no playback thread; PullSLBlocks plays queued blocks. Default: a thread plays
// queued blocks at 44100 frames a second of real time. Applies to players created afterwards.
void SetSLManualMode(bool manual);
// Plays up to `blocks` queued blocks (consumes them, keeps their PCM, calls the callback after
// each); returns how many were played.
int PullSLBlocks(int blocks);
// Every sample the players consumed so far (interleaved 16-bit); and clears it.
std::vector<int16_t> TakeSLPcm();
// The next call of this name ("slCreateEngine", "Realize", "GetInterface", "CreateOutputMix",
// "CreateAudioPlayer", "RegisterCallback", "SetPlayState", "Enqueue", "GetState") fails, once.
void FailNextSLCall(const std::string& name);
// Objects alive now (engine, mixes, players).
int LiveSLObjects();
// The play state of the newest player (0 without one).
uint32_t LastSLPlayState();
// Back to the defaults: manual off, no planted failure, PCM dropped.
void ResetSL();

}  // namespace kestrhost

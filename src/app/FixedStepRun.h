// A run that repeats itself, for the desktop launcher: every clock the game reads shows a
// time that moves only when a frame begins, by a fixed step, and every random source that
// starts from the clock starts again from one seed. Two runs with the same seed, step and
// input then draw the same frames and write the same saves. The phone never starts one:
// its clocks stay the wall clock.
//
//   StartFixedStepRun(seed, 16);   // after the library is loaded, before the application
//   ...
//   FixedStepFrameBegins();        // at the start of each frame: the clocks move on 16 ms
//
// The clocks start at a fixed date (FixedStepEpochSeconds) and do not move inside a frame:
// whatever the game measures within one frame takes no time.
#pragma once

#include <cstdint>

const int64_t FixedStepEpochSeconds = 1767225600;  // 2026-01-01 00:00:00 UTC

// Installs the frame clock on the engine's, the game's, the front end's, the Flash
// player's and the shell's clocks and restarts every listed random source from the seed.
// A step below 1 ms is taken as 1 ms.
void StartFixedStepRun(uint32_t seed, int frameMs);
// Moves the frame clock on by one step; nothing outside a fixed-step run.
void FixedStepFrameBegins();
bool IsFixedStepRun();
// Milliseconds of the frame clock since its start (0 outside a fixed-step run).
int64_t FixedStepElapsedMs();
// Back to the wall clocks (tests).
void StopFixedStepRun();
